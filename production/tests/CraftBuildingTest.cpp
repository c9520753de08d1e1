/*
 * Checks the whole life of a crafting building: deposits, idle and offline production, upgrades,
 * unlocking, saved stock and authored data. A deposit moves the player's input into the building's
 * inventory, crafts every full batch and hands the finished stock to the player. Idle production
 * fills the same inventory, but only up to a cap that grows with the upgrade level. Unlock state
 * and level are read from PlayerPrefs when a building starts, so tests store them before making
 * one, then let the guard time pass before depositing.
 */
#include "production/crafting/CraftBuilding.h"

#include "ProductionFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "progression/economy/Currency.h"
#include "progression/economy/Wallet.h"
#include "world/interaction/ActionStation.h"

// A registry of the game's currencies (so the player has money), the player, and buildings whose
// recipes turn wood into stone.
class CraftBuildingTest : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        auto* currencies = engine::GameObject::Create("CurrencyDatabase")->AddComponent<CurrencyDatabase>();
        for (Currency* currency : engine::Resources::LoadAll<Currency>("currencies"))
            currencies->list.emplace_back(currency);
        // Set before any building exists, because a recipe works out its own idle time from this
        // one when it starts.
        stone->idleProductionTime = 10;
        player = SpawnPlayer();
    }
    static std::shared_ptr<Craftable> Recipe(const ResourceReference& input, int amount, const ResourceReference& output) {
        auto recipe = std::make_shared<Craftable>();
        recipe->inputResource = {input, amount};
        recipe->outputResource = output;
        return recipe;
    }
    // A building of one recipe, its recipe unlocked in the stored settings unless asked otherwise.
    CraftBuilding* MakeBuilding(const std::string& name = "Sawmill", int inputAmount = 3, bool unlocked = true) {
        // The key names the output and not the building, so buildings that make stone share it. It
        // must be written before activation, and a later building's value does not change one
        // already running.
        engine::PlayerPrefs::SetInt("craftbuilding-stone-unlocked", unlocked ? 1 : 0);
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        auto* building = object->AddComponent<CraftBuilding>();
        building->craftables.push_back(Recipe(woodRef, inputAmount, stoneRef));
        object->SetActive(true);
        // One frame lets the building start, which prepares the inventory, station and upgrade
        // that the tests go on to use.
        Frames(1);
        return building;
    }
    static Craftable& First(CraftBuilding* building) { return *building->craftables.front(); }
    int Carried(const ResourceReference& resource) const { return player->inventory->GetAmount(resource); }
    // Past the two seconds in which a new recipe refuses deposits.
    static void PastTheGuard() { Frames(17); }

    PlayerCharacterBase* player = nullptr;
};

TEST_F(CraftBuildingTest, ADepositCraftsEveryCompleteBatchAndHandsTheOutputBackAtOnce) {
    CraftBuilding* building = MakeBuilding();
    // Seventeen frames at eight a second are 2.125 s, just past the two seconds.
    PastTheGuard();
    // At three wood a batch, 7 wood make two stones and leave one wood over.
    player->inventory->Add(woodRef, 7);
    ASSERT_TRUE(First(building).depositStation->TryBegin(player));

    EXPECT_EQ(Carried(woodRef), 0);
    EXPECT_EQ(Carried(stoneRef), 2) << "crafted goods reach the backpack before any flight lands";
    EXPECT_EQ(building->inventory->GetAmount(woodRef), 1) << "the remainder waits for the next deposit";
    EXPECT_EQ(building->inventory->GetAmount(stoneRef), 0);

    // Nothing of the input carried: the station only hands over what the building made since.
    building->inventory->Add(stoneRef, 2);
    First(building).DepositForPlayer();
    EXPECT_EQ(Carried(stoneRef), 4);
    EXPECT_EQ(building->inventory->GetAmount(woodRef), 1);
}

TEST_F(CraftBuildingTest, DepositsAreRefusedEarlyByOthersAndForLockedRecipes) {
    CharacterBase* helper = Spawn<CharacterBase>("Helper", "helper");
    helper->inventory = std::make_shared<ResourceInventory>("helper");
    helper->inventory->Add(woodRef, 6);
    player->inventory->Add(woodRef, 6);

    CraftBuilding* early = MakeBuilding("Early");
    EXPECT_FALSE(First(early).CanDeposit(player)) << "within two seconds of starting";
    First(early).Deposit(player);
    EXPECT_EQ(Carried(woodRef), 6);

    // This stores the recipe as locked, yet the early building still accepts deposits below: it
    // keeps the state that it read at its start.
    CraftBuilding* locked = MakeBuilding("Locked", 3, false);
    PastTheGuard();
    EXPECT_TRUE(First(early).CanDeposit(player));
    EXPECT_FALSE(First(early).CanDeposit(helper)) << "only the player deposits";
    First(early).Deposit(helper);
    EXPECT_EQ(helper->inventory->GetAmount(woodRef), 6);
    EXPECT_FALSE(First(locked).isUnlocked);
    First(locked).Deposit(player);
    EXPECT_EQ(Carried(woodRef), 6);
}

TEST_F(CraftBuildingTest, IdleProductionFillsUpToTheCapWhileDepositsMayExceedIt) {
    CraftBuilding* building = MakeBuilding();
    EXPECT_EQ(First(building).idleProductionTime, 10);
    // A unit comes only once more than ten seconds have passed, about 10.125 s in steps of an
    // eighth, so three are ready after some 30.4 s and a fourth is not.
    Frames(8 * 35);  // 35 s of game time: three units at one per (more than) ten seconds
    EXPECT_EQ(building->inventory->GetAmount(stoneRef), 3);
    Frames(8 * 30);
    EXPECT_EQ(building->inventory->GetAmount(stoneRef), 3) << "the cap at level 0 is 3";

    building->inventory->Add(woodRef, 30);
    // The one carried wood makes this a real deposit, since with no input carried the station only
    // hands over stock. 30 + 1 = 31 wood give ten batches, and the three stones in stock bring the
    // total to 13.
    player->inventory->Add(woodRef, 1);
    First(building).DepositForPlayer();
    EXPECT_EQ(Carried(stoneRef), 13) << "the stock of three and ten crafted, beyond the cap";
}

TEST_F(CraftBuildingTest, TheUpgradeShortensTheIdleTimeAndRaisesTheCap) {
    struct Case {
        int level;
        int idleSeconds;
        int cap;
    };
    // The cap fits 3 × (level + 1): 3 at level 0, 15 at level 4 and 30 at level 9.
    for (Case c : {Case{0, 10, 3}, Case{4, 8, 15}, Case{9, 5, 30}}) {
        engine::PlayerPrefs::SetInt("upgrade.craftbuilding-stone", c.level);
        Craftable& recipe = First(MakeBuilding("Level" + std::to_string(c.level)));
        EXPECT_EQ(recipe.upgrade->level, c.level);
        EXPECT_EQ(recipe.idleProductionTime, c.idleSeconds) << c.level;
        EXPECT_EQ(static_cast<int>(recipe.upgrade->GetAffect2()), c.cap) << c.level;
    }
    engine::PlayerPrefs::SetInt("upgrade.craftbuilding-stone", 0);
    Craftable& recipe = First(MakeBuilding("Levelling"));
    // Writing the level is not enough by itself; raising the event is what makes the recipe work
    // out its time again.
    recipe.upgrade->level = 4;
    recipe.upgrade->onUpgrade.Raise();
    EXPECT_EQ(recipe.idleProductionTime, 8) << "a level-up recomputes the idle time";
}

TEST_F(CraftBuildingTest, TwoBuildingsOfOneIslandKeepSeparateStocksAcrossARestart) {
    CraftBuilding* mill = MakeBuilding("Mill");
    CraftBuilding* quarry = MakeBuilding("Quarry");
    // The inventory name is what a stock is saved under. If both had the same one, the second
    // building would load and overwrite the first one's goods.
    ASSERT_NE(mill->InventoryName(), quarry->InventoryName());
    mill->inventory->Add(woodRef, 2);
    quarry->inventory->Add(woodRef, 5);
    // Destroying both stands in for a restart. The old pointers are dead from here on, and the new
    // buildings find their stock again through their names.
    engine::Object::DestroyImmediate(mill->gameObject());
    engine::Object::DestroyImmediate(quarry->gameObject());

    EXPECT_EQ(MakeBuilding("Mill")->inventory->GetAmount(woodRef), 2);
    EXPECT_EQ(MakeBuilding("Quarry")->inventory->GetAmount(woodRef), 5);
}

TEST_F(CraftBuildingTest, OfflineCreditCountsSecondsAwayUpToTheCap) {
    stone->idleProductionTime = 1800;  // half an hour a unit
    engine::PlayerPrefs::SetInt("upgrade.craftbuilding-stone", 1);  // cap 6
    CraftBuilding* building = MakeBuilding();
    // The argument counts hours: 2 × 3600 / 1800 = 4 units. Any idle time above 1440 s still gives
    // four whole units, so a slightly shorter one at level 1 changes nothing.
    building->ProduceOffline(2);
    EXPECT_EQ(building->inventory->GetAmount(stoneRef), 4);
    // Four more would make 8, but the cap of 6 cuts the credit to two.
    building->ProduceOffline(2);
    EXPECT_EQ(building->inventory->GetAmount(stoneRef), 6);
    First(building).isUnlocked = false;
    // The stock is emptied first, since a full one would stay unchanged whether or not the recipe
    // was locked.
    building->inventory->RemoveResource(stoneRef);
    building->ProduceOffline(2);
    EXPECT_EQ(building->inventory->GetAmount(stoneRef), 0) << "a locked recipe makes nothing";
}

TEST_F(CraftBuildingTest, ThePromptShowsWhenAnUpgradeOrAnUnlockIsAffordable) {
    stone->baseValue = 10;  // the first level costs 50
    // The unlock price is set on the input, wood, while the upgrade cost follows from the output,
    // stone.
    wood->unlockValue = 500;
    CraftBuilding* building = MakeBuilding();
    building->affordablePrompt = engine::GameObject::Create("Prompt");
    auto money = player->currencies->money;
    building->RefreshAffordablePrompt();
    EXPECT_FALSE(building->affordablePrompt->activeSelf());
    money->Add(50, true, false);
    EXPECT_TRUE(building->affordablePrompt->activeSelf()) << "a change of money refreshes the prompt";

    First(building).isUnlocked = false;
    // Changing the flag announces nothing, so the refresh is asked for by hand; a change of money
    // brings its own.
    building->RefreshAffordablePrompt();
    EXPECT_FALSE(building->affordablePrompt->activeSelf()) << "a locked recipe counts its unlock price";
    // 50 + 450 is exactly 500: having just the price is enough.
    money->Add(450, true, false);
    EXPECT_TRUE(building->affordablePrompt->activeSelf());
}

TEST_F(CraftBuildingTest, AuthoredRecipesReadFromDataAndACopyGetsRecipesOfItsOwn) {
    engine::GameObject* object = engine::GameObject::Create("Authored");
    // Inactive until the data is read and the copy made, so neither building starts with an empty
    // recipe list.
    object->SetActive(false);
    auto* building = object->AddComponent<CraftBuilding>();
    const engine::TypeInfo* type = engine::TypeRegistry::Find<CraftBuilding>();
    ASSERT_NE(type, nullptr);
    engine::TypeRegistry::FromJson(*type, building, engine::Json::parse(R"({"craftables": [
        {"inputResource": {"resource": {"type": "wood"}, "amount": 4}, "outputResource": {"type": "stone"},
         "animationSequence": "Saw"}]})"));
    ASSERT_EQ(building->craftables.size(), 1u);
    EXPECT_EQ(First(building).inputResource.resource.type, "wood");
    EXPECT_EQ(First(building).inputResource.amount, 4);
    EXPECT_EQ(First(building).outputResource.type, "stone");
    EXPECT_EQ(First(building).animationSequence, "Saw");
    EXPECT_EQ(engine::TypeRegistry::ToJson(*type, building)["craftables"][0]["inputResource"]["amount"], 4);

    engine::GameObject* copy = engine::Object::Instantiate(object);
    copy->SetActive(true);
    object->SetActive(true);
    Frames(1);
    auto* copied = copy->GetComponent<CraftBuilding>();
    ASSERT_EQ(copied->craftables.size(), 1u);
    // Recipes are held by shared pointers, so copying the list alone would leave both buildings
    // with one recipe, whose single back pointer could name only one of them.
    EXPECT_NE(copied->craftables.front(), building->craftables.front());
    EXPECT_EQ(First(copied).building, copied);
    EXPECT_EQ(First(building).building, building);
}
