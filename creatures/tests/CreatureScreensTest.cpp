/*
 * Plays the creature screens through as a player would, from lists, cards and the info overlay to
 * the encyclopedia, squad row, knock-out popup, slot unlocking, tamed panel, capture notice and
 * category tabs. A typical test makes creatures, a squad manager and a screen, steps a frame so
 * that they start, then invokes a button or calls its handler. It then reads the outcome from the
 * widgets, the squad, the health table or the wallet. Video outcomes come from two shared flags,
 * rewardedReady and rewardedEarned, which must be set before the click they are meant for.
 */
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "creatures/building/CategoryTab.h"
#include "creatures/encyclopedia/CreatureInfoOverlay.h"
#include "creatures/encyclopedia/EncyclopediaScreen.h"
#include "creatures/encyclopedia/GroupedListBuilder.h"
#include "creatures/screens/SquadPanel.h"
#include "creatures/screens/SquadSlotGrid.h"
#include "creatures/screens/UIAllSquadKO.h"
#include "creatures/screens/UIAnimalTamed.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "world/hud/UIHUDScreen.h"

namespace {

using creatures_test::CreatureFixture;
using creatures_test::kFrame;

// Returns a grid ready for Build: template and limit are set after the component is added, so
// nothing may be built before this returns. With the default limit, a row takes three items.
GroupedListBuilder* MakeGrid(const std::string& name, int limit = 3) {
    engine::GameObject* host = engine::GameObject::Create(name);
    auto* grid = host->AddComponent<GroupedListBuilder>();
    engine::GameObject* row = engine::GameObject::Create(name + "Row");
    row->transform()->SetParent(host->transform());
    grid->rowTemplate = row;
    grid->limit = limit;
    return grid;
}

// Reads the layout as child counts, so 7 items in rows of 3 give {3, 3, 1}. A null row gives -1
// and cannot be mistaken for an empty one, which gives 0.
std::vector<int> RowSizes(const GroupedListBuilder* grid) {
    std::vector<int> sizes;
    for (const auto& row : grid->groups) sizes.push_back(row ? row->transform()->childCount() : -1);
    return sizes;
}

class CreatureScreensTest : public CreatureFixture {
protected:
    // Both events are static, so listeners from an earlier test's screens could still be attached;
    // they are cleared before this test makes its own. The type is put in a database because
    // creatures name it by id.
    void SetUp() override {
        CreatureFixture::SetUp();
        UIAllSquadKO::onReviveAll.Clear();
        UIUnlockSlot::onSlotUnlocked.Clear();
        water = engine::ScriptableObject::CreateInstance<AnimalType>();
        water->type = "WATER";
        water->set_name("WATER");
        auto* kinds = engine::GameObject::Create("Types")->AddComponent<AnimalTypeDatabase>();
        kinds->list.push_back(water);
    }

    // A tamed creature starts at level 0 as GetLevel counts, shown to the player as level 1. An
    // untamed one is left just as MakeAnimal made it.
    Animal* Creature(const std::string& id, bool tamed) {
        Animal* animal = MakeAnimal(id);
        animal->animalType = AnimalTypeReference("WATER");
        if (tamed) animal->SetTamed(1);
        return animal;
    }

    CreatureCard* MakeCard() {
        engine::GameObject* host = engine::GameObject::Create("Card");
        auto* card = host->AddComponent<CreatureCard>();
        card->animalName = MakeWidget<engine::Text>("Name");
        card->level = MakeWidget<engine::Text>("Level");
        card->attackStat = MakeWidget<engine::Text>("Attack");
        card->defenseStat = MakeWidget<engine::Text>("Defense");
        card->health = MakeWidget<engine::Text>("Health");
        card->icon = MakeWidget<engine::Image>("Icon");
        card->lockedOverlay = engine::GameObject::Create("Locked");
        card->deadOverlay = engine::GameObject::Create("Dead");
        card->infobutton = MakeWidget<engine::Button>("Info");
        return card;
    }

    // The widgets are assigned after MakePanel has woken the overlay, so a test must refresh it
    // after this call, not count on what waking did.
    CreatureInfoOverlay* MakeOverlay() {
        auto* overlay = MakePanel<CreatureInfoOverlay>("Info");
        overlay->title = MakeWidget<engine::Text>("Title");
        overlay->buttonText = MakeWidget<engine::Text>("ButtonText");
        overlay->addSquadButton = MakeWidget<engine::Button>("AddButton");
        overlay->KOTxt = engine::GameObject::Create("KO");
        overlay->noSlots = engine::GameObject::Create("NoSlots");
        overlay->RV = engine::GameObject::Create("RV");
        overlay->lvlUpRV = engine::GameObject::Create("LvlUpRV");
        return overlay;
    }

    AnimalType* water = nullptr;
};

// ---- Grouped lists, cards, the info overlay and the encyclopedia -----------------------------

TEST_F(CreatureScreensTest, GroupedListsFillRowsOfTheLimitAndAnExactFitEndsWithAnEmptyRow) {
    struct Case {
        int count;
        std::vector<int> rows;
    };
    GroupedListBuilder* grid = MakeGrid("Grid");
    engine::GameObject* item = engine::GameObject::Create("Item");
    // A new row opens as soon as one is full, so 6 items give 3, 3 and 0, and no items still give
    // one empty row. The same grid serves all four cases, so each Build must also replace the rows
    // of the one before.
    for (const Case& c : {Case{7, {3, 3, 1}}, Case{6, {3, 3, 0}}, Case{0, {0}}, Case{2, {2}}}) {
        const std::vector<engine::GameObject*> items = grid->Build(item, c.count, 0);
        Step(1, kFrame);  // the previous rows go at the end of the frame
        EXPECT_EQ(static_cast<int>(items.size()), c.count);
        EXPECT_EQ(RowSizes(grid), c.rows) << c.count << " items";
    }
    EXPECT_FALSE(grid->rowTemplate->activeSelf());
}

TEST_F(CreatureScreensTest, AnUntamedCardIsASilhouetteWithoutNumbersAndItsInfoButtonDoesNothing) {
    Animal* seen = Creature("Shelly", false);
    Animal* owned = Creature("Finn", true);
    MakeSquad({seen, owned}, {{"s0"}});
    // The overlay exists so that the silhouette's click would have something to open; its closed
    // panel then shows that the click was ignored.
    CreatureInfoOverlay* overlay = MakeOverlay();
    Step(1, kFrame);

    CreatureCard* silhouette = MakeCard();
    silhouette->Refresh(seen);
    EXPECT_EQ(silhouette->animalName->text(), "???");
    EXPECT_EQ(silhouette->attackStat->text(), "-");
    EXPECT_EQ(silhouette->health->text(), "-");
    EXPECT_TRUE(silhouette->lockedOverlay->activeSelf());
    EXPECT_EQ(silhouette->icon->color(), engine::Color(0, 0, 0, 1));
    silhouette->infobutton->onClick.Invoke();
    EXPECT_FALSE(overlay->panel->activeSelf());
    EXPECT_EQ(CreatureCard::FirstCard.get(), silhouette);

    CreatureCard* card = MakeCard();
    card->Refresh(owned);
    EXPECT_EQ(card->animalName->text(), "Finn");
    EXPECT_EQ(card->level->text(), "Lvl 1");
    EXPECT_EQ(card->health->text(), "100");
    // Levels are stored from 0 and shown from 1: "Lvl 1" goes with the damage for level 0.
    EXPECT_EQ(card->attackStat->text(), engine::StringFormat("{0}", Settings().GetDamageForLevel(0)));
    EXPECT_FALSE(card->lockedOverlay->activeSelf());
    // The card was never handed the overlay, yet its click has to find it, open it and pass on the
    // creature.
    card->infobutton->onClick.Invoke();
    EXPECT_TRUE(overlay->panel->activeSelf());
    EXPECT_EQ(overlay->current.get(), owned);
    EXPECT_EQ(overlay->buttonText->text(), "ADD TO SQUAD");
}

TEST_F(CreatureScreensTest, TheOverlayAddsAndRemovesAndAKnockedOutCreatureOffersOnlyTheRevive) {
    Animal* finn = Creature("Finn", true);
    Animal* shelly = Creature("Shelly", true);
    MakePlayer(2);
    // The helper template matters here: adding Finn must produce a body in GetHelpers that can be
    // knocked out later.
    SquadManager* squad = MakeSquad({finn, shelly}, {{"s0"}, {"s1"}}, MakeHelperTemplate());
    CreatureInfoOverlay* overlay = MakeOverlay();
    Step(1, kFrame);

    overlay->Refresh(finn);
    overlay->addSquadButton->onClick.Invoke();
    EXPECT_TRUE(squad->Contains(AnimalReference("Finn")));
    EXPECT_EQ(overlay->buttonText->text(), "REMOVE FROM SQUAD");
    EXPECT_EQ(AnalyticsLogger::sentEvents.back().name, "assigned_squad");

    // KnockOut steps a frame before it does the damage, because a new helper hears damage only
    // from its start on. Without that frame the health table would not learn of the fall.
    KnockOut(squad->GetHelpers()[0]);
    overlay->Refresh(finn);
    EXPECT_TRUE(overlay->KOTxt->activeSelf());
    EXPECT_TRUE(overlay->RV->activeSelf());
    EXPECT_FALSE(overlay->addSquadButton->gameObject()->activeSelf());
    EXPECT_FALSE(overlay->lvlUpRV->activeSelf());

    // With the flag set, the click is expected to revive at once, so no frame is stepped before
    // the check.
    AdsManager::rewardedReady = true;
    overlay->OnClickReviveRV();
    EXPECT_FALSE(AnimalHealthDatabase::instance()->IsKnockedOut(finn));
    overlay->Refresh(finn);
    // The add button serves both ways: Finn is still in the squad after his revival, so this press
    // takes him out.
    overlay->addSquadButton->onClick.Invoke();
    EXPECT_FALSE(squad->Contains(AnimalReference("Finn")));
    EXPECT_EQ(AnalyticsLogger::sentEvents.back().name, "unassigned_squad");
}

TEST_F(CreatureScreensTest, TheVideoLevelUpIsOfferedTwicePerCreatureAndOnlyWithTwoTamed) {
    Animal* finn = Creature("Finn", true);
    Animal* shelly = Creature("Shelly", false);
    MakeSquad({finn, shelly}, {{"s0"}});
    CreatureInfoOverlay* overlay = MakeOverlay();
    Step(1, kFrame);
    AdsManager::rewardedReady = true;

    // Only Finn is tamed, and the offer needs two. Taming Shelly changes nothing on the overlay by
    // itself, hence the second refresh.
    overlay->Refresh(finn);
    EXPECT_FALSE(overlay->lvlUpRV->activeSelf()) << "one tamed creature";
    shelly->SetTamed(1);
    overlay->Refresh(finn);
    EXPECT_TRUE(overlay->lvlUpRV->activeSelf());
    overlay->OnClickLvlUpRV();
    EXPECT_TRUE(overlay->lvlUpRV->activeSelf());
    // The first click took Finn from level 0 to 1 and used one of his two videos. This unearned
    // one must leave both numbers alone, so that the next click ends at level 2 with 2 used and
    // the offer gone.
    AdsManager::rewardedEarned = false;
    overlay->OnClickLvlUpRV();
    EXPECT_EQ(finn->GetLevel(), 1) << "a video not watched to its end counts nothing";
    AdsManager::rewardedEarned = true;
    overlay->OnClickLvlUpRV();
    EXPECT_EQ(finn->GetLevel(), 2);
    EXPECT_EQ(CreatureInfoOverlay::GetRvUsed(finn), 2);
    EXPECT_FALSE(overlay->lvlUpRV->activeSelf());
}

TEST_F(CreatureScreensTest, AddingOnceWaitsForTheSquadManagerAndAddsOnlyTheFirstTime) {
    Animal* finn = Creature("Finn", true);
    Animal* shelly = Creature("Shelly", true);
    engine::testing::LogCapture log;
    // No squad manager exists yet, so the call logs its error once and keeps the request waiting.
    CreatureInfoOverlay::AddToSquadOnce(finn);
    EXPECT_EQ(log.Count(engine::LogType::Error, "something was null: animalDatabase : True "), 1u);

    SquadManager* squad = MakeSquad({finn, shelly}, {{"s0"}, {"s1"}});
    // This is 1.0 / 0.25 + 1 = 5 frames, or 1.25 s: a full second and one frame more for the
    // waiting request to find the manager.
    Step(static_cast<int>(1.0f / kFrame) + 1, kFrame);
    EXPECT_TRUE(squad->Contains(AnimalReference("Finn")));
    // The second slot is free, so only the spent one-time addition keeps Shelly out, though she is
    // a different creature.
    CreatureInfoOverlay::AddToSquadOnce(shelly);
    EXPECT_FALSE(squad->Contains(AnimalReference("Shelly")));
}

TEST_F(CreatureScreensTest, TheEncyclopediaListsEachTypeAndCannotCloseWithoutAStandingHelper) {
    Animal* finn = Creature("Finn", true);
    MakePlayer(1, true, 1000);
    SquadManager* squad = MakeSquad({finn, Creature("Shelly", false)}, {{"s0"}}, MakeHelperTemplate());
    auto* screen = MakePanel<EncyclopediaScreen>("Encyclopedia");
    screen->closeButton = MakeWidget<engine::Button>("Close");
    engine::GameObject* listHost = engine::GameObject::Create("CreatureList");
    // The list stays inactive while its templates are wired and the squad is filled. It builds its
    // grids on activation, so they can be checked straight after SetActive without a step.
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

    // One type is registered, so there is one grid. It holds both creatures in the order they were
    // given to the manager, the untamed Shelly second as a silhouette.
    ASSERT_EQ(list->grids.size(), 1u);
    EXPECT_EQ(list->grids[0]->title->text(), "WATER type");
    ASSERT_EQ(list->grids[0]->cards.size(), 2u);
    EXPECT_EQ(list->grids[0]->cards[1]->animalName->text(), "???");
    EXPECT_TRUE(screen->closeButton->enabled());

    KnockOut(squad->GetHelpers()[0]);
    // A fallen helper lies for 3 s before it is reported gone, and no time passes here after the
    // knock-out. The rebuild is therefore called by hand to let the screen see that nobody stands.
    squad->RebuildSquad();
    EXPECT_FALSE(screen->closeButton->enabled()) << "no helper stands";

    // The screen is opened first, so that the closed panel below is the work of the purchase.
    screen->Show();
    // The revive costs 20 percent of the money held: 1000 - 200 leaves 800. It also lifts the
    // block on closing, since a helper stands again.
    screen->OnClickPurchaseRevive();
    EXPECT_EQ(Money(), 800) << "20 percent of 1000";
    EXPECT_FALSE(screen->panel->activeSelf()) << "closed at once";
    EXPECT_FALSE(AnimalHealthDatabase::instance()->IsKnockedOut(finn));
    EXPECT_TRUE(screen->closeButton->enabled());
}

// ---- The squad row, the knock-out popup and the slot screens ---------------------------------

TEST_F(CreatureScreensTest, TheKnockOutPopupTakesItsShareOnlyAfterAWatchedVideo) {
    Animal* finn = Creature("Finn", true);
    MakePlayer(1, true, 1234);
    SquadManager* squad = MakeSquad({finn}, {{"s0"}}, MakeHelperTemplate());
    auto* popup = MakePanel<UIAllSquadKO>("KO");
    popup->coinLossAmountTXT = MakeWidget<engine::Text>("Loss");
    // A share of 10 percent gives a loss with a fraction: 1234 * 0.10 = 123.4, which the popup
    // holds as 123.
    GlimmoraSettings::instance()->coinLossPercentage = 10;
    Step(1, kFrame);
    squad->Add(AnimalReference("Finn"));

    KnockOut(squad->GetHelpers()[0]);
    // 3.0 / 0.25 is 12 frames, which ends the lying time but not the popup's own delay. The next 2
    // frames add 0.5 s and so cover the 0.3 s.
    Step(static_cast<int>(3.0f / kFrame), kFrame);  // the helper lies 3 s before it is reported gone
    EXPECT_FALSE(popup->panel->activeSelf()) << "the popup waits 0.3 s more";
    Step(static_cast<int>(0.5f / kFrame), kFrame);
    ASSERT_TRUE(popup->panel->activeSelf());
    EXPECT_EQ(popup->coinLoss, 123);
    EXPECT_EQ(popup->coinLossAmountTXT->text().find('$'), std::string::npos);

    // A click without a ready video must neither charge nor close. With one ready, the same click
    // takes 123 from 1234, leaves 1111 and revives the helper.
    popup->OnClickReviveRV();
    EXPECT_EQ(Money(), 1234) << "no video ready";
    AdsManager::rewardedReady = true;
    popup->OnClickReviveRV();
    EXPECT_EQ(Money(), 1111);
    EXPECT_FALSE(popup->panel->activeSelf());
    EXPECT_GT(squad->GetHelpers()[0]->Health->health, 0);
    // The settings are reached through a shared instance, so the percentage is set back for the
    // tests that run after this one.
    GlimmoraSettings::instance()->coinLossPercentage = 20;
}

TEST_F(CreatureScreensTest, ASquadItemShowsTheReviveVideoWhenOneIsReadyAndTheLevelUpWhenTheBarIsFull) {
    Animal* finn = Creature("Finn", true);
    MakePlayer(1);
    SquadManager* squad = MakeSquad({finn}, {{"s0"}}, MakeHelperTemplate());
    engine::GameObject* row = engine::GameObject::Create("SquadRow");
    // The row is inactive until its item template is complete. The shown items are made from that
    // template once Finn joins the squad, so the checks read panel->items and not `item`.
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
    // The revive overlay starts hidden, so it shows later only if the item itself turns it on.
    item->RVReviveOverlay->SetActive(false);
    panel->squadItem = item;
    row->SetActive(true);
    Step(1, kFrame);
    squad->Add(AnimalReference("Finn"));
    ASSERT_EQ(panel->items.size(), 1u);
    UISquadItem* shown = panel->items[0].get();
    EXPECT_EQ(shown->levelText->text(), "<size=30>Lv.</size>1");
    EXPECT_FALSE(shown->levelUpButton->gameObject()->activeSelf());

    // One kill is made worth the whole need of the next level, so a single kill fills the bar and
    // brings up the button.
    finn->xpPerLevelOnKill = finn->GetXpForNextLevel();
    finn->AddXpForKill(1);
    EXPECT_TRUE(shown->levelUpButton->gameObject()->activeSelf());
    shown->levelUpButton->onClick.Invoke();
    // GetLevel counts from 0 and the label from 1, so a stored level of 1 reads as 2.
    EXPECT_EQ(finn->GetLevel(), 1);
    EXPECT_EQ(shown->levelText->text(), "<size=30>Lv.</size>2");

    KnockOut(squad->GetHelpers()[0]);
    EXPECT_TRUE(shown->deadOverlay->activeSelf());
    EXPECT_FALSE(shown->RVReviveOverlay->activeSelf()) << "no video ready";
    AdsManager::rewardedReady = true;
    // Setting the flag tells the item nothing, so its health is refreshed by hand. The two
    // overlays exclude each other: the plain one shows while no video is ready, the revive one
    // when it is.
    shown->RefreshHealth();
    EXPECT_FALSE(shown->deadOverlay->activeSelf());
    EXPECT_TRUE(shown->RVReviveOverlay->activeSelf());
}

TEST_F(CreatureScreensTest, ASlotNeedingThreeVideosUnlocksOnTheThirdWatchedOne) {
    MakePlayer(2);
    // Three states in a row: "open" is unlocked by default, "videos" needs three videos and is
    // next in line, "later" needs two but has to wait its turn.
    SquadManager* squad = MakeSquad({Creature("Finn", true)}, {{"open"}, {"videos", false, 3}, {"later", false, 2}});
    auto* unlock = MakePanel<UIUnlockSlot>("Unlock");
    engine::GameObject* gridHost = engine::GameObject::Create("SlotGrid");
    gridHost->SetActive(false);
    auto* grid = gridHost->AddComponent<SquadSlotGrid>();
    grid->gridBuilder = MakeGrid("Slots");
    engine::GameObject* viewTemplate = engine::GameObject::Create("SlotView");
    auto* view = viewTemplate->AddComponent<SquadSlotView>();
    view->btn = MakeWidget<engine::Button>("Unlock");
    view->btn->transform()->SetParent(viewTemplate->transform());
    view->lockedSlotOverlay = engine::GameObject::Create("LockedOverlay");
    view->lockedSlotOverlay->transform()->SetParent(viewTemplate->transform());
    grid->squadSlotTemplate = view;
    gridHost->SetActive(true);
    Step(1, kFrame);

    // The grid must hold a view for each slot, locked ones included, before the views are indexed.
    ASSERT_EQ(grid->slotViews.size(), 3u);
    SquadSlotView* next = grid->slotViews[1].get();
    EXPECT_TRUE(next->lockedSlotOverlay->activeSelf());
    EXPECT_TRUE(grid->slotViews[2]->btn->enabled());
    // The button of a later slot stays enabled but has no listener, so pressing it does nothing;
    // checking enabled() alone would not show that.
    EXPECT_EQ(grid->slotViews[2]->btn->onClick.listenerCount(), 0u) << "only the next slot opens the popup";
    next->btn->onClick.Invoke();
    ASSERT_TRUE(unlock->panel->activeSelf());
    // The popup points at the manager's own record, not at a copy, so unlocking changes the
    // squad's data in place. The pointer holds only while animalSlotData is not resized.
    ASSERT_EQ(unlock->currentSlot, &squad->animalSlotData[1]);

    AdsManager::rewardedReady = true;
    unlock->OnClickRV();
    // The watched count goes 1, still 1 after this unearned video, then 2, and reaches the needed
    // 3 only with the fourth click.
    AdsManager::rewardedEarned = false;
    unlock->OnClickRV();
    AdsManager::rewardedEarned = true;
    unlock->OnClickRV();
    EXPECT_FALSE(squad->animalSlotData[1].IsUnlocked()) << "two watched of three";
    unlock->OnClickRV();
    EXPECT_TRUE(squad->animalSlotData[1].IsUnlocked());
    // No refresh is called here: the view has to drop its lock overlay in answer to the unlock
    // itself.
    EXPECT_FALSE(next->lockedSlotOverlay->activeSelf());
}

// ---- Creatures won outside the duel ----------------------------------------------------------

TEST_F(CreatureScreensTest, TheTamedPanelNamesTheTypeAndTamesOnlyAnUntamedCreature) {
    Animal* finn = Creature("Finn", false);
    Animal* shelly = Creature("Shelly", true);
    // Level 4 makes a second taming visible: Show(shelly, 1) would put her back to level 0 if it
    // tamed her again.
    shelly->SetLevel(4);
    MakeSquad({finn, shelly}, {{"s0"}});
    auto* panel = MakePanel<UIAnimalTamed>("Tamed");
    panel->animalName = MakeWidget<engine::Text>("Name");
    Step(1, kFrame);

    // The level passed in counts from 1 and the stored one from 0, so 2 becomes GetLevel() 1. The
    // type id "WATER" is shown as "Water".
    panel->Show(finn, 2);
    EXPECT_EQ(panel->animalName->text(), "Finn\n <color=#fdf01f><size=65%>Water Type</size></color> ");
    EXPECT_TRUE(finn->IsTamed());
    EXPECT_EQ(finn->GetLevel(), 1);

    panel->Show(shelly, 1);
    EXPECT_TRUE(panel->panel->activeSelf());
    EXPECT_EQ(shelly->GetLevel(), 4) << "not tamed again";
    // A single letter is the shortest input with something to capitalize and nothing after it.
    EXPECT_EQ(UIAnimalTamed::CapitalizeFirst("x"), "X");
}

TEST_F(CreatureScreensTest, AWonDuelsNoticeShowsOnceOnTheNextIslandAndPaysTwenty) {
    MakePlayer(0, true, 5);
    // The mark is set before the notice is made, because the notice reads it on waking and opens
    // at once.
    CaptureNotification::SetPending(1);
    auto* hud = MakePanel<UIHUDScreen>("HUD");
    hud->encyclopedia = MakeWidget<engine::CanvasGroup>("EncyclopediaButton");
    // The button starts transparent, so the alpha of 1 checked below must come from the notice
    // being hidden.
    hud->encyclopedia->set_alpha(0);

    auto* notice = MakePanel<CaptureNotification>("Notice");
    EXPECT_TRUE(notice->panel->activeSelf());
    // The 20 coins are not added on opening but one step later: 5 first, then 25.
    EXPECT_EQ(Money(), 5) << "paid on the scheduler's next step";
    Step(1, kFrame);
    EXPECT_EQ(Money(), 25);
    notice->HideInstant();
    EXPECT_TRUE(hud->highlightOn) << "the encyclopedia button is pointed out";
    EXPECT_EQ(hud->encyclopedia->alpha(), 1);

    // A second notice plays the part of the next arrival. The first has used up the pending mark,
    // so this one stays closed and the money stays at 25.
    auto* again = MakePanel<CaptureNotification>("NoticeAgain");
    Step(1, kFrame);
    EXPECT_FALSE(again->panel->activeSelf());
    EXPECT_EQ(Money(), 25);
}

// ---- Buildable category tabs -----------------------------------------------------------------

TEST_F(CreatureScreensTest, ATabHighlightsItselfAndListsItsCategoryEveryTimeItIsTapped) {
    auto* database = engine::GameObject::Create("Buildables")->AddComponent<BuildableDatabase>();
    // The kitchen has three entries, exactly a full row, and no entry has the bathroom category,
    // which gives the empty case at the end.
    const std::pair<const char*, BuildableCategory> authored[] = {
        {"bed", BuildableCategory::BEDROOM}, {"oven", BuildableCategory::KITCHEN},
        {"sink", BuildableCategory::KITCHEN}, {"fridge", BuildableCategory::KITCHEN}, {"sofa", BuildableCategory::LIVING_ROOM}};
    for (const auto& [id, category] : authored) {
        auto* buildable = engine::ScriptableObject::CreateInstance<BuildableObject>();
        buildable->type = id;
        buildable->category = category;
        database->list.push_back(buildable);
    }
    std::vector<CategoryTab*> tabs;
    for (BuildableCategory category : {BuildableCategory::BEDROOM, BuildableCategory::KITCHEN, BuildableCategory::BATHROOM}) {
        engine::GameObject* host = engine::GameObject::Create("Tab");
        // Each tab is inactive until its category, button and images are set, so it wakes with all
        // of them in place.
        host->SetActive(false);
        auto* tab = host->AddComponent<CategoryTab>();
        tab->category = category;
        tab->button = host->AddComponent<engine::Button>();
        tab->selectedBorder = MakeWidget<engine::Image>("Border");
        tab->icon = MakeWidget<engine::Image>("TabIcon");
        host->SetActive(true);
        tabs.push_back(tab);
    }
    engine::GameObject* listHost = engine::GameObject::Create("TabList");
    listHost->SetActive(false);
    auto* list = listHost->AddComponent<CategoryTabList>();
    list->gridBuilder = MakeGrid("BuildableRows");
    list->itemTemplate = engine::GameObject::Create("Slot")->AddComponent<BuildableSlotView>();
    listHost->SetActive(true);
    EXPECT_TRUE(list->slotItems.empty()) << "nothing until a tab is tapped";

    // The second round taps a tab that is already selected. It must list the category again with
    // the same three items, neither doubling nor clearing them.
    for (int tap = 0; tap < 2; ++tap) {
        tabs[1]->button->onClick.Invoke();
        // Replaced rows go only at the end of the frame, so the layout is read after a step.
        Step(1, kFrame);
        EXPECT_EQ(CategoryTab::currentCategory, BuildableCategory::KITCHEN);
        ASSERT_EQ(list->slotItems.size(), 3u);
        EXPECT_EQ(list->slotItems[0]->currentObject.type, "oven");
        EXPECT_EQ(list->slotItems[2]->currentObject.type, "fridge");
        // Three items fill the row of three exactly, and a full row opens another, hence the
        // trailing 0.
        EXPECT_EQ(RowSizes(list->gridBuilder.get()), (std::vector<int>{3, 0}));
    }
    EXPECT_TRUE(tabs[1]->selectedBorder->enabled());
    EXPECT_EQ(tabs[1]->icon->color(), tabs[1]->selectedColor);
    EXPECT_FALSE(tabs[0]->selectedBorder->enabled());
    // The bedroom tab was never tapped: its border is off and its icon is plain white.
    EXPECT_EQ(tabs[0]->icon->color(), engine::Color(1, 1, 1, 1));

    // Select is called directly here, without the button, and must still replace the kitchen's
    // items with the bathroom's empty list.
    tabs[2]->Select();
    Step(1, kFrame);
    EXPECT_TRUE(list->slotItems.empty());
    EXPECT_EQ(RowSizes(list->gridBuilder.get()), std::vector<int>{0}) << "an empty category leaves one empty row";
}

}  // namespace
