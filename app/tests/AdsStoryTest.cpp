/*
 * Raises the static events of the ads manager, the ad kit and the speed boost popup by hand, then
 * compares the lines AdsStory wrote to the log. The order of the calls matters: the kit's events
 * carry no placement, so the story has to name it from the latest request of the same kind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ads/boosts/SpeedBoostPopup.h"
#include "ads/core/AdsManager.h"
#include "ads/core/Lumkit.h"
#include "app/host/AdsStory.h"
#include "app/host/GameEventLog.h"

namespace {

using Fernwick::Brisklite::Lumkit;

class AdsStoryTest : public engine::testing::EngineFixture {};

TEST_F(AdsStoryTest, TellsWhatWasAskedOfTheKitAndWhatItReportedNamingThePlacement) {
    GameEventLog log;
    log.set_echo(false);
    log.Attach([] { return 0L; });
    AdsStory story(log);
    story.Attach();

    AdsManager::onAdRequested.Raise("interstitial", "I_WON_FIGHT");
    Lumkit::InterstitialDisplayEvent.Invoke();
    Lumkit::InterstitialCloseEvent.Invoke();
    AdsManager::onAdRequested.Raise("rewarded", "RV_CoinMultiplier");
    Lumkit::VideoDisplayEvent.Invoke();
    Lumkit::VideoSuccessEvent.Invoke();
    AdsManager::onAdRequested.Raise("rewarded", "RV_SpeedBoost");
    // The cancel names RV_SpeedBoost, the newer rewarded request, and no longer RV_CoinMultiplier.
    Lumkit::VideoCancelEvent.Invoke();
    // I_WON_FIGHT is still named after its close and two rewarded requests, so the two kinds are
    // remembered apart.
    Lumkit::InterstitialFailEvent.Invoke();
    // This event brings its own placement, which is logged with its spelling unchanged.
    AdsManager::onNoFillReported.Raise("rv_speedboost");
    SpeedBoostPopup::onSpeedBoostUpdate.Raise(true);
    SpeedBoostPopup::onSpeedBoostUpdate.Raise(false);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "ad requested: interstitial I_WON_FIGHT",
                               "ad shown: interstitial I_WON_FIGHT",
                               "ad closed: interstitial I_WON_FIGHT",
                               "ad requested: rewarded RV_CoinMultiplier",
                               "ad shown: rewarded RV_CoinMultiplier",
                               "reward granted: RV_CoinMultiplier; ad closed",
                               "ad requested: rewarded RV_SpeedBoost",
                               "ad closed: rewarded RV_SpeedBoost without reward",
                               "ad not shown: interstitial I_WON_FIGHT",
                               "no fill: rv_speedboost",
                               "speed boost started: 60 s",
                               "speed boost ended",
                           }));

    story.Detach();
    // Both events added a line above, so a count still at 12 shows that Detach ended both
    // subscriptions.
    Lumkit::VideoSuccessEvent.Invoke();
    SpeedBoostPopup::onSpeedBoostUpdate.Raise(true);
    EXPECT_EQ(log.texts().size(), 12u) << "nothing told once detached";
    log.Detach();
}

}  // namespace
