// ZooInterestPoint: the zoo of the base. Walking in takes the camera into a focused view over a row
// of pens, one per island; each pen is open up to the island completed last and the one after it,
// and the pen the camera rests on shows the creatures first tamed on its island with the island's
// progress in the pens view. Dragging up and down moves the camera along the row (depth axis); on
// release it snaps to a pen. Right after an island was completed (the island manager's stored
// "update map" flag), entering plays the reveal: the completed island's pen fills with its
// creatures, then the camera travels to the pen that has just opened, and the flag is cleared.
// Camera moves run on the tween engine (scaled game time). A scene component; main thread.
#pragma once

#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "foundation/util/RecordJson.h"
#include "world/interest/InterestPoint.h"
#include "world/islands/IslandScene.h"

class FollowCamera;
class MarkerIncrementer;

class ZooInterestPoint : public InterestPoint {
public:
    static constexpr float kMoveInSeconds = 0.5f;
    static constexpr float kRevealWaitSeconds = 1.2f;
    static constexpr float kRevealMoveSeconds = 1.5f;

    // ExitFocusedView is reachable by name, for the view's exit button.
    ZooInterestPoint();

    // One pen of the row.
    struct Map {
        engine::Ref<engine::Transform> mapOrigin;  // the camera rests at its position − cameraOffset
        IslandScene scene = IslandScene::GrassLand;
        engine::Ref<MarkerIncrementer> optionalMarkers;
        engine::Ref<engine::GameObject> active;  // shown while open
        engine::Ref<engine::GameObject> locked;  // shown while closed
    };

    void Start() override;
    void Update() override;
    void OnPlayerEntered(engine::GameObject* entering) override;

    void ExitFocusedView();
    void EnableInteraction() { isInteractive = true; }
    // The pen the camera snaps to is at most one past the completed island's.
    bool IsCurrentPenUnlocked() const;
    // Index of the pen the camera is nearest to, by depth; within minExclusiveMargin of a pen, the
    // pen after it.
    int NearestPen() const;
    // Index of the first pen of the island completed last; −1 when none is.
    int CompletedPen() const;

    engine::Ref<FollowCamera> camParent;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Transform> cameraMarker;
    engine::Ref<engine::GameObject> resourceBar;
    bool isInteractive = false;
    float cameraSpeed = 1;
    float cameraSnapSpeed = 1;
    float minExclusiveMargin = 8;
    float animalOriginSpawnRadius = 2;
    engine::Ref<engine::ParticleSystem> appearenceParticles;
    std::vector<Map> maps;
    engine::Ref<engine::ParticleSystem> onCompleteParticles;
    engine::Vector3 cameraOffset{-0.4612744f, -11.84739f, 15.16306f};
    engine::Vector3 lastPointerPosition;
    bool needsSnap = false;
    std::vector<engine::Ref<engine::GameObject>> spawnedCreatures;
    int shownPen = -1;    // index into maps; −1 before any pen was shown
    int currentPen = -1;  // index into maps

private:
    engine::Routine FocusRoutine(bool dirty);
    void ApplyPenLocks() const;
    engine::Vector3 RestingPosition(int pen) const;
    void ShowPenInformation(int pen) const;
    void SpawnPenCreatures(int pen);
    void ClearPenCreatures();
    void PlayAt(const engine::ParticleSystem* particles, engine::Vector3 position) const;
    engine::Transform* CameraTransform() const;
    int LastPen() const { return static_cast<int>(maps.size()) - 1; }
};
FOUNDATION_RECORD_JSON(ZooInterestPoint::Map)
