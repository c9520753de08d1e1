// What the heads-up screen of every island offers beside its own buttons, as a player meets it on
// GrassLand: the damage upgrade bought with coins, the missions panel collecting a ready mission
// through its row's own button, and GrassLand's egg hatched through its prompt, its popup and the
// heads-up hatch button.
#include <gtest/gtest.h>

#include "AuthoredSceneFixture.h"
#include "characters/character/PlayerCharacter.h"
#include "creatures/eggs/EggHatch.h"
#include "creatures/screens/UIAnimalTamed.h"
#include "creatures/squad/SquadManager.h"
#include "engine/ui/Button.h"
#include "foundation/save/SaveStore.h"
#include "production/inventory/ResourceInventory.h"
#include "progression/economy/Wallet.h"
#include "progression/missions/MissionManager.h"
#include "progression/missions/MissionUI.h"
#include "progression/upgrades/PurchaseButton.h"

namespace {

class HeadsUpContentTest : public AuthoredSceneFixture {
protected:
    void Open() { AuthoredSceneFixture::Open(IslandScene::GrassLand); }
    // Reads the balance through the concrete player type. A missing player, currency set or money
    // entry gives -1, so a broken setup shows as a wrong amount instead of a crash on null.
    double Money() const {
        auto* local = dynamic_cast<PlayerCharacter*>(player);
        return local && local->currencies && local->currencies->money ? local->currencies->money->amount : -1;
    }
    // Raises the click event directly, so the helper itself does not look at whether the button is
    // visible or interactable. The fatal assertion ends only this helper, which is why callers
    // wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    static void Click(const std::string& objectName) {
        auto* button = Find<engine::Button>(objectName);
        ASSERT_NE(button, nullptr) << objectName;
        button->onClick.Invoke();
        Frames(2);
    }
};

TEST_F(HeadsUpContentTest, TheDamageUpgradeIsBoughtWithCoinsAndItsLevelSaved) {
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* button = Find<PurchaseButton>("DamageUpgrade");
    ASSERT_TRUE(button && button->Purchasable());
    EXPECT_EQ(button->Purchasable()->Level(), 0);
    // The cost is read before the purchase changes the level. Ten coins more than the price must
    // leave exactly 10: with a price of 25 the player gets 35 and keeps 10.
    const double cost = button->Purchasable()->Cost();
    player->currencies->money->Set(cost + 10, false, false);
    Frames(1);
    ASSERT_NO_FATAL_FAILURE(Click("DamageUpgradeBuyButton"));
    EXPECT_EQ(button->Purchasable()->Level(), 1);
    EXPECT_DOUBLE_EQ(Money(), 10);
    // A missing record falls back to an empty object and then to level 0, so this passes only if
    // the purchase reached the store.
    EXPECT_EQ(SaveStore::Get<engine::Json>("Upgrades", "damage_upgrade", "{}").value("level", 0), 1);
}

TEST_F(HeadsUpContentTest, TheMissionsPanelCollectsAReadyMissionThroughItsRow) {
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* missions = Find<MissionManager>("MissionManager");
    auto* panel = Find<MissionPanel>("MissionPanel");
    ASSERT_TRUE(missions && panel);
    auto* local = dynamic_cast<PlayerCharacter*>(player);
    ASSERT_TRUE(local && local->inventory);
    local->inventory->Add(ResourceReference("wood"), 10);
    Frames(1);
    ASSERT_TRUE(missions->HasMissionReadyToCollect());

    ASSERT_NO_FATAL_FAILURE(Click("MissionsButton"));
    ASSERT_TRUE(panel->IsShowing());
    // Each row is a copy of the list's template, its looks its own.
    MissionListItem* ready = nullptr;
    // Rows with no mission or quest are passed over. If several rows were ready, the last one
    // would be kept.
    for (MissionListItem* row : panel->gameObject()->GetComponentsInChildren<MissionListItem>())
        if (row->mission() && row->mission()->quest && row->mission()->quest->IsProgressComplete()) ready = row;
    ASSERT_NE(ready, nullptr);
    engine::Button* collect = ready->completedState.completeButton.get();
    ASSERT_NE(collect, nullptr);
    // The nearest row above the button must be this very row; a reference still pointing into the
    // template or a neighbour would fail here.
    EXPECT_EQ(collect->GetComponentInParent<MissionListItem>(), ready);
    EXPECT_TRUE(collect->gameObject()->activeInHierarchy());
    const double before = Money();
    collect->onClick.Invoke();
    Frames(4);
    EXPECT_EQ(missions->CountCompletedMissions(), 1);
    EXPECT_DOUBLE_EQ(Money(), before + 50) << "the wood mission pays its coins";
    ASSERT_NO_FATAL_FAILURE(Click("MissionCloseButton"));
    Frames(8);
    EXPECT_FALSE(panel->IsShowing());
}

TEST_F(HeadsUpContentTest, GrassLandsEggHatchesSprigThroughThePromptThePopupAndTheHatchButton) {
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* egg = Find<EggHatch>("Egg");
    ASSERT_NE(egg, nullptr);
    Walk(egg->transform()->position(), 2);
    ASSERT_TRUE(EggPrompt::Instance && EggPrompt::Instance->IsShowing());
    ASSERT_NO_FATAL_FAILURE(Click("EggPromptButton"));
    ASSERT_TRUE(HatchPopup::Instance && HatchPopup::Instance->IsShowing());
    ASSERT_NO_FATAL_FAILURE(Click("OpenHatchButton"));
    // The egg itself already counts as finished, while the shared hatching flag stays up until the
    // heads-up button is clicked below.
    EXPECT_TRUE(EggHatchButton::HatchingAnEgg());
    EXPECT_TRUE(egg->Finished());

    auto* hatch = Find<engine::Button>("EggHatchButton");
    ASSERT_NE(hatch, nullptr);
    EXPECT_FALSE(hatch->interactable()) << "the hatch counts down first";
    // Seconds divided by the frame length give the frames to wait. The cast drops a fraction and
    // two extra frames make up for it: 3 seconds at 0.25 a frame would be 12 + 2 = 14.
    Frames(static_cast<int>(egg->_hatchDuration / kFrame) + 2);
    EXPECT_TRUE(hatch->interactable());
    ASSERT_NO_FATAL_FAILURE(Click("EggHatchButton"));
    EXPECT_TRUE(UIAnimalTamed::instance && UIAnimalTamed::instance->IsShowing());
    Animal* sprig = SquadManager::instance ? SquadManager::instance->FindById("Sprig") : nullptr;
    ASSERT_NE(sprig, nullptr);
    EXPECT_TRUE(sprig->IsTamed());
    EXPECT_FALSE(EggHatchButton::HatchingAnEgg());
}

}  // namespace
