/*
 * Checks the workshop that feeds a portal: how many logs it asks for, when a deposit is accepted,
 * and where the finished planks go. The fixture wakes the portal first and then a workshop that
 * points at it, so the recipe's need follows from the portal's requirement less what the player
 * already carries. Tests then move time on in frames, because deposits are ignored for the first
 * ten seconds and the crafted prompt appears with a delay.
 */
#include "production/crafting/PortalCraftBuilding.h"

#include "ProductionFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "production/portals/Portal.h"
#include "world/interaction/ActionStation.h"

// A portal that needs 4 planks, and the portal's workshop that makes a plank of 3 logs.
class PortalCraftBuildingTest : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        plank = AddResource("plank", 1, 4);
        player = SpawnPlayer();
        engine::GameObject* portalObject = engine::GameObject::Create("EndPortal");
        portalObject->SetActive(false);
        portal = portalObject->AddComponent<Portal>();
        portal->inputResources = {{plankRef, 4}};
        portalObject->SetActive(true);

        engine::GameObject* object = engine::GameObject::Create("Workshop");
        object->SetActive(false);
        building = object->AddComponent<PortalCraftBuilding>();
        auto recipe = std::make_shared<Craftable>();
        recipe->inputResource = {woodRef, 3};
        recipe->outputResource = plankRef;
        building->craftables.push_back(recipe);
        // The portal and the labels are assigned while the workshop is inactive, so they are there
        // when it wakes and writes its titles.
        building->portalBuilding = portal;
        building->craftDisplay = engine::GameObject::Create("CraftDisplay");
        building->craftedPrompt = engine::GameObject::Create("CraftedPrompt");
        building->buildingTitleLabel = engine::GameObject::Create("Title")->AddComponent<engine::Text>();
        building->craftedPromptTitle = engine::GameObject::Create("PromptTitle")->AddComponent<engine::Text>();
        object->SetActive(true);
        Frames(1);
    }
    // SetUp adds a plain Craftable, so this cast holds because the building has put a TTACraftable
    // in its place by then. A reference cast throws std::bad_cast on a mismatch instead of giving
    // null.
    TTACraftable& Recipe() const { return dynamic_cast<TTACraftable&>(*building->craftables.front()); }
    int Carried(const ResourceReference& resource) const { return player->inventory->GetAmount(resource); }
    // 81 frames for ten seconds makes a frame about an eighth of a second; the other frame counts
    // here can be read the same way.
    static void PastTheGuard() { Frames(81); }  // ten seconds

    const ResourceReference plankRef{"plank"};
    Resource* plank = nullptr;
    PlayerCharacterBase* player = nullptr;
    Portal* portal = nullptr;
    PortalCraftBuilding* building = nullptr;
};

TEST_F(PortalCraftBuildingTest, TakesOnlyTheLogsThePortalStillNeedsAndHandsThePlanksOverAtOnce) {
    PastTheGuard();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("craftbuilding-plank-unlocked", 0), 1) << "unlocked from the start";
    player->inventory->Add(plankRef, 1);
    player->inventory->Add(woodRef, 20);
    // The portal wants 4 planks and the player carries 1, so 3 are missing, and at 3 logs each the
    // recipe asks for 3 x 3 = 9.
    EXPECT_EQ(Recipe().GetNeededInput(woodRef), 9);
    EXPECT_TRUE(building->craftDisplay->activeSelf());

    ASSERT_TRUE(Recipe().depositStation->TryBegin(player));
    // 20 - 9 = 11 logs stay with the player, and 1 + 3 = 4 planks are carried at once.
    EXPECT_EQ(Carried(woodRef), 11) << "3 logs for each of the 3 planks still needed";
    EXPECT_EQ(Carried(plankRef), 4) << "the planks are the player's before their labels fly";
    EXPECT_EQ(building->inventory->GetAmount(woodRef), 0);
    // Planks in the player's hands count towards the requirement, so the need is 0 before the
    // portal has received any.
    EXPECT_EQ(Recipe().GetNeededInput(woodRef), 0);
    Frames(24);  // the prompt follows 2.5 s after the removal
    EXPECT_TRUE(building->craftedPrompt->activeSelf());
    EXPECT_FALSE(building->craftDisplay->activeSelf());

    // Nothing more needed: the station takes no logs and only hands over finished planks.
    building->inventory->Add(plankRef, 2);
    // The 2 planks placed in the building are handed over, 4 + 2 = 6, while the logs stay at 11.
    Recipe().Deposit(player);
    EXPECT_EQ(Carried(woodRef), 11);
    EXPECT_EQ(Carried(plankRef), 6);
}

TEST_F(PortalCraftBuildingTest, DepositsInTheFirstTenSecondsDoNothingAndIdleProductionIsOff) {
    // About two and a half seconds: past the station's own delay but still inside the ten-second
    // guard. CanDeposit therefore says yes while Deposit moves nothing.
    Frames(20);
    player->inventory->Add(woodRef, 9);
    EXPECT_TRUE(Recipe().CanDeposit(player)) << "the station allows use after two seconds";
    Recipe().Deposit(player);
    EXPECT_EQ(Carried(woodRef), 9);
    plank->idleProductionTime = 1;
    Recipe().RecalculateIdleTime();
    // Long enough for an idle time of 1 to have yielded planks if idle production were running.
    Frames(80);
    EXPECT_EQ(building->inventory->GetAmount(plankRef), 0);
}

TEST_F(PortalCraftBuildingTest, TitlesPluralizeTheOutputsName) {
    EXPECT_EQ(building->buildingTitleLabel->text(), "PLANKS");
    EXPECT_EQ(building->craftedPromptTitle->text(), "Required planks crafted for portal!");
    struct Case {
        const char* name;
        const char* title;
        const char* prompt;
    };
    // A name that already ends in s, in either case, gets no second one. The flag turns the result
    // to upper case; without it the name keeps its own casing, so "Rope" gives "ROPES" or "Ropes".
    for (Case c : {Case{"Glass", "GLASS", "Glass"}, Case{"BRICKS", "BRICKS", "BRICKS"}, Case{"Rope", "ROPES", "Ropes"}}) {
        EXPECT_EQ(PortalCraftBuilding::Pluralize(c.name, true), c.title) << c.name;
        EXPECT_EQ(PortalCraftBuilding::Pluralize(c.name, false), c.prompt) << c.name;
    }
}
