// The whole game played through, from a fresh install to the hub behind the last island: the
// driver that plays by the screens (and records the shipped script), the script replayed to its
// exact saved state, a second run resuming, runs killed at random frames, and runs against a
// refused network and a platform that fails half its answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FakeCrossPromoServer.h"
#include "FakePlatformServer.h"
#include "FakePlayDay.h"
#include "LogCapture.h"
#include "PlayUntil.h"
#include "PlaythroughDriver.h"
#include "ScriptFile.h"
#include "TellsInOrder.h"
#include "TempDir.h"
#include "app/host/GameHost.h"
#include "characters/character/PlayerCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/Scene.h"
#include "engine/input/InputScript.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/scores/ScoreReporter.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/startup/GameTimeTracker.h"
#include "progression/economy/Wallet.h"
#include "progression/inventory/AmountStack.h"
#include "world/game/GameManager.h"
#include "world/islands/IslandSceneManager.h"

namespace {

constexpr const char* kScript = "scripts/playthrough.json";

GameHostOptions PlaythroughQuietHost() {
    GameHostOptions options;
    options.echoEngineLog = false;
    options.echoEvents = false;
    return options;
}

std::string PlaythroughActiveScene() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

long PlaythroughCountLines(GameHost& host, const std::string& text) {
    const auto texts = host.events().texts();
    return std::count(texts.begin(), texts.end(), text);
}

long CountStarting(GameHost& host, const std::string& start) {
    const auto texts = host.events().texts();
    return std::count_if(texts.begin(), texts.end(), [&](const std::string& line) { return line.starts_with(start); });
}

// What the game holds at a moment, read through its owners (the saved values they load).
struct Progress {
    std::string island;                 // the island last visited
    double money = 0;
    std::vector<std::string> squad;
    std::vector<std::string> tamed;      // creatures tamed, in the registry's authored order
    std::vector<std::string> unlocked;   // islands whose portal was crossed into
    int gatesPaid = 0;
    std::vector<std::string> queuedScores;
    int upgradeLevel = 0;        // of the upgrade the road buys
    int missionsCollected = 0;
    double skipCurrency = 0;     // the skip-ad currency held
    std::vector<std::string> redeemed;  // achievements redeemed, in the database's authored order

    bool operator==(const Progress&) const = default;
    std::string Describe() const {
        std::ostringstream out;
        auto list = [&](const std::vector<std::string>& items) {
            out << "{";
            for (const std::string& item : items) out << '"' << item << "\",";
            out << "}";
        };
        out << "island " << island << ", money " << money << ", squad ";
        list(squad);
        out << ", tamed ";
        list(tamed);
        out << ", unlocked ";
        list(unlocked);
        out << ", gates paid " << gatesPaid << ", queued ";
        list(queuedScores);
        out << ", upgrade lv " << upgradeLevel << ", missions collected " << missionsCollected << ", skip currency "
            << skipCurrency << ", redeemed ";
        list(redeemed);
        return out.str();
    }
};

void PrintTo(const Progress& progress, std::ostream* out) {
    *out << progress.Describe();
}

Progress ReadProgress() {
    Progress progress;
    progress.island = engine::PlayerPrefs::GetString(IslandSceneManager::kLastVisitedKey, "");
    if (PlayerCharacter* player = PlayerCharacter::localPlayer.get();
        player && player->currencies && player->currencies->money)
        progress.money = player->currencies->money->Amount();
    if (SquadManager* squad = SquadManager::instance.get())
        for (Animal* animal : squad->GetSquadAnimals()) progress.squad.push_back(animal ? animal->type : "-");
    for (const char* id : {"Borg", "Thornback", "Sprig", "Ripplefin", "Dunecrawler", "Emberwing", "Glowmoth",
                           "Shadefang", "Violetusk"})
        if (Animal* animal = SquadManager::FindById(id); animal && animal->IsTamed()) progress.tamed.push_back(id);
    for (const std::string& island : PlaythroughDriver::IslandChain())
        if (SecurePrefs::GetInt(island + ".unlocked", 0) == 1) progress.unlocked.push_back(island);
    for (int gate = 2001; gate <= 2007; ++gate)
        if (SecurePrefs::GetInt("Gate." + std::to_string(gate) + ".currentCost", 1) == 0) ++progress.gatesPaid;
    for (const auto& score : KorrinSDK::ScoreReporter::QueuedEvents())
        progress.queuedScores.push_back(score.name);
    progress.upgradeLevel = PlaythroughDriver::UpgradeLevel();
    progress.missionsCollected = PlaythroughDriver::MissionsCollected();
    if (const GameManager* manager = GameManager::instance.get())
        if (const auto skips = manager->adSkipCurrency.GetPlayerStack()) progress.skipCurrency = skips->amount;
    for (const char* id : {"capture_first", "capture_five", "capture_thornback", "checkin_three", "duel_three",
                           "fish_gold", "fish_ripplefin"})
        if (PlaythroughDriver::AchievementRedeemed(id)) progress.redeemed.push_back(id);
    return progress;
}

// A measure that only grows as the game goes on: what a restart must never lose.
int Reached(const Progress& progress) {
    return static_cast<int>(progress.tamed.size() + progress.unlocked.size()) + progress.gatesPaid;
}

engine::InputScript LoadScript() {
    std::string error;
    const std::string file = engine::Resources::contentRoot() + "/" + kScript;
    std::optional<engine::InputScript> script = engine::InputScript::Load(file, &error);
    EXPECT_TRUE(script.has_value()) << file << ": " << error;
    return script.value_or(engine::InputScript{});
}

// The story a whole playthrough tells, in this order (other lines come between).
const std::vector<std::string>& Story() {
    static const std::vector<std::string> story{
        "consent asked: privacy choices (first start)",
        "island loaded: GrassLand",
        "consent answered: accept all",
        "creature met: Thornback lv 2",
        "duel won: Borg beat Thornback",
        "creature tamed: Thornback",
        "island loaded: GrassLand (back from the duel)",
        // The pier's first catch is a creature that offers its duel at the water's edge.
        "fish caught: Ripplefin",
        "creature met: Ripplefin lv 2",
        "duel lost: Ripplefin beat Borg",
        "island loaded: GrassLand (back from the duel)",
        "egg hatching: Sprig lv 1 in 30 s",
        "creature tamed: Sprig",
#if GAME_TESTER_PANEL
        "tester panel shown",
        "tester panel hidden",
#endif
        "gate paid: GrassLand opens SecondIsland",
        "portal fed: GrassLand's portal leads to SandLand",
        "island loaded: SandLand",
        "duel lost: Ripplefin beat Borg",
        "island loaded: SandLand (back from the duel)",
        // An island's second half opens with an interstitial after its countdown: the pacing
        // allows one by now, after two minutes of play and a minute since the last.
        "gate paid: SandLand opens SecondIsland",
        "ad requested: interstitial I_IslandUnlocked",
        "ad shown: interstitial I_IslandUnlocked",
        "ad closed: interstitial I_IslandUnlocked",
        "portal fed: SandLand's portal leads to BlueLand",
        "island loaded: BlueLand",
        "island loaded: OrangeLand",
        "island loaded: DarkBlueLand",
        "island loaded: PurpleLand",
        "island loaded: BlackLand",
        "gate paid: BlackLand opens SecondIsland",
        "ad requested: interstitial I_IslandUnlocked",
        "ad shown: interstitial I_IslandUnlocked",
        "ad closed: interstitial I_IslandUnlocked",
        "portal fed: BlackLand's portal leads to BASE_HUB",
        "island loaded: BASE_HUB",
        "ad requested: rewarded RV_SpeedBoost",
        "ad shown: rewarded RV_SpeedBoost",
        "reward granted: RV_SpeedBoost; ad closed",
        "speed boost started: 60 s",
        "upgrade bought: damage_upgrade lv 1",
        "mission collected: Collect 10 wood (50 coins)",
        // The taming mission pays the skip-ad currency, which the next video takes instead.
        "mission collected: Tame 1 Glimmora (5 energy)",
        "speed boost ended",
        "rewarded video skipped: 1 Energy paid (4 left)",
        "speed boost started: 60 s",
    };
    return story;
}

// The host of one process on a data folder of its own, as the real game keeps it.
GameHostOptions PersistentHost(const engine::testing::TempDir& data) {
    GameHostOptions options = PlaythroughQuietHost();
    options.persistentPrefs = true;
    options.persistentDataPath = (data / "save").string();
    return options;
}

// The saved state the shipped script ends with.
Progress Expected() {
    Progress progress;
    // The hub is not an island the game sends a returning player to: the last one stays BlackLand.
    progress.island = "BlackLand";
    progress.money = 303;
    progress.squad = {"Borg"};
    progress.tamed = {"Borg", "Thornback", "Sprig"};
    progress.unlocked = {"SandLand", "BlueLand", "OrangeLand", "DarkBlueLand", "PurpleLand", "BlackLand"};
    progress.gatesPaid = 7;
    // Without a platform the scores wait in the stored queue: the win's, the tame's two, the
    // catch's and the hatched creature's two.
    progress.queuedScores = {"WON_DUEL",         "ANIMAL_TAMED_THORNBACK", "CAPTURE_ANIMAL",
                             "FISHING_GLIMMORA", "ANIMAL_TAMED_SPRIG",     "CAPTURE_ANIMAL"};
    progress.upgradeLevel = 1;
    progress.missionsCollected = 2;
    progress.skipCurrency = 4;
    return progress;
}

// The story of the road against the fake platform: the offline road's, with the platform's steps.
const std::vector<std::string>& OnlineStory() {
    static const std::vector<std::string> story = [] {
        std::vector<std::string> lines = Story();
        auto after = [&](const std::string& line, const std::string& added) {
            lines.insert(std::find(lines.begin(), lines.end(), line) + 1, added);
        };
        after("consent answered: accept all", "signed in to the player platform");
        after("creature tamed: Sprig", "more games opened: 3 games");
        // The first treasure roll, a minute into the run, places the chest once the fished duel is
        // over; the player walks into it after the egg has hatched.
        lines.insert(std::find(lines.begin(), lines.end(), "egg hatching: Sprig lv 1 in 30 s"), "treasure chest placed");
        auto at = std::find(lines.begin(), lines.end(), "gate paid: GrassLand opens SecondIsland");
        lines.insert(at, {"treasure chest collected", "claim answered: treasure chest -> 200",
                          "platform screen shown: treasure reveal",
                          // The dashboard button's signed-in panel, its Earn tab's streak calendar.
                          "platform screen shown: daily streak", "claim sent: daily streak",
                          "claim answered: daily streak -> 200",
                          // The first capture's badge claimed from the achievements screen.
                          "achievement redeemed: Capture your first Glimmora"});
        // The wheel opens on its own on the first island after the first one; its one spin a day.
        after("island loaded: SandLand", "daily spin: card-1");
        return lines;
    }();
    return story;
}

// The saved state the script ends with online: every score sent, and the first capture's
// achievement redeemed for its 100 coins.
Progress ExpectedOnline() {
    Progress progress = Expected();
    progress.queuedScores = {};
    progress.money += 100;
    progress.redeemed = {"capture_first"};
    return progress;
}

// Starts the platform client against an address where nothing listens (port 1): every request
// is refused at once.
void RefuseTheNetwork() {
    const std::string nowhere = "https://127.0.0.1:1/api/v1/";
    KorrinSDK::KorrinSettings::SetDeploymentUrls(nowhere, nowhere, nowhere);
    KorrinSDK::GameTimeTracker::InitializePlatform();
}

// The fake platform and the fake cross-promotion server on loopback, named to the game before its
// host starts, as run-game.sh names them to the program: the game finds the platform by itself.
class OnlineServices {
public:
    explicit OnlineServices(const engine::testing::TempDir& dir)
        : platformCa_((dir / "platform-ca.pem").string()), crossPromoCa_((dir / "crosspromo-ca.pem").string()) {
        std::ofstream(platformCa_) << platform.CertificateAuthorityPem();
        // As fake_platform_server answers a player's day.
        KorrinSDK::testing::FakePlayDay::Script(platform);
        platform.SetRequestObserver([this](const KorrinSDK::testing::FakeRequest& request, int status) {
            KorrinSDK::testing::FakePlayDay::Answered(platform, request, status);
        });
        std::ofstream(crossPromoCa_) << Velloran::CrossPromo::testing::FakeCrossPromoServer::AuthorityPem();
        KorrinSDK::KorrinSettings::SetDeploymentUrls(platform.BaseUrl(), platform.BaseUrl(), platform.BaseUrl());
        ::setenv("CROSSPROMO_URL", crossPromo.BaseUrl().c_str(), 1);
        ::setenv("CROSSPROMO_CA_FILE", crossPromoCa_.c_str(), 1);
    }
    ~OnlineServices() {
        ::unsetenv("CROSSPROMO_URL");
        ::unsetenv("CROSSPROMO_CA_FILE");
        platform.Stop();
        crossPromo.Stop();
    }
    GameHostOptions Trusting(GameHostOptions options) const {
        options.trustedAuthoritiesFile = platformCa_;
        return options;
    }

    KorrinSDK::testing::FakePlatformServer platform;
    Velloran::CrossPromo::testing::FakeCrossPromoServer crossPromo;

private:
    std::string platformCa_, crossPromoCa_;
};

// A development build's tester panel takes the driver's gesture while it lives (the framework
// reads the setting when it starts).
struct TesterGesture {
    TesterGesture() { ::setenv("GAME_TESTER_SEQUENCE", PlaythroughDriver::kTesterGesture, 1); }
    ~TesterGesture() { ::unsetenv("GAME_TESTER_SEQUENCE"); }
};

// The driver plays the whole road on the host from wherever the saved game is, and says why not.
::testing::AssertionResult PlayThrough(GameHost& host) {
    PlaythroughDriver driver(host);
    return driver.PlayAll();
}

// GAME_RECORD_SCRIPTS=1 writes the script into the content folder again (after a change of the
// road's content); otherwise the driver plays in the tests below. It is recorded as run-game.sh
// plays it, against the fake platform and the fake cross-promotion server: the platform's steps are
// in it, and played without a platform they find nothing to do.
TEST(Playthrough, TheDriverPlaysFromAFreshInstallToTheHubAndRecordsTheScript) {
    if (!std::getenv("GAME_RECORD_SCRIPTS")) GTEST_SKIP() << "records only when asked";
    engine::testing::TempDir data;
    OnlineServices online(data);
    TesterGesture gesture;
    GameHost host(online.Trusting(PersistentHost(data)));
    ASSERT_TRUE(host.Start());
    engine::InputRecorder recorder;
    recorder.Start();
    ASSERT_TRUE(PlayThrough(host));
    recorder.Stop();
    EXPECT_EQ(PlaythroughActiveScene(), PlaythroughDriver::kHub);
    EXPECT_TRUE(TellsInOrder(host.events().texts(), OnlineStory()));
    EXPECT_EQ(ReadProgress(), ExpectedOnline());
    EXPECT_TRUE(WriteScriptFile(kScript, recorder.script(), host.step()));
    host.Shutdown();
}

// The script as run-game.sh plays it online: it reaches the hub with the platform's steps told,
// the scores sent rather than queued.
TEST(Playthrough, TheScriptPlaysOnlineAgainstTheFakePlatformToTheHub) {
    engine::testing::TempDir data;
    OnlineServices online(data);
    TesterGesture gesture;
    GameHost host(online.Trusting(PersistentHost(data)));
    ASSERT_TRUE(host.Start());
    const engine::InputScript script = LoadScript();
    const long played = host.RunScript(script, [] {
        PlaythroughDriver::FillVideoWhenOffered();
        return false;
    });
    EXPECT_EQ(played, script.frameCount);
    EXPECT_EQ(PlaythroughActiveScene(), PlaythroughDriver::kHub);
    EXPECT_TRUE(TellsInOrder(host.events().texts(), OnlineStory()));
    EXPECT_EQ(ReadProgress(), ExpectedOnline());
    EXPECT_EQ(PlaythroughCountLines(host, GameEventLog::kOfflineLine), 0);
    EXPECT_EQ(CountStarting(host, "daily spin"), 1) << "one spin a day, and it wins";
    EXPECT_EQ(PlaythroughCountLines(host, "treasure chest collected"), 1);
    EXPECT_EQ(PlaythroughCountLines(host, "claim sent: daily streak"), 1);
    // Three go out at once (the win's, the catch's and the hatched creature's first); the rest wait
    // for the reporter's spacing in the queue, and every one of them went out. The achievements
    // screen's first list backfills the platform's scores from the device, and the fake platform
    // counts none of a type: the three tamed creatures', the three captures' and the win's.
    constexpr long kBackfilled = 7;
    EXPECT_EQ(CountStarting(host, "score queued:") + 3 + kBackfilled, CountStarting(host, "score sent:"))
        << "every score queued went out";
    host.Shutdown();
    EXPECT_TRUE(host.saved());
}

// The script plays as the program does without a platform: the network refused, every score
// kept in the stored queue.
TEST(Playthrough, TheScriptReachesTheHubWithTheNetworkRefusedAndEndsWithTheExactSavedState) {
    engine::testing::TempDir data;
    TesterGesture gesture;
    GameHost host(PersistentHost(data));
    ASSERT_TRUE(host.Start());
    RefuseTheNetwork();
    const engine::InputScript script = LoadScript();
    EXPECT_TRUE(engine::InputScript::SameStep(script.step, host.step())) << "the script stores its step";
    const long played = host.RunScript(script, [] {
        PlaythroughDriver::FillVideoWhenOffered();
        return false;
    });
    EXPECT_EQ(played, script.frameCount);
    EXPECT_EQ(PlaythroughActiveScene(), PlaythroughDriver::kHub);
    EXPECT_TRUE(TellsInOrder(host.events().texts(), Story()));
    EXPECT_EQ(ReadProgress(), Expected());
    EXPECT_EQ(PlaythroughCountLines(host, GameEventLog::kOfflineLine), 1);
    EXPECT_EQ(CountStarting(host, "score sent:"), 0);
    EXPECT_EQ(CountStarting(host, "daily spin"), 0);
    EXPECT_EQ(CountStarting(host, "treasure chest"), 0);
    EXPECT_EQ(CountStarting(host, "claim sent:"), 0);
    EXPECT_EQ(CountStarting(host, "more games opened"), 0) << "no cross-promotion server";
    // Every island after the first opens its second half with one, each shown to its close.
    EXPECT_EQ(PlaythroughCountLines(host, "ad shown: interstitial I_IslandUnlocked"), 6);
    EXPECT_EQ(PlaythroughCountLines(host, "ad closed: interstitial I_IslandUnlocked"), 6);
    host.Shutdown();
    EXPECT_TRUE(host.saved());
}

// Stopped on SandLand, the next run starts there with everything kept and plays on to the hub;
// a run after that starts on the last island with everything kept.
TEST(Playthrough, ASecondRunResumesWhereTheFirstStopped) {
    engine::testing::TempDir data;
    Progress stoppedAt;
    {
        GameHost first(PersistentHost(data));
        ASSERT_TRUE(first.Start());
        PlaythroughDriver driver(first);
        driver.set_stop([] { return PlaythroughActiveScene() == "SandLand"; });
        ASSERT_TRUE(driver.PlayAll());
        ASSERT_TRUE(driver.stopped());
        first.StepFrames(60);
        stoppedAt = ReadProgress();
        first.Shutdown();
        ASSERT_TRUE(first.saved());
    }
    {
        GameHost second(PersistentHost(data));
        ASSERT_TRUE(second.Start());
        second.StepFrames(5);
        EXPECT_EQ(PlaythroughActiveScene(), "SandLand");
        EXPECT_EQ(ReadProgress(), stoppedAt);
        EXPECT_EQ(CountStarting(second, "creature met: Thornback"), 0);
        ASSERT_TRUE(PlayThrough(second));
        EXPECT_EQ(PlaythroughActiveScene(), PlaythroughDriver::kHub);
        EXPECT_EQ(ReadProgress(), Expected());
        second.Shutdown();
    }
    GameHost third(PersistentHost(data));
    ASSERT_TRUE(third.Start());
    third.StepFrames(5);
    EXPECT_EQ(PlaythroughActiveScene(), PlaythroughDriver::kLastIsland) << "a returning player is sent to the last island";
    EXPECT_EQ(ReadProgress(), Expected());
    third.Shutdown();
}

// A kill ends the process between two frames: the settings file keeps what the frames before
// wrote and gets nothing more. Ten runs are killed at seeded random frames, each restarted on
// the same folder; the eleventh plays to the end.
TEST(Playthrough, KilledAtTenRandomFramesAndRestartedItLosesNothingSavedAndFinishes) {
    engine::testing::TempDir data;
    std::mt19937 random(37);
    std::uniform_int_distribution<long> frames(150, 2400);
    for (int kill = 0; kill < 10; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        GameHost host(PersistentHost(data));
        ASSERT_TRUE(host.Start());
        host.StepFrames(5);
        const long at = frames(random);
        PlaythroughDriver driver(host);
        driver.set_stop([&] { return host.frame() >= at; });
        ASSERT_TRUE(driver.PlayAll());
        if (!driver.stopped()) {
            host.Shutdown();
            break;
        }
        const Progress killedAt = ReadProgress();
        engine::PlayerPrefs::Close();  // the kill: nothing more reaches the file
        host.Shutdown();

        GameHost restarted(PersistentHost(data));
        ASSERT_TRUE(restarted.Start());
        restarted.StepFrames(5);
        const Progress after = ReadProgress();
        EXPECT_GE(Reached(after), Reached(killedAt)) << "killed at " << killedAt.Describe() << "\nrestarted at " << after.Describe();
        EXPECT_EQ(after.tamed, killedAt.tamed);
        EXPECT_EQ(after.unlocked, killedAt.unlocked);
        EXPECT_EQ(after.gatesPaid, killedAt.gatesPaid);
        EXPECT_EQ(after.queuedScores, killedAt.queuedScores);
        restarted.Shutdown();
    }
    GameHost last(PersistentHost(data));
    ASSERT_TRUE(last.Start());
    ASSERT_TRUE(PlayThrough(last));
    EXPECT_EQ(PlaythroughActiveScene(), PlaythroughDriver::kHub);
    const Progress end = ReadProgress();
    EXPECT_EQ(end.tamed, Expected().tamed);
    EXPECT_EQ(end.unlocked, Expected().unlocked);
    EXPECT_EQ(end.gatesPaid, Expected().gatesPaid);
    last.Shutdown();
}

// Every other score post is answered 500: each failed one stays queued and goes again; at the
// end the platform has taken each of the playthrough's scores once (as many as an offline run
// keeps queued) and nothing waits.
TEST(Playthrough, AgainstAPlatformFailingHalfItsAnswersNothingIsLostOrCountedTwice) {
    engine::testing::LogCapture log;
    KorrinSDK::testing::FakePlatformServer server;
    std::atomic<int> posts{0}, accepted{0};
    server.Script("POST", "updatePlayTime", {500, R"({"message":"unavailable"})"});
    // The daily wheel opens on its own after the first minutes; the driver spins it.
    server.Script("GET", "dailySpinRewards/game/glimmora",
                  {200, R"({"list":[{"id":"r1","rewardId":"card-1","type":"shardCard","chance":1}]})"});
    server.SetRequestObserver([&](const KorrinSDK::testing::FakeRequest& request, int status) {
        if (request.method != "POST" || request.route != "updatePlayTime") return;
        if (status == 200) ++accepted;
        if (++posts % 2 == 0)
            server.Script("POST", "updatePlayTime", {500, R"({"message":"unavailable"})"});
        else
            server.ClearScript("POST", "updatePlayTime");
    });
    engine::testing::TempDir data;
    const std::string caFile = (data / "platform-ca.pem").string();
    std::ofstream(caFile) << server.CertificateAuthorityPem();
    GameHostOptions options = PlaythroughQuietHost();
    options.trustedAuthoritiesFile = caFile;
    GameHost host(options);
    ASSERT_TRUE(host.Start());
    KorrinSDK::KorrinSettings::SetDeploymentUrls(server.BaseUrl(), server.BaseUrl(), server.BaseUrl());
    KorrinSDK::GameTimeTracker::InitializePlatform();
    ASSERT_TRUE(PlayThrough(host));
    EXPECT_EQ(PlaythroughActiveScene(), PlaythroughDriver::kHub);
    EXPECT_TRUE(PlayUntil(host, [] { return KorrinSDK::ScoreReporter::eventCache.scoreEventCaches.empty(); }, 60))
        << "scores left waiting: " << ReadProgress().queuedScores.size();
    EXPECT_EQ(accepted.load(), static_cast<int>(Expected().queuedScores.size()));
    EXPECT_GT(posts.load(), accepted.load()) << "some posts failed and went again";
    EXPECT_GE(PlaythroughCountLines(host, "daily spin: card-1"), 1);
    host.Shutdown();
    server.Stop();
}

}  // namespace
