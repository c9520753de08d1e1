/*
 * Loads three scenes by build index, steps each one and prints its messages of any type but plain
 * Log. Nothing is asserted, so the result is read from the printed output.
 */
#include <gtest/gtest.h>
#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/storage/Resources.h"
#include "world/islands/IslandSceneManager.h"
namespace {
class ScratchTest : public engine::testing::EngineFixture {};
TEST_F(ScratchTest, AllScenes) {
    for (const auto& [island, buildIndex] : IslandSceneManager::BuildIndexes())
        engine::SceneManager::RegisterSceneAsset(buildIndex, IslandSceneName(island), "scenes/" + IslandSceneName(island) + ".json");
    for (int i : {0, 2, 8}) {
    // A fresh capture per scene, made before the load so that messages from loading are caught
    // too.
    engine::testing::LogCapture log;
    engine::SceneManager::LoadSceneImmediate(i);
    Step(180, 1.0f/60);
    std::printf("--- %d\n", i);
    for (auto& m : log.messages()) if (m.type != engine::LogType::Log) std::printf("%d %s [%s]\n", (int)m.type, m.text.c_str(), m.context.c_str());
    }
}
}
