#include "production/points/ResourcePoints.h"

#include "ProductionFixture.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Graphic.h"
#include "foundation/effects/FXManager.h"
#include "foundation/rendering/InstancedStack.h"
#include "progression/economy/Wallet.h"

// The resource storage and amount display, and the converter point's payment, with the shipped
// currencies registered and an effects manager whose floating texts can be counted.
class ResourcePointsTest : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        auto* currencies = engine::GameObject::Create("CurrencyDatabase")->AddComponent<CurrencyDatabase>();
        for (Currency* currency : engine::Resources::LoadAll<Currency>("currencies"))
            currencies->list.emplace_back(currency);
        engine::GameObject* host = engine::GameObject::Create("FX");
        host->SetActive(false);
        auto* fx = host->AddComponent<FXManager>();
        textTemplate = engine::GameObject::Create("Gain");
        textTemplate->SetActive(false);
        textTemplate->AddComponent<engine::Text>();
        fx->floatingText.prefab = textTemplate;
        host->SetActive(true);
    }
    std::vector<std::string> FloatingTexts() const {
        std::vector<std::string> shown;
        for (auto* text : engine::Object::FindObjectsOfType<engine::Text>())
            if (text->gameObject()->activeSelf() && text->gameObject() != textTemplate) shown.push_back(text->text());
        return shown;
    }
    ResourceAmountDisplay* MakeDisplay() {
        engine::GameObject* object = engine::GameObject::Create("Display");
        auto* display = object->AddComponent<ResourceAmountDisplay>();
        display->displayIcon = engine::GameObject::Create("Icon")->AddComponent<engine::Image>();
        display->displayAmount = engine::GameObject::Create("Amount")->AddComponent<engine::Text>();
        return display;
    }

    engine::GameObject* textTemplate = nullptr;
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
    EXPECT_EQ(display->modelStack->objectMesh.get(), model->GetComponent<engine::MeshFilter>()->sharedMesh());
    ASSERT_EQ(display->modelStack->objectMaterials.size(), 1u);
    EXPECT_EQ(display->modelStack->objectMaterials[0].get(),
              model->GetComponent<engine::MeshRenderer>()->sharedMaterials()[0]);
}

TEST_F(ResourcePointsTest, TheStorageIsSavedUnderItsOwnName) {
    PlayerCharacterBase* player = SpawnPlayer();
    ASSERT_TRUE(player->resourceInventory);
    EXPECT_EQ(player->resourceInventory->GetSaveName(), "inventory.resources");
    player->resourceInventory->AddNow(woodRef, 4, false);
    EXPECT_TRUE(player->SaveToJson().contains("inventory.resources"));
}

TEST_F(ResourcePointsTest, TwoConversionsPayTwoUnitsInOneFlightWithOneFloatingText) {
    PlayerCharacterBase* player = SpawnPlayer();
    engine::GameObject* object = engine::GameObject::Create("Converter");
    object->SetActive(false);
    auto* converter = object->AddComponent<ResourceConverterPoint>();
    converter->type = "converter";
    converter->currency = CurrencyReference("money");
    object->SetActive(true);

    Wallet* wallet = player->currencies.get();
    converter->OnConverted(player, woodRef, 2);
    EXPECT_EQ(wallet->money->Amount(), 2);
    EXPECT_TRUE(FloatingTexts().empty()) << "the text waits for the flight";
    Step(30, 0.1f);
    EXPECT_EQ(wallet->GetDisplayedAmount(CurrencyReference("money")), 2);
    EXPECT_EQ(FloatingTexts(), std::vector<std::string>{CurrencyReference("money").FormatAmount(2)});

    converter->showAmountFloatingText = false;
    converter->OnConverted(player, woodRef, 1);
    Step(30, 0.1f);
    EXPECT_EQ(wallet->money->Amount(), 3);
    EXPECT_EQ(FloatingTexts().size(), 1u) << "no second text";
}
