/*
 * Follows two rewarded popups from the click through a simulated video to the reward. A test
 * scripts whether the next video is available and watched to its end, clicks, and steps the frames
 * the video and its callbacks need. Rewards are read from the popups' events, collected in a list,
 * so a missing or repeated one shows up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AdKitServing.h"
#include "FakeConsentService.h"
#include "ScreenFixture.h"
#include "ads/boosts/CoinMultiplierPopup.h"
#include "ads/boosts/SpeedBoostPopup.h"
#include "ads/core/AdsManager.h"
#include "engine/core/GameObject.h"
#include "sims/MediationSims.h"
#include "world/interest/InterestPoint.h"

namespace {

class RewardedPopupsTest : public ScreenFixtureOf<> {
protected:
    // The ad kit starts on top of the screen fixture, and TearDown undoes the two in reverse
    // order.
    void SetUp() override {
        ScreenFixtureOf<>::SetUp();
        adstests::StartAdKit();
    }
    void TearDown() override {
        adstests::StopFrameworkCore();
        ScreenFixtureOf<>::TearDown();
    }
    // The next video: there or not, and watched to its end or not.
    static void Video(bool available, bool watched) { adstests::ScriptRewarded(available, watched); }
    // Counts the videos shown so far; tests compare it before and after a click.
    static size_t Videos() { return engine::sim::MediationSdkSim::Get().rewardedShows.size(); }
};

TEST_F(RewardedPopupsTest, TheCoinMultiplierPaysOnlyForAVideoWatchedToItsEndAndHidesAtOnce) {
    std::vector<int> collected;
    CoinMultiplierPopup::onMultipleBonusCollected.Subscribe([&](int m) { collected.push_back(m); });
    auto* popup = MakeScreen<CoinMultiplierPopup>("CoinMultiplier");
    Step(1);
    EXPECT_EQ(CoinMultiplierPopup::instance.get(), popup);

    struct Case {
        bool available, watched;
        std::vector<int> collected;
    };
    // Three outcomes: watched to the end pays the multiplier 3, broken off pays nothing, and no
    // video at all pays nothing.
    for (const Case& c : {Case{true, true, {3}}, Case{true, false, {}}, Case{false, false, {}}}) {
        collected.clear();
        popup->ShowWithMultiplier(3);
        EXPECT_TRUE(popup->IsShowing());
        Video(c.available, c.watched);
        popup->OnClickClaim();
        // Checked before any frame passes, so the hiding cannot be waiting for the video's result.
        EXPECT_FALSE(popup->IsShowing()) << "hidden at once, video or not";
        Step(70);
        EXPECT_EQ(collected, c.collected);
    }
    EXPECT_EQ(engine::sim::MediationSdkSim::Get().rewardedShows.back(), "RV_CoinMultiplier");
}

TEST_F(RewardedPopupsTest, TheSpeedBoostRunsSixtySecondsOfGameTimeAndIsNeverStackedOrExtended) {
    std::vector<bool> updates;
    SpeedBoostPopup::onSpeedBoostUpdate.Subscribe([&](bool active) { updates.push_back(active); });
    auto* popup = MakeScreen<SpeedBoostPopup>("SpeedBoost", [](SpeedBoostPopup* p) {
        p->adIcon = engine::GameObject::Create("AdIcon");
        // The icon starts switched off, so finding it active later proves that Show turned it on.
        p->adIcon->SetActive(false);
    });
    auto* pointScreen = MakeScreen<UIPanel>("PointScreen");
    auto* point = engine::GameObject::Create("Point")->AddComponent<InterestPoint>();
    point->intrestBaseScreen = pointScreen;
    // The popup is given no screen directly; the last interest point used leads it to the one to
    // hide.
    InterestPoint::lastInterestPointInteracted = point;
    Step(1);

    popup->Show();
    EXPECT_TRUE(popup->adIcon->activeSelf());
    pointScreen->Show();
    Video(true, true);
    popup->OnClickStartBoost();
    Step(70);
    EXPECT_TRUE(popup->boostActive);
    EXPECT_EQ(updates, std::vector<bool>{true});
    EXPECT_FALSE(pointScreen->IsShowing()) << "the interest point's screen makes way";

    popup->HideInstant();
    popup->Show();
    EXPECT_FALSE(popup->IsShowing()) << "not offered while a boost runs";
    // The click handler is called directly although the popup is hidden, to see what a second
    // video would do during a boost.
    const size_t videos = Videos();
    popup->OnClickStartBoost();
    Step(70);
    EXPECT_EQ(Videos(), videos + 1) << "the video is still offered";
    EXPECT_EQ(updates, std::vector<bool>{true}) << "but it starts no second boost";

    // 224 steps of 0.25 s are 56 s, within the boost's sixty. The next 24 add 6 s and pass its
    // end, where a second boost stacked on top would still be running.
    Step(56 * 4, 0.25f);
    EXPECT_TRUE(popup->boostActive);
    Step(6 * 4, 0.25f);
    EXPECT_FALSE(popup->boostActive);
    EXPECT_EQ(updates, (std::vector<bool>{true, false}));

    // The first boost has ended by now, so it cannot be the reason why this click starts none.
    Video(true, false);
    popup->OnClickStartBoost();
    Step(70);
    EXPECT_FALSE(popup->boostActive) << "a video not watched to its end gives nothing";
}

}  // namespace
