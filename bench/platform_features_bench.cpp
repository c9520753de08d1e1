// The leaderboard screen built from a 200-row reply: the reply text read as the platform's player
// list (the client's record mapping, the bare array filling "list"), handed to the screen as the
// global board, which keeps the players and shows one row per player (name, score, position,
// icon), beside a plain baseline that parses the same text with the JSON library and fills 200
// plain structs with the same texts. "ns_per_op" is one whole screen build from the reply (goal:
// at most 2 ms in Release), "baseline_ns_per_op" the baseline's, "ratio" the two.
// - BM_LeaderboardScreenFromReply: a reload, the screen's row objects already made (each reload of
//   the screen after the first).
// - BM_LeaderboardScreenFirstBuild: the first build, every row object made from the template.
//
// BM_IslandFrameWithPlatformChests: one engine frame (1/60 s) of an island holding 20 live platform
// treasure chests, each placed by the treasure spawner as the game places one (a copy of the chest
// model with its box sized from its renderer, a kinematic trigger body and its expiry pending),
// while the player's collider walks past them, beside a plain baseline doing the same frame's job
// by hand: moving the player and testing its sphere against 20 boxes. "ns_per_op" is one frame
// (goal: at most 0.05 ms in Release).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "FrameChecks.h"
#include "SideBySide.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ShapeRenderer.h"
#include "platform_features/treasure/TreasureSettings.h"
#include "world/triggers/WorldTriggers.h"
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

constexpr int kChests = 20;
constexpr float kChestFrame = 1.0f / 60;

engine::Vector3 ChestSpot(int i) {
    return {static_cast<float>(i % 5) * 4.0f - 8.0f, 0.5f, static_cast<float>(i / 5) * 4.0f - 6.0f};
}

engine::Vector3 WalkerAt(long frame) {
    const float angle = static_cast<float>(frame) * 0.01f;
    return {std::cos(angle) * 14.0f, 0.5f, std::sin(angle) * 14.0f};
}

struct PlainBox {
    engine::Vector3 center;
    engine::Vector3 half;
    bool collected = false;
};

void BM_IslandFrameWithPlatformChests(benchmark::State& state) {
    engine::EngineOptions options;
    options.persistentPrefs = false;
    options.logToStderr = false;
    engine::Engine::Initialize(options);

    // The chest model as an island authors it: inactive, with its body, its box and a renderer.
    engine::GameObject* model = engine::GameObject::Create("ChestModel");
    model->SetActive(false);
    auto* body = model->AddComponent<engine::Rigidbody>();
    body->set_isKinematic(true);
    model->AddComponent<engine::BoxCollider>()->set_isTrigger(true);
    engine::GameObject* look = Child(model, "Look");
    auto* shape = look->AddComponent<engine::ShapeRenderer>();
    shape->set_shape("Cube");
    shape->set_size({1.2f, 0.9f, 0.8f});

    TreasureSettings::treasurePendingTime = 1e9f;  // the chests stay live for the whole run
    engine::GameObject* spot = engine::GameObject::Create("ChestSpot");
    spot->AddComponent<SpawnerLocation>();
    std::vector<engine::GameObject*> chests;
    for (int i = 0; i < kChests; ++i) {
        // Each placed on the spot, then set apart from the others (a spot holds one chest at a time
        // in the game; twenty spots of one island stand in here).
        auto* spawner = engine::GameObject::Create("Spawner")->AddComponent<BasicTreasureSpawner>();
        spawner->Spawn(model, "TriggerPlatformChest");
        if (!spawner->spawnedChest) continue;
        spawner->spawnedChest->transform()->set_position(ChestSpot(i));
        chests.push_back(spawner->spawnedChest->gameObject());
    }
    engine::GameObject* walker = engine::GameObject::Create("Player");
    auto* walkerBody = walker->AddComponent<engine::Rigidbody>();
    walkerBody->set_isKinematic(true);
    walker->AddComponent<engine::SphereCollider>()->set_radius(0.5f);
    walker->transform()->set_position(WalkerAt(0));
    engine::Engine::Step(kChestFrame);

    std::vector<PlainBox> boxes;
    for (int i = 0; i < kChests; ++i) boxes.push_back({ChestSpot(i), {0.9f, 0.675f, 0.6f}});
    long frame = 0;
    engine::Vector3 plainWalker = WalkerAt(0);
    int plainHits = 0;
    bench::NoSceneSearches searches;

    bench::SideBySide(
        state, 1.0,
        [&] {
            ++frame;
            walkerBody->MovePosition(WalkerAt(frame));
            engine::Engine::Step(kChestFrame);
        },
        [&] {
            plainWalker = WalkerAt(frame);
            for (PlainBox& box : boxes) {
                const float dx = std::max(std::abs(plainWalker.x - box.center.x) - box.half.x, 0.0f);
                const float dy = std::max(std::abs(plainWalker.y - box.center.y) - box.half.y, 0.0f);
                const float dz = std::max(std::abs(plainWalker.z - box.center.z) - box.half.z, 0.0f);
                if (dx * dx + dy * dy + dz * dz < 0.25f && !box.collected) {
                    box.collected = true;
                    ++plainHits;
                }
            }
            benchmark::DoNotOptimize(plainHits);
        });
    searches.Clean(state);
    int live = 0;
    for (engine::GameObject* chest : chests) live += engine::Ref<engine::GameObject>(chest) ? 1 : 0;
    if (static_cast<int>(chests.size()) != kChests || live != kChests)
        state.SkipWithError("the island does not hold 20 live chests");
    state.counters["goal_ns_per_op"] = 50000;
    engine::Engine::Shutdown();
}
BENCHMARK(BM_IslandFrameWithPlatformChests)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
