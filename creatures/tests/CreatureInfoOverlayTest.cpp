/*
 * Puts one creature's info overlay through joining the squad, leaving it, revival by video and
 * levelling up by video. The two overlay tests make creatures, a squad manager and the overlay,
 * step a frame, then refresh or press its buttons and read back widgets, squad and analytics.
 * Video clicks need a fixed order: start the ad kit, script the outcome, click, settle the ads,
 * and only then check the result. The last test calls the static add without an overlay.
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

TEST_F(CreatureScreensTest, TheOverlayAddsAndRemovesAndAKnockedOutCreatureOffersOnlyTheRevive) {
    Animal* finn = Creature("Finn", true);
    Animal* shelly = Creature("Shelly", true);
    MakePlayer(2);
    SquadManager* squad = MakeSquad({finn, shelly}, {{"s0"}, {"s1"}}, MakeHelperTemplate());
    CreatureInfoOverlay* overlay = MakeOverlay();
    Step(1, kFrame);

    overlay->Refresh(finn);
    overlay->addSquadButton->onClick.Invoke();
    EXPECT_TRUE(squad->Contains(AnimalReference("Finn")));
    EXPECT_EQ(overlay->buttonText->text(), "REMOVE FROM SQUAD");
    EXPECT_EQ(AnalyticsLogger::sentEvents.back().name, "assigned_squad");

    // Finn is the only creature added, so the first helper is his. The overlay is refreshed by
    // hand afterwards, before its widgets are read.
    KnockOut(squad->GetHelpers()[0]);
    overlay->Refresh(finn);
    EXPECT_TRUE(overlay->KOTxt->activeSelf());
    EXPECT_TRUE(overlay->RV->activeSelf());
    EXPECT_FALSE(overlay->addSquadButton->gameObject()->activeSelf());
    EXPECT_FALSE(overlay->lvlUpRV->activeSelf());

    adstests::StartAdKit();
    adstests::ScriptRewarded(true);
    overlay->OnClickReviveRV();
    adstests::SettleAds();
    EXPECT_FALSE(AnimalHealthDatabase::instance()->IsKnockedOut(finn));
    overlay->Refresh(finn);
    // The button that added Finn now removes him, because the refresh found him still in the
    // squad.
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
    adstests::StartAdKit();
    adstests::ScriptRewarded(true);

    overlay->Refresh(finn);
    EXPECT_FALSE(overlay->lvlUpRV->activeSelf()) << "one tamed creature";
    shelly->SetTamed(1);
    overlay->Refresh(finn);
    EXPECT_TRUE(overlay->lvlUpRV->activeSelf());
    overlay->OnClickLvlUpRV();
    adstests::SettleAds();
    EXPECT_TRUE(overlay->lvlUpRV->activeSelf());
    // Levels count from 0: the first watched video takes Finn from 0 to 1, this unfinished one
    // changes neither level nor use count, and the next gives level 2 and the second, last use.
    adstests::ScriptRewarded(true, false);
    overlay->OnClickLvlUpRV();
    adstests::SettleAds();
    EXPECT_EQ(finn->GetLevel(), 1) << "a video not watched to its end counts nothing";
    adstests::ScriptRewarded(true, true);
    overlay->OnClickLvlUpRV();
    adstests::SettleAds();
    EXPECT_EQ(finn->GetLevel(), 2);
    EXPECT_EQ(CreatureInfoOverlay::GetRvUsed(finn), 2);
    EXPECT_FALSE(overlay->lvlUpRV->activeSelf());
}

TEST_F(CreatureScreensTest, AddingOnceWaitsForTheSquadManagerAndAddsOnlyTheFirstTime) {
    Animal* finn = Creature("Finn", true);
    Animal* shelly = Creature("Shelly", true);
    engine::testing::LogCapture log;
    CreatureInfoOverlay::AddToSquadOnce(finn);
    EXPECT_EQ(log.Count(engine::LogType::Error, "something was null: animalDatabase : True "), 1u);

    SquadManager* squad = MakeSquad({finn, shelly}, {{"s0"}, {"s1"}});
    // 1.0 / 0.25 + 1 is 5 frames, or 1.25 s, so the waiting request gets more than a full second
    // after the manager appears.
    Step(static_cast<int>(1.0f / kFrame) + 1, kFrame);
    EXPECT_TRUE(squad->Contains(AnimalReference("Finn")));
    // The second slot is still open, so Shelly stays out only because the one addition is spent:
    // the limit spans all creatures.
    CreatureInfoOverlay::AddToSquadOnce(shelly);
    EXPECT_FALSE(squad->Contains(AnimalReference("Shelly")));
}

}  // namespace
