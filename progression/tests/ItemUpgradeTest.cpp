/*
 * Checks an upgrade's cost, level limit, effect and stored level, and the row that sells it. The
 * upgrade holds the numbers and keeps its level in PlayerPrefs under its id, while the row shows
 * them and turns a click into either a payment from the local player's wallet or a rewarded video.
 * Row tests therefore need a player, and for videos a started ad kit with a scripted outcome,
 * before the row is made. Changes to the level or the money reach the row without a step, but a
 * video's result needs SettleAds.
 */
#include <gtest/gtest.h>

#include "AdKitServing.h"
#include "sims/MediationSims.h"

#include <cmath>

#include "EconomyFixture.h"
#include "ads/core/AdsManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "progression/economy/NumberFormatter.h"
#include "progression/upgrades/ItemUpgrade.h"

namespace {

class ItemUpgradeTest : public EconomyFixture {
protected:
    // A row with every element, bound through the upgrade's first refresh.
    UpgradeRow* MakeRow(ItemUpgrade& upgrade) {
        auto* row = engine::GameObject::Create("Row")->AddComponent<UpgradeRow>();
        row->buyButton = engine::GameObject::Create("Buy")->AddComponent<engine::Button>();
        row->price = engine::GameObject::Create("Price")->AddComponent<engine::Text>();
        row->rvPrice = engine::GameObject::Create("RvPrice")->AddComponent<engine::Text>();
        row->level = engine::GameObject::Create("Level")->AddComponent<engine::Text>();
        row->affect = engine::GameObject::Create("Affect")->AddComponent<engine::Text>();
        row->rvSetup = engine::GameObject::Create("RvLook");
        row->nonRvSetup = engine::GameObject::Create("Look");
        // The row must be attached before Refresh, since that call does the binding. A button
        // clicked earlier would have no upgrade behind it.
        upgrade.uiElement = row;
        upgrade.Refresh();
        return row;
    }
    // Raises the click event directly and does not ask interactable() first, so a test can click a
    // disabled button and check that nothing is bought.
    static void Click(UpgradeRow* row) { row->buyButton->onClick.Invoke(); }
};

// The default cost is 100 * 1.5^level. These four results are exact in single precision, so they
// can be compared for equality.
TEST_F(ItemUpgradeTest, CostsAtSampleLevelsInSinglePrecision) {
    ItemUpgrade defaults;
    const double expected[] = {100, 150, 225, 337.5};
    for (int level = 0; level < 4; ++level) {
        defaults.level = level;
        EXPECT_EQ(defaults.GetCost(), expected[level]) << "level " << level;
    }
    ItemUpgrade linear;
    linear.baseExpo = 1.1f;
    linear.linearIncrease = 30;
    linear.level = 2;
    // 100 * 1.1^2 + 30 * 2 is 181 on paper, but 1.1f is inexact. The expected value is worked out
    // in float and then widened, because the same sum in double would differ in its last digits.
    const float single = 100.0f * std::pow(1.1f, 2.0f) + 30.0f * 2.0f;
    EXPECT_EQ(linear.GetCost(), static_cast<double>(single));
    EXPECT_NEAR(linear.GetCost(), 181, 1e-4);
    linear.levelBoost = 5;
    EXPECT_EQ(linear.GetCost(), static_cast<double>(single)) << "the boost plays no part";
}

// Levels count from 0, so a maximum of 3 ends at level 2 and a maximum of 1 is full from the
// start. With 0 or -1 there is no limit. A refused AddLevels returns false and leaves the level
// alone.
TEST_F(ItemUpgradeTest, LastLevelIsMaxLevelMinusOne) {
    struct Case {
        int maxLevel, level;
        bool maxed, canAdd;
    };
    for (const Case& c : {Case{3, 1, false, true}, Case{3, 2, true, false}, Case{1, 0, true, false},
                          Case{-1, 500, false, true}, Case{0, 9, false, true}}) {
        ItemUpgrade upgrade;
        upgrade.id = "case";
        upgrade.maxLevel = c.maxLevel;
        upgrade.level = c.level;
        // The cases share one id, so saving replaces the level stored by the case before.
        upgrade.Save();
        EXPECT_EQ(upgrade.IsMaxLevel(), c.maxed) << c.maxLevel << "/" << c.level;
        EXPECT_EQ(upgrade.AddLevels(1), c.canAdd) << c.maxLevel << "/" << c.level;
        EXPECT_EQ(upgrade.level, c.level + (c.canAdd ? 1 : 0));
    }
}

TEST_F(ItemUpgradeTest, AffectsAndTheStoredLevel) {
    ItemUpgrade upgrade;
    upgrade.id = "resource-wood";
    upgrade.level = 2;
    upgrade.levelBoost = 1;
    // With -1 the current level is used: level 2 plus boost 1 makes 3, at 100 each. The increase
    // is the worth of one level and leaves the boost out.
    EXPECT_EQ(upgrade.GetAffect(-1), 300);
    EXPECT_EQ(upgrade.GetAffectIncrease(), 100) << "without the boost";
    EXPECT_EQ(upgrade.GetAffectText(), "+300%");
    // The second effect adds a base: 5 + 2.5 * 3 = 12.5, again with the boost counted. The percent
    // sign comes from the suffix.
    upgrade.baseAffect2 = 5;
    upgrade.affect2Multiplier = 2.5f;
    upgrade.affect2Suffix = "% Harvest Speed";
    EXPECT_EQ(upgrade.GetAffect2Text(), "+12.5% Harvest Speed");

    int announced = 0;
    upgrade.onUpgrade.Subscribe([&] { ++announced; });
    // Adding two levels announces once, as the event is raised per call and not per level.
    // ResetLevel adds the second announcement.
    EXPECT_TRUE(upgrade.AddLevels(2));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("upgrade.resource-wood"), 4) << "stored at once";
    // A separate object with the same id gets the level from storage on Refresh, which replaces
    // its initial level.
    ItemUpgrade reloaded;
    reloaded.id = "resource-wood";
    reloaded.Refresh();
    EXPECT_EQ(reloaded.level, 4);
    upgrade.ResetLevel();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("upgrade.resource-wood"), 0);
    EXPECT_EQ(announced, 2);
}

TEST_F(ItemUpgradeTest, RowBuysWithMoneyAndShowsMaxAtTheLastLevel) {
    PlayerCharacterBase* player = SpawnPlayer();
    player->currencies->money->Set(300, false, false);
    ItemUpgrade upgrade;
    upgrade.id = "craftbuilding-wood";
    upgrade.displayName = "Speed";
    // With a maximum of 2 there is a single purchase, from level 0 to 1. The row counts from 1, so
    // it shows "Level 1" and then "Level 2".
    upgrade.maxLevel = 2;
    UpgradeRow* row = MakeRow(upgrade);
    EXPECT_EQ(row->level->text(), "Level 1");
    EXPECT_EQ(row->price->text(), NumberFormatter::Format(100, 2));
    EXPECT_EQ(row->rvPrice->text(), "(was " + NumberFormatter::Format(100, 2) + ")");
    EXPECT_TRUE(row->buyButton->interactable());

    Click(row);
    EXPECT_EQ(player->currencies->money->Amount(), 200);
    EXPECT_EQ(upgrade.level, 1);
    EXPECT_EQ(row->level->text(), "Level 2");
    EXPECT_EQ(row->price->text(), "MAX");
    EXPECT_FALSE(row->buyButton->interactable());
    // The wallet still holds 200 and level 1 would cost 150, so it is the level limit and not the
    // money that stops this click.
    Click(row);
    EXPECT_EQ(player->currencies->money->Amount(), 200) << "nothing past the last level";

    player->currencies->money->Set(0, false, false);
    EXPECT_EQ(row->price->text(), "MAX") << "the row follows the money and stays maxed";
}

TEST_F(ItemUpgradeTest, RewardedRowGrantsALevelForAWatchedVideo) {
    PlayerCharacterBase* player = SpawnPlayer();
    player->currencies->money->Set(10, false, false);
    adstests::StartAdKit();
    // Scripted before the row is made, so the false rewarded mode at level 0 comes from the level
    // and not from a missing video.
    adstests::ScriptRewarded(true);
    ItemUpgrade upgrade;
    upgrade.id = "resource-stone";
    UpgradeRow* row = MakeRow(upgrade);
    EXPECT_FALSE(row->IsRewardedMode()) << "level 0 is below the rewarded minimum";
    EXPECT_FALSE(row->buyButton->interactable()) << "and 10 does not pay 100";

    // Raising the level updates the row by itself. The price is now 150 against 10 held, yet the
    // button is enabled because a video can pay.
    upgrade.AddLevels(1);
    EXPECT_TRUE(row->IsRewardedMode());
    EXPECT_TRUE(row->rvSetup->activeSelf());
    EXPECT_FALSE(row->nonRvSetup->activeSelf());
    EXPECT_TRUE(row->buyButton->interactable());

    // The first argument says whether a video is available, the second whether watching it
    // succeeds. Level and money are read after SettleAds, since the outcome does not arrive within
    // the click.
    adstests::ScriptRewarded(true, false);
    Click(row);
    adstests::SettleAds();
    EXPECT_EQ(upgrade.level, 1) << "a failed video grants nothing";
    adstests::ScriptRewarded(true, true);
    Click(row);
    adstests::SettleAds();
    EXPECT_EQ(upgrade.level, 2);
    EXPECT_EQ(player->currencies->money->Amount(), 10) << "no money taken";
    EXPECT_EQ(engine::sim::MediationSdkSim::Get().rewardedShows.back(), "RV_FREE_SALE_UPGRADE");

    // Availability changes outside the upgrade and the wallet, so the row is refreshed by hand
    // before its mode is read.
    adstests::ScriptRewarded(false);
    row->Refresh();
    EXPECT_FALSE(row->IsRewardedMode()) << "never without a video to show";
}

// The video is offered where level + 1 is a multiple of 5, so at 4, 9 and 14. The huge balance
// shows that this rule does not depend on being short of money.
TEST_F(ItemUpgradeTest, EveryXLevelsOffersTheVideoOnTheLevelsBeforeEachFifth) {
    SpawnPlayer()->currencies->money->Set(1e9, false, false);
    adstests::StartAdKit();
    adstests::ScriptRewarded(true);
    ItemUpgrade upgrade;
    upgrade.id = "every";
    upgrade.rvBehaviour = ItemUpgradeRewardedRule::RV_EVERY_X_LEVELS;
    UpgradeRow* row = MakeRow(upgrade);
    std::vector<int> offered;
    for (int level = 0; level < 15; ++level) {
        upgrade.level = level;
        // Saved along with the field because an upgrade's Refresh loads the stored level, and an
        // unsaved one could be overwritten.
        upgrade.Save();
        row->Refresh();
        if (row->IsRewardedMode()) offered.push_back(level);
    }
    EXPECT_EQ(offered, (std::vector<int>{4, 9, 14}));

    // The level is still 14, which was offered a moment ago, so the frequency alone makes the
    // difference.
    upgrade.rvFrequency = 0;
    row->Refresh();
    EXPECT_FALSE(row->IsRewardedMode()) << "a frequency of 0 never offers";
}

}  // namespace
