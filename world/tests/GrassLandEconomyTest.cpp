// GrassLand's authored economy, played on the authored scene: the producer fills its spots and the
// player collects by walking over the products, the tile fills and is harvested at its station,
// the rock hands its stones over, the interest point shows its marker, a coin pickup pays, the
// chest drops, opens for the player and pays, paying the gate opens the islet behind it and counts
// its objective, and the workshop and the portal lead on to SandLand.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "framework/core/Core.h"
#include "LogCapture.h"
#include "app/host/GameHost.h"
#include "characters/character/CharacterBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "foundation/save/SecurePrefs.h"
#include "production/inventory/ResourceInventory.h"
#include "production/inventory/ResourceStorage.h"
#include "production/crafting/PortalCraftBuilding.h"
#include "production/portals/Portal.h"
#include "production/portals/UIPortalRequirementsScreen.h"
#include "production/producers/ResourceProducer.h"
#include "production/tiles/ResourceTile.h"
#include "progression/economy/Wallet.h"
#include "world/interaction/ActionStation.h"
#include "world/islands/Island.h"
#include "world/islands/IslandUnlockGate.h"
#include "world/loot/ItemDropper.h"
#include "world/ui/SmallPanels.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kEconomyFrame = 0.125f;  // exact in binary
constexpr int kEconomyGrassLand = 0;

class GrassLandEconomyTest : public engine::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // As the game host starts: the framework first, then the nine scene documents.
        Velloran::Core::RuntimeInitializeOnLoad();
        GameHost::RegisterScenes();
    }
    void Open() {
        engine::SceneManager::LoadSceneImmediate(kEconomyGrassLand);
        Frames(1);
        player = PlayerCharacterBase::localPlayer.get();
        ASSERT_NE(player, nullptr) << "GrassLand has no player";
    }
    static void Frames(int count) { Step(count, kEconomyFrame); }
    template <class T>
    static T* Find(const std::string& objectName) {
        GameObject* object = GameObject::Find(objectName);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Puts the player down at a point of the ground and lets the physics notice.
    void Walk(Vector3 to, int frames = 2) {
        player->transform()->set_position(to);
        Frames(frames);
    }
    double Money() const { return player->currencies->money->Amount(); }

    PlayerCharacterBase* player = nullptr;
};

TEST_F(GrassLandEconomyTest, TheProducerFillsItsThreeSpotsWithCollectibleProducts) {
    Open();
    auto* producer = Find<ResourceProducer>("Producer");
    ASSERT_NE(producer, nullptr);
    Frames(36);  // 4.5 s: nothing before the game clock passes the 5 s wait after a harvest
    EXPECT_EQ(producer->GetProducedCount(), 0);
    Frames(44);  // 10 s: then one product a second up to the three spots
    ASSERT_EQ(producer->GetProducedCount(), 3);
    Frames(16);
    EXPECT_EQ(producer->GetProducedCount(), 3) << "three spots, three slots";
    for (int slot = 0; slot < 3; ++slot) {
        const ResourcePickup* product = producer->GetProduct(slot).get();
        ASSERT_NE(product, nullptr);
        EXPECT_TRUE(product->collectible);
        const engine::Transform* spot = producer->spawnInfo.spawnSpots.spots[static_cast<size_t>(slot)].get();
        ASSERT_NE(spot, nullptr);
        EXPECT_FALSE(spot->gameObject()->activeSelf()) << "the authored spots hide; their copies show";
        EXPECT_EQ(product->transform()->position(), spot->position());
    }
}

TEST_F(GrassLandEconomyTest, WalkingOverAProductCollectsItAndTheProducerMakesAnother) {
    Open();
    auto* producer = Find<ResourceProducer>("Producer");
    ASSERT_NE(producer, nullptr);
    Frames(80);
    ASSERT_EQ(producer->GetProducedCount(), 3);
    ASSERT_NE(player->resourceInventory, nullptr) << "the player carries no resource storage";
    Walk(producer->GetProduct(producer->GetFirstProducedSlot())->transform()->position() - Vector3(0, 1, 0), 8);
    EXPECT_EQ(producer->GetProducedCount(), 2);
    EXPECT_EQ(player->resourceInventory->GetAmount(ResourceReference("wood")), 1);
    Walk(Vector3::zero, 48);  // 6 s: the 5 s wait after the harvest, then a new product
    EXPECT_EQ(producer->GetProducedCount(), 3);
}

TEST_F(GrassLandEconomyTest, TheRockHandsItsFullStockToAPlayerStandingAtIt) {
    Open();
    auto* rock = Find<ResourceProducer>("ResourceGiver");
    ASSERT_NE(rock, nullptr);
    Frames(64);  // 8 s: the 5 s wait, then three stones
    ASSERT_TRUE(rock->IsFull());
    Walk(rock->transform()->position(), 8);  // a stone every 0.25 s
    EXPECT_EQ(rock->GetProducedCount(), 0);
    Frames(16);  // the last stone's flight lands
    EXPECT_EQ(player->resourceInventory->GetAmount(ResourceReference("stone")), 3);
}

TEST_F(GrassLandEconomyTest, TheInterestPointShowsItsMarkerWhenThePlayerWalksIn) {
    Open();
    GameObject* point = GameObject::Find("InterestPoint");
    ASSERT_NE(point, nullptr);
    GameObject* marker = point->transform()->GetChild(0)->gameObject();
    EXPECT_FALSE(marker->activeSelf());
    Walk(point->transform()->position() - Vector3(0, 1, 0), 2);
    EXPECT_TRUE(marker->activeSelf());
    Walk(Vector3::zero, 2);
    EXPECT_TRUE(marker->activeSelf()) << "leaving keeps the marker";
}

// The station's use and its hits come from the player's action sensor and harvest animation (the
// rig's); here the player takes the station and each hit is the one its harvest animation reports.
TEST_F(GrassLandEconomyTest, TheTileFillsAndIsHarvestedAtItsStation) {
    Open();
    // The first walk up to the portal introduces depositing; tiles are harvested from then on.
    Walk(GameObject::Find("DepositPoint")->transform()->position(), 4);
    auto* intro = Find<PortalIntroPopup>("PortalIntroPopup");
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->panel->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Onboarded.DepositResource"), 1);
    Find<engine::Button>("CloseButton")->onClick.Invoke();
    EXPECT_FALSE(intro->panel->activeSelf());
    Walk(Vector3::zero, 2);
    auto* tile = Find<ResourceTile>("ResourceTile");
    ASSERT_NE(tile, nullptr);
    ActionStation* station = tile->GetActionStation();
    ASSERT_NE(station, nullptr);
    EXPECT_FALSE(station->TryBegin(player)) << "an empty tile offers no harvest";
    Frames(44);  // 6 s in all: five units in 5 s
    ASSERT_EQ(tile->state, ResourceTileState::HARVESTING);
    Walk(tile->transform()->position(), 1);
    ASSERT_TRUE(station->GetActiveUser() == player || station->TryBegin(player))
        << "the full tile refuses the player while the portal still needs its resource";
    int hits = 0;
    for (; hits < 10 && tile->HasProduced(); ++hits) station->AnimationHit(player);
    EXPECT_GE(hits, 3) << "a hit yields 1 or 2 units";
    EXPECT_EQ(player->inventory->GetAmount(ResourceReference("berry")), 5);
    EXPECT_EQ(tile->state, ResourceTileState::PRODUCING);
    EXPECT_FALSE(station->TryBegin(player)) << "the emptied tile closes its station";
}

TEST_F(GrassLandEconomyTest, ACoinPickupNearTheStartPaysOnce) {
    Open();
    const double before = Money();
    Walk(GameObject::Find("CoinPickup1")->transform()->position() - Vector3(0, 1, 0), 24);
    EXPECT_EQ(Money(), before + 10);
    Walk(Vector3::zero, 2);
    EXPECT_EQ(Money(), before + 10) << "a collected pickup pays once";
}

TEST_F(GrassLandEconomyTest, TheChestDropsThenOpensForThePlayerAndItsRewardIsTaken) {
    Open();
    auto* chest = Find<TreasureChest>("Chest");
    ASSERT_NE(chest, nullptr);
    engine::Ref<TreasureChest> alive(chest);
    Frames(12);  // 1.5 s: fallen and settled
    const double before = Money();
    Walk(chest->transform()->position(), 1);
    for (int i = 0; i < 80 && alive; ++i) Frames(1);
    EXPECT_FALSE(alive) << "the chest did not open";
    auto* popup = Find<ChestPopup>("ChestPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->panel->activeSelf());
    auto* open = Find<engine::Button>("OpenButton");
    ASSERT_NE(open, nullptr);
    open->onClick.Invoke();
    EXPECT_FALSE(popup->panel->activeSelf());
    EXPECT_EQ(Money(), before + 50);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TreasureChest.grassland.chest"), 1);
}

TEST_F(GrassLandEconomyTest, PayingTheGateOpensTheIsletBehindItAndCountsItsObjective) {
    Open();
    auto* gate = Find<IslandUnlockGate>("IslandGate");
    auto* islet = Find<Island>("SecondIsland");
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(islet, nullptr);
    EXPECT_FALSE(islet->IsUnlocked());
    EXPECT_FALSE(GameObject::Find("SecondIsland")->transform()->GetChild(1)->gameObject()->activeSelf())
        << "the islet's open half waits for the gate";
    player->currencies->money->Set(gate->originalCost + 3, true, false);
    engine::Ref<IslandUnlockGate> alive(gate);
    Walk(gate->transform()->position(), 1);
    for (int i = 0; i < 200 && alive; ++i) Frames(1);
    EXPECT_FALSE(alive) << "the paid gate goes";
    EXPECT_TRUE(islet->IsUnlocked());
    EXPECT_EQ(Money(), 3);
    EXPECT_EQ(SecurePrefs::GetInt("MO.grassland_gate.Progress"), 1);
    Frames(8);
    EXPECT_TRUE(GameObject::Find("SecondIsland")->transform()->GetChild(1)->gameObject()->activeSelf());
}

// The island's way on: the portal lists what it needs, the workshop crafts the planks it still
// needs, the deposit completes the portal (no build time), and walking into it fades to SandLand
// and unlocks it.
TEST_F(GrassLandEconomyTest, TheWorkshopAndThePortalLeadOnToSandLand) {
    engine::PlayerPrefs::SetInt("Onboarded.DepositResource", 1);
    Open();
    auto* workshop = Find<ActionStation>("CraftBuilding");
    auto* portalStation = Find<ActionStation>("Portal");
    auto* portal = Find<Portal>("Portal");
    ASSERT_NE(workshop, nullptr);
    ASSERT_NE(portalStation, nullptr);
    ASSERT_NE(portal, nullptr);
    // Introduced before: walking up to the portal empty-handed lists what it needs.
    Walk(GameObject::Find("DepositPoint")->transform()->position(), 4);
    auto* requirements = Find<UIPortalRequirementsScreen>("PortalRequirements");
    ASSERT_NE(requirements, nullptr);
    EXPECT_TRUE(requirements->panel->activeSelf());
    EXPECT_EQ(requirements->listParent->childCount(), 2) << "one row a requirement";
    Walk(Vector3::zero, 2);
    Frames(82);  // 11 s in all: the workshop takes deposits 10 s after it starts
    player->inventory->Add(ResourceReference("wood"), 7);
    player->inventory->Add(ResourceReference("berry"), 5);
    ASSERT_TRUE(workshop->TryBegin(player));
    EXPECT_EQ(player->inventory->GetAmount(ResourceReference("wood")), 3) << "only what two planks need";
    Frames(24);  // the planks reach the player 2 s later
    EXPECT_EQ(player->inventory->GetAmount(ResourceReference("plank")), 2);
    workshop->EndUse(player);

    EXPECT_FALSE(portal->HasAllInputs());
    Walk(GameObject::Find("DepositPoint")->transform()->position(), 4);
    ASSERT_TRUE(portalStation->GetActiveUser() == player || portalStation->TryBegin(player));
    EXPECT_TRUE(portal->HasAllInputs());
    Frames(4);
    ASSERT_TRUE(portal->collider->enabled()) << "a portal without a build time opens at once";
    EXPECT_EQ(SecurePrefs::GetInt("SandLand.unlocked"), 0);
    Walk(portal->transform()->position(), 2);
    EXPECT_EQ(SecurePrefs::GetInt("SandLand.unlocked"), 1);
    for (int i = 0; i < 40 && engine::SceneManager::GetActiveScene()->name() != "SandLand"; ++i) Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "SandLand");
}

// What the producer's products gave lands in the player's resource storage; the workshop takes
// the wood it needs from there too, so wood gathered on the island becomes planks.
TEST_F(GrassLandEconomyTest, WoodGatheredFromTheProducerIsCraftedIntoPlanksAtTheWorkshop) {
    engine::PlayerPrefs::SetInt("Onboarded.DepositResource", 1);
    Open();
    auto* producer = Find<ResourceProducer>("Producer");
    auto* workshop = Find<ActionStation>("CraftBuilding");
    ASSERT_NE(producer, nullptr);
    ASSERT_NE(workshop, nullptr);
    Frames(88);  // 11 s: three products, and the workshop takes deposits
    ASSERT_EQ(producer->GetProducedCount(), 3);
    for (int slot = 0; slot < 3; ++slot) {
        Walk(producer->GetProduct(slot)->transform()->position() - Vector3(0, 1, 0), 8);
        Walk(Vector3::zero, 2);
    }
    Frames(16);
    const ResourceReference wood("wood");
    ASSERT_EQ(player->resourceInventory->GetAmount(wood), 3);
    EXPECT_EQ(player->inventory->GetAmount(wood), 0);
    ASSERT_TRUE(workshop->TryBegin(player)) << "the stored wood counts as something to deposit";
    Frames(24);
    EXPECT_EQ(player->inventory->GetAmount(ResourceReference("plank")), 1) << "two wood a plank";
    EXPECT_EQ(player->resourceInventory->GetAmount(wood) + player->inventory->GetAmount(wood), 0);
    auto* building = Find<PortalCraftBuilding>("CraftBuilding");
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->inventory->GetAmount(wood), 1) << "the odd wood waits in the workshop for the next plank";
    workshop->EndUse(player);
}

}  // namespace
