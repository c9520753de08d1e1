/*
 * Checks how a resource is looked up, priced, upgraded, counted and matched to tiles. The tests
 * change the fixture's wood and stone resources in place, then read the effect back through the
 * resource's own methods, PlayerPrefs or captured log lines. References need the registry that the
 * fixture has built, since they resolve by id through it. Where a component reads its data on
 * waking, its host object stays inactive until that data is set.
 */
#include "production/resources/Resource.h"

#include "ProductionFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "production/resources/GameItem.h"
#include "production/tiles/ResourceTile.h"
#include "progression/upgrades/TimedUpgradeManager.h"

class ResourceTest : public ProductionFixture {};

TEST_F(ResourceTest, ReferencesResolveThroughTheRegistryAndAnEmptyIdReadsNone) {
    ResourceReference empty("");
    EXPECT_EQ(empty.GetResource(), nullptr);
    EXPECT_EQ(empty.type, "NONE");
    EXPECT_EQ(ResourceReference("NONE").GetResource(), nullptr);
    EXPECT_EQ(ResourceReference("moonrock").GetResource(), nullptr);
    EXPECT_EQ(woodRef.GetResource(), wood);

    EXPECT_TRUE(ResourceReference() == ResourceReference("NONE"));
    EXPECT_FALSE(ResourceReference() == ResourceReference("NULL"));
}

TEST_F(ResourceTest, TierFractionIsTierOverEighteenUnclamped) {
    struct Case {
        float tier;
        float fraction;
    };
    // The last case, 27 / 18 = 1.5, goes past the top of the range, so a caller that needs 0 to 1
    // has to clamp, as ResourceTile::Start does.
    for (Case c : {Case{0, 0}, Case{9, 0.5f}, Case{18, 1}, Case{27, 1.5f}}) {
        wood->tier = c.tier;
        EXPECT_FLOAT_EQ(wood->GetTierFraction(), c.fraction) << c.tier;
    }
}

TEST_F(ResourceTest, UserDataAppendsNewKeysAndChangesOnlyTheValueOfOldOnes) {
    wood->SetUserData("speed", "2.5");
    wood->SetUserData("name", "oak");
    wood->SetUserData("speed", "4");
    // Three writes leave two entries: the second "speed" replaces 2.5 with 4 and keeps its place
    // at index 0.
    ASSERT_EQ(wood->userData.size(), 2u);
    EXPECT_EQ(wood->userData[0].key, "speed");
    EXPECT_EQ(wood->FindUserData("speed")->AsInt(), 4);
    EXPECT_EQ(wood->FindUserData("name")->AsString(), "oak");
    EXPECT_EQ(wood->FindUserData("missing"), nullptr);

    engine::testing::LogCapture log;
    // Text that does not parse gives 0 and an error in the log, so the 0 alone does not tell bad
    // text from a stored zero.
    EXPECT_EQ(wood->FindUserData("name")->AsDouble(), 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "not a number"));
}

TEST_F(ResourceTest, SaleUpgradeIsBuiltWhenTheValueFactorsWake) {
    ASSERT_TRUE(wood->upgrade);
    const ItemUpgrade& sale = *wood->upgrade;
    EXPECT_EQ(sale.id, "resource-wood");
    EXPECT_EQ(sale.displayName, "wood Sale Price");
    EXPECT_EQ(sale.affect2Suffix, "% Harvest Speed");
    EXPECT_EQ(sale.maxLevel, 10);
    EXPECT_DOUBLE_EQ(sale.GetCost(), 90);
    EXPECT_FLOAT_EQ(sale.GetAffect(), 3);
    EXPECT_FLOAT_EQ(sale.GetAffect2(), 100);

    wood->upgrade->level = 1;
    // One level takes the cost from 90 to 189, a factor of 2.1, and the second effect from 100 to
    // 122.
    EXPECT_DOUBLE_EQ(wood->upgrade->GetCost(), 189);
    EXPECT_FLOAT_EQ(wood->upgrade->GetAffect(), 6) << "baseValue × (1 + level)";
    EXPECT_FLOAT_EQ(wood->upgrade->GetAffect2(), 122);

    // The comma operator sets the level before the cost is read, and the parentheses around it
    // keep both in one macro argument.
    for (int level : {0, 1, 5})
        EXPECT_EQ((stone->upgrade->level = level, stone->upgrade->GetCost()), 0) << "base value 0 costs nothing";
}

TEST_F(ResourceTest, SaleUpgradeLoadsItsStoredLevel) {
    // The key is "upgrade." followed by the upgrade's id. It has to be stored before
    // BuildSaleUpgrade, which picks the level up while building.
    engine::PlayerPrefs::SetInt("upgrade.resource-wood", 3);
    wood->BuildSaleUpgrade();
    EXPECT_EQ(wood->upgrade->level, 3);
}

TEST_F(ResourceTest, ValueFactorFollowsTheIncomeBoost) {
    EXPECT_FLOAT_EQ(wood->GetValueFactor(), 1) << "no boost manager: standard";
    auto* boosts = engine::GameObject::Create("Boosts")->AddComponent<TimedUpgradeManager>();
    boosts->upgrades.push_back({"income", false});
    EXPECT_FLOAT_EQ(wood->GetValueFactor(), 1);
    // An entry that is present but inactive leaves the factor at 1; the flag alone raises it to
    // 1.5.
    boosts->upgrades[0].isActive = true;
    EXPECT_FLOAT_EQ(wood->GetValueFactor(), 1.5f);
}

TEST_F(ResourceTest, HarvestCounterIsAPlainStoredSetting) {
    EXPECT_EQ(wood->GetTotalHarvested(), 0);
    wood->SetTotalHarvested(12);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("total.harvested.wood"), 12);
    EXPECT_EQ(wood->GetTotalHarvested(), 12);
}

TEST_F(ResourceTest, HasResourceTileOnlyWhileAnEnabledTileProducesIt) {
    EXPECT_FALSE(wood->HasResourceTile());
    engine::GameObject* patch = engine::GameObject::Create("Patch");
    // Kept inactive so that resourceType is set before ResourceTile::OnEnable reads it and lists
    // the tile.
    patch->SetActive(false);
    patch->AddComponent<ResourceTile>()->resourceType = woodRef;
    patch->SetActive(true);
    EXPECT_TRUE(wood->HasResourceTile());
    EXPECT_FALSE(stone->HasResourceTile());
    // Deactivating runs ResourceTile::OnDisable, which takes the tile out of
    // ResourceTile::objects.
    patch->SetActive(false);
    EXPECT_FALSE(wood->HasResourceTile());
}

TEST_F(ResourceTest, ReferenceCheckHoldsEveryPassAndNoFail) {
    engine::testing::LogCapture log;
    database->CheckReferences();
    std::vector<std::string> lines;
    for (const engine::LogMessage& message : log.messages()) lines.push_back(message.text);
    // The whole log is compared in order, so an extra message or a swapped line fails the test as
    // surely as a wrong result.
    const std::vector<std::string> expected{"Pass:", "True",  "True",  "True",  "True",  "True",  "True", "Fail:",
                                            "False", "False", "False", "False", "False", "False", "False"};
    EXPECT_EQ(lines, expected);
}

TEST_F(ResourceTest, TheGamesItemTypesSurviveTheItemRegistrysCopies) {
    engine::GameObject* host = engine::GameObject::Create("Items");
    host->SetActive(false);
    auto* items = host->AddComponent<ItemDatabase>();
    auto* sword = engine::ScriptableObject::CreateInstance<GameEquipableItem>();
    sword->type = "sword";
    auto* shell = engine::ScriptableObject::CreateInstance<GameItem>();
    shell->type = "shell";
    items->list = {sword, shell};
    host->SetActive(true);
    // The cast looks at the dynamic type, so a copy made as a plain base item would give null
    // here.
    EXPECT_NE(dynamic_cast<GameEquipableItem*>(ItemDatabase::Create("sword")), nullptr);
    EXPECT_NE(dynamic_cast<GameItem*>(ItemDatabase::Create("shell")), nullptr);
}
