// Every scene of the build list loads from its authored document with nothing unresolved: no
// error in the log while it loads and over the first seconds of play (the engine logs each id,
// type, parent or asset it cannot find; the game logs each object or definition it misses).
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/storage/Resources.h"
#include "world/islands/IslandSceneManager.h"

namespace {

using engine::Json;
using engine::LogType;

// Build indexes whose documents are not authored yet: they are reported, not checked.
const std::set<int> kNotAuthoredYet = {0, 1, 2, 3, 4, 5, 6, 7, 8};

std::string DocumentOf(const std::string& sceneName) {
    return "scenes/" + sceneName + ".json";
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
        for (const SceneCase& scene : AllScenes())
            engine::SceneManager::RegisterSceneAsset(scene.buildIndex, scene.name, DocumentOf(scene.name));
    }
};

std::string Errors(const engine::testing::LogCapture& log) {
    std::string all;
    for (const engine::LogMessage& m : log.messages())
        if (m.type == LogType::Error || m.type == LogType::Exception || m.type == LogType::Assert)
            all += "\n  " + m.text + (m.context.empty() ? "" : " [" + m.context + "]");
    return all;
}

TEST_P(SceneContentTest, LoadsAndPlaysWithoutAnError) {
    const SceneCase& scene = GetParam();
    std::set<std::string> seen;
    std::vector<std::string> missing;
    CollectMissing(DocumentOf(scene.name), seen, missing);
    if (kNotAuthoredYet.contains(scene.buildIndex)) {
        if (missing.empty()) ADD_FAILURE() << scene.name << " is authored now: take it off the not-yet list";
        GTEST_SKIP() << scene.name << " is not authored yet";
    }
    std::string list;
    for (const std::string& path : missing) list += " " + path;
    ASSERT_TRUE(missing.empty()) << scene.name << " names documents that are missing:" << list;

    engine::testing::LogCapture log;
    engine::SceneManager::LoadSceneImmediate(scene.buildIndex);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), scene.name);
    EXPECT_EQ(log.ErrorCount(), 0u) << scene.name << " logged while loading:" << Errors(log);
    log.Clear();
    // A few seconds of play: every object has woken, started and run its first updates.
    Step(180, 1.0f / 60.0f);
    EXPECT_EQ(log.ErrorCount(), 0u) << scene.name << " logged while playing:" << Errors(log);
    EXPECT_EQ(log.Count(LogType::Warning, "missing"), 0u) << scene.name;
}

INSTANTIATE_TEST_SUITE_P(BuildList, SceneContentTest, ::testing::ValuesIn(AllScenes()),
                         [](const ::testing::TestParamInfo<SceneCase>& scene) { return scene.param.name; });

}  // namespace
