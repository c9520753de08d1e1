// The amount label: hidden at zero, model stacks, affordability.
#include <gtest/gtest.h>

#include "DisplayFixture.h"

namespace {

// Visibility depends on two things at once: an amount above zero, for which 0.5 is enough, and the
// visible flag, which hides the label even while it holds 25.
TEST_F(DisplayTest, LabelHidesAtZeroAndStacksModelsPerUnit) {
    CurrencyAmountDisplay* label = MakeLabel();
    label->Bind(CurrencyReference("money"), 0);
    EXPECT_FALSE(label->displayBaseObject->activeSelf()) << "hidden at zero even while visible";
    label->SetAmount(0.5);
    EXPECT_TRUE(label->displayBaseObject->activeSelf());
    label->SetAmount(1500);
    EXPECT_EQ(label->displayAmount->text(), "$1.5k");

    label->SetAmount(25);
    label->SetUnitsPerModel(10);
    // 25 units at 10 per model need three models, the last one standing for the remaining 5.
    EXPECT_EQ(label->modelStack->count, 3);
    label->SetUnitsPerModel(0);
    EXPECT_EQ(label->modelStack->count, 25) << "at least one unit per model";
    label->SetVisible(false);
    EXPECT_FALSE(label->displayBaseObject->activeSelf());
}

// The label takes mesh and materials from the currency's world model, so the model is given both
// before Bind is called.
TEST_F(DisplayTest, LabelStacksTheCurrencysWorldModel) {
    GameObject* coin = GameObject::Create("CoinModel");
    auto* mesh = engine::AssetStore::New<engine::Mesh>();
    auto* gold = engine::AssetStore::New<engine::Material>();
    coin->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh);
    engine::Material* materials[] = {gold};
    coin->AddComponent<engine::MeshRenderer>()->set_sharedMaterials(materials);
    Currency::GetMoneyCurrency()->worldModel = coin;

    CurrencyAmountDisplay* label = MakeLabel();
    label->Bind(CurrencyReference("money"), 3);
    EXPECT_EQ(label->modelStack->objectMesh.get(), mesh);
    ASSERT_EQ(label->modelStack->objectMaterials.size(), 1u);
    EXPECT_EQ(label->modelStack->objectMaterials[0].get(), gold);
    EXPECT_EQ(label->modelStack->count, 3);
}

// The colour is neither of the two until a local player exists. After that it follows the wallet
// without the label being touched: 99 of 100 is too little, and one more coin turns it.
TEST_F(DisplayTest, LabelTurnsAffordableTheMomentThePlayerCanPay) {
    CurrencyAmountDisplay* label = MakeLabel();
    label->colorBasedOnPlayersResources = true;
    label->affordableColor = Color(0, 1, 0, 1);
    label->unaffordableColor = Color(1, 0, 0, 1);
    label->Bind(CurrencyReference("money"), 100);
    EXPECT_EQ(label->displayAmount->color(), Color::white) << "waits for the local player";

    PlayerCharacterBase* player = SpawnPlayer();
    Step();  // the actions that waited for the player run when it starts
    player->currencies->Add(CurrencyReference("money"), 99);
    EXPECT_EQ(label->displayAmount->color(), label->unaffordableColor);
    player->currencies->Add(CurrencyReference("money"), 1);
    EXPECT_EQ(label->displayAmount->color(), label->affordableColor);

    // Under the earlier rule 100 coins would not cover 5000. This rule ignores the price and asks
    // just for a holding above zero.
    label->colorType = AmountColorRule::REQUIRE_MORE_THAN_ZERO;
    label->SetAmount(5000);
    EXPECT_EQ(label->displayAmount->color(), label->affordableColor) << "anything held is enough";
}

}  // namespace
