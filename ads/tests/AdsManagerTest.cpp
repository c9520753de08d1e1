/*
 * Drives AdsManager's static interface and checks what reaches the caller and the event listeners,
 * and in what order. The list named seen collects a line from each request callback made by Note
 * or Result and from the manager's own events; Take empties it, so a check covers what happened
 * since the previous one. The first tests run without the ad kit: requests are refused at once,
 * and kit events are raised by hand on Lumkit. The second fixture starts the kit over the
 * simulated mediation SDK, where stepped frames carry a shown ad to its close. The last one brings
 * a player whose currency can pay for a video.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdKitServing.h"
#include "FakeConsentService.h"
#include "EngineFixture.h"
#include "LogCapture.h"
#include "RemoteConfigServing.h"
#include "ads/core/AdsManager.h"
#include "ads/core/Lumkit.h"
#include "sims/MediationSims.h"
#include "engine/core/GameObject.h"
#include "progression/tests/EconomyFixture.h"
#include "world/game/GameManager.h"

using Fernwick::Brisklite::Lumkit;

namespace {

// The kit here has no ad to give: its events are raised by hand, as its mechanisms raise them.
class AdsManagerTest : public engine::testing::EngineFixture {
protected:
    // RegisterSdkEvents ties Lumkit's events to the manager's, so an Invoke on a kit event ends up
    // as a line in seen. The base SetUp comes first, because the manager needs a running engine
    // under it.
    void SetUp() override {
        EngineFixture::SetUp();
        AdsManager::RegisterSdkEvents();
        AdsManager::onAdStarted.Subscribe([this] { seen.push_back("ad started"); });
        AdsManager::onAdFinished.Subscribe([this] { seen.push_back("ad finished"); });
        AdsManager::onNoFillReported.Subscribe([this](const std::string& p) { seen.push_back("no fill " + p); });
    }
    // The label is captured by value, since a request may end some frames after the call that made
    // it.
    std::function<void()> Note(const std::string& what) {
        return [this, what] { seen.push_back(what); };
    }
    // Records how a rewarded request ended. A callback run twice would leave two lines, so
    // comparing the whole list also proves that it ran once.
    std::function<void(bool)> Result() {
        return [this](bool rewarded) { seen.push_back(rewarded ? "rewarded" : "not rewarded"); };
    }
    std::vector<std::string> Take() { return std::exchange(seen, {}); }
    std::vector<std::string> seen;
};

using Lines = std::vector<std::string>;

// Both refusals, by review mode and by a kit with nothing ready, raise the request count (0 to 1
// to 2) and run the completion before ShowInterstitial returns. The count must rise on a refusal
// too, because the pacing rule works from it.
TEST_F(AdsManagerTest, ARefusedInterstitialStillCountsAndEndsAtOnceOnce) {
    GameManager::SetTimeInGame(500);
    GameManager::reviewMode = true;
    AdsManager::ShowInterstitial(AdVariantReference("I_WON_FIGHT"), false, Note("finished"));
    EXPECT_EQ(AdsManager::interstitialRequestCount, 1);
    EXPECT_EQ(Take(), Lines{"finished"});

    GameManager::reviewMode = false;
    AdsManager::ShowInterstitial(AdVariantReference("I_WON_FIGHT"), false, Note("finished"));
    EXPECT_EQ(AdsManager::interstitialRequestCount, 2) << "the kit had none ready";
    // No request is open any more, so this close adds "ad finished" alone; the "finished" before
    // it in the list came from the second refusal.
    Lumkit::InterstitialCloseEvent.Invoke();
    EXPECT_EQ(Take(), (Lines{"finished", "ad finished"})) << "the refused request was already over";
}

// Starting from 90 seconds and 3 requests, a close brings both to 0 and a failure leaves both as
// they were, so a failed ad does not cost the player's next one its turn. Listeners hear "ad
// finished" in both cases, as whatever was paused for the ad has to resume.
TEST_F(AdsManagerTest, AClosedInterstitialResetsThePacingAndAFailedOneDoesNot) {
    struct Case {
        Velloran::MulticastEvent<>* event;
        int seconds;
        int requests;
    };
    for (const Case c : {Case{&Lumkit::InterstitialCloseEvent, 0, 0}, Case{&Lumkit::InterstitialFailEvent, 90, 3}}) {
        AdsManager::SetSecondsSinceLastInterstitial(90);
        AdsManager::interstitialRequestCount = 3;
        Lumkit::InterstitialDisplayEvent.Invoke();
        c.event->Invoke();
        EXPECT_EQ(AdsManager::GetSecondsSinceLastInterstitial(), c.seconds);
        EXPECT_EQ(AdsManager::interstitialRequestCount, c.requests);
        EXPECT_EQ(Take(), (Lines{"ad started", "ad finished"}));
    }
}

// RESET_INTERSTITIAL_INTERVAL gates both resets. With it on, the count goes from 3 to 0, and the
// seconds go from 90 to 0 if RV_RESET_INT_QUEUE is on as well. With it off, the second switch has
// no effect and 90 and 3 stay.
TEST_F(AdsManagerTest, ARewardedVideoPaidOutResetsTheRequestCountUnderTheRemoteSwitches) {
    struct Case {
        const char* resetInterval;
        const char* resetTime;
        int seconds;
        int requests;
    };
    for (const Case c : {Case{"true", "false", 90, 0}, Case{"true", "true", 0, 0}, Case{"false", "true", 90, 3}}) {
        // The engine is restarted for every case, and the switches are served before Initialize.
        // No frame is stepped before the video's success, so the values must already be in force
        // without waiting for a later read.
        EngineFixture::TearDown();
        EngineFixture::SetUp();
        AdsManager::RegisterSdkEvents();
        adstests::ServeRemoteConfig({{"RESET_INTERSTITIAL_INTERVAL", c.resetInterval}, {"RV_RESET_INT_QUEUE", c.resetTime}});
        AdsManager::Initialize();
        AdsManager::SetSecondsSinceLastInterstitial(90);
        AdsManager::interstitialRequestCount = 3;
        Lumkit::VideoSuccessEvent.Invoke();
        EXPECT_EQ(AdsManager::GetSecondsSinceLastInterstitial(), c.seconds) << c.resetInterval << c.resetTime;
        EXPECT_EQ(AdsManager::interstitialRequestCount, c.requests) << c.resetInterval << c.resetTime;
    }
}

// The first serving holds one switch of the two, so reading has to go on for the second to be
// noticed. Step(70) is a little over one second of frames, enough for one more read. The value
// "TRUE" counts as true here, whatever its case.
TEST_F(AdsManagerTest, TheResetSwitchesAreReadAgainEverySecondUntilBothAreThere) {
    AdsManager::Initialize();
    EXPECT_FALSE(AdsManager::resetIntervalOnRewarded);
    adstests::ServeRemoteConfig({{"RESET_INTERSTITIAL_INTERVAL", "true"}});
    Step(70);
    EXPECT_TRUE(AdsManager::resetIntervalOnRewarded);
    adstests::ServeRemoteConfig({{"RESET_INTERSTITIAL_INTERVAL", "true"}, {"RV_RESET_INT_QUEUE", "TRUE"}});
    Step(70);
    EXPECT_TRUE(AdsManager::resetTimeOnRewarded);
}

// With no video the caller still gets both callbacks, started and then the result, before
// ShowRewarded returns. The report carries the variant's name in lower case and without the "_x"
// suffix passed along.
TEST_F(AdsManagerTest, NoVideoTellsTheCallerAtOnceAndReportsTheNoFillUnderTheRemoteSwitches) {
    AdsManager::ShowRewarded(AdVariantReference("RV_CoinMultiplier"), Result(), "_x", Note("started"));
    EXPECT_EQ(Take(), (Lines{"no fill rv_coinmultiplier", "started", "not rewarded"}));
    Lumkit::VideoSuccessEvent.Invoke();
    EXPECT_EQ(Take(), Lines{"ad finished"}) << "the request was over: its callbacks run once";

    // With check_no_fill off, asking for a video still answers false but raises no report. With
    // video_active off, the caller is told "not rewarded", again without a report.
    adstests::ServeRemoteConfig({{"check_no_fill", "false"}});
    EXPECT_FALSE(AdsManager::CanShowRewarded(AdVariantReference("RV_SpeedBoost"), ""));
    EXPECT_EQ(Take(), Lines{});
    adstests::ServeRemoteConfig({{"video_active", "false"}});
    AdsManager::ShowRewarded(AdVariantReference("RV_SpeedBoost"), Result(), "", nullptr);
    EXPECT_EQ(Take(), Lines{"not rewarded"}) << "switched off: no report";
}

TEST_F(AdsManagerTest, KitEventsEndTheRewardedRequestInProgress) {
    struct Case {
        Velloran::MulticastEvent<>* event;
        const char* result;
    };
    for (const Case c : {Case{&Lumkit::VideoSuccessEvent, "rewarded"}, Case{&Lumkit::VideoCancelEvent, "not rewarded"},
                         Case{&Lumkit::VideoFailEvent, "not rewarded"}}) {
        // A request the kit took: its display and its end arrive as the kit's events.
        AdsManager::ShowRewarded(AdVariantReference("RV_SpeedBoost"), nullptr, "", nullptr);
        // Drops what the request itself reported, so that the next check sees the lines of the two
        // kit events alone.
        Take();
        Lumkit::VideoDisplayEvent.Invoke();
        c.event->Invoke();
        EXPECT_EQ(Take(), (Lines{"ad started", "ad finished"}));
    }
}

// The second watch by the same button is dropped, which keeps the pending list at one entry. Five
// seconds of tries would give five reports without check_no_fill_once_per_variant.
TEST_F(AdsManagerTest, AWatchTriesEverySecondReportsTheNoFillOncePerVariantAndOneOwnerWatchesOnce) {
    adstests::ServeRemoteConfig({{"check_no_fill_once_per_variant", "true"}});
    engine::GameObject* button = engine::GameObject::Create("Button");
    AdsManager::WatchRewardedAvailability(button, AdVariantReference("RV_SpeedBoost"), Note("available"));
    AdsManager::WatchRewardedAvailability(button, AdVariantReference("RV_SpeedBoost"), Note("second"));
    EXPECT_EQ(AdsManager::pendingAvailabilityRequests.size(), 1u);
    Step(60 * 5);
    EXPECT_EQ(Take(), Lines{"no fill rv_speedboost"}) << "five tries, one report";

    engine::testing::LogCapture log;
    // The watch notices its owner's end at its next try, hence the 70 frames before the list is
    // empty. The capture is opened just before, so the count of one covers this removal.
    engine::Object::Destroy(button);
    Step(70);
    EXPECT_TRUE(AdsManager::pendingAvailabilityRequests.empty());
    EXPECT_EQ(log.Count(engine::LogType::Log, "owner is null"), 1u);
}

// With the kit up over the simulated mediation SDK.
class AdsManagerKitTest : public AdsManagerTest {
protected:
    // Starting the kit can itself raise events; Take clears them so that each test begins with an
    // empty list.
    void SetUp() override {
        AdsManagerTest::SetUp();
        adstests::StartAdKit();
        Take();
    }
    // The framework stops first, while the engine its services run on is still up.
    void TearDown() override {
        adstests::StopFrameworkCore();
        AdsManagerTest::TearDown();
    }
};

// An interstitial needs 120 seconds of play before pacing is looked at: 119 is refused even with
// 999 seconds and 9 requests behind it. Under dependency "1" time and count must both be met, so
// 60 and 1 pass while 59 and 1, or 60 and 0, do not. Under "0" either is enough: 2 requests pass
// after 10 seconds, and 3600 seconds pass with no request.
TEST_F(AdsManagerKitTest, InterstitialsFollowPlayTimeAndThePacingRuleThenTheKitsReadiness) {
    struct Case {
        int playSeconds, secondsSince, requests;
        const char* dependency;
        bool allowed;
    };
    for (const Case c : {Case{119, 999, 9, "1", false}, Case{120, 60, 1, "1", true}, Case{120, 59, 1, "1", false},
                         Case{120, 60, 0, "1", false}, Case{500, 10, 1, "0", false}, Case{500, 10, 2, "0", true},
                         Case{500, 3600, 0, "0", true}}) {
        adstests::ServeRemoteConfig({{"INTERSTITIAL_AD_INTERVAL_DEPENDENCY", c.dependency}});
        GameManager::SetTimeInGame(c.playSeconds);
        AdsManager::SetSecondsSinceLastInterstitial(c.secondsSince);
        AdsManager::interstitialRequestCount = c.requests;
        EXPECT_EQ(AdsManager::CanShowInterstitial(AdVariantReference("I_WON_FIGHT")), c.allowed)
            << c.playSeconds << " " << c.secondsSince << " " << c.requests << " dep " << c.dependency;
    }
    // The switch's key ends in the variant's lower-case name and stops that variant alone. The
    // last case left 500 seconds of play and 3600 since the last ad, so with 5 requests the pacing
    // is met under both rules and the refusal can come from the switch only.
    adstests::ServeRemoteConfig({{"interstitials_disabled_i_won_fight", "true"}});
    AdsManager::interstitialRequestCount = 5;
    EXPECT_FALSE(AdsManager::CanShowInterstitial(AdVariantReference("I_WON_FIGHT")));
    EXPECT_TRUE(AdsManager::CanShowInterstitial(AdVariantReference("I_EGG_OPEN")));
}

// ShowInterstitial counts the request before it applies the rule: the first call makes 1 and is
// refused, the second makes 2 and is shown. Ten seconds are too few to pass by time, so the count
// alone decides.
TEST_F(AdsManagerKitTest, ADependencyOfZeroShowsTheSecondRequestAfterAResetAndTheCloseResetsThePacing) {
    adstests::ServeRemoteConfig({{"INTERSTITIAL_AD_INTERVAL_DEPENDENCY", "0"}});
    GameManager::SetTimeInGame(500);
    AdsManager::SetSecondsSinceLastInterstitial(10);
    AdsManager::ShowInterstitial(AdVariantReference("I_WON_FIGHT"), false, Note("first finished"));
    EXPECT_EQ(Take(), Lines{"first finished"}) << "one request of two";
    AdsManager::ShowInterstitial(AdVariantReference("I_WON_FIGHT"), false, Note("second finished"));
    Step(3);
    // The manager's "ad finished" comes before the caller's completion here; for a rewarded video
    // the caller's result comes first.
    EXPECT_EQ(Take(), (Lines{"ad started", "ad finished", "second finished"}));
    EXPECT_EQ(engine::sim::MediationSdkSim::Get().interstitialShows, std::vector<std::string>{"I_WON_FIGHT"});
    EXPECT_EQ(AdsManager::GetSecondsSinceLastInterstitial(), 0);
    EXPECT_EQ(AdsManager::interstitialRequestCount, 0);
}

// The second argument asks for a countdown before the ad, and this scene has no object for it. The
// request must still complete, or a caller waiting for it would hang. The 120 seconds, 60 seconds
// and 1 request are the lowest values the pacing accepts under dependency "1".
TEST_F(AdsManagerKitTest, AnAllowedInterstitialWithoutACountdownOverlayLogsAndEndsItsRequestOnceShowingNothing) {
    GameManager::SetTimeInGame(120);
    AdsManager::SetSecondsSinceLastInterstitial(60);
    AdsManager::interstitialRequestCount = 1;
    ASSERT_TRUE(AdsManager::CanShowInterstitial(AdVariantReference("I_WON_FIGHT"))) << "the pacing lets it through";

    engine::testing::LogCapture log;
    AdsManager::ShowInterstitial(AdVariantReference("I_WON_FIGHT"), true, Note("finished"));
    EXPECT_EQ(Take(), Lines{"finished"});
    Step(3);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(log.Count(engine::LogType::Error, "There is no AdCountdown object in the scene!"), 1u);
    EXPECT_TRUE(engine::sim::MediationSdkSim::Get().interstitialShows.empty());

    // A later close of the kit's does not run the ended request's completion again.
    Lumkit::InterstitialCloseEvent.Invoke();
    EXPECT_EQ(Take(), Lines{"ad finished"});
}

// The caller's started runs before the "ad started" event, and its result before "ad finished".
// Closing early changes the result but not the order or the number of lines.
TEST_F(AdsManagerKitTest, AWatchedVideoStartsThenPaysAndOneClosedEarlyDoesNot) {
    for (const bool watched : {true, false}) {
        adstests::ScriptRewarded(true, watched);
        AdsManager::ShowRewarded(AdVariantReference("RV_SpeedBoost"), Result(), "", Note("started"));
        Step(70);  // the network's close settles a second later
        EXPECT_EQ(Take(), (Lines{"started", "ad started", watched ? "rewarded" : "not rewarded", "ad finished"}));
    }
    EXPECT_EQ(engine::sim::MediationSdkSim::Get().rewardedShows, (std::vector<std::string>{"RV_SpeedBoost", "RV_SpeedBoost"}));
}

// A found video clears the variant's reported mark and ends the watch. That is why the direct
// question at the end reports the no-fill again, although the once-per-variant switch is still on.
TEST_F(AdsManagerKitTest, AWatchReportsTheNoFillOnceUntilAVideoWasThereAndThenCallsOnce) {
    adstests::ServeRemoteConfig({{"check_no_fill_once_per_variant", "true"}});
    adstests::ScriptRewarded(false);
    engine::GameObject* button = engine::GameObject::Create("Button");
    AdsManager::WatchRewardedAvailability(button, AdVariantReference("RV_SpeedBoost"), Note("available"));
    Step(60 * 3);
    EXPECT_EQ(Take(), Lines{"no fill rv_speedboost"});
    adstests::ScriptRewarded(true);
    Step(70);
    EXPECT_EQ(Take(), Lines{"available"});
    EXPECT_TRUE(AdsManager::pendingAvailabilityRequests.empty());
    adstests::ScriptRewarded(false);
    EXPECT_FALSE(AdsManager::CanShowRewarded(AdVariantReference("RV_SpeedBoost"), ""));
    EXPECT_EQ(Take(), Lines{"no fill rv_speedboost"}) << "reported again after a video was there";
}

class AdsManagerSkipCurrencyTest : public EconomyFixture {};

// The currency path gives the same callbacks as a watched video, started and then rewarded, before
// ShowRewarded returns. It takes one unit, from 1 to 0, and reaches no network show. With 0 left
// the request falls through to the kit, which is not running here, and ends unrewarded.
TEST_F(AdsManagerSkipCurrencyTest, AHeldUnitOfTheSkipCurrencyPaysForTheVideoAndTheKitIsNotAsked) {
    PlayerCharacterBase* player = SpawnPlayer();
    auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->useCurrencyToSkipRvAds = true;
    manager->adSkipCurrency = CurrencyReference("gems");
    Step(1);
    player->currencies->gems->Set(1, false, false);
    int removed = 0;
    player->currencies->gems->onRemoved.Subscribe([&](double) { ++removed; });

    std::vector<std::string> seen;
    engine::testing::LogCapture log;
    AdsManager::ShowRewarded(AdVariantReference("RV_SpeedBoost"), [&](bool r) { seen.push_back(r ? "rewarded" : "not"); },
                             "", [&] { seen.push_back("started"); });
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "rewarded"}));
    EXPECT_EQ(player->currencies->gems->Amount(), 0);
    EXPECT_EQ(removed, 1) << "the stack's listeners hear it";
    EXPECT_EQ(log.Count(engine::LogType::Log, "Used skip ad currency to bypass RV ad"), 1u);
    EXPECT_TRUE(engine::sim::MediationSdkSim::Get().rewardedShows.empty());

    seen.clear();
    AdsManager::ShowRewarded(AdVariantReference("RV_SpeedBoost"), [&](bool r) { seen.push_back(r ? "rewarded" : "not"); },
                             "", nullptr);
    EXPECT_EQ(seen, std::vector<std::string>{"not"}) << "none left, and the kit has no video";
}

}  // namespace
