// The host on small scenes made in code: a scripted run repeats itself line for line, frames
// move game time and the wall clock by exactly the fixed step, and the script's input reaches
// the scene on the frames it names.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "LoopbackServer.h"
#include "TempDir.h"
#include "app/host/GameHost.h"
#include "creatures/duel/FightSceneManager.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace {

// GrassLand: the Space key sends the player to the duel.
class DuelDoor : public engine::MonoBehaviour {
public:
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Space)) engine::SceneManager::LoadScene(6);
    }
};

// BattleScene: three hits half a second of game time apart (each a share of the health bar), the
// win, the squad rebuilt, then back to GrassLand.
class ShortDuel : public engine::MonoBehaviour {
public:
    void Start() override { started = engine::Time::time(); }
    void Update() override {
        const float elapsed = engine::Time::time() - started;
        while (hits < 3 && elapsed >= 0.5f * static_cast<float>(hits + 1)) {
            ++hits;
            FightSceneManager::onEnemyHit.Raise(0.1f * static_cast<float>(hits));
        }
        if (hits == 3 && !done) {
            done = true;
            FightSceneManager::onDuelCompleted.Raise(true);
            SquadManager::onSquadChanged.Raise();
            engine::SceneManager::LoadScene(0);
        }
    }
    float started = 0;
    int hits = 0;
    bool done = false;
};

void RegisterTinyScenes() {
    engine::SceneManager::RegisterScene(0, "GrassLand", [](engine::Scene&) {
        engine::GameObject::Create("door")->AddComponent<DuelDoor>();
    });
    engine::SceneManager::RegisterScene(6, "BattleScene", [](engine::Scene&) {
        engine::GameObject::Create("duel")->AddComponent<ShortDuel>();
    });
}

engine::InputScript SpaceAt(int frame, int frameCount) {
    engine::InputScript script;
    script.frameCount = frameCount;
    engine::InputEvent down;
    down.type = engine::InputEventType::KeyDown;
    down.key = engine::KeyCode::Space;
    engine::InputEvent up = down;
    up.type = engine::InputEventType::KeyUp;
    script.events = {{frame, down}, {frame + 1, up}};
    return script;
}

GameHostOptions TinyHost() {
    GameHostOptions options;
    options.echoEngineLog = false;
    options.echoEvents = false;
    options.registerScenes = RegisterTinyScenes;
    return options;
}

std::vector<std::string> PlayOnce(long* framesRun = nullptr) {
    GameHost host(TinyHost());
    EXPECT_TRUE(host.Start());
    const long ran = host.RunScript(SpaceAt(10, 240));
    if (framesRun) *framesRun = ran;
    host.Shutdown();
    return host.events().lines();
}

TEST(GameHost, AScriptedRunTellsTheSameStoryEveryTime) {
    engine::testing::LogCapture log;
    long framesRun = 0;
    const std::vector<std::string> first = PlayOnce(&framesRun);
    const std::vector<std::string> second = PlayOnce();
    EXPECT_EQ(framesRun, 240);
    EXPECT_EQ(first, second);

    const std::vector<std::string> expected = {
        // A first start: the consent banner asks, the host answers as the player one frame later.
        "[    0] consent asked: privacy choices (first start)",
        "[    0] island loaded: GrassLand",
        "[    1] consent answered: accept all",
        "[    1] consent applied: Legal (5 granted, 0 denied)",
        "[    1] consent applied: AdvertisingIdentifier Granted",
        // Space on the script's frame 10 (host frame 11) loads the duel at the end of that frame.
        "[   11] duel arena loaded",
        "[   42] duel shot: the fighter hits the opponent for 10% of its health",
        "[   72] duel shot: the fighter hits the opponent for 20% of its health",
        "[  102] duel shot: the fighter hits the opponent for 30% of its health",
        "[  102] duel won: the fighter beat the opponent",
        // No squad here: a rebuild that changes nothing tells nothing.
        "[  102] island loaded: GrassLand (back from the duel)",
        "[  240] saved",
    };
    EXPECT_EQ(first, expected);
}

TEST(GameHost, FramesMoveGameTimeAndTheWallClockByTheFixedStep) {
    GameHostOptions options = TinyHost();
    options.step = 0.05f;
    GameHost host(options);
    ASSERT_TRUE(host.Start());
    const int64_t wallBefore = engine::WallClock::UtcNowMillis();
    const float timeBefore = engine::Time::time();
    host.StepFrames(200);  // 10 s
    EXPECT_EQ(engine::WallClock::UtcNowMillis() - wallBefore, 10000);
    EXPECT_NEAR(engine::Time::time() - timeBefore, 10.0f, 1e-3f);
    EXPECT_EQ(host.frame(), 200);
}

TEST(GameHost, AScriptEndsAfterItsLastFrameEvenWithoutEvents) {
    GameHost host(TinyHost());
    ASSERT_TRUE(host.Start());
    engine::InputScript empty;
    empty.frameCount = 30;
    EXPECT_EQ(host.RunScript(empty), 30);
    EXPECT_EQ(host.RunScript(empty, [] { return true; }), 0);  // stopped before its first frame
}

// While a script plays, a frame starts only once the network has answered: an answer that takes
// a third of a second of real time still lands in the frame after the one that asked, however
// fast the frames run. Outside a script, frames do not wait.
TEST(GameHost, WhileAScriptPlaysEachFrameWaitsForTheNetworksAnswer) {
    engine::testing::LoopbackServer server;
    server.Script("/slow", {200, {}, "late", 0.3});
    GameHost host(TinyHost());
    ASSERT_TRUE(host.Start());
    engine::HttpClient client;
    long sentAt = -1, answeredAt = -1;
    engine::InputScript script;
    script.frameCount = 20;
    host.RunScript(script, [&] {
        if (host.frame() == 5) {
            sentAt = host.frame();
            engine::HttpRequest request;
            request.url = server.Url("/slow");
            client.Send(request, [&](const engine::HttpResponse&) { answeredAt = host.frame(); });
        }
        return false;
    });
    EXPECT_EQ(sentAt, 5);
    EXPECT_EQ(answeredAt, sentAt + 1);
    EXPECT_FALSE(host.settleNetwork()) << "only while the script played";
    host.Shutdown();
}  // the client closes its kept-alive connection before the server stops

TEST(GameHost, AScriptPlaysOnlyAtTheFrameStepItWasRecordedAt) {
    engine::testing::LogCapture log;
    GameHost host(TinyHost());  // 1/60 s a frame
    ASSERT_TRUE(host.Start());
    engine::InputScript script;
    script.frameCount = 30;
    script.step = 0.1f;
    EXPECT_EQ(host.RunScript(script), 0);
    EXPECT_EQ(host.frame(), 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "recorded at a frame step of 0.1"));
    script.step = 1.0f / 60.0f;
    EXPECT_EQ(host.RunScript(script), 30);
}

TEST(GameHost, RefusesToStartWithAnUnreadableTrustFile) {
    engine::testing::TempDir dir;
    const std::string notPem = (std::filesystem::path(dir.path()) / "ca.pem").string();
    std::ofstream(notPem) << "not a certificate";
    for (const std::string& path : {notPem, (std::filesystem::path(dir.path()) / "missing.pem").string()}) {
        engine::testing::LogCapture log;
        GameHostOptions options = TinyHost();
        options.trustedAuthoritiesFile = path;
        GameHost host(options);
        EXPECT_FALSE(host.Start()) << path;
        EXPECT_FALSE(host.running());
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "certificate authority file")) << path;
    }
}

TEST(GameHost, TheFirstStartAsksForConsentAndALaterStartAppliesTheKeptAnswer) {
    engine::testing::LogCapture log;
    engine::testing::TempDir dir;
    auto run = [&dir] {
        GameHostOptions options = TinyHost();
        options.persistentPrefs = true;
        options.persistentDataPath = dir.path().string();
        options.acceptConsent = false;
        GameHost host(options);
        EXPECT_TRUE(host.Start());
        host.StepFrames(5);
        host.Shutdown();
        std::vector<std::string> consent;
        for (const std::string& line : host.events().texts())
            if (line.rfind("consent", 0) == 0) consent.push_back(line);
        return consent;
    };
    EXPECT_EQ(run(), (std::vector<std::string>{"consent asked: privacy choices (first start)", "consent answered: refuse all",
                                               "consent applied: Legal (0 granted, 5 denied)",
                                               "consent applied: AdvertisingIdentifier Granted"}));
    EXPECT_EQ(run(), (std::vector<std::string>{"consent applied: Legal (0 granted, 5 denied)",
                                               "consent applied: AdvertisingIdentifier Granted"}));
}

}  // namespace
