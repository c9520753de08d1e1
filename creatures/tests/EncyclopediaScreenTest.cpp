/*
 * Checks how the creature cards, the info overlay and the encyclopedia's type list reflect what
 * the player owns and who in the squad still stands. The cards take their content from the Animal
 * passed to Refresh, while the screen's close button follows the squad's health, so the second
 * test changes the squad and then looks at the screen.
 */
#include <gtest/gtest.h>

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
#include "world/hud/UIHUDScreen.h"

namespace {

using creatures_test::kFrame;

TEST_F(CreatureScreensTest, AnUntamedCardIsASilhouetteWithoutNumbersAndItsInfoButtonDoesNothing) {
    // The second argument of Creature decides whether it is tamed, which is the one difference
    // that matters between the two cards.
    Animal* seen = Creature("Shelly", false);
    Animal* owned = Creature("Finn", true);
    MakeSquad({seen, owned}, {{"s0"}});
    CreatureInfoOverlay* overlay = MakeOverlay();
    Step(1, kFrame);

    CreatureCard* silhouette = MakeCard();
    silhouette->Refresh(seen);
    EXPECT_EQ(silhouette->animalName->text(), "???");
    EXPECT_EQ(silhouette->attackStat->text(), "-");
    EXPECT_EQ(silhouette->health->text(), "-");
    EXPECT_TRUE(silhouette->lockedOverlay->activeSelf());
    // Black at full opacity keeps the icon's outline and hides its picture.
    EXPECT_EQ(silhouette->icon->color(), engine::Color(0, 0, 0, 1));
    silhouette->infobutton->onClick.Invoke();
    EXPECT_FALSE(overlay->panel->activeSelf());
    // The card made first holds the static reference; it is checked here, before a second card
    // exists.
    EXPECT_EQ(CreatureCard::FirstCard.get(), silhouette);

    CreatureCard* card = MakeCard();
    card->Refresh(owned);
    EXPECT_EQ(card->animalName->text(), "Finn");
    EXPECT_EQ(card->level->text(), "Lvl 1");
    EXPECT_EQ(card->health->text(), "100");
    // The card shows levels from one while the settings are asked from zero, so "Lvl 1" goes with
    // the damage for level 0.
    EXPECT_EQ(card->attackStat->text(), engine::StringFormat("{0}", Settings().GetDamageForLevel(0)));
    EXPECT_FALSE(card->lockedOverlay->activeSelf());
    card->infobutton->onClick.Invoke();
    EXPECT_TRUE(overlay->panel->activeSelf());
    EXPECT_EQ(overlay->current.get(), owned);
    EXPECT_EQ(overlay->buttonText->text(), "ADD TO SQUAD");
}

TEST_F(CreatureScreensTest, TheEncyclopediaListsEachTypeAndCannotCloseWithoutAStandingHelper) {
    Animal* finn = Creature("Finn", true);
    MakePlayer(1, true, 1000);
    SquadManager* squad = MakeSquad({finn, Creature("Shelly", false)}, {{"s0"}}, MakeHelperTemplate());
    auto* screen = MakePanel<EncyclopediaScreen>("Encyclopedia");
    screen->closeButton = MakeWidget<engine::Button>("Close");
    engine::GameObject* listHost = engine::GameObject::Create("CreatureList");
    // Kept inactive while the nested templates are wired from the inside out: card into type grid,
    // type grid into list. The list fills itself on activation, so a template set later would come
    // too late.
    listHost->SetActive(false);
    auto* list = listHost->AddComponent<CreatureList>();
    engine::GameObject* gridTemplate = engine::GameObject::Create("TypeGrid");
    gridTemplate->transform()->SetParent(listHost->transform());
    auto* typeGrid = gridTemplate->AddComponent<CreatureTypeGrid>();
    typeGrid->title = MakeWidget<engine::Text>("TypeTitle");
    typeGrid->gridBuilder = MakeGrid("Cards");
    typeGrid->gridBuilder->transform()->SetParent(gridTemplate->transform());
    CreatureCard* cardTemplate = MakeCard();
    cardTemplate->transform()->SetParent(gridTemplate->transform());
    typeGrid->animalSlotTemplate = cardTemplate;
    list->listItemTemplate = typeGrid;
    Step(1, kFrame);
    squad->Add(AnimalReference("Finn"));
    listHost->SetActive(true);

    // Both creatures share one type and so end up in a single grid with two cards, the untamed one
    // included.
    ASSERT_EQ(list->grids.size(), 1u);
    EXPECT_EQ(list->grids[0]->title->text(), "WATER type");
    ASSERT_EQ(list->grids[0]->cards.size(), 2u);
    EXPECT_EQ(list->grids[0]->cards[1]->animalName->text(), "???");
    EXPECT_TRUE(screen->closeButton->enabled());

    // Finn is the only helper, so knocking him out leaves nobody standing. The close button is
    // checked after RebuildSquad has run.
    KnockOut(squad->GetHelpers()[0]);
    squad->RebuildSquad();
    EXPECT_FALSE(screen->closeButton->enabled()) << "no helper stands";

    screen->Show();
    screen->OnClickPurchaseRevive();
    // The price is a share of the wallet: 20 percent of 1000 is 200, which leaves 800. The same
    // press revives Finn, closes the screen and enables the close button again.
    EXPECT_EQ(Money(), 800) << "20 percent of 1000";
    EXPECT_FALSE(screen->panel->activeSelf()) << "closed at once";
    EXPECT_FALSE(AnimalHealthDatabase::instance()->IsKnockedOut(finn));
    EXPECT_TRUE(screen->closeButton->enabled());
}

}  // namespace
