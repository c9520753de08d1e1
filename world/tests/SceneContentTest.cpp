// Every scene of the build list loads from its authored document with nothing unresolved: no
// error in the log while it loads and over the first seconds of play (the engine logs each id,
// type, parent or asset it cannot find; the game logs each object or definition it misses); and
// the explorable islands lead on in their chain.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "framework/core/Core.h"
#include "LogCapture.h"
#include "app/host/GameHost.h"
#include "engine/core/Scene.h"
#include "creatures/duel/FightData.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Resources.h"
#include "production/portals/Portal.h"
#include "world/islands/Island.h"
#include "world/islands/IslandUnlockGate.h"
#include "world/islands/IslandSceneManager.h"

namespace {

using engine::Json;
using engine::LogType;

// Scenes some of whose documents are not authored yet: the documents they lack are tolerated
// (reported), the rest of the scene is checked; a scene whose own document is missing is skipped.
const std::set<std::string> kNotAuthoredYet = {};

std::string DocumentOf(const std::string& sceneName) {
    return GameHost::ScenePath(sceneName);
}

// The documents a scene's document includes, depth-first, that are missing or unreadable.
void CollectMissing(const std::string& path, std::set<std::string>& seen, std::vector<std::string>& missing) {
    if (!seen.insert(path).second) return;
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    const Json doc = text ? Json::parse(*text, nullptr, false) : Json();
    if (!doc.is_object()) {
        missing.push_back(path);
        return;
    }
    if (auto it = doc.find("include"); it != doc.end() && it->is_array())
        for (const Json& included : *it)
            if (included.is_string()) CollectMissing(included.get<std::string>(), seen, missing);
}

struct SceneCase {
    int buildIndex;
    std::string name;
};
void PrintTo(const SceneCase& scene, std::ostream* out) {
    *out << scene.buildIndex << " " << scene.name;
}

std::vector<SceneCase> AllScenes() {
    std::vector<SceneCase> cases;
    for (const auto& [island, buildIndex] : IslandSceneManager::BuildIndexes())
        cases.push_back({buildIndex, IslandSceneName(island)});
    return cases;
}

class SceneContentTest : public engine::testing::EngineFixture, public ::testing::WithParamInterface<SceneCase> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // As the game host starts: the framework first, then the nine scene documents.
        Velloran::Core::RuntimeInitializeOnLoad();
        GameHost::RegisterScenes();
    }
    // The duel arena is entered from an island with an opponent and a fighter recorded, as the capture
    // panel and the fighter choice record them: the first two creatures the squad manager knows.
    static void RecordADuelFromGrassLand() {
        engine::SceneManager::LoadSceneImmediate(0);
        Step(1, 1.0f / 60.0f);
        SquadManager* squad = SquadManager::instance.get();
        ASSERT_NE(squad, nullptr) << "GrassLand has no squad manager";
        ASSERT_GE(squad->list.size(), 2u);
        SquadManager::enemyFightData = {3, squad->list[1].get(), IslandScene::GrassLand};
        SquadManager::playerFightData = {squad->list[0].get(), 1};
    }
};

// The errors of the log, less those that only say a tolerated document is missing.
std::vector<std::string> Errors(const engine::testing::LogCapture& log, const std::vector<std::string>& tolerated) {
    std::vector<std::string> errors;
    for (const engine::LogMessage& m : log.messages()) {
        if (m.type != LogType::Error && m.type != LogType::Exception && m.type != LogType::Assert) continue;
        bool missingDocument = false;
        for (const std::string& path : tolerated)
            missingDocument = missingDocument || m.text.find("'" + path + "' was not found") != std::string::npos;
        if (!missingDocument) errors.push_back(m.text + (m.context.empty() ? "" : " [" + m.context + "]"));
    }
    return errors;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += "\n  " + line;
    return all;
}

TEST_P(SceneContentTest, LoadsAndPlaysWithoutAnError) {
    const SceneCase& scene = GetParam();
    std::set<std::string> seen;
    std::vector<std::string> missing;
    CollectMissing(DocumentOf(scene.name), seen, missing);
    if (kNotAuthoredYet.contains(scene.name)) {
        if (missing.empty()) ADD_FAILURE() << scene.name << " is authored now: take it off the not-yet list";
        if (!missing.empty() && missing.front() == DocumentOf(scene.name)) GTEST_SKIP() << scene.name << " is not authored yet";
        std::printf("%s: not authored yet:%s\n", scene.name.c_str(), Lines(missing).c_str());
    } else {
        ASSERT_TRUE(missing.empty()) << scene.name << " names documents that are missing:" << Lines(missing);
    }

    if (scene.name == "BattleScene") RecordADuelFromGrassLand();
    engine::testing::LogCapture log;
    engine::SceneManager::LoadSceneImmediate(scene.buildIndex);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), scene.name);
    std::vector<std::string> errors = Errors(log, missing);
    EXPECT_TRUE(errors.empty()) << scene.name << " logged while loading:" << Lines(errors);
    log.Clear();
    // A few seconds of play: every object has woken, started and run its first updates.
    Step(180, 1.0f / 60.0f);
    errors = Errors(log, missing);
    EXPECT_TRUE(errors.empty()) << scene.name << " logged while playing:" << Lines(errors);
    EXPECT_EQ(log.Count(LogType::Warning, "missing"), 0u) << scene.name;
}

INSTANTIATE_TEST_SUITE_P(BuildList, SceneContentTest, ::testing::ValuesIn(AllScenes()),
                         [](const ::testing::TestParamInfo<SceneCase>& scene) { return scene.param.name; });

// The islands lead on in a chain, each portal to the next island (the last to the hub), and each
// island's gate asks twice the price of the one before and counts that island's objective.
struct ChainCase {
    IslandScene island;
    IslandScene next;
    int gatePrice;
};
void PrintTo(const ChainCase& link, std::ostream* out) {
    *out << IslandSceneName(link.island);
}

class IslandChainTest : public engine::testing::EngineFixture, public ::testing::WithParamInterface<ChainCase> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameHost::RegisterScenes();
    }
};

TEST_P(IslandChainTest, ThePortalLeadsOnAndTheGateCountsItsObjective) {
    const ChainCase& link = GetParam();
    for (const auto& [island, buildIndex] : IslandSceneManager::BuildIndexes())
        if (island == link.island) engine::SceneManager::LoadSceneImmediate(buildIndex);
    Step(1, 1.0f / 60.0f);
    ASSERT_EQ(IslandSceneManager::instance()->GetCurrentIsland(), link.island);
    const Portal* portal = Portal::EndPortal.get();
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->tranisitionScene, link.next);
    EXPECT_EQ(portal->unlocksIsland, IslandSceneManager::IsExplorableIsland(link.next));
    if (portal->unlocksIsland) {
        EXPECT_EQ(portal->islandUnlockKey, link.next);
    }
    EXPECT_FALSE(portal->inputResources.empty());

    engine::GameObject* gateObject = engine::GameObject::Find("IslandGate");
    ASSERT_NE(gateObject, nullptr);
    const auto* gate = gateObject->GetComponent<IslandUnlockGate>();
    EXPECT_EQ(gate->originalCost, link.gatePrice);
    ASSERT_NE(gate->parentIsland.get(), nullptr);
    EXPECT_FALSE(gate->parentIsland->starterIsland);
    EXPECT_EQ(gate->parentIsland->scene, link.island);
    ASSERT_NE(gate->onCompletedMissionObjective.get(), nullptr);
    std::string objective = IslandSceneName(link.island) + "_gate";
    for (char& c : objective) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(gate->onCompletedMissionObjective->type, objective);
}

INSTANTIATE_TEST_SUITE_P(
    Explorable, IslandChainTest,
    ::testing::Values(ChainCase{IslandScene::GrassLand, IslandScene::SandLand, 5},
                      ChainCase{IslandScene::SandLand, IslandScene::BlueLand, 10},
                      ChainCase{IslandScene::BlueLand, IslandScene::OrangeLand, 20},
                      ChainCase{IslandScene::OrangeLand, IslandScene::DarkBlueLand, 40},
                      ChainCase{IslandScene::DarkBlueLand, IslandScene::PurpleLand, 80},
                      ChainCase{IslandScene::PurpleLand, IslandScene::BlackLand, 160},
                      ChainCase{IslandScene::BlackLand, IslandScene::BASE_HUB, 320}),
    [](const ::testing::TestParamInfo<ChainCase>& link) { return IslandSceneName(link.param.island); });

}  // namespace
