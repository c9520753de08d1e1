// The small pieces of the battle scene around the fight manager:
//   HitPointMarker              where projectiles land on and leave a creature model
//   FightSceneEvents            animation-event relays of the intro timelines (static events)
//   FightSceneEnviromentContext shows the arena dressed as the opponent's island
//   FloatingNumbersBattle       the damage numbers rising over each side (scaled clock tweens)
//   DynamicDifficultyScaler     the opponent's damage factor from the stored loss streak
// Scene components of the battle scene, owned by it; main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "world/islands/IslandScene.h"
#include "foundation/util/RecordListTraits.h"

class Animal;

class HitPointMarker : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> hitPoint;
    std::string presetId;
};

class FightSceneEvents : public engine::MonoBehaviour {
public:
    FightSceneEvents();
    // Each raises its event when it has listeners; bound to points of the intro timelines.
    void OnIntroFinished();
    void OnCharacterIntroFinished();
    void OnUIReady();
    void OnBattleReady();
    void OnEnterCharacterStance();

    static inline engine::Event<> onIntroFinished;
    static inline engine::Event<> onCharacterIntroFinished;
    static inline engine::Event<> onUIReady;
    static inline engine::Event<> onBattleReady;
    static inline engine::Event<> onEnterCharacterStance;
};

class FightSceneEnviromentContext : public engine::MonoBehaviour {
public:
    struct SceneContext {
        IslandScene scene = IslandScene::NONE;
        engine::Ref<engine::GameObject> enviromentParent;
    };

    void Start() override;

    std::vector<SceneContext> sceneEnviroments;
};
FOUNDATION_RECORD_LIST_TRAITS(FightSceneEnviromentContext::SceneContext);

class FloatingNumbersBattle : public engine::MonoBehaviour {
public:
    void Awake() override;

    // Nothing without an instance.
    static void ShowEnemyDamage(float value);
    static void ShowPlayerDamage(float value);

    engine::Ref<engine::Text> playerDamage;
    engine::Ref<engine::Text> enemyDamage;

    static inline engine::Ref<FloatingNumbersBattle> instance;

private:
    void Show(engine::Text* textTemplate, float value);
};

class DynamicDifficultyScaler : public engine::MonoBehaviour {
public:
    void Awake() override;

    // 1 without a scaler or for an opponent without dynamic difficulty; otherwise
    // maxDifficulty - decay x "LossStreak", kept within minDifficulty..maxDifficulty.
    static float GetDamageFactor(const Animal* opponent);
    static int GetLossStreak();
    static void SetLossStreak(int streak);

    float minDifficulty = 0.8f;
    float maxDifficulty = 1.0f;
    float difficultyDecayRate = 0.05f;

    static inline engine::Ref<DynamicDifficultyScaler> Instance;
};
