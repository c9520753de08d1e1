/*
 * Follows the knock-out popup from the loss of the sole helper to its revival by a rewarded video.
 * The coin share is worked out when the popup opens but is taken only after a video has been
 * watched, so the money is checked before and after each click.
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

TEST_F(CreatureScreensTest, TheKnockOutPopupTakesItsShareOnlyAfterAWatchedVideo) {
    Animal* finn = Creature("Finn", true);
    MakePlayer(1, true, 1234);
    SquadManager* squad = MakeSquad({finn}, {{"s0"}}, MakeHelperTemplate());
    auto* popup = MakePanel<UIAllSquadKO>("KO");
    popup->coinLossAmountTXT = MakeWidget<engine::Text>("Loss");
    GlimmoraSettings::instance()->coinLossPercentage = 10;
    Step(1, kFrame);
    squad->Add(AnimalReference("Finn"));

    KnockOut(squad->GetHelpers()[0]);
    // 48 frames bring the helper to the end of its 3 s. The 8 frames stepped next cover the
    // popup's own 0.3 s.
    Step(static_cast<int>(3.0f / kFrame), kFrame);  // the helper lies 3 s before it is reported gone
    EXPECT_FALSE(popup->panel->activeSelf()) << "the popup waits 0.3 s more";
    Step(static_cast<int>(0.5f / kFrame), kFrame);
    ASSERT_TRUE(popup->panel->activeSelf());
    // 10 percent of 1234 is 123.4, cut to 123, which leaves 1111 after the video.
    EXPECT_EQ(popup->coinLoss, 123);
    EXPECT_EQ(popup->coinLossAmountTXT->text().find('$'), std::string::npos);

    popup->OnClickReviveRV();
    EXPECT_EQ(Money(), 1234) << "no video ready";
    adstests::StartAdKit();
    adstests::ScriptRewarded(true);
    popup->OnClickReviveRV();
    adstests::SettleAds();
    EXPECT_EQ(Money(), 1111);
    EXPECT_FALSE(popup->panel->activeSelf());
    EXPECT_GT(squad->GetHelpers()[0]->Health->health, 0);
    // The settings instance is shared, so the 10 set above would otherwise stay in force for later
    // tests.
    GlimmoraSettings::instance()->coinLossPercentage = 20;
}

}  // namespace
