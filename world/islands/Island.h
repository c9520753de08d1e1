// Island: one island of an island scene, made of a locked half (the closed island with its gate)
// and an unlocked half (the open island). Its unlock flag lives in the encrypted preferences;
// when its gate is paid it grows: the open half scales in and its children rise from a fifth of
// their height. An island may wait for a mission objective before it appears at all.
// IslandProgressTracker counts the open share of a scene's islands; ParentToIsland pops an
// object in when its island grows and RemoveOnIslandGrown removes one. Scene components; tweens
// run on scaled time, the scheduled steps on real time.
//
// Saved form: SecurePrefs int "Island.<scene>.<id>.unlocked" (1 = unlocked); stored setting float
// "IslandProgressForScene.<island scene>" (percent).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/util/SafeInstancedBehaviour.h"
#include "world/islands/IslandScene.h"
#include "world/objectives/MissionObjective.h"

// The authoring tools' fresh ids for islands and gates: seeded from the clock's millisecond,
// 1000 to 999998.
int RandomAuthoringId();

struct HeightTarget {
    engine::Vector3 targetScale;  // the child's local scale before the unlock
    engine::Ref<engine::Transform> obj;
};

class Island : public engine::MonoBehaviour {
public:
    static constexpr float kGrowSeconds = 0.5f;
    static constexpr float kHeightDelaySeconds = 0.1f;
    static constexpr float kHeightSeconds = 0.35f;
    static constexpr float kStartHeight = 0.2f;

    void Awake() override;
    void Start() override;

    std::string UnlockKey() const;
    bool IsUnlockedOrStarter() const { return starterIsland || IsUnlocked(); }
    bool IsUnlocked() const;
    void SetUnlocked(bool unlocked);
    int IslandId() const { return _islandId; }
    // An authoring aid: a fresh id from 1000 to 999998.
    void AssignRandomId();

    static engine::Transform* GetUnlockedTransform(const Island* island);
    engine::Transform* UnlockedTransform() const;
    engine::Transform* LockedTransform() const;

    void OnPrerequisiteMissionCompleted(MissionObjective* mission);
    void OnIslandUnlocked(Island* island);

    engine::Event<> onIslandGrown;
    static inline engine::Ref<Island> CurrentStarterIsland;

    std::vector<HeightTarget> heightTargets;
    std::vector<engine::Ref<engine::GameObject>> enemySpawners;
    engine::Ref<engine::GameObject> lockedIsland;
    engine::Ref<engine::GameObject> unlockedIsland;
    bool starterIsland = false;
    IslandScene scene = IslandScene::NONE;
    bool visualiseOutline = false;
    bool showAd = false;
    int _islandId = -1;
    engine::Ref<MissionObjective> missionPrereq;

private:
    void Show(bool unlockedHalf, bool lockedHalf);
    void GrowHeights();
};

class IslandProgressTracker : public SafeInstancedBehaviour<IslandProgressTracker> {
public:
    static std::string ProgressKey(IslandScene island) {
        return "IslandProgressForScene." + IslandSceneName(island);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Register(const Island* island);
    static void MarkUnlocked(const Island* island);
    // The open share of the tracker's scene, stored and handed to the platform record; a scene
    // without islands stores nothing.
    void Save();
    static float GetProgress(IslandScene island);

    std::map<int, bool> islands;  // island id -> open

private:
    IslandScene ownScene = IslandScene::NONE;  // the scene the tracker lives in
};

class ParentToIsland : public engine::MonoBehaviour {
public:
    static constexpr float kPopSeconds = 0.4f;

    void Awake() override;
    void Start() override;
    void PopIn();

    engine::Ref<Island> island;
    engine::Ref<engine::GameObject> poofDirty;
    engine::Vector3 notedScale = engine::Vector3::one;
};

class RemoveOnIslandGrown : public engine::MonoBehaviour {
public:
    void Awake() override;

    engine::Ref<Island> islandThatRemovesGameobject;
};
