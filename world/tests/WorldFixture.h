// WorldFixture: a started engine with the game's nine scenes in the build list under their
// names, each built by whatever the test put in `contents` for its build index, and the
// advertising stand-ins' records cleared. Open() loads a scene at once; Frames() steps frames of
// a length exact in binary.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "EngineFixture.h"
#include "ads/analytics/AnalyticsLogger.h"
#include "ads/core/AdsManager.h"
#include "ads/core/RemoteConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "world/islands/IslandUnlockGate.h"
#include "world/objectives/MissionObjective.h"
#include "world/transitions/TransitionBase.h"
#include "world/transitions/UIWhiteTransition.h"

inline constexpr float kWorldFrame = 0.125f;

template <class Base = engine::testing::EngineFixture>
class WorldFixtureOf : public Base {
protected:
    static constexpr std::array<const char*, 9> kSceneNames{
        "GrassLand", "BASE_HUB", "SandLand", "BlueLand", "OrangeLand",
        "DarkBlueLand", "BattleScene", "PurpleLand", "BlackLand"};

    void SetUp() override {
        Base::SetUp();
        AnalyticsLogger::sentEvents.clear();
        RemoteConfigReader::Reset();
        AdsManager::Reset();
        for (auto& c : contents) c = nullptr;
        for (int i = 0; i < static_cast<int>(kSceneNames.size()); ++i)
            engine::SceneManager::RegisterScene(i, kSceneNames[static_cast<size_t>(i)], [i](engine::Scene&) {
                if (contents[static_cast<size_t>(i)]) contents[static_cast<size_t>(i)]();
            });
    }

    // Handlers the tests added to the world's static events go with the test.
    void TearDown() override {
        TransitionBase::onTransitionStarted.Clear();
        UIWhiteTransition::onNonSceneTransitionFinished.Clear();
        MissionObjective::onMissionCompleted.Clear();
        MissionObjective::onValueChanged.Clear();
        IslandUnlockGate::onIslandUnlocked.Clear();
        Base::TearDown();
    }

    static void Open(int buildIndex) { engine::SceneManager::LoadSceneImmediate(buildIndex); }
    static int ActiveIndex() { return engine::SceneManager::GetActiveScene()->buildIndex(); }
    static void Frames(int count = 1, float dt = kWorldFrame) { Base::Step(count, dt); }

    static inline std::array<std::function<void()>, 9> contents;
};

using WorldFixture = WorldFixtureOf<>;
