/*
 * Follows one creature's item in the squad panel through a level-up and a knock-out. The panel
 * creates its item when the creature joins the squad, and the test then changes the creature or
 * the ads and looks at which buttons and overlays the item shows.
 */
#include <gtest/gtest.h>

#include "AdKitServing.h"

#include "CreatureFixture.h"
#include "CreatureScreensFixture.h"
#include "creatures/encyclopedia/CreatureInfoOverlay.h"
#include "creatures/encyclopedia/EncyclopediaScreen.h"
#include "creatures/screens/SquadPanel.h"
#include "creatures/screens/SquadSlotGrid.h"
#include "creatures/screens/UIAllSquadKO.h"
#include "creatures/screens/UIAnimalTamed.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

using creatures_test::kFrame;

TEST_F(CreatureScreensTest, ASquadItemShowsTheReviveVideoWhenOneIsReadyAndTheLevelUpWhenTheBarIsFull) {
    Animal* finn = Creature("Finn", true);
    MakePlayer(1);
    SquadManager* squad = MakeSquad({finn}, {{"s0"}}, MakeHelperTemplate());
    engine::GameObject* row = engine::GameObject::Create("SquadRow");
    // The row stays inactive until the panel has its item template, so activation finds the wiring
    // complete.
    row->SetActive(false);
    auto* panel = row->AddComponent<SquadPanel>();
    engine::GameObject* itemObject = engine::GameObject::Create("Item");
    itemObject->transform()->SetParent(row->transform());
    auto* item = itemObject->AddComponent<UISquadItem>();
    item->healthSlider = MakeWidget<engine::Image>("Health");
    item->xpSlider = MakeWidget<engine::Image>("Xp");
    item->levelText = MakeWidget<engine::Text>("Level");
    item->levelUpButton = MakeWidget<engine::Button>("LevelUp");
    item->deadOverlay = engine::GameObject::Create("Dead");
    item->RVReviveOverlay = engine::GameObject::Create("Revive");
    item->RVReviveOverlay->SetActive(false);
    panel->squadItem = item;
    row->SetActive(true);
    Step(1, kFrame);
    squad->Add(AnimalReference("Finn"));
    ASSERT_EQ(panel->items.size(), 1u);
    // The checks read the item the panel holds for Finn, which exists once he has been added to
    // the squad.
    UISquadItem* shown = panel->items[0].get();
    EXPECT_EQ(shown->levelText->text(), "<size=30>Lv.</size>1");
    EXPECT_FALSE(shown->levelUpButton->gameObject()->activeSelf());

    // Setting the gain of a kill to the full requirement makes a single kill fill the bar.
    finn->xpPerLevelOnKill = finn->GetXpForNextLevel();
    finn->AddXpForKill(1);
    EXPECT_TRUE(shown->levelUpButton->gameObject()->activeSelf());
    shown->levelUpButton->onClick.Invoke();
    // Levels are stored from 0 and shown from 1: the click raises 0 to 1 and the label goes from 1
    // to 2.
    EXPECT_EQ(finn->GetLevel(), 1);
    EXPECT_EQ(shown->levelText->text(), "<size=30>Lv.</size>2");

    KnockOut(squad->GetHelpers()[0]);
    EXPECT_TRUE(shown->deadOverlay->activeSelf());
    EXPECT_FALSE(shown->RVReviveOverlay->activeSelf()) << "no video ready";
    adstests::StartAdKit();
    adstests::ScriptRewarded(true);
    // The ad became available after the knock-out, so the item is refreshed to choose its overlay
    // again. The two overlays exclude each other: the revive offer takes the place of the dead
    // one.
    shown->RefreshHealth();
    EXPECT_FALSE(shown->deadOverlay->activeSelf());
    EXPECT_TRUE(shown->RVReviveOverlay->activeSelf());
}

}  // namespace
