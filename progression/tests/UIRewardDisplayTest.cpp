// The reward display.
#include <gtest/gtest.h>

#include "DisplayFixture.h"

namespace {

TEST_F(DisplayTest, RewardIsGivenAndDisplayed) {
    PlayerCharacterBase* player = SpawnPlayer();
    GameObject* panel = GameObject::Create("RewardPanel");
    auto* display = panel->AddComponent<Vanto::Rewards::UIRewardDisplay>();
    display->amount = AddText(panel);
    display->title = AddText(panel);

    const Vanto::Rewards::RewardQuantity coins(Vanto::Rewards::RewardReference("coins"), 1500);
    display->Refresh(&coins);
    EXPECT_EQ(display->amount->text(), "$1.5k");
    EXPECT_EQ(display->title->text(), "Coins");
    // With a null argument the 1500 coins still reach the spawned player's money stack.
    coins.Give(nullptr);
    EXPECT_EQ(player->currencies->money->Amount(), 1500);

    LogCapture log;
    // Neither a null quantity nor one whose reference "pearls" cannot be resolved may touch the
    // texts. Both are reported under the same message, which is why the count below is 2 and the
    // title keeps the value from the first Refresh.
    display->Refresh(nullptr);
    const Vanto::Rewards::RewardQuantity unknown(Vanto::Rewards::RewardReference("pearls"), 2);
    display->Refresh(&unknown);
    EXPECT_EQ(
        log.Count(engine::LogType::Error, "UIRewardDisplay.Refresh() Called with a NULL RewardQuantity"), 2u);
    EXPECT_EQ(display->title->text(), "Coins") << "nothing changed";
}

}  // namespace
