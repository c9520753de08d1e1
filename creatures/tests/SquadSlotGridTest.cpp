/*
 * Drives a slot that needs three videos from locked to unlocked through the grid, the popup and
 * the ad service. A click on the slot's view opens the popup for that slot, each counted video
 * goes to the manager's slot data, and the view drops its lock when the data says so.
 */
#include <gtest/gtest.h>

#include "AdKitServing.h"

#include "CreatureFixture.h"
#include "CreatureScreensFixture.h"
#include "creatures/encyclopedia/EncyclopediaScreen.h"
#include "creatures/screens/SquadSlotGrid.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

using creatures_test::kFrame;

TEST_F(CreatureScreensTest, ASlotNeedingThreeVideosUnlocksOnTheThirdWatchedOne) {
    MakePlayer(2);
    // The first slot is open, the second needs 3 videos and the third 2. The second is therefore
    // the next one to unlock.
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
    // The template needs its button and overlay as children before the grid wakes and builds one
    // view per slot.
    grid->squadSlotTemplate = view;
    gridHost->SetActive(true);
    Step(1, kFrame);

    ASSERT_EQ(grid->slotViews.size(), 3u);
    SquadSlotView* next = grid->slotViews[1].get();
    EXPECT_TRUE(next->lockedSlotOverlay->activeSelf());
    EXPECT_TRUE(grid->slotViews[2]->btn->enabled());
    EXPECT_EQ(grid->slotViews[2]->btn->onClick.listenerCount(), 0u) << "only the next slot opens the popup";
    next->btn->onClick.Invoke();
    ASSERT_TRUE(unlock->panel->activeSelf());
    // The popup points at the manager's own slot entry and not at a copy, so the videos it counts
    // show up in the data checked below.
    ASSERT_EQ(unlock->currentSlot, &squad->animalSlotData[1]);

    adstests::StartAdKit();
    adstests::ScriptRewarded(true);
    unlock->OnClickRV();
    adstests::SettleAds();
    // The second ad is scripted with false and does not count. Clicks one and three therefore make
    // 2 of 3, and the fourth click brings the last one.
    adstests::ScriptRewarded(true, false);
    unlock->OnClickRV();
    adstests::SettleAds();
    adstests::ScriptRewarded(true, true);
    unlock->OnClickRV();
    adstests::SettleAds();
    EXPECT_FALSE(squad->animalSlotData[1].IsUnlocked()) << "two watched of three";
    unlock->OnClickRV();
    adstests::SettleAds();
    EXPECT_TRUE(squad->animalSlotData[1].IsUnlocked());
    // The test makes no refresh call here, so the view has to follow the unlock by itself.
    EXPECT_FALSE(next->lockedSlotOverlay->activeSelf());
}

}  // namespace
