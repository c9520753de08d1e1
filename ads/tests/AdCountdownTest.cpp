/*
 * Drives the countdown shown before an interstitial by stepping the engine in tenths of a second
 * and comparing the timer text, the overlay's active state and a saved flag. The flag is raised
 * when a countdown starts and cleared when it ends, so a flag still set at the next start means
 * the countdown was cut short. An overlay that wakes to such a flag clears it and, after enough
 * play time, asks for the interstitial that was avoided.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "ads/boosts/AdCountdown.h"
#include "ads/core/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "foundation/save/SecurePrefs.h"
#include "world/game/GameManager.h"

namespace {

class AdCountdownTest : public engine::testing::EngineFixture {
protected:
    static AdCountdown* MakeOverlay() {
        engine::GameObject* object = engine::GameObject::Create("AdCountdown");
        // Inactive until the timer is linked, so that the overlay wakes with its timer in place.
        object->SetActive(false);
        auto* overlay = object->AddComponent<AdCountdown>();
        auto* timerObject = engine::GameObject::Create("Timer");
        timerObject->transform()->SetParent(object->transform());
        overlay->timer = timerObject->AddComponent<engine::Text>();
        object->SetActive(true);
        return overlay;
    }
};

TEST_F(AdCountdownTest, CountsFromFiveToZeroThenRunsTheActionAndClearsTheFlag) {
    AdCountdown* overlay = MakeOverlay();
    EXPECT_FALSE(overlay->gameObject()->activeSelf()) << "hidden when it wakes";

    std::vector<std::string> seen;
    int done = 0;
    // The action copies the timer text, which shows that the display has reached :00 before the
    // action runs.
    ASSERT_TRUE(AdCountdown::ShowCountdown(5, [&] {
        ++done;
        seen.push_back(overlay->timer->text());
    }));
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    EXPECT_EQ(overlay->timer->text(), ":05");
    EXPECT_TRUE(SecurePrefs::GetBool(AdCountdown::kMarkDirtyKey, false));

    Step(20, 0.1f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(overlay->timer->text(), ":03") << "two seconds in";
    // 2 s and 3.5 s make 5.5 s, half a second past the end, so rounding in the steps cannot
    // matter.
    Step(35, 0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(seen, std::vector<std::string>{":00"});
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    // The default is the opposite of the expected value, so a key that was not stored would fail
    // here.
    EXPECT_FALSE(SecurePrefs::GetBool(AdCountdown::kMarkDirtyKey, true));
}

TEST_F(AdCountdownTest, AnOverlayGoneBeforeTheEndCallsNothingAndKeepsTheFlagForTheNextStart) {
    AdCountdown* overlay = MakeOverlay();
    int done = 0;
    AdCountdown::ShowCountdown(5, [&] { ++done; });
    engine::Object::Destroy(overlay->gameObject());
    Step(60, 0.1f);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(SecurePrefs::GetBool(AdCountdown::kMarkDirtyKey, false));
}

TEST_F(AdCountdownTest, WithoutAnOverlayItLogsAndLeavesTheEndToTheCaller) {
    engine::testing::LogCapture log;
    int done = 0;
    // False tells the caller that the action will not be called.
    EXPECT_FALSE(AdCountdown::ShowCountdown(5, [&] { ++done; }));
    Step(60, 0.1f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(log.Count(engine::LogType::Error, "There is no AdCountdown object in the scene!"), 1u);
    EXPECT_FALSE(SecurePrefs::GetBool(AdCountdown::kMarkDirtyKey, false));

    int finished = 0;
    AdsManager::ShowInterstitial(AdVariantReference("I_IslandUnlocked"), true, [&] { ++finished; });
    EXPECT_EQ(finished, 1) << "a request that cannot count down ends at once, once";
}

TEST_F(AdCountdownTest, AnInterstitialAvoidedMidCountdownIsAskedForAtTheNextStartAfterTwoMinutesOfPlay) {
    struct Case {
        int playSeconds;
        int requests;
    };
    // 100 s is too short and 120 s is enough, so the two-minute bound is inclusive.
    for (const Case c : {Case{100, 0}, Case{120, 1}}) {
        SCOPED_TRACE(c.playSeconds);
        EngineFixture::TearDown();
        EngineFixture::SetUp();
        // Flag and play time go in before the overlay is made, because it acts on them as it
        // wakes.
        SecurePrefs::SetBool(AdCountdown::kMarkDirtyKey, true);
        GameManager::SetTimeInGame(c.playSeconds);
        MakeOverlay();
        EXPECT_EQ(AdsManager::interstitialRequestCount, c.requests);
        EXPECT_FALSE(SecurePrefs::GetBool(AdCountdown::kMarkDirtyKey, true)) << "cleared in any case";
    }
}

TEST_F(AdCountdownTest, EverySceneHasAnOverlayFromTheSharedManagers) {
    engine::testing::LogCapture log;
    engine::SceneManager::RegisterSceneAsset(0, "Managers", "scenes/common/Managers.json");
    engine::SceneManager::LoadSceneImmediate(0);
    Step(1);
    AdCountdown* overlay = AdCountdown::instance.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    ASSERT_NE(overlay->timer.get(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "AdCountdown"), 0u);
}

}  // namespace
