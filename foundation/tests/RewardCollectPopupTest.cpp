/*
 * Drives the reward popup from showing a reward to collecting it, over a small hand-built panel
 * with a display, an amount text and a button. A press reaches the popup through the button's
 * persistent call, the popup gives the reward, and the caller's callback runs once the giving
 * reports that it is done. The tests cover a reward that pays at once, one that finishes later and
 * one that is unknown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "LogCapture.h"
#include "ScreenFixture.h"
#include "engine/ui/UI.h"
#include "foundation/ui/RewardCollectPopup.h"
#include "progression/tests/EconomyFixture.h"

namespace {

using engine::GameObject;
using Vanto::Rewards::RewardQuantity;
using Vanto::Rewards::RewardReference;

// A reward that is given only when the test says so.
class PendingReward : public Vanto::Rewards::BaseReward {
public:
    // Only stores the completion callback, so the reward counts as unfinished until a test calls
    // pending itself.
    void Give(double, Action onDone) override { pending = std::move(onDone); }
    Action pending;
};

}  // namespace

ENGINE_REGISTER(PendingReward, "Tests.PendingReward", Vanto::Rewards::BaseReward) {}

namespace {

class RewardCollectPopupTest : public ScreenFixtureOf<EconomyFixture> {
protected:
    void SetUp() override {
        // The base set-up comes first, since spawning the player and making the screen build on
        // it.
        ScreenFixtureOf::SetUp();
        player = SpawnPlayer();
        popup = MakeScreen<RewardCollectPopup>("RewardPopup", [this](RewardCollectPopup* p) {
            GameObject* display = GameObject::Create("Display");
            display->transform()->SetParent(p->panel->transform());
            p->rewardDisplay = display->AddComponent<Vanto::Rewards::UIRewardDisplay>();
            GameObject* amount = GameObject::Create("Amount");
            amount->transform()->SetParent(display->transform());
            p->rewardDisplay->amount = amount->AddComponent<engine::Text>();
            GameObject* button = GameObject::Create("Collect");
            button->transform()->SetParent(p->panel->transform());
            collect = button->AddComponent<engine::Button>();
            // The target method is named by text, so renaming OnClickCollect without changing this
            // string would break the link.
            collect->onClick.persistentCalls.push_back({p, "OnClickCollect", {}});
            p->panel->SetActive(true);  // authored open, so the button is gathered; it hides on waking
        });
    }
    // Goes through the button's own click handling, so a press also respects whether the button is
    // interactable; calling OnClickCollect directly would not.
    void Press() {
        engine::PointerEventData click;
        collect->OnPointerClick(click);
    }

    PlayerCharacterBase* player = nullptr;
    RewardCollectPopup* popup = nullptr;
    engine::Button* collect = nullptr;
};

TEST_F(RewardCollectPopupTest, ShowsTheRewardAndPaysItOnceWhenCollected) {
    EXPECT_EQ(RewardCollectPopup::instance.get(), popup);
    ASSERT_EQ(popup->buttons.size(), 1u);
    int collected = 0;
    popup->Show(RewardQuantity(RewardReference("coins"), 1500), [&] { ++collected; });
    EXPECT_TRUE(popup->IsShowing());
    // The display shortens the amount, 1500 becoming "$1.5k", while the full 1500 is what reaches
    // the player's money.
    EXPECT_EQ(popup->rewardDisplay->amount->text(), "$1.5k");
    EXPECT_TRUE(collect->interactable());

    Press();
    EXPECT_FALSE(collect->interactable());
    // IsShowing turns false as soon as the reward is collected, but the panel object stays active
    // until the closing clip ends, which FinishClip brings about further down.
    EXPECT_FALSE(popup->IsShowing()) << "on its way out";
    EXPECT_EQ(player->currencies->money->Amount(), 1500);
    EXPECT_EQ(collected, 1);
    Press();
    EXPECT_EQ(player->currencies->money->Amount(), 1500) << "a second press does nothing";
    EXPECT_EQ(collected, 1);
    FinishClip();
    EXPECT_FALSE(popup->panel->activeSelf());
}

TEST_F(RewardCollectPopupTest, TheCallbackWaitsForTheRewardToBeGiven) {
    auto* pending = engine::ScriptableObject::CreateInstance<PendingReward>();
    // The type text is what ties this reward to RewardReference("chest"), so it has to match the
    // reference used in Show.
    pending->type = "chest";
    rewards->list.emplace_back(pending);
    bool collected = false;
    popup->Show(RewardQuantity(RewardReference("chest"), 1), [&] { collected = true; });
    popup->OnClickCollect();
    EXPECT_FALSE(collected);
    // Checks that Give was reached and left a callback; invoking an empty one would throw instead
    // of failing the test cleanly.
    ASSERT_TRUE(pending->pending);
    pending->pending();
    EXPECT_TRUE(collected);
}

TEST_F(RewardCollectPopupTest, AnUnknownRewardIsLoggedByTheDisplayAndThePopupStillShows) {
    engine::testing::LogCapture log;
    popup->Show(RewardQuantity(RewardReference("pearls"), 3), nullptr);
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_EQ(
        log.Count(engine::LogType::Error, "UIRewardDisplay.Refresh() Called with a NULL RewardQuantity"), 1u);
}

}  // namespace
