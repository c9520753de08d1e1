// WorldFixture: a started engine with the game's nine scenes in the build list under their
// names, each built by whatever the test put in `contents` for its build index. Open() loads a
// scene at once; Frames() steps frames of a length exact in binary.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "EngineFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "world/transitions/FadeTransition.h"

inline constexpr float kWorldFrame = 0.125f;

template <class Base = engine::testing::EngineFixture>
class WorldFixtureOf : public Base {
protected:
    static constexpr std::array<const char*, 9> kSceneNames{
        "GrassLand", "BASE_HUB", "SandLand", "BlueLand", "OrangeLand",
        "DarkBlueLand", "BattleScene", "PurpleLand", "BlackLand"};

    void SetUp() override {
        Base::SetUp();
        for (auto& c : contents) c = nullptr;
        for (int i = 0; i < static_cast<int>(kSceneNames.size()); ++i)
            engine::SceneManager::RegisterScene(i, kSceneNames[static_cast<size_t>(i)], [i](engine::Scene&) {
                if (contents[static_cast<size_t>(i)]) contents[static_cast<size_t>(i)]();
            });
    }

    // A fade transition whose "FadeOut" clip lasts a quarter of a second.
    static FadeTransition* MakeFade() {
        engine::GameObject* fade = engine::GameObject::Create("Fade");
        auto* controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
        engine::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
        layer.defaultState = "Idle";
        layer.AddState("Idle", engine::AnimationClip{"idle", 1, true, {}});
        layer.AddState("FadeOut", engine::AnimationClip{"fade", 0.25f, false, {{0.25f, "OnTransitionFinished", {}}}});
        fade->AddComponent<engine::Animator>()->set_runtimeAnimatorController(controller);
        return fade->AddComponent<FadeTransition>();
    }

    static void Open(int buildIndex) { engine::SceneManager::LoadSceneImmediate(buildIndex); }
    static int ActiveIndex() { return engine::SceneManager::GetActiveScene()->buildIndex(); }
    static void Frames(int count = 1, float dt = kWorldFrame) { Base::Step(count, dt); }

    static inline std::array<std::function<void()>, 9> contents;
};

using WorldFixture = WorldFixtureOf<>;
