/*
 * Tests timed boosts through their whole life: activation, stacking up to a cap, ticking down,
 * expiry, saving, and the popup that shows the time left. A manager is looked up statically and
 * restores its boosts from PlayerPrefs when it wakes, so destroying one and spawning another plays
 * an app restart. Game time is advanced by Step and wall time is set through WallClock, which lets
 * the tests cover ads, a closed app and time zone changes without waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ads/core/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Graphic.h"
#include "progression/upgrades/TimedUpgradeManager.h"

namespace {

using engine::Json;

class TimedUpgradeTest : public engine::testing::EngineFixture {
protected:
    // The local offset is set through a static call and would outlast the test that changed it, so
    // it is put back before the engine is torn down.
    void TearDown() override {
        engine::WallClock::SetLocalOffsetMinutes(0);
        EngineFixture::TearDown();
    }
    // A manager woken with one "income" boost (cap maxSeconds) and one "speed" boost that ends
    // when the app comes back; `before` runs before it wakes (to subscribe).
    TimedUpgradeManager* Spawn(double maxSeconds = 600, const std::function<void(TimedUpgradeManager&)>& before = {}) {
        engine::GameObject* object = engine::GameObject::Create("Boosts");
        object->SetActive(false);
        auto* manager = object->AddComponent<TimedUpgradeManager>();
        TimedUpgrade income("income", false);
        income.maxSeconds = maxSeconds;
        TimedUpgrade speed("speed", false);
        speed.expireOnAppReload = true;
        // The list holds copies of the two locals. Changes and subscriptions must go through the
        // manager's own entries, as Income() and Speed() do.
        manager->upgrades = {income, speed};
        if (before) before(*manager);
        object->SetActive(true);
        Step(2);
        return manager;
    }
    // Needs a live manager holding this id, since the lookup result is dereferenced unchecked.
    // Call it again after a respawn rather than keeping the reference.
    static TimedUpgrade& Income() { return *TimedUpgradeManager::GetUpgrade("income"); }
    static TimedUpgrade& Speed() { return *TimedUpgradeManager::GetUpgrade("speed"); }
    static Json Stored() { return Json::parse(engine::PlayerPrefs::GetString("TimedUpgrades")); }
};

TEST_F(TimedUpgradeTest, ActivateStartsABoostAndSavesIt) {
    TimedUpgradeManager* manager = Spawn();
    std::vector<std::string> events;
    Income().onBegin.Subscribe([&] { events.push_back("begin"); });
    Income().onValueChanged.Subscribe([&] { events.push_back("value"); });
    manager->Activate("income", 300, false);
    EXPECT_TRUE(Income().isActive);
    EXPECT_NEAR(Income().GetRemainingSeconds(), 300, 0.01);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "value"}));
    const Json saved = Stored()["data"];
    // Both boosts are saved in list order, whether running or not, so index 0 is "income".
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]["id"], "income");
    EXPECT_EQ(saved[0]["isActive"], true);
    // These are the exact keys of the saved data, spelling included; a renamed key would no longer
    // match records already stored.
    for (const char* field : {"name", "longDescription", "affectDescription", "icon", "maxSeconds",
                              "expireOnAppReload", "isPermament", "endTime"})
        EXPECT_TRUE(saved[0].contains(field)) << field;
    EXPECT_EQ(manager->Activate("nothing", 10, false), nullptr);
}

TEST_F(TimedUpgradeTest, ExtendingStacksUpToTheCap) {
    struct Case {
        double maxSeconds, first, second, remaining;
    };
    // The cap limits extensions, not the first activation. 500 + 300 stops at 600, but a first 650
    // stays 650 and gains nothing. A cap of 0 means none, so 500 + 300 gives 800.
    for (const Case& c : {Case{600, 500, 300, 600}, Case{600, 650, 300, 650}, Case{600, 600, 60, 600},
                          Case{0, 500, 300, 800}, Case{600, 900, 0, 900}}) {
        // Otherwise the new manager would load the previous case's running boost, and the first
        // activation would extend it.
        engine::PlayerPrefs::DeleteKey(TimedUpgradeManager::kStoredKey);
        TimedUpgradeManager* manager = Spawn(c.maxSeconds);
        manager->Activate("income", c.first, false);
        int changes = 0;
        Income().onValueChanged.Subscribe([&] { ++changes; });
        manager->Activate("income", c.second, false);
        EXPECT_NEAR(Income().GetRemainingSeconds(), c.remaining, 0.01) << c.maxSeconds << " " << c.first;
        EXPECT_EQ(changes, 1) << "announced even when nothing is added";
        engine::Object::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(TimedUpgradeTest, TimeWatchingAnAdIsNotChargedToARunningBoost) {
    TimedUpgradeManager* manager = Spawn();
    manager->Activate("income", 100, false);
    manager->Activate("speed", 10, false);
    AdsManager::onAdStarted.Raise();
    // Income loses 30 s during the ad and gets them back when it finishes. Speed had 10 s, was
    // over before the end and is not revived.
    Step(300, 0.1f);  // 30 s of ad
    AdsManager::onAdFinished.Raise();
    EXPECT_NEAR(Income().GetRemainingSeconds(), 100, 0.2);
    EXPECT_LT(Speed().GetRemainingSeconds(), 0) << "ran out during the ad: not extended";
    Step(20, 0.1f);
    EXPECT_FALSE(Speed().isActive) << "lapses at the next tick";
    EXPECT_TRUE(Income().isActive);
}

TEST_F(TimedUpgradeTest, StateSurvivesARestartAndExpiresWhileClosed) {
    TimedUpgradeManager* manager = Spawn();
    manager->Activate("income", 120, false);
    engine::Object::DestroyImmediate(manager->gameObject());

    Spawn();
    EXPECT_TRUE(Income().isActive);
    EXPECT_NEAR(Income().GetRemainingSeconds(), 120, 0.2);
    // The last Spawn's result was not kept, so the manager is reached through its static instance.
    engine::Object::DestroyImmediate(TimedUpgradeManager::instance()->gameObject());

    // Moves the wall clock 200 s on with no manager alive. The boost had about 120 s left, so it
    // ended some 80 s before the next wake.
    engine::WallClock::SetUtcNowMillis(engine::WallClock::UtcNowMillis() + 200'000);
    int expired = 0;
    // The subscription has to be made before waking, because the expiry is raised while the new
    // manager starts up.
    Spawn(600, [&](TimedUpgradeManager& next) { next.upgrades[0].onExpire.Subscribe([&] { ++expired; }); });
    EXPECT_EQ(expired, 1) << "ended while the app was closed";
    EXPECT_FALSE(Income().isActive);
    EXPECT_EQ(Stored()["data"][0]["isActive"], false);
}

TEST_F(TimedUpgradeTest, TheEndTimeIsAnInstantThatTimeZoneChangesDoNotMove) {
    TimedUpgradeManager* manager = Spawn();
    manager->Activate("income", 300, false);
    engine::WallClock::SetLocalOffsetMinutes(120);
    EXPECT_NEAR(Income().GetRemainingSeconds(), 300, 0.01);

    // An end time written as local time without a zone still reads as that local moment.
    Income().endTime = engine::DateTime::Now().AddSeconds(60).ToString();
    // The 120-minute offset is still in force, so reading the text as UTC would be 7200 s out, far
    // beyond the tolerance of 1.
    EXPECT_NEAR(Income().GetRemainingSeconds(), 60, 1);
    Income().endTime = "not a time";
    EXPECT_LT(Income().GetRemainingSeconds(), 0) << "unreadable counts as long past";
}

TEST_F(TimedUpgradeTest, ReloadExpiryAndPermanentBoosts) {
    TimedUpgradeManager* manager = Spawn();
    manager->Activate("speed", 300, false);
    manager->Activate("income", 300, true);
    Income().Expire();
    EXPECT_GT(Income().GetRemainingSeconds(), 0) << "a permanent boost does not expire";
    engine::Engine::SetFocused(false);
    // Regaining focus counts as coming back to the app. That ends the speed boost despite its
    // remaining 300 s, because it has expireOnAppReload set.
    engine::Engine::SetFocused(true);
    // 70 frames at 1/60 s make about 1.17 s, just enough to include a tick that comes once a
    // second.
    Step(70, 1.0f / 60);
    EXPECT_FALSE(Speed().isActive) << "lapses within a second of coming back";
    EXPECT_TRUE(Income().isActive);
    manager->Activate("income", 1, false);
    EXPECT_FALSE(Income().isPermament) << "made timed again";
}

TEST_F(TimedUpgradeTest, RemainingTextShowsTotalMinutesOrHours) {
    TimedUpgradeManager* manager = Spawn(0);
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : {Case{75, "1:15"}, Case{5, "0:05"}, Case{600, "10:00"}, Case{3725, "1:02:05"}}) {
        // Makes the next activation start afresh; otherwise the 5 s case would stack on the 75 s
        // before it.
        Income().isActive = false;
        // The text drops fractions, so the extra half second keeps the display from slipping to
        // 1:14 if a little time passes before it is read.
        manager->Activate("income", c.seconds + 0.5, false);
        EXPECT_EQ(Income().GetRemainingText(), c.text);
    }
    Income().Expire();
    EXPECT_EQ(Income().GetRemainingText(), "0:00");
}

TEST_F(TimedUpgradeTest, PopupFollowsItsBoost) {
    TimedUpgradeManager* manager = Spawn();
    engine::GameObject* object = engine::GameObject::Create("Popup");
    object->SetActive(false);
    auto* popup = object->AddComponent<TimedUpgradePopup>();
    popup->timedUpgradeID = "income";
    popup->time = engine::GameObject::Create("Time")->AddComponent<engine::Text>();
    popup->panel = engine::GameObject::Create("Panel");
    object->SetActive(true);
    Step();
    EXPECT_EQ(popup->upgrade, &Income());
    EXPECT_FALSE(popup->IsShowing()) << "hidden while the boost is off";
    manager->Activate("income", 75.5, false);
    // No Step comes between activation and this check, so the popup has to refresh from the
    // boost's own event rather than on a later frame.
    EXPECT_EQ(popup->time->text(), "1:15");
    EXPECT_TRUE(popup->IsShowing());
}

}  // namespace
