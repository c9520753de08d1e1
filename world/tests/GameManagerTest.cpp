/*
 * Runs GameManager in small in-memory scenes and checks what it leaves behind: stored play counts,
 * analytics events, static flags, log lines and ad timing. The fixture puts one manager into both
 * scenes, so opening either one counts as a start. Tests then step frames, by default an eighth of
 * a second each, and read the results. Much of that state is static or stored and outlives a
 * scene, so a test resets it or carries it over on purpose.
 */
#include <gtest/gtest.h>

#include <string>

#include "FakeConsentService.h"
#include "RemoteConfigServing.h"
#include "LogCapture.h"
#include "WorldFixture.h"
#include "ads/analytics/AnalyticsLogger.h"
#include "ads/core/AdsManager.h"
#include "ads/core/Lumkit.h"
#include "ads/core/RemoteConfigReader.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "world/game/GameManager.h"

namespace {

using engine::LogType;
using engine::PlayerPrefs;

constexpr int kGrassLand = 0, kGameManagerHub = 1;

class GameManagerTest : public WorldFixture {
protected:
    // The base setup runs first, then the version and scene contents are put on top. Version 1.4.0
    // is what later lets a served "1.2" turn review mode on.
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Application::facts().version = "1.4.0";
        contents[kGrassLand] = contents[kGameManagerHub] = [] {
            engine::GameObject::Create("Game")->AddComponent<GameManager>();
        };
    }
};

TEST_F(GameManagerTest, TheFirstRunIsRecordedOnceAndItsFirstPlayFlagLastsTwoMinutes) {
    // Starts from a rate other than 60, so the check below passes only if the manager set it.
    engine::Time::set_targetFrameRate(30);
    Open(kGrassLand);
    Frames(1);
    EXPECT_EQ(AnalyticsLogger::CountSent("First_Load"), 1);
    EXPECT_TRUE(GameManager::isFirstPlay);
    EXPECT_EQ(PlayerPrefs::GetInt("TimesPlayed"), 1);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);

    // One long frame brings the clock to about 119 s, just short of the limit; the next second
    // crosses 120.
    Frames(1, 119.0f);
    EXPECT_TRUE(GameManager::isFirstPlay);
    Frames(1, 1.0f);
    Frames(1);
    EXPECT_FALSE(GameManager::isFirstPlay);

    Open(kGameManagerHub);  // every start counts; only the first logs
    Frames(1);
    EXPECT_EQ(AnalyticsLogger::CountSent("First_Load"), 1);
    EXPECT_FALSE(GameManager::isFirstPlay);
    EXPECT_EQ(PlayerPrefs::GetInt("TimesPlayed"), 2);
}

TEST_F(GameManagerTest, ReviewModeFollowsTheRemoteVersionAgainstTheAppsVersion) {
    struct Case {
        const char* parameter;
        const char* appVersion;
        bool reviewMode;
        const char* logged;  // nullptr: no log line
    };
    // Versions compare part by part as numbers, so 1.9.9 is below 1.10. A missing part ranks below
    // a zero: 1.4.0 reaches 1.4, but 1.4 does not reach 1.4.0. Text that fails to parse on either
    // side, or has five parts, leaves the mode off and logs nothing.
    for (const Case c : {Case{"1.4", "1.4.0", true, "Review mode: 1.4"}, Case{"1.4", "1.3.9", false, "Review mode: 1.4"},
                         Case{"1.4.0", "1.4", false, "Review mode: 1.4.0"}, Case{"1.10", "1.9.9", false, "Review mode: 1.10"},
                         Case{"true", "1.4.0", false, "Review mode: true"}, Case{"", "1.4.0", false, "Review mode: "},
                         Case{"1.x", "1.4.0", false, nullptr}, Case{"1.2.3.4.5", "9.0", false, nullptr},
                         Case{"1.4", "build-7", false, nullptr}}) {
        SCOPED_TRACE(std::string(c.parameter) + " on " + c.appVersion);
        // The flag is static, so a true from one case would otherwise leak into the next.
        GameManager::reviewMode = false;
        engine::Application::facts().version = c.appVersion;
        adstests::ServeRemoteConfig({{"REVIEW_MODE", c.parameter}});
        engine::testing::LogCapture log;
        Open(kGrassLand);
        Frames(1);
        EXPECT_EQ(GameManager::reviewMode, c.reviewMode);
        if (c.logged) {
            EXPECT_EQ(log.Count(LogType::Log, c.logged), 1u);
        } else {
            EXPECT_EQ(log.Count(LogType::Log, "Review mode"), 0u);
        }
    }
}

TEST_F(GameManagerTest, ReviewModeIsAskedEverySecondWhileTheManagerLives) {
    engine::testing::LogCapture log;
    Open(kGrassLand);
    Frames(8);  // one second: the parameter is not there yet
    adstests::ServeRemoteConfig({{"REVIEW_MODE", "1.2"}});
    EXPECT_FALSE(GameManager::reviewMode);
    // Eight frames make the second between two asks; the ninth gives the retry room to land.
    Frames(9);
    EXPECT_TRUE(GameManager::reviewMode);
    EXPECT_EQ(log.Count(LogType::Log, "Review mode: 1.2"), 1u);

    TearDown();  // a new run, before remote configuration
    SetUp();
    Open(kGameManagerHub);
    Frames(1);
    engine::SceneManager::RegisterScene(9, "Empty", [](engine::Scene&) {});
    Open(9);  // the manager is gone: its retries end
    adstests::ServeRemoteConfig({{"REVIEW_MODE", "1.2"}});
    Frames(20);
    EXPECT_FALSE(GameManager::reviewMode);
    // The capture spans both runs, so a count still at one means the second run logged nothing.
    EXPECT_EQ(log.Count(LogType::Log, "Review mode: 1.2"), 1u);
}

TEST_F(GameManagerTest, PlayTimeCountsSecondsOfGameTimeOnly) {
    AdsManager::SetSecondsSinceLastInterstitial(10);
    Open(kGrassLand);
    Frames(24);  // three seconds
    EXPECT_EQ(GameManager::GetTimeInGame(), 3);
    EXPECT_EQ(AdsManager::GetSecondsSinceLastInterstitial(), 13);

    engine::Time::set_timeScale(0);
    // Five seconds of frames at time scale zero add nothing to the count.
    Frames(40);
    EXPECT_EQ(GameManager::GetTimeInGame(), 3) << "paused";
    engine::Time::set_timeScale(1);
    Frames(8);
    EXPECT_EQ(GameManager::GetTimeInGame(), 4);
}

TEST_F(GameManagerTest, TheKitsHostIsMadeWhenTheManagerWakesAndOutlivesTheScene) {
    adstests::StartFrameworkCore("{}", {adstests::FakeConsentService::TypeName, "Velloran.FirebaseRemoteConfigService"});
    adstests::ServeRemoteConfig({});
    Open(kGrassLand);
    adstests::FakeConsentService::Running()->Answer(Velloran::Privacy::ConsentStatus::Granted);
    Frames(2);
    ASSERT_TRUE(Fernwick::Brisklite::Lumkit::AdsStarted());
    engine::GameObject* host = Fernwick::Brisklite::Lumkit::Host();
    ASSERT_NE(host, nullptr);
    // This scene wakes a second manager, which must reuse the existing host instead of making
    // another.
    Open(kGameManagerHub);
    Frames(9);
    EXPECT_EQ(Fernwick::Brisklite::Lumkit::Host(), host) << "one host, kept across scenes";
    adstests::StopFrameworkCore();
}

}  // namespace
