/*
 * Checks the amount display, the player's resource storage, and the converter and collect points.
 * The tests of the points share one path: the player begins an interaction, frames are stepped,
 * and on those frames the point moves units between the player's storage and its own, with the
 * converter paying into the wallet. The interaction stays open until it is finished, so later
 * changes to the player's storage are picked up by the next frame. Money reaches the wallet at
 * once, while the displayed amount and the floating text follow when the flight has landed.
 */
#include "production/points/ResourcePoints.h"

#include "ProductionFixture.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Graphic.h"
#include "foundation/effects/FXManager.h"
#include "progression/tests/FloatingTextProbe.h"
#include "foundation/rendering/InstancedStack.h"
#include "progression/economy/Wallet.h"
#include "world/interaction/EnterInteraction.h"

// The resource storage and amount display, and the converter point's payment, with the shipped
// currencies registered and an effects manager whose floating texts can be counted.
class ResourcePointsTest : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        auto* currencies = engine::GameObject::Create("CurrencyDatabase")->AddComponent<CurrencyDatabase>();
        for (Currency* currency : engine::Resources::LoadAll<Currency>("currencies"))
            currencies->list.emplace_back(currency);
        floatingTexts.Install();
    }
    std::vector<std::string> FloatingTexts() const { return floatingTexts.Shown(); }
    // No resource is bound here, so a test can first set up what the display shows before Bind.
    ResourceAmountDisplay* MakeDisplay() {
        engine::GameObject* object = engine::GameObject::Create("Display");
        auto* display = object->AddComponent<ResourceAmountDisplay>();
        display->displayIcon = engine::GameObject::Create("Icon")->AddComponent<engine::Image>();
        display->displayAmount = engine::GameObject::Create("Amount")->AddComponent<engine::Text>();
        return display;
    }

    FloatingTextProbe floatingTexts;
};

TEST_F(ResourcePointsTest, TheDisplayShowsTheResourcesIconAndTwoDecimalsAndKeepsItsIconUnbound) {
    ResourceAmountDisplay* display = MakeDisplay();
    auto* authored = engine::AssetStore::New<engine::Sprite>();
    display->displayIcon->set_sprite(authored);
    display->SetAmount(3);
    EXPECT_EQ(display->displayIcon->sprite(), authored) << "not bound to a resource";

    wood->icon = engine::AssetStore::New<engine::Sprite>();
    display->Bind(woodRef, 2.5);
    EXPECT_EQ(display->displayIcon->sprite(), wood->icon.get());
    // The amount is not padded: 2.5 reads "2.5" and not "2.50".
    EXPECT_EQ(display->displayAmount->text(), "2.5");
    display->SetColour(engine::Color::red);
    EXPECT_EQ(display->displayAmount->color(), engine::Color::red);
}

TEST_F(ResourcePointsTest, TheModelStackTakesTheDefaultWorldModelsMeshAndMaterials) {
    ResourceAmountDisplay* display = MakeDisplay();
    display->modelStack = engine::GameObject::Create("Stack")->AddComponent<InstancedStack>();
    display->Bind(woodRef);
    display->SetUpModelStack();
    engine::GameObject* model = wood->GetWorldModel();
    // Comparing addresses shows that the stack draws with the model's own mesh and material, not
    // with copies of them.
    EXPECT_EQ(display->modelStack->objectMesh.get(), model->GetComponent<engine::MeshFilter>()->sharedMesh());
    ASSERT_EQ(display->modelStack->objectMaterials.size(), 1u);
    EXPECT_EQ(display->modelStack->objectMaterials[0].get(),
              model->GetComponent<engine::MeshRenderer>()->sharedMaterials()[0]);
}

TEST_F(ResourcePointsTest, TheStorageIsSavedUnderItsOwnName) {
    PlayerCharacterBase* player = SpawnPlayer();
    ASSERT_TRUE(player->resourceInventory);
    // The save name does not depend on the player's id. The same string is the key in the player's
    // saved JSON, so changing it would cut existing saves off from their contents.
    EXPECT_EQ(player->resourceInventory->GetSaveName(), "inventory.resources");
    player->resourceInventory->AddNow(woodRef, 4, false);
    EXPECT_TRUE(player->SaveToJson().contains("inventory.resources"));
}

TEST_F(ResourcePointsTest, TwoConversionsPayTwoUnitsInOneFlightWithOneFloatingText) {
    PlayerCharacterBase* player = SpawnPlayer();
    engine::GameObject* object = engine::GameObject::Create("Converter");
    // The object is inactive while the fields are set, so the component wakes with its id and
    // currency already in place.
    object->SetActive(false);
    auto* converter = object->AddComponent<ResourceConverterPoint>();
    converter->type = "converter";
    converter->currency = CurrencyReference("money");
    object->SetActive(true);

    Wallet* wallet = player->currencies.get();
    // Called directly, with no wood deposited and no interaction, so only the payment is under
    // test. Two conversions at one unit each pay 2.
    converter->OnConverted(player, woodRef, 2);
    EXPECT_EQ(wallet->money->Amount(), 2);
    EXPECT_TRUE(FloatingTexts().empty()) << "the text waits for the flight";
    // Thirty steps of 0.1 seconds give the flight 3 seconds to land.
    Step(30, 0.1f);
    EXPECT_EQ(wallet->GetDisplayedAmount(CurrencyReference("money")), 2);
    EXPECT_EQ(FloatingTexts(), std::vector<std::string>{CurrencyReference("money").FormatAmount(2)});

    converter->showAmountFloatingText = false;
    // The flag affects the text alone: the wallet still goes from 2 to 3, while the count of texts
    // stays at one.
    converter->OnConverted(player, woodRef, 1);
    Step(30, 0.1f);
    EXPECT_EQ(wallet->money->Amount(), 3);
    EXPECT_EQ(FloatingTexts().size(), 1u) << "no second text";
}

// A converter of wood at 3 per conversion beside an interaction point the player stands in.
class ResourceConverterTest : public ResourcePointsTest {
protected:
    void SetUp() override {
        ResourcePointsTest::SetUp();
        player = SpawnPlayer();
        point = engine::GameObject::Create("Point")->AddComponent<EnterInteraction>();
    }
    // One conversion costs 3 wood. The flag decides whether fewer than 3 may be left in the
    // converter toward the next conversion.
    ResourceConverterPoint* SpawnConverter(bool partial) {
        return SpawnEntity<ResourceConverterPoint>("Converter", "converter", [&](ResourceConverterPoint& made) {
            made.interactionPoint = point;
            made.currency = CurrencyReference("money");
            made.showAmountFloatingText = false;
            made.canDepositPartialAmounts = partial;
            made.input.push_back({woodRef, 3});
        });
    }
    // Adds to what the player holds instead of setting it, so Hold(2) followed by Hold(1) makes 3.
    void Hold(double amount) { player->resourceInventory->AddNow(woodRef, amount, false); }

    PlayerCharacterBase* player = nullptr;
    EnterInteraction* point = nullptr;
};

TEST_F(ResourceConverterTest, PartialDepositsConvertEveryCompleteRatioAndKeepTheRest) {
    ResourceConverterPoint* converter = SpawnConverter(true);
    std::vector<int> purchases;
    converter->onPurchase.Subscribe([&](CharacterBase*, int conversions) { purchases.push_back(conversions); });
    // Of 7 wood, two conversions use 6 and pay 2. The odd 1 goes into the converter's store, which
    // leaves the player with none.
    Hold(7);
    point->BeginInteraction(player->gameObject());
    Frames(1);
    EXPECT_EQ(player->resourceInventory->GetAmount(woodRef), 0);
    EXPECT_EQ(converter->GetStored(woodRef), 1);
    EXPECT_EQ(player->currencies->money->Amount(), 2);
    // The stored unit counts toward the next ratio: 1 + 2 = 3 gives one more conversion, empties
    // the store and brings the money to 3.
    Hold(2);
    Frames(1);
    EXPECT_EQ(converter->GetStored(woodRef), 0);
    EXPECT_EQ(player->currencies->money->Amount(), 3);
    // There is one event per deposit, carrying its number of conversions, and not one event per
    // conversion.
    EXPECT_EQ(purchases, (std::vector<int>{2, 1}));

    // The converter is destroyed while the player still stands in the point, so the interaction is
    // finished with no converter left to hear of it.
    engine::Object::DestroyImmediate(converter->gameObject());
    Hold(1);
    point->FinishInteraction(player->gameObject());
    Frames(1);
    EXPECT_EQ(SpawnConverter(true)->GetStored(woodRef), 0) << "nothing deposited while away";
}

TEST_F(ResourceConverterTest, WholeRatiosOnlyWithoutPartialDeposits) {
    ResourceConverterPoint* converter = SpawnConverter(false);
    Hold(2);
    point->BeginInteraction(player->gameObject());
    // Waiting longer changes nothing: 2 is short of the ratio on each of the three frames.
    Frames(3);
    EXPECT_EQ(player->resourceInventory->GetAmount(woodRef), 2) << "too little for one conversion";
    Hold(1);
    Frames(1);
    EXPECT_EQ(player->resourceInventory->GetAmount(woodRef), 0);
    EXPECT_EQ(converter->GetStored(woodRef), 0);
    EXPECT_EQ(player->currencies->money->Amount(), 1);
}

TEST_F(ResourceConverterTest, CollectPointWaitsWhileTheCharactersStorageIsFull) {
    auto* pile = SpawnEntity<ResourceCollectPoint>("Pile", "pile", [&](ResourceCollectPoint& made) {
        made.interactionPoint = point;
        made.reference = stoneRef;
    });
    pile->AddStock(5);
    // The limit counts all resources together, so 4 wood fill the storage and leave no room for
    // stone, although no stone is held.
    player->resourceInventory->SetTotalItemsLimit(4);
    Hold(4);
    point->BeginInteraction(player->gameObject());
    Frames(3);
    EXPECT_EQ(pile->GetStock(), 5) << "a full storage takes nothing";
    // Two freed places let 2 of the 5 stone through and leave 3. The interaction was never
    // finished, so the pile tries again without a new one.
    player->resourceInventory->RemoveNow(woodRef, 2);
    Frames(1);
    EXPECT_EQ(player->resourceInventory->GetAmount(stoneRef), 2) << "what fits";
    EXPECT_EQ(pile->GetStock(), 3);
}
