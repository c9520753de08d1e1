// The authored battle scene played through with engine input, as the event road plays it: the
// capture panel's records name the opponent (Thornback, level 3, met on GrassLand) and the
// fighter (the starter, Borg); the intro timelines bring up the fight button, a tap on it starts
// the fight, and then either a tap every frame wins (the opponent is tamed and saved, the win
// screen's continue pays the coins into the saved wallet and GrassLand loads again) or no tap
// at all loses (the continue popup pays the consolation and returns). Fixed frame step; the
// opponent's shot interval is authored as one value, so nothing random decides the duel.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <string>

#include "CreatureFixture.h"
#include "app/host/GameHost.h"
#include "EngineFixture.h"
#include "LogCapture.h"
#include "platform_client/tests/support/NoPlatform.h"
#include "characters/character/PlayerCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/duel/FightHealthBar.h"
#include "creatures/duel/FightSceneManager.h"
#include "creatures/screens/DuelScreens.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputScript.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/ui/RectTransform.h"
#include "foundation/save/SecurePrefs.h"
#include "progression/balance/GlimmoraSettings.h"

namespace {

constexpr float kStep = 1.0f / 32.0f;  // exact in binary
constexpr int kGrassLandIndex = 0;
constexpr int kBattleSceneIndex = 6;
constexpr int kOpponentLevel = 3;

std::string Errors(const engine::testing::LogCapture& log) {
    std::string text;
    for (const engine::LogMessage& m : log.messages())
        if (m.type == engine::LogType::Error || m.type == engine::LogType::Exception) text += m.text + "\n";
    return text;
}

// GrassLand stands in as the shared documents and a player whose wallet is saved under the same
// type as the battle scene's player; BattleScene is the authored document.
void RegisterBattleScenes() {
    engine::Resources::InjectText("scenes/tests/GrassLandStandIn.json", R"({
            "include": ["scenes/common/Managers.json", "scenes/common/Squad.json"],
            "objects": [
              {"id": "islandPlayer", "name": "Player", "components": [{"type": "HealthComponent"},
                {"type": "Glimmora.SquadFormation", "fields": {"formations": [{"slots": [
                  {"transform": "islandSlot/Engine.Transform"}]}]}},
                {"type": "PlayerCharacter", "fields": {"type": "player", "squad": "islandPlayer/Glimmora.SquadFormation"}}]},
              {"id": "islandPlayerModel", "name": "Model", "parent": "islandPlayer", "components": [{"type": "CharacterAnimator"}]},
              {"id": "islandSlot", "name": "Slot", "parent": "islandPlayer"}]})");
    engine::SceneManager::RegisterSceneAsset(kGrassLandIndex, "GrassLand", "scenes/tests/GrassLandStandIn.json");
    engine::SceneManager::RegisterSceneAsset(kBattleSceneIndex, "BattleScene", GameHost::ScenePath("BattleScene"));
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A press and release at the point on the script's frame.
void AddTap(engine::InputScript& script, int frame, engine::Vector2 at) {
    for (engine::InputEventType type : {engine::InputEventType::PointerDown, engine::InputEventType::PointerUp}) {
        engine::InputEvent event;
        event.type = type;
        event.position = at;
        script.events.push_back({frame, event});
    }
    script.frameCount = std::max(script.frameCount, frame + 1);
}

engine::InputScript TapsEveryFrame(engine::Vector2 at, int frames) {
    engine::InputScript script;
    for (int frame = 0; frame < frames; ++frame) AddTap(script, frame, at);
    return script;
}

class BattleSceneContentTest : public creatures_test::CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        RegisterBattleScenes();
        engine::SceneManager::LoadSceneImmediate(kGrassLandIndex);
        Step(1, kStep);
        // The first-creature step has given the starter.
        ASSERT_NE(SquadManager::instance.get(), nullptr);
        ASSERT_TRUE(SquadManager::instance->Add(AnimalReference("Borg")));
        opponent = AnimalReference("Thornback").Resolve();
        fighter = AnimalReference("Borg").Resolve();
        ASSERT_NE(opponent, nullptr);
        ASSERT_NE(fighter, nullptr);
        moneyBefore = Money();
    }

    // As the capture panel and the fighter choice record them, then the white transition's load.
    void EnterBattle() {
        SquadManager::enemyFightData = {kOpponentLevel, opponent, IslandScene::GrassLand};
        SquadManager::playerFightData = {fighter, fighter->GetLevel() + 1};
        engine::SceneManager::LoadScene(kBattleSceneIndex);
        Step(1, kStep);
        ASSERT_NE(FightSceneManager::instance.get(), nullptr);
    }

    // The screen centre of an object of the scene's canvas (where a tap hits it).
    static engine::Vector2 ScreenPoint(const std::string& objectName) {
        engine::GameObject* object = engine::GameObject::Find(objectName);
        auto* rect = object ? engine::RectTransform::Of(object->transform()) : nullptr;
        if (!rect) return {-1, -1};
        engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    static bool ActiveNamed(const std::string& objectName) {
        engine::GameObject* object = engine::GameObject::Find(objectName);
        return object && object->activeInHierarchy();
    }

    // Plays one frame of the script at a time: frame k's taps are fed at the start of frame k.
    void Play(const engine::InputScript& script) {
        engine::InputReplayer replayer(script);
        replayer.Start();
        while (!replayer.finished()) Step(1, kStep);
    }

    // Steps (at most `limit` frames) until the condition holds, tapping the screen every frame
    // when asked; true when it held.
    bool StepUntil(const std::function<bool()>& condition, int limit, bool tapping) {
        return engine::testing::StepUntil(condition, limit, [&] {
            engine::InputScript frame;
            if (tapping) AddTap(frame, 0, tapPoint);
            frame.frameCount = 1;
            Play(frame);
        });
    }

    void TapObject(const std::string& objectName) {
        engine::InputScript script;
        AddTap(script, 0, ScreenPoint(objectName));
        Play(script);
    }

    // Intro through the fight button: the versus camera's timeline shows it, a tap presses it.
    void StartFight() {
        ASSERT_TRUE(StepUntil([] { return ActiveNamed("FightButton"); }, 200, false)) << "the fight button never showed";
        EXPECT_FALSE(FightSceneManager::instance->gameStarted);
        TapObject("FightButton");
        EXPECT_FALSE(ActiveNamed("FightButton"));
        ASSERT_TRUE(StepUntil([] { return FightSceneManager::instance->gameStarted; }, 100, false))
            << "the fight camera's timeline never readied the fight";
    }

    Animal* opponent = nullptr;
    Animal* fighter = nullptr;
    double moneyBefore = 0;
    engine::Vector2 tapPoint{400, 200};  // anywhere on the arena
};

TEST_F(BattleSceneContentTest, TappingWinsTamesTheOpponentPaysTheCoinsAndReturnsToTheIsland) {
    engine::testing::LogCapture log;
    log.Tolerate(KorrinSDK::testing::kNoPlatformSignIn);
    EnterBattle();
    StartFight();

    bool won = false, ended = false;
    FightSceneManager::onDuelCompleted.Subscribe([&](bool result) {
        ended = true;
        won = result;
    });
    ASSERT_TRUE(StepUntil([] { return !FightSceneManager::instance->gameStarted; }, 600, true));
    ASSERT_TRUE(StepUntil([&] { return ended; }, 200, false));
    EXPECT_TRUE(won);

    ASSERT_TRUE(StepUntil([] { return ActiveNamed("WinPanel"); }, 400, false))
        << "the win screen never showed";
    EXPECT_TRUE(opponent->IsTamed());
    EXPECT_EQ(SecurePrefs::GetInt(Animal::TamedKey("Thornback"), 0), 1) << "saved";
    EXPECT_EQ(opponent->GetLevel(), kOpponentLevel - 1) << "shown at the level it was fought at";
    EXPECT_EQ(SecurePrefs::GetString(Animal::OriginKey("Thornback")), "GrassLand");
    EXPECT_EQ(AnimalHealthDatabase::instance()->GetCachedHealth(opponent), 1.0) << "the squad manager gains it";

    TapObject("WinContinueButton");
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene()->buildIndex() == kGrassLandIndex; }, 10,
                          false));
    const double coins = std::ceil(GlimmoraSettings::instance()->GetCoinsForLevel(kOpponentLevel));
    EXPECT_DOUBLE_EQ(Money(), moneyBefore + coins) << "the island's player reads the saved wallet";
    EXPECT_TRUE(AnimalReference("Thornback").Resolve()->IsTamed());
    EXPECT_EQ(log.ErrorCount(), 0u) << Errors(log);
}

TEST_F(BattleSceneContentTest, WithoutTapsTheDuelIsLostAndContinueReturnsToTheIsland) {
    engine::testing::LogCapture log;
    log.Tolerate(KorrinSDK::testing::kNoPlatformSignIn);
    EnterBattle();
    StartFight();
    ASSERT_TRUE(StepUntil([] { return ActiveNamed("ContinuePanel"); }, 1200, false)) << "the continue popup never showed";
    EXPECT_FALSE(ActiveNamed("WinPanel"));
    EXPECT_FALSE(opponent->IsTamed());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LossStreak", 0), 1);

    TapObject("LostContinueButton");
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene()->buildIndex() == kGrassLandIndex; }, 10,
                          false));
    EXPECT_DOUBLE_EQ(Money(), moneyBefore + 10);
    EXPECT_EQ(log.ErrorCount(), 0u) << Errors(log);
}

// The host plays the same duel under its fixed step and tells it as the game's story: the screen
// centre tapped every frame presses the fight button as soon as it shows and then fights.
TEST(BattleSceneUnderTheHost, AWonDuelReadsAsTheGamesStory) {
    engine::testing::LogCapture log;
    log.Tolerate(KorrinSDK::testing::kNoPlatformSignIn);
    GameHostOptions options;
    options.echoEngineLog = false;
    options.echoEvents = false;
    options.step = kStep;
    options.registerScenes = RegisterBattleScenes;
    GameHost host(options);
    ASSERT_TRUE(host.Start());
    host.Step();
    ASSERT_NE(SquadManager::instance.get(), nullptr);
    ASSERT_TRUE(SquadManager::instance->Add(AnimalReference("Borg")));
    Animal* fighter = AnimalReference("Borg").Resolve();
    SquadManager::enemyFightData = {kOpponentLevel, AnimalReference("Thornback").Resolve(), IslandScene::GrassLand};
    SquadManager::playerFightData = {fighter, fighter->GetLevel() + 1};
    engine::SceneManager::LoadScene(kBattleSceneIndex);

    bool ended = false;
    FightSceneManager::onDuelCompleted.Subscribe([&](bool) { ended = true; });
    host.RunScript(TapsEveryFrame({540, 960}, 1200), [&] { return ended; });
    ASSERT_TRUE(ended);
    engine::InputScript wait;
    wait.frameCount = 400;
    host.RunScript(wait, [] {
        engine::GameObject* panel = engine::GameObject::Find("WinPanel");
        return panel && panel->activeInHierarchy();
    });
    host.RunScript(TapsEveryFrame({540, 384}, 1));
    host.StepFrames(2);

    const std::vector<std::string> story = host.events().texts();
    const std::vector<std::string> expected = {"duel arena loaded: Borg against Thornback",
                                               "duel shot: Borg hits Thornback for 10.5% of its health",
                                               "duel won: Borg beat Thornback", "creature tamed: Thornback",
                                               "coins received: 11 (wallet: 11)",
                                               "island loaded: GrassLand (back from the duel)"};
    auto at = story.begin();
    for (const std::string& line : expected) {
        at = std::find(at, story.end(), line);
        ASSERT_NE(at, story.end()) << "missing, or out of order: " << line << "\n" << Lines(story);
    }
    host.Shutdown();
    EXPECT_EQ(log.ErrorCount(), 0u) << Errors(log);
}

}  // namespace
