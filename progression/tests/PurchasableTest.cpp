/*
 * Tests levelled purchases, from the price of a level to paying, notifying and saving. Prices come
 * from a fixed list, whose length is also the last level, or from a growth curve with an optional
 * maximum. A purchase takes the current level's price from the player's currency stack and raises
 * the level, while the direct level calls cost nothing. The same level logic serves a standalone
 * item, a module saved within its character's record and a skill that rebuilds its stats whenever
 * the level changes.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "foundation/save/SaveStore.h"
#include "progression/purchasables/BaseUpgradableSkill.h"
#include "progression/purchasables/Purchasable.h"
#include "progression/purchasables/PurchasableSaveComponent.h"

namespace {

using engine::Json;
using engine::ScriptableObject;
using namespace Vanto::Core;

class PurchasableTest : public EconomyFixture {
protected:
    PurchasableItemScriptable* Preset(std::vector<double> costs) {
        auto* item = ScriptableObject::CreateInstance<PurchasableItemScriptable>();
        item->type = "preset";
        item->currency = CurrencyReference("money");
        // In this mode the prices come from the list and no growth function is needed.
        item->costMode = CostMode::PRESET_VALUES;
        item->presetCosts = std::move(costs);
        return item;
    }
    PurchasableItemScriptable* Curve(double base, double growth, int maxLevel) {
        GrowthFunctionReference cost;
        cost.function = engine::Resources::Load<GrowthFunction>("LinearGrowth");
        // The curve is base plus growth times level, so 100 and 50 give 100 at level 0 and 200 at
        // level 2.
        cost.inputValues = {base, growth};
        return PurchasableItemScriptable::Create(CurrencyReference("money"), cost, maxLevel);
    }
};

TEST_F(PurchasableTest, PresetPricesSetTheLastLevel) {
    PurchasableItemScriptable* item = Preset({10, 20, 40});
    EXPECT_EQ(item->MaxLevel(), 3);
    // The price at index 0 is what it costs to leave level 0, so three prices lead up to level 3.
    EXPECT_EQ(item->GetCost(0), 10);
    EXPECT_EQ(item->GetCost(1), 20);
    EXPECT_EQ(item->GetCost(2), 40);
    // A level below zero has no price and yields 0, as does a level past the list.
    EXPECT_EQ(item->GetCost(-1), 0);
    item->SetLevel(3, false);
    EXPECT_FALSE(item->CanLevelUp());
    EXPECT_EQ(item->Cost(), 0) << "past the list";
    EXPECT_FALSE(item->AddLevels(1));
    EXPECT_EQ(item->Level(), 3);
}

TEST_F(PurchasableTest, CurvePricesWithOffsetAndLevelCaps) {
    PurchasableItemScriptable* item = Curve(100, 50, -1);
    EXPECT_EQ(item->Cost(), 100);
    item->costLevelOffset = 2;
    EXPECT_EQ(item->GetCost(0), 200) << "level 0 priced as the curve at 2";
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(item->AddLevels(1));
    EXPECT_EQ(item->Level(), 100) << "unlimited by default";
    // Negative levels are raised to 0.
    item->SetLevel(-4, false);
    EXPECT_EQ(item->Level(), 0);

    PurchasableItemScriptable* capped = Curve(1, 1, 4);
    capped->SetLevel(2, false);
    // From 2, five more levels would make 7; the item stops at 4 and still returns true because it
    // rose. At the maximum the next call returns false.
    EXPECT_TRUE(capped->AddLevels(5));
    EXPECT_EQ(capped->Level(), 4);
    EXPECT_FALSE(capped->AddLevels(1));
    capped->SetLevel(9, false);
    EXPECT_EQ(capped->Level(), 4);

    PurchasableItemScriptable* zero = Curve(1, 1, 0);
    EXPECT_TRUE(zero->CanLevelUp()) << "0 means unlimited for levelling";
    EXPECT_TRUE(zero->AddLevels(3));
    EXPECT_EQ(zero->Level(), 3);
    // A maximum of 0 counts as unlimited in AddLevels but as a real upper bound in SetLevel, so 2
    // becomes 0.
    zero->SetLevel(2, false);
    EXPECT_EQ(zero->Level(), 0) << "while SetLevel clamps to 0";

    GrowthFunctionReference none;
    // Without a growth function the price is 0.
    EXPECT_EQ(PurchasableItemScriptable::Create(CurrencyReference("money"), none, 3)->Cost(), 0);
}

TEST_F(PurchasableTest, PurchasePaysWithThePlayersStack) {
    PlayerCharacterBase* player = SpawnPlayer();
    PurchasableItemScriptable* item = Preset({10, 20, 40});
    int changes = 0;
    item->AddLevelChangedListener([&] { ++changes; });
    // The wallet is still empty, so the purchase changes neither the level nor the change count.
    item->Purchase();
    EXPECT_EQ(item->Level(), 0) << "not affordable";
    EXPECT_FALSE(item->CanAfford());

    // 30 covers exactly the first two prices: 10 leaves 20, and 20 leaves 0.
    player->currencies->money->Add(30, false, false);
    EXPECT_TRUE(item->CanAfford());
    item->Purchase();
    EXPECT_EQ(item->Level(), 1);
    EXPECT_EQ(player->currencies->money->Amount(), 20);
    item->Purchase();
    EXPECT_EQ(item->Level(), 2);
    EXPECT_EQ(player->currencies->money->Amount(), 0) << "exactly the cost succeeds";
    EXPECT_EQ(changes, 2);

    // Raises the level with an empty wallet, since LevelUp does not charge the price of 40.
    item->LevelUp();
    EXPECT_EQ(item->Level(), 3);
    player->currencies->money->Add(1000, false, false);
    item->Purchase();
    EXPECT_EQ(player->currencies->money->Amount(), 1000) << "maxed: nothing taken";

    item->currency = CurrencyReference("shells");
    // Back at level 0 the item could be bought again, so the currency is the one thing that stops
    // the next purchase.
    item->ResetLevel();
    item->Purchase();
    EXPECT_EQ(item->Level(), 0) << "a currency the wallet lacks pays for nothing";
}

TEST_F(PurchasableTest, RewardedVideoAndPurchasedFlags) {
    PurchasableItemScriptable* item = Preset({5, 5});
    EXPECT_FALSE(item->CanWatchRewarded());
    EXPECT_FALSE(item->IsPurchased());
    item->LevelUp();
    // The rewarded video needs a level already gained and another still to gain; here the item is
    // at 1 of 2.
    EXPECT_TRUE(item->CanWatchRewarded());
    EXPECT_TRUE(item->IsPurchased());
    EXPECT_EQ(item->Id(), "preset");
}

TEST_F(PurchasableTest, SavedFormIsTheLevelAsStored) {
    PurchasableItemScriptable* item = Preset({10, 20, 40});
    item->SetLevel(2, false);
    EXPECT_EQ(item->ToJson(), (Json{{"level", 2}}));
    int changes = 0;
    item->AddLevelChangedListener([&] { ++changes; });
    // Level 7 lies past the three prices. Loading keeps it as it is, unlike SetLevel, and the item
    // then cannot level up.
    item->LoadFromJson(Json{{"level", 7}});
    EXPECT_EQ(item->Level(), 7) << "no clamping";
    EXPECT_FALSE(item->CanLevelUp());
    // Without a "level" key the current level stays.
    item->LoadFromJson(Json{{"other", 1}});
    EXPECT_EQ(item->Level(), 7);
    EXPECT_EQ(changes, 0) << "loading never notifies";
}

TEST_F(PurchasableTest, CharacterPurchasableSavesInItsOwnersRecord) {
    PlayerCharacterBase* player = SpawnPlayer("Hero");
    auto* upgrade = player->GetModule<PurchasableSaveComponent>(nullptr);
    // The prices are set before levelling, because their number decides how far the level can
    // rise.
    upgrade->presetCosts = {1, 2, 3};
    upgrade->costMode = CostMode::PRESET_VALUES;
    upgrade->LevelUp();
    upgrade->LevelUp();
    player->Save();
    // The character's record is stored as JSON text under its id, and the module's part sits under
    // its own key.
    const Json record = Json::parse(SaveStore::Get<std::string>("Hero", "saveData", "{}"));
    EXPECT_EQ(record["purchasable"], (Json{{"level", 2}}));
    EXPECT_EQ(upgrade->GetOwner(), player);

    // Clearing the level first means that the 2 seen after Load can come only from the stored
    // record.
    upgrade->SetLevel(0, false);
    player->Load();
    EXPECT_EQ(upgrade->Level(), 2);
}

TEST_F(PurchasableTest, UpgradableSkillRebuildsItsStatsOnEveryLevel) {
    auto* skill = ScriptableObject::CreateInstance<BaseUpgradableSkill>();
    skill->type = "fireball";
    skill->fixedStats = {{Vanto::Stats::StatDatabase::FindById("damage"), 5}};
    skill->purchasable = Preset({10, 20});
    // Init comes after the fixed stats and the purchasable are assigned, since it builds the stats
    // and ties them to level changes.
    skill->Init();
    EXPECT_EQ(skill->stats.GetValue("damage"), 5);
    int refreshes = 0;
    skill->stats.AddChangeListener([&] { ++refreshes; });
    // A stray value that the next level must wipe out: the rebuild starts again from the fixed
    // stats, so damage returns to 5.
    skill->stats.SetById("damage", 99, false);
    skill->purchasable->LevelUp();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(skill->stats.GetValue("damage"), 5);
    // The skill saves just its purchasable's level; the stats are derived and can be rebuilt.
    EXPECT_EQ(skill->SaveToJson(), (Json{{"level", 1}}));
    skill->LoadFromJson(Json{{"level", 2}});
    EXPECT_EQ(skill->purchasable->Level(), 2);
}

}  // namespace
