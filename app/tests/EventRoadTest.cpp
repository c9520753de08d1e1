// The event road end to end, through the game host at its fixed frame step: from a fresh install on
// GrassLand the player walks to the rare wild creature, accepts the duel on the capture panel,
// picks the fighter, fights in the battle scene (tapping wins, not tapping loses), continues and is
// back on GrassLand. The two shipped scripts are replayed and the saved state and wallet checked;
// the driver that recorded them is the first test (it writes the scripts only when asked).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "FakePlatformServer.h"
#include "LogCapture.h"
#include "PlayUntil.h"
#include "ScriptFile.h"
#include "TellsInOrder.h"
#include "TempDir.h"
#include "app/host/GameHost.h"
#include "characters/character/PlayerCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/duel/DuelSceneParts.h"
#include "creatures/duel/FightSceneManager.h"
#include "creatures/screens/DuelScreens.h"
#include "creatures/squad/SquadManager.h"
#include "engine/async/MainThreadDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Graphic.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/scores/ScoreReporter.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/startup/GameTimeTracker.h"
#include "production/inventory/ResourceInventory.h"
#include "production/resources/Resource.h"
#include "production/ui/InventoryList.h"
#include "progression/economy/Wallet.h"
#include "world/islands/IslandSceneManager.h"

namespace {

constexpr const char* kWinScript = "scripts/event-road-win.json";
constexpr const char* kLoseScript = "scripts/event-road-lose.json";
constexpr const char* kOpponent = "Thornback";
constexpr const char* kStarter = "Borg";

// Screen points of the road (1080 x 1920, y up): the joystick's drag, the capture panel's fight
// button, the first fighter, the start button, the duel's centre and its continue buttons.
constexpr engine::Vector2 kStickFrom{540, 360}, kStickTo{540, 560};
constexpr engine::Vector2 kRoadFight{540, 760}, kRoadFighter{540, 1100}, kRoadStart{540, 560};
constexpr engine::Vector2 kRoadDuelCentre{540, 960}, kRoadContinue{540, 384};

GameHostOptions QuietHost() {
    GameHostOptions options;
    options.echoEngineLog = false;
    options.echoEvents = false;
    return options;
}

engine::InputEvent RoadPointer(engine::InputEventType type, engine::Vector2 at) {
    engine::InputEvent event;
    event.type = type;
    event.position = at;
    return event;
}

Animal* Creature(const char* id) {
    SquadManager* squad = SquadManager::instance.get();
    return squad ? squad->FindById(id) : nullptr;
}

const char* RoadActiveScene() {
    static std::string name;
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    name = scene ? scene->name() : std::string();
    return name.c_str();
}

// A screen of that kind in the loaded scenes is showing.
template <class Screen>
bool RoadShowing() {
    for (Screen* screen : engine::Object::FindObjectsOfType<Screen>())
        if (screen->IsShowing()) return true;
    return false;
}

double RoadMoney() {
    PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    return player && player->currencies && player->currencies->money ? player->currencies->money->amount : -1;
}

// Plays the road by watching the screens instead of counting frames, and records the input it
// gives: a run of it is what the shipped scripts hold.
class RoadDriver {
public:
    explicit RoadDriver(GameHost& host) : host_(host) {}

    bool StepUntil(const std::function<bool()>& condition, int limit) {
        return engine::testing::StepUntil(condition, limit, [this] { host_.Step(); });
    }
    void Tap(engine::Vector2 at) {
        engine::InputInjector::Inject(RoadPointer(engine::InputEventType::PointerDown, at));
        engine::InputInjector::Inject(RoadPointer(engine::InputEventType::PointerUp, at));
        host_.Step();
    }

    // Holds the joystick dragged from `from` to `to` until the condition holds; false when it never did.
    bool Walk(engine::Vector2 from, engine::Vector2 to, const std::function<bool()>& until) {
        engine::InputInjector::Inject(RoadPointer(engine::InputEventType::PointerDown, from));
        host_.Step();
        engine::InputInjector::Inject(RoadPointer(engine::InputEventType::PointerMove, to));
        const bool reached = StepUntil(until, 600);
        engine::InputInjector::Inject(RoadPointer(engine::InputEventType::PointerUp, to));
        host_.StepFrames(30);
        return reached;
    }

    // From the island's start up to the rare creature, whose offer opens.
    ::testing::AssertionResult ToTheOffer() {
        host_.StepFrames(90);  // the wild creature appears a second after the island starts
        if (!Walk(kStickFrom, kStickTo, [] { return RoadShowing<AttemptCapture>(); }))
            return ::testing::AssertionFailure() << "the capture panel never opened";
        return ::testing::AssertionSuccess();
    }

    // GrassLand to the battle scene. False (with the reason) when a screen never came.
    ::testing::AssertionResult ToTheDuel() {
        if (::testing::AssertionResult offered = ToTheOffer(); !offered) return offered;
        Tap(kRoadFight);
        if (!StepUntil([] { return RoadShowing<UIChooseFighter>(); }, 60))
            return ::testing::AssertionFailure() << "the fighter choice never opened";
        host_.StepFrames(30);
        Tap(kRoadFighter);
        host_.StepFrames(20);
        Tap(kRoadStart);
        if (!StepUntil([] { return std::string(RoadActiveScene()) == "BattleScene"; }, 600))
            return ::testing::AssertionFailure() << "the battle scene never loaded";
        return ::testing::AssertionSuccess();
    }

    // Taps the duel's centre every frame (the fight button, then the shots) until the win screen.
    ::testing::AssertionResult WinAndContinue() {
        for (int i = 0; i < 60 * 60 && !RoadShowing<UIWinScreen>(); ++i)
            Tap(kRoadDuelCentre);
        if (!RoadShowing<UIWinScreen>())
            return ::testing::AssertionFailure() << "the win screen never showed";
        return Continue();
    }

    // Presses the fight button once and then lets the opponent win.
    ::testing::AssertionResult LoseAndContinue() {
        for (int i = 0; i < 60 * 10 && !FightSceneStarted(); ++i) Tap(kRoadDuelCentre);
        if (!StepUntil([] { return RoadShowing<FightContinuePopup>(); }, 60 * 60))
            return ::testing::AssertionFailure() << "the continue popup never showed";
        return Continue();
    }

private:
    static bool FightSceneStarted() {
        const FightSceneManager* fight = FightSceneManager::instance.get();
        return fight && fight->gameStarted;
    }

    // The continue button, pressed again now and then for a while: an answer of the platform that
    // comes later than in the recording shows the screen later too.
    ::testing::AssertionResult Continue() {
        host_.StepFrames(30);
        for (int i = 0; i < 20; ++i) {
            Tap(kRoadContinue);
            host_.StepFrames(14);
        }
        if (!StepUntil([] { return std::string(RoadActiveScene()) == "GrassLand"; }, 600))
            return ::testing::AssertionFailure() << "the island never came back";
        host_.StepFrames(120);
        return ::testing::AssertionSuccess();
    }

    GameHost& host_;
};

// Where each road ends: what is saved and what the wallet holds.
struct RoadOutcome {
    const char* script;
    bool tamed;
    int storedLevel;  // the level saved for the opponent (the level shown is one more)
    double money;
    int lossStreak;
    std::vector<std::string> story;  // lines the run tells, in this order (others may come between)
};

std::vector<RoadOutcome> Outcomes() {
    // The opponent is fought at level 2: the win tames it at that level and pays the coins of
    // level 2, floor(coinBase 5 + coinExpo 3 ^ sqrt(2)) = 9; a loss pays the consolation of 10.
    const double winCoins = 9;
    return {
        {kWinScript, true, 1, winCoins, 0,
         {"island loaded: GrassLand", "squad: Borg lv 1", "creature met: Thornback lv 2", "capture panel opened",
          "fighter chosen: Borg lv 1", "transition: white -> the duel arena", "duel arena loaded: Borg against Thornback",
          "duel won: Borg beat Thornback", "creature tamed: Thornback",
          "mission progress: Tame 1 Glimmora 1/1 (ready to collect)",
          "coins received: 9 (wallet: 9)", "island loaded: GrassLand (back from the duel)"}},
        {kLoseScript, false, 0, 10, 1,
         {"island loaded: GrassLand", "squad: Borg lv 1", "creature met: Thornback lv 2", "capture panel opened",
          "fighter chosen: Borg lv 1", "transition: white -> the duel arena", "duel arena loaded: Borg against Thornback",
          // Untapped, the fighter's shots still land, at a small share.
          "duel shot: Borg hits Thornback for 4% of its health", "duel lost: Thornback beat Borg",
          "coins received: 10 (wallet: 10)", "island loaded: GrassLand (back from the duel)"}},
    };
}

std::vector<std::string> SquadIds() {
    std::vector<std::string> ids;
    if (SquadManager* squad = SquadManager::instance.get())
        for (Animal* animal : squad->GetSquadAnimals()) ids.push_back(animal ? animal->type : "-");
    return ids;
}

// The saved state after a road, read back from the stored settings through the game's owners.
void ExpectSavedOutcome(const RoadOutcome& outcome) {
    Animal* opponent = Creature(kOpponent);
    Animal* starter = Creature(kStarter);
    ASSERT_NE(opponent, nullptr);
    ASSERT_NE(starter, nullptr);
    EXPECT_EQ(opponent->IsTamed(), outcome.tamed);
    EXPECT_EQ(opponent->GetLevel(), outcome.storedLevel);
    EXPECT_TRUE(starter->IsTamed());
    EXPECT_EQ(starter->GetLevel(), 0);
    // One slot is open on a fresh install and the starter holds it.
    EXPECT_EQ(SquadIds(), std::vector<std::string>{kStarter});
    EXPECT_EQ(engine::PlayerPrefs::GetString(IslandSceneManager::kLastVisitedKey, ""), "GrassLand");
    EXPECT_EQ(DynamicDifficultyScaler::GetLossStreak(), outcome.lossStreak);
    EXPECT_DOUBLE_EQ(RoadMoney(), outcome.money);
}

class EventRoadTest : public ::testing::Test {
protected:
    static engine::InputScript LoadScript(const char* path) {
        std::string error;
        const std::string file = engine::Resources::contentRoot() + "/" + path;
        std::optional<engine::InputScript> script = engine::InputScript::Load(file, &error);
        EXPECT_TRUE(script.has_value()) << file << ": " << error;
        return script.value_or(engine::InputScript{});
    }

    // Plays the script while letting network answers in between frames (a few ms every 8 frames).
    static void PlayWithNetwork(GameHost& host, const engine::InputScript& script) {
        engine::InputReplayer replayer(script);
        replayer.Start();
        EXPECT_TRUE(PlayUntil(host, [&] { return replayer.finished(); }, 120)) << "the script did not play to its end";
        replayer.Stop();
    }

    static long CountLines(GameHost& host, const std::string& text) {
        const auto texts = host.events().texts();
        return std::count(texts.begin(), texts.end(), text);
    }
};

// The scripts were recorded from this driver: GAME_RECORD_SCRIPTS=1 writes them into the content
// folder again (after a change of the road's content).
TEST_F(EventRoadTest, TheDriverPlaysBothRoadsAndRecordsThem) {
    for (const RoadOutcome& outcome : Outcomes()) {
        const bool win = outcome.tamed;
        GameHost host(QuietHost());
        ASSERT_TRUE(host.Start());
        engine::InputRecorder recorder;
        recorder.Start();
        RoadDriver driver(host);
        ASSERT_TRUE(driver.ToTheDuel());
        ASSERT_TRUE(win ? driver.WinAndContinue() : driver.LoseAndContinue());
        recorder.Stop();
        EXPECT_STREQ(RoadActiveScene(), "GrassLand");
        EXPECT_TRUE(TellsInOrder(host.events().texts(), outcome.story));
        if (std::getenv("GAME_RECORD_SCRIPTS")) {
            EXPECT_TRUE(WriteScriptFile(outcome.script, recorder.script(), host.step()));
        }
        host.Shutdown();
    }
}

TEST_F(EventRoadTest, EachScriptReachesItsOutcomeWithTheExactSavedStateAndWallet) {
    for (const RoadOutcome& outcome : Outcomes()) {
        SCOPED_TRACE(outcome.script);
        GameHost host(QuietHost());
        ASSERT_TRUE(host.Start());
        const engine::InputScript script = LoadScript(outcome.script);
        EXPECT_TRUE(engine::InputScript::SameStep(script.step, host.step())) << "the script stores its step";
        EXPECT_EQ(host.RunScript(script), script.frameCount);
        EXPECT_STREQ(RoadActiveScene(), "GrassLand");
        EXPECT_TRUE(TellsInOrder(host.events().texts(), outcome.story));
        ExpectSavedOutcome(outcome);
        // The duel's creature was taken from its spawner, won or not.
        EXPECT_EQ(SecurePrefs::GetInt("Spawner.101.enemyDefeated", 0), 1);
        host.Shutdown();
    }
}

TEST_F(EventRoadTest, WalkingAwayFromTheRareCreatureClosesItsOfferAndComingBackOpensItAgain) {
    GameHost host(QuietHost());
    ASSERT_TRUE(host.Start());
    RoadDriver driver(host);
    ASSERT_TRUE(driver.ToTheOffer());
    EXPECT_TRUE(driver.Walk(kStickTo, kStickFrom, [] { return !RoadShowing<AttemptCapture>(); }))
        << "the offer stayed open behind the player";
    EXPECT_LT(PlayerCharacter::localPlayer->transform()->position().z, 5.0f);
    EXPECT_EQ(SecurePrefs::GetInt("Spawner.101.enemyDefeated", 0), 0) << "no duel was accepted";
    EXPECT_TRUE(driver.Walk(kStickFrom, kStickTo, [] { return RoadShowing<AttemptCapture>(); }));
    host.Shutdown();
}

TEST_F(EventRoadTest, QuittingWhileTheRareCreaturesOfferIsOpenLogsNothing) {
    GameHost host(QuietHost());
    ASSERT_TRUE(host.Start());
    ASSERT_TRUE(RoadDriver(host).ToTheOffer());
    engine::testing::LogCapture log;
    host.Shutdown();
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(EventRoadTest, TheHeadsUpScreenListsWhatThePlayerCarriesShowsTheSquadsSizeAndAnswersItsButtons) {
    GameHost host(QuietHost());
    ASSERT_TRUE(host.Start());
    host.StepFrames(2);
    PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->inventory, nullptr);
    player->inventory->Add(ResourceReference("wood"), 3);
    host.StepFrames(2);
    engine::GameObject* list = engine::GameObject::Find("Backpack");
    ASSERT_NE(list, nullptr);
    std::vector<std::string> shown;
    for (InventoryItemView* row : list->GetComponentsInChildren<InventoryItemView>())
        if (row->amount) shown.push_back(row->amount->text());
    EXPECT_EQ(shown, std::vector<std::string>{"x 3"});
    // The squad's size counts every slot, locked ones too: the starter in one of five.
    engine::GameObject* squadAmount = engine::GameObject::Find("SquadAmount");
    ASSERT_NE(squadAmount, nullptr);
    EXPECT_EQ(squadAmount->GetComponent<engine::Text>()->text(), "1/5");
    // Its buttons reach the screen's actions: the settings button asks for a settings screen,
    // which the island does not hold.
    engine::testing::LogCapture log;
    RoadDriver(host).Tap({980, 1800});
    EXPECT_EQ(log.Count(engine::LogType::Warning, "no settings screen"), 1u);
    host.Shutdown();
}

TEST_F(EventRoadTest, ASecondRunOnTheSameStoredSettingsStartsFromTheSavedProgress) {
    engine::testing::TempDir data;
    for (const RoadOutcome& outcome : Outcomes()) {
        SCOPED_TRACE(outcome.script);
        GameHostOptions options = QuietHost();
        options.persistentPrefs = true;
        options.persistentDataPath = (data / (outcome.tamed ? "won" : "lost")).string();
        engine::Vector3 leftAt;
        {
            GameHost first(options);
            ASSERT_TRUE(first.Start());
            first.RunScript(LoadScript(outcome.script));
            leftAt = PlayerCharacter::localPlayer->transform()->position();
            first.Shutdown();
        }
        const std::size_t waiting = KorrinSDK::ScoreReporter::eventCache.scoreEventCaches.size();
        GameHost second(options);
        ASSERT_TRUE(second.Start());
        second.StepFrames(5 * 60);
        EXPECT_STREQ(RoadActiveScene(), "GrassLand");
        ExpectSavedOutcome(outcome);
        // The player stands where the first run left it, near the rare creature: a won one is not
        // offered again, a lost one comes back for another try.
        EXPECT_LT(engine::Vector3::Distance(PlayerCharacter::localPlayer->transform()->position(), leftAt), 0.01f);
        EXPECT_GT(leftAt.z, 3.0f);
        EXPECT_EQ(CountLines(second, "creature met: Thornback lv 2"), outcome.tamed ? 0 : 1);
        // Scores the first run left queued (offline: the win's and the tame's, three) are told as
        // waiting from it, not as queued again.
        EXPECT_EQ(waiting, outcome.tamed ? 3u : 0u);
        EXPECT_EQ(CountLines(second, "scores waiting from an earlier run: 3 (sent later)"), outcome.tamed ? 1 : 0);
        const auto texts = second.events().texts();
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [](const std::string& line) { return line.starts_with("score queued:"); }),
                  0);
        second.Shutdown();
    }
}

// The win posts "WON_DUEL" at once; the tame's two events come within 10 s of it, so they wait in
// the stored queue and go out on their own in the same run, each 10 s after the one before.
TEST_F(EventRoadTest, TheScoreEventsOfTheWinArriveAtThePlatform) {
    engine::testing::LogCapture log;
    KorrinSDK::testing::FakePlatformServer server;
    engine::testing::TempDir data;
    const std::string caFile = (data / "platform-ca.pem").string();
    std::ofstream(caFile) << server.CertificateAuthorityPem();
    GameHostOptions options = QuietHost();
    options.trustedAuthoritiesFile = caFile;
    GameHost host(options);
    ASSERT_TRUE(host.Start());
    const std::string baseUrl = server.BaseUrl();
    KorrinSDK::KorrinSettings::SetDeploymentUrls(baseUrl, baseUrl, baseUrl);
    // The game's start-up of the platform: connectivity, handlers and the games-service sign-in,
    // which the fake platform answers.
    KorrinSDK::GameTimeTracker::InitializePlatform();

    PlayWithNetwork(host, LoadScript(kWinScript));
    ExpectSavedOutcome(Outcomes()[0]);
    EXPECT_TRUE(PlayUntil(host, [&] { return CountLines(host, "score sent: WON_DUEL -> 200") == 1; }));
    // The win is told when the opponent's bar empties, which is when its score goes out.
    EXPECT_TRUE(TellsInOrder(host.events().texts(), {"duel won: Borg beat Thornback", "score sent: WON_DUEL -> 200"}));
    EXPECT_EQ(CountLines(host, "score queued: ANIMAL_TAMED_THORNBACK (sent later)"), 1);
    EXPECT_EQ(CountLines(host, "score queued: CAPTURE_ANIMAL (sent later)"), 1);

    for (const char* line : {"score sent: ANIMAL_TAMED_THORNBACK -> 200", "score sent: CAPTURE_ANIMAL -> 200"})
        EXPECT_TRUE(PlayUntil(host, [&] { return CountLines(host, line) == 1; }, 30)) << line;
    EXPECT_TRUE(KorrinSDK::ScoreReporter::eventCache.scoreEventCaches.empty()) << "nothing is left waiting";
    EXPECT_EQ(CountLines(host, GameEventLog::kOfflineLine), 0);
    host.Shutdown();

    // Each arrived as a score post of the signed-in player.
    const std::vector<KorrinSDK::testing::FakeRequest> requests = server.Requests();
    const long posts = std::count_if(requests.begin(), requests.end(), [&](const auto& request) {
        return request.method == "POST" && request.route == "updatePlayTime" &&
               request.Header("Authorization") == "Bearer " + server.AccessToken();
    });
    EXPECT_EQ(posts, 3);
    server.Stop();
}

TEST_F(EventRoadTest, ARunWithTheNetworkRefusedStillFinishesTheRoad) {
    engine::testing::LogCapture log;
    GameHost host(QuietHost());
    ASSERT_TRUE(host.Start());
    // Nothing listens on port 1: every request is refused at once.
    const std::string nowhere = "https://127.0.0.1:1/api/v1/";
    KorrinSDK::KorrinSettings::SetDeploymentUrls(nowhere, nowhere, nowhere);
    KorrinSDK::GameTimeTracker::InitializePlatform();

    PlayWithNetwork(host, LoadScript(kWinScript));
    EXPECT_STREQ(RoadActiveScene(), "GrassLand");
    EXPECT_TRUE(TellsInOrder(host.events().texts(), Outcomes()[0].story));
    ExpectSavedOutcome(Outcomes()[0]);
    EXPECT_EQ(CountLines(host, GameEventLog::kOfflineLine), 1);
    EXPECT_EQ(CountLines(host, "score sent: WON_DUEL -> 200"), 0);
    host.Shutdown();
}

}  // namespace
