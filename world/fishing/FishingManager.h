// The fishing mini-game. Pressing the prompt at a fishing spot casts the line; after a random wait
// of game time a fish bites and the meter shows: each tap fills it by tapIncrement against a drain
// of sliderDecreaseRate a second, and a full meter before totalTimeToCatch (counted from the bite)
// reels in the catch the spot picked; running out of time reels in empty. The catch is handed out
// when the reel animation ends, then onFishCompleted is raised; the score event of the catch is
// sent beside it and never holds the event back. A scene holding fishing spots has one manager,
// the prompt, the meter panel and a line. Stored: plain "OnboardedFishingGame" (int, 1 once the
// player started an attempt). Scene components; main thread.
#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "foundation/ui/UIPanel.h"
#include "foundation/util/SafeInstancedBehaviour.h"
#include "world/fishing/FishingReward.h"

namespace engine {
class Button;
class LineRenderer;
class Slider;
}  // namespace engine

class CurrencyExplosion;
class EnemyAnimalSpawner;

// What one attempt needs of its spot; copied by value.
struct FishingMetaData {
    engine::Ref<engine::Camera> originalCamera;  // its parent object is the normal camera rig
    engine::Ref<engine::Camera> fishingCamera;
    engine::Ref<engine::Transform> fishingLineEnd;
    engine::Ref<engine::Transform> catchSpawnPoint;
    engine::Ref<engine::ParticleSystem> onCompleteParticles;  // template
    engine::Ref<engine::GameObject> incentiveParticles;
    std::shared_ptr<const FishingReward> reward;
    engine::Ref<engine::Transform> bitePoint;
};

class FishingManager : public SafeInstancedBehaviour<FishingManager> {
public:
    // What was caught: nothing, the coin amount, or the creature definition.
    using CatchDetail = std::variant<std::monostate, int, Animal*>;

    static constexpr const char* kCastAnimation = "Fishing-Cast";
    static constexpr const char* kReelAnimation = "Fishing-Reel";
    static constexpr const char* kRodItem = "FishingRod";

    void Awake() override;
    void Update() override;

    // Ignored while an attempt runs.
    void StartFishing(const FishingMetaData& data);

    bool IsBusy() const { return isBusy; }
    bool IsMeterActive() const { return isMeterActive; }
    bool Caught() const { return caught; }
    float Meter() const { return meter; }
    float Elapsed() const { return elapsed; }

    // Raised once per successful attempt, after its reward was handed out.
    static inline engine::Event<FishingRewardType, const CatchDetail&> onFishCompleted;

    engine::Vector2 rndCatchWaitTime{3, 7};
    float totalTimeToCatch = 10;
    float tapIncrement = 0.1f;
    float sliderDecreaseRate = 0.075f;
    float maxFishTugRadius = 0.04f;  // authored; not read
    std::vector<engine::Vector3> fishingPositions;
    engine::Ref<CurrencyExplosion> coinRewardExplosionPrefab;
    engine::Ref<EnemyAnimalSpawner> animalSpawnerPrefab;
    engine::Ref<engine::GameObject> lineCaughtFXPrefab;
    engine::Ref<engine::GameObject> lineFxInstance;
    float elapsed = 0;
    FishingMetaData attempt;
    bool isBusy = false;
    bool isMeterActive = false;
    bool caught = false;

private:
    void OnCastFinished();
    engine::Routine BiteRoutine();
    engine::Routine TugRoutine();
    void EndAttempt();
    void OnReelFinished();
    void ClaimReward();
    void SetMeter(float value);
    static void SetCameraRigActive(const engine::Camera* camera, bool active);

    float meter = 0;
};

// The meter of the bite: a slider from 0 to 1.
class FishingMeterPanel : public UIPanel {
public:
    void Awake() override;

    static inline engine::Ref<FishingMeterPanel> instance;
    engine::Ref<engine::Slider> slider;
};

// The prompt a fishing spot opens: start fishing, or start after a rewarded video.
class UIFishPrompt : public UIPanel {
public:
    static constexpr const char* kOnboardedKey = "OnboardedFishingGame";
    static constexpr const char* kVideoVariant = "RV_StartFishingGame";

    static bool IsFishingOnboarded();
    static void SetFishingOnboarded(int value);

    void Awake() override;
    using UIPanel::Show;
    using UIPanel::Hide;
    void Show() override;
    void Hide() override;
    void SetMetaData(const FishingMetaData& data) { metaData = data; }

    void StartFromPrompt();
    void StartWithVideo();

    static inline engine::Ref<UIFishPrompt> instance;
    engine::Ref<engine::Button> fishingBtnNonRv;
    engine::Ref<engine::Button> fishingBtnRv;
    FishingMetaData metaData;  // the pending attempt
};

// Draws the line from the rod to its end in the water as an upward arch, highest in the middle.
class FishingLineController : public engine::MonoBehaviour {
public:
    static constexpr int kMaxPoints = 1024;  // the authored count is held to 2..1024

    void Start() override;
    void Update() override;
    // The point i of numPoints.
    engine::Vector3 PointAt(int index) const;

    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> endPoint;
    int numPoints = 50;
    float bendFactor = 0.5f;
    engine::Ref<engine::LineRenderer> lineRenderer;
};
