// The leaderboard screen built from a 200-row reply: the reply text read as the platform's player
// list (the client's record mapping, the bare array filling "list"), handed to the screen as the
// global board, which keeps the players and shows one row per player (name, score, position,
// icon), beside a plain baseline that parses the same text with the JSON library and fills 200
// plain structs with the same texts. "ns_per_op" is one whole screen build from the reply (goal:
// at most 2 ms in Release), "baseline_ns_per_op" the baseline's, "ratio" the two.
// - BM_LeaderboardScreenFromReply: a reload, the screen's row objects already made (each reload of
//   the screen after the first).
// - BM_LeaderboardScreenFirstBuild: the first build, every row object made from the template.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "SideBySide.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "platform_client/leaderboards/LeaderboardApi.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_features/leaderboards/LeaderboardScreen.h"

namespace {

constexpr int kRows = 200;

std::string Reply() {
    std::string text = "[";
    for (int i = 0; i < kRows; ++i) {
        text += std::string(i ? "," : "") + R"({"name":"Player )" + std::to_string(i) + R"(","total":)" +
                std::to_string(10000 - i * 7) + "}";
    }
    return text + "]";
}

engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent->transform());
    return child;
}

// The screen as the scenes author it: a row template with its texts and icons, a tab template.
LeaderboardScreen* MakeScreen() {
    engine::GameObject* root = engine::GameObject::Create("Leaderboard");
    root->SetActive(false);
    auto* list = root->AddComponent<LeaderboardList>();
    list->leaderboardParent = Child(root, "Rows")->transform();
    engine::GameObject* row = Child(root, "Row");
    auto* entry = row->AddComponent<LeaderboardEntryView>();
    entry->posTXT = Child(row, "Pos")->AddComponent<engine::Text>();
    entry->usernameTXT = Child(row, "Name")->AddComponent<engine::Text>();
    entry->satsTXT = Child(row, "Score")->AddComponent<engine::Text>();
    entry->satIcon = Child(row, "Sat")->AddComponent<engine::Image>();
    entry->scoreIcon = Child(row, "ScoreIcon")->AddComponent<engine::Image>();
    row->SetActive(false);
    list->leaderboardEntry = entry;
    auto* screen = root->AddComponent<LeaderboardScreen>();
    screen->loadingIcon = Child(root, "Loading");
    screen->scoreType = Child(root, "ScoreType")->AddComponent<engine::Text>();
    screen->endsIn = Child(root, "EndsIn");
    screen->communityParent = Child(root, "Tabs")->transform();
    root->SetActive(true);  // waking asks the platform for nothing: no client is set up
    return screen;
}

struct PlainRow {
    std::string name;
    std::string score;
    std::string position;
    bool satIcon = false;
};

void LeaderboardScreenBuild(benchmark::State& state, bool rowsMade) {
    engine::EngineOptions options;
    options.persistentPrefs = false;
    options.logToStderr = false;
    engine::Engine::Initialize(options);
    const std::string reply = Reply();
    LeaderboardScreen* screen = MakeScreen();
    engine::Transform* rows = screen->entryList->leaderboardParent.get();
    std::vector<PlainRow> plain;
    std::size_t built = 0;

    bench::SideBySide(
        state, 1.0,
        [&] {
            if (!rowsMade) {
                for (int i = 0; i < rows->childCount(); ++i) engine::Object::Destroy(rows->GetChild(i)->gameObject());
            }
            engine::Engine::Step(0.0f);  // rows let go of are gone at the frame's end
            plain.clear();
        },
        [&] {
            auto players = KorrinSDK::KorrinRequestRunner::ParseResponse<KorrinSDK::API::Leaderboards::PlayerList>(reply);
            screen->OnGlobalLeaderboardLoaded(&players->list);
            built = static_cast<std::size_t>(rows->childCount());
        },
        [&] {
            const nlohmann::json node = nlohmann::json::parse(reply);
            plain.reserve(node.size());
            int position = 0;
            for (const auto& player : node) {
                PlainRow row;
                row.name = player.value("name", "");
                if (row.name.empty()) row.name = "Unnamed User";
                row.score = std::to_string(player.value("total", 0));
                row.position = std::to_string(++position);
                row.satIcon = true;
                plain.push_back(std::move(row));
            }
            benchmark::DoNotOptimize(plain.data());
        });
    if (built != kRows || plain.size() != kRows) state.SkipWithError("the screen or the baseline built another number of rows");
    engine::Engine::Shutdown();
}

void BM_LeaderboardScreenFromReply(benchmark::State& state) {
    LeaderboardScreenBuild(state, true);
}
BENCHMARK(BM_LeaderboardScreenFromReply)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LeaderboardScreenFirstBuild(benchmark::State& state) {
    LeaderboardScreenBuild(state, false);
}
BENCHMARK(BM_LeaderboardScreenFirstBuild)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
