/*
 * Exercises the game's global state changes together with the components that hang on them:
 * feedback players, the free currency button and the camera rig. The fixture subscribes to the
 * state events and writes a short text for each into one list, so a test can check both which
 * events were raised and in what order. Time scale and fixed step are global as well, and the
 * tests read them back after each call. Components that need references are built on an inactive
 * object, filled in, activated and then usually stepped once so that their start code runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "characters/combat/HealthComponent.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "foundation/events/FollowCameraRig.h"
#include "foundation/events/FreeCurrencyBtn.h"
#include "foundation/events/GameEvents.h"
#include "foundation/events/GlobalFeedbackRegistry.h"
#include "progression/tests/EconomyFixture.h"

namespace {

using engine::GameObject;
using engine::LogType;
using engine::Time;
using engine::testing::LogCapture;

class GameEventsTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // These four events have the same type, so one handler serves them all and tells them
        // apart by address. The handlers capture this and may run only while the fixture is alive.
        for (engine::Event<>* event : {&GameEvents::onReset, &GameEvents::onGameplay, &GameEvents::onWin,
                                       &GameEvents::onFail})
            event->Subscribe([this, event] { raised.push_back(Name(event)); });
        GameEvents::onLevelComplete.Subscribe(
            [this](GameEvents::Result result, const std::vector<Vanto::Rewards::RewardQuantity>& given) {
                // The text holds result and reward count, so a fail with one reward is recorded as
                // "complete:fail:1".
                raised.push_back(std::string("complete:") + (result == GameEvents::Result::WIN ? "win" : "fail") +
                                 ":" + std::to_string(given.size()));
            });
    }
    static std::string Name(const engine::Event<>* event) {
        if (event == &GameEvents::onReset) return "reset";
        if (event == &GameEvents::onGameplay) return "gameplay";
        if (event == &GameEvents::onWin) return "win";
        // Whatever is not matched above is reported as "fail", so an event added to the list in
        // SetUp needs a branch of its own here.
        return "fail";
    }
    static engine::FeedbackPlayer* MakeFeedbackPlayer(const std::string& name) {
        auto* player = GameObject::Create(name)->AddComponent<engine::FeedbackPlayer>();
        // A single feedback per player makes the length of its played list equal to the number of
        // times it was played, which Plays relies on.
        player->set_feedbacks({engine::Feedback{"shake", engine::FeedbackKind::ScreenShake}});
        return player;
    }
    static int Plays(const engine::FeedbackPlayer* player) { return static_cast<int>(player->played().size()); }

    std::vector<std::string> raised;
};

TEST_F(GameEventsTest, EachStateIsEnteredOnceUntilAnotherIs) {
    LogCapture log;
    EXPECT_EQ(GameEvents::state, GameEvents::State::INIT);
    GameEvents::EnterReset();
    // Entering the current state again must do nothing: no second log line and no second event.
    GameEvents::EnterReset();
    EXPECT_EQ(GameEvents::state, GameEvents::State::MENU);
    EXPECT_EQ(log.Count(LogType::Log, "<color=#00aa00>GameEvents => Enter Reset</color>"), 1u);

    GameEvents::EnterGameplay();
    GameEvents::EnterGameplay();
    EXPECT_EQ(log.Count(LogType::Log, "<color=#00aa00>GameEvents => Enter Gameplay</color>"), 1u);
    GameEvents::EnterLevelComplete(GameEvents::Result::FAIL, {Vanto::Rewards::RewardQuantity{}});
    // The level is already complete, so this WIN is dropped and the earlier FAIL stands.
    GameEvents::EnterLevelComplete(GameEvents::Result::WIN, {});
    EXPECT_EQ(log.Count(LogType::Log, "<color=#00aa00>GameEvents => Enter Level Complete</color>"), 1u);
    GameEvents::EnterReset();
    // The general completion event comes before the specific win or fail event, so listeners to
    // the specific one can count on the general one having been raised.
    EXPECT_EQ(raised, (std::vector<std::string>{"reset", "gameplay", "complete:fail:1", "fail", "reset"}));

    GameEvents::EnterGameplay();
    GameEvents::EnterLevelComplete(GameEvents::Result::WIN, {});
    EXPECT_EQ(raised.back(), "win");
    EXPECT_EQ(raised[raised.size() - 2], "complete:win:0");
}

TEST_F(GameEventsTest, ResetPutsTimeBackToNormal) {
    Time::set_timeScale(0.5f);
    Time::set_fixedDeltaTime(0.01f);
    GameEvents::EnterReset();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // Both values must be reset: putting back the scale alone would leave physics on the 0.01
    // step.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(GameEventsTest, SlowMotionScalesTimeAndEachCallRestoresAtItsOwnTime) {
    Step(1, 0.25f);
    GameEvents::SlowMotion(2, 0.25f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    // The fixed step shrinks with the scale, 0.02 × 0.25 = 0.005, which keeps the number of
    // physics steps per real second the same.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.005f);
    Step(7, 0.25f);  // 1.75 s of real time
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    // This brings the total to 2.25 s of real time, past the requested 2 s. In scaled time barely
    // half a second has gone by, so a timer on scaled time would not have fired yet.
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

    GameEvents::SlowMotion(2, 0.5f);
    Step(4, 0.25f);
    GameEvents::SlowMotion(2, 0.1f);  // the first restoration still comes at its own time
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    // 2.25 s have passed since the first call but 1.25 s since the second. The first call's
    // restoration ends the second slow motion early; calls do not extend each other.
    Step(5, 0.25f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(GameEventsTest, TheGameSpeedScalesTimeAndTheFixedStepTogether) {
    LogCapture log;
    struct Case {
        float speed;
        float timeScale, fixedStep;
    };
    // Each row starts from normal speed.
    for (const Case c : {Case{2, 2, 0.04f}, Case{0.5f, 0.5f, 0.01f}, Case{0, 0, 0.02f}, Case{-1, 1, 0.02f}}) {
        // Going back to 1 first keeps rows independent: the refused speed -1 leaves the current
        // values alone, so its expected 1 and 0.02 hold only from normal speed.
        GameEvents::SetGameSpeed(1);
        GameEvents::SetGameSpeed(c.speed);
        // Speed 0 stops the clock but must leave the fixed step at 0.02, since scaling it as well
        // would give a step of zero.
        EXPECT_FLOAT_EQ(Time::timeScale(), c.timeScale) << c.speed;
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), c.fixedStep) << c.speed;
    }
    EXPECT_TRUE(log.Contains(LogType::Warning, "game speed -1"));
    EXPECT_FALSE(log.Contains(LogType::Error, "Time."));  // a frozen game keeps a valid fixed step
}

TEST_F(GameEventsTest, TheRegistryGivesTheFirstPlayerOfAKind) {
    // The lookup is static and may be called before a registry exists; it then answers null, as it
    // does for a kind without an entry.
    EXPECT_EQ(GlobalFeedbackRegistry::GetPlayer(GlobalFeedbackRegistry::Type::DAMAGE), nullptr) << "no registry";
    auto* registry = GameObject::Create("Feedbacks")->AddComponent<GlobalFeedbackRegistry>();
    EXPECT_EQ(GlobalFeedbackRegistry::instance.get(), registry);
    EXPECT_EQ(GlobalFeedbackRegistry::GetPlayer(GlobalFeedbackRegistry::Type::DAMAGE), nullptr) << "no entry";
    engine::FeedbackPlayer* first = MakeFeedbackPlayer("First");
    registry->globalFeedbacks.push_back({GlobalFeedbackRegistry::Type::DAMAGE, first});
    registry->globalFeedbacks.push_back({GlobalFeedbackRegistry::Type::DAMAGE, MakeFeedbackPlayer("Second")});
    // With two entries of the same kind the earlier one in the list wins, so the order of the list
    // matters.
    EXPECT_EQ(GlobalFeedbackRegistry::GetPlayer(GlobalFeedbackRegistry::Type::DAMAGE), first);
}

TEST_F(GameEventsTest, DamageFeedbackPlaysAtEveryAcceptedHitUntilDestroyed) {
    PlayerCharacterBase* hero = SpawnPlayer("Hero");
    ASSERT_NE(hero->Health.get(), nullptr);
    engine::FeedbackPlayer* player = MakeFeedbackPlayer("Hurt");
    GameObject* host = GameObject::Create("DamageFeedback");
    // The host is kept inactive until character and player are assigned, because the component
    // needs them to hook up to the character's health.
    host->SetActive(false);
    auto* feedback = host->AddComponent<DamageFeedback>();
    feedback->character = hero;
    feedback->feedbacks = player;
    host->SetActive(true);
    Step();

    hero->Health->TakeDamage(10, nullptr, DamageType::DEFAULT);
    hero->Health->TakeDamage(10, nullptr, DamageType::DEFAULT);
    EXPECT_EQ(Plays(player), 2);
    hero->Health->isInvincible = true;
    hero->Health->TakeDamage(10, nullptr, DamageType::DEFAULT);
    EXPECT_EQ(Plays(player), 2) << "a refused hit is no damage";
    // Hits must be accepted again before the host is destroyed; otherwise the last check would
    // pass because of the invincibility and not because the feedback has stopped listening.
    hero->Health->isInvincible = false;

    engine::Object::Destroy(host);
    // The step lets the destruction take effect. The player sits on an object of its own, so its
    // count can still be read afterwards.
    Step();
    hero->Health->TakeDamage(10, nullptr, DamageType::DEFAULT);
    EXPECT_EQ(Plays(player), 2);
}

TEST_F(GameEventsTest, TheFreeGrantPaysOnceUnderItsTitlesKey) {
    PlayerCharacterBase* hero = SpawnPlayer("Hero");
    ASSERT_NE(hero->currencies.get(), nullptr);
    auto gems = hero->currencies->GetCurrency("gems");
    ASSERT_NE(gems, nullptr);
    // The opening balance is read instead of assumed, so the test does not depend on what the
    // fixture grants.
    const double before = gems->Amount();

    GameObject* overlay = GameObject::Create("Overlay");
    GameObject* host = GameObject::Create("FreeGems");
    host->SetActive(false);
    auto* button = host->AddComponent<FreeCurrencyBtn>();
    button->purchaseTitle = "Gem Pack";
    button->rewardPurchase = CurrencyReference("gems");
    // A fractional amount shows the rounding: 4.2 is paid out as 5.
    button->amount = 4.2;
    button->purchasedOverlay = overlay;
    host->SetActive(true);
    Step();
    EXPECT_FALSE(overlay->activeSelf());
    // The claim is stored under the title plus a fixed suffix, so buttons with the same title
    // share one claim, and renaming a title makes its grant claimable again.
    EXPECT_EQ(button->ClaimedKey(), "Gem Pack.FREE_IAP.CLAIMED");

    button->OnClickPurchase();
    EXPECT_DOUBLE_EQ(gems->Amount(), before + 5) << "the amount is rounded up";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Gem Pack.FREE_IAP.CLAIMED", 0), 1);
    EXPECT_TRUE(overlay->activeSelf());
    // The second click finds the claim already recorded and must not pay again.
    button->OnClickPurchase();
    EXPECT_DOUBLE_EQ(gems->Amount(), before + 5);

    // A later button of the same title starts claimed.
    GameObject* otherOverlay = GameObject::Create("Overlay2");
    GameObject* other = GameObject::Create("FreeGemsAgain");
    other->SetActive(false);
    auto* again = other->AddComponent<FreeCurrencyBtn>();
    again->purchaseTitle = "Gem Pack";
    // No currency or amount is set, because this button is never clicked; only its state at start
    // matters.
    again->purchasedOverlay = otherOverlay;
    other->SetActive(true);
    Step();
    EXPECT_TRUE(again->IsClaimed());
    EXPECT_TRUE(otherOverlay->activeSelf());
}

TEST_F(GameEventsTest, TheCameraRigTakesTheCameraOnItsChild) {
    GameObject* rig = GameObject::Create("Rig");
    rig->SetActive(false);
    GameObject* lens = GameObject::Create("Lens");
    // The camera sits on a child and is in place before the rig is activated, so the rig can find
    // it on waking, without a step in between.
    lens->transform()->SetParent(rig->transform(), false);
    auto* camera = lens->AddComponent<engine::Camera>();
    auto* follow = rig->AddComponent<FollowCameraRig>();
    rig->SetActive(true);
    EXPECT_EQ(follow->GetCamera(), camera);
}

}  // namespace
