/*
 * Checks the panel shown for a tamed creature and the notice that follows a won duel. The panel
 * tames an untamed animal as it is shown, while the notice uses up a pending mark, pays its coins
 * one step later and points out the encyclopedia button when hidden.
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

TEST_F(CreatureScreensTest, TheTamedPanelNamesTheTypeAndTamesOnlyAnUntamedCreature) {
    Animal* finn = Creature("Finn", false);
    Animal* shelly = Creature("Shelly", true);
    shelly->SetLevel(4);
    MakeSquad({finn, shelly}, {{"s0"}});
    auto* panel = MakePanel<UIAnimalTamed>("Tamed");
    panel->animalName = MakeWidget<engine::Text>("Name");
    Step(1, kFrame);

    panel->Show(finn, 2);
    EXPECT_EQ(panel->animalName->text(), "Finn\n <color=#fdf01f><size=65%>Water Type</size></color> ");
    EXPECT_TRUE(finn->IsTamed());
    // Levels are stored from 0 but passed to Show from 1, so the 2 given above is stored as 1.
    EXPECT_EQ(finn->GetLevel(), 1);

    // Taming Shelly again at level 1 would reset the stored level to 0, so the 4 proves it was
    // left alone.
    panel->Show(shelly, 1);
    EXPECT_TRUE(panel->panel->activeSelf());
    EXPECT_EQ(shelly->GetLevel(), 4) << "not tamed again";
    EXPECT_EQ(UIAnimalTamed::CapitalizeFirst("x"), "X");
}

TEST_F(CreatureScreensTest, AWonDuelsNoticeShowsOnceOnTheNextIslandAndPaysTwenty) {
    MakePlayer(0, true, 5);
    // Must be set before the panel is made, because the notice shows itself on creation.
    CaptureNotification::SetPending(1);
    auto* hud = MakePanel<UIHUDScreen>("HUD");
    hud->encyclopedia = MakeWidget<engine::CanvasGroup>("EncyclopediaButton");
    hud->encyclopedia->set_alpha(0);

    auto* notice = MakePanel<CaptureNotification>("Notice");
    EXPECT_TRUE(notice->panel->activeSelf());
    EXPECT_EQ(Money(), 5) << "paid on the scheduler's next step";
    Step(1, kFrame);
    EXPECT_EQ(Money(), 25);
    notice->HideInstant();
    EXPECT_TRUE(hud->highlightOn) << "the encyclopedia button is pointed out";
    EXPECT_EQ(hud->encyclopedia->alpha(), 1);

    // The first notice has used up the pending mark, so this one stays hidden and the money stays
    // at 25.
    auto* again = MakePanel<CaptureNotification>("NoticeAgain");
    Step(1, kFrame);
    EXPECT_FALSE(again->panel->activeSelf());
    EXPECT_EQ(Money(), 25);
}

}  // namespace
