/*
 * Drives resource tiles and crop tiles through their cycle of filling, opening, harvesting and
 * pausing, by stepping frames and sending hits. SetUp creates the conditions under which a tile
 * may be used at all: the deposit introduction is done and a portal still lacks 100 stone. Tiles
 * are built on inactive objects and switched on once configured, then filled by frames before a
 * player begins use. Plain tiles give units on animation hits, while crop tiles give them when the
 * player stands near a crop, so the crop tests move the player and step frames instead of calling
 * Hit.
 */
#include "production/tiles/ResourceTile.h"

#include "ProductionFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "production/portals/Portal.h"
#include "world/interaction/ActionSensor.h"

class ResourceTileTest : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        engine::PlayerPrefs::SetInt("Onboarded.DepositResource", 1);
        portal = engine::GameObject::Create("Portal")->AddComponent<Portal>();
        // An unmet input keeps HasAllInputs false; with a complete portal CanCharacterUse would
        // refuse and TryBegin would fail.
        portal->inputResources.push_back({stoneRef, 100});
        player = SpawnPlayer();
    }
    template <class T = ResourceTile>
    T* MakeTile(int units, float fillSeconds, const ResourceReference& resource) {
        engine::GameObject* object = engine::GameObject::Create("Tile");
        // The fields must be in place before the object wakes, because Awake hands the character
        // animation to the station and Start works out the pause from maxProduction.
        object->SetActive(false);
        T* tile = object->AddComponent<T>();
        tile->resourceType = resource;
        tile->maxProduction = units;
        tile->timeToMaxProduction = fillSeconds;
        object->SetActive(true);
        return tile;
    }
    // A tile of wood that is full and being used by the player.
    ResourceTile* FullTile(int units, int minYield, int maxYield) {
        // A fill time of 0 makes the interval 0, so each frame with any elapsed time adds a unit;
        // units + 2 frames leave some slack.
        ResourceTile* tile = MakeTile(units, 0, woodRef);
        tile->minHarvestYield = minYield;
        tile->maxHarvestYield = maxYield;
        Frames(units + 2);
        EXPECT_EQ(tile->state, ResourceTileState::HARVESTING);
        EXPECT_TRUE(tile->GetActionStation()->TryBegin(player));
        return tile;
    }
    // Reaches ResourceTile::OnHarvestHit through the handler that Awake gave the station, so the
    // station must have been begun first for GiveHarvest to find its user.
    void Hit(ResourceTile* tile) { tile->GetActionStation()->AnimationHit(player); }

    Portal* portal = nullptr;
    PlayerCharacterBase* player = nullptr;
};

TEST_F(ResourceTileTest, FillsOneUnitPerIntervalThenOpensItsStation) {
    ResourceTile* tile = MakeTile(10, 5, woodRef);
    int completed = 0;
    tile->onProductionComplete.Subscribe([&] { ++completed; });
    EXPECT_FALSE(tile->GetActionStation()->IsActive());
    Frames(4);  // 0.5 s
    EXPECT_EQ(tile->producedAmount, 1) << "strictly more than half a second between units";
    // The interval is 5 s / 10 = 0.5 s and the comparison is strict, so with frames of 0.125 s a
    // unit comes every fifth frame. The nine units left need 45 frames, within these 50.
    Frames(50);
    EXPECT_EQ(tile->producedAmount, 10);
    EXPECT_EQ(tile->state, ResourceTileState::HARVESTING);
    EXPECT_TRUE(tile->GetActionStation()->IsActive());
    EXPECT_EQ(completed, 1);
}

TEST_F(ResourceTileTest, ThePauseAfterEmptyingGrowsWithUnitsAndTier) {
    struct Case {
        const char* resource;
        int units;
        float pause;
    };
    wood->tier = 0;
    // Wood at tier 0 gives 10 / 15 × 10 = 6.67 s; stone at tier 18 has the full fraction and gives
    // 15 / 15 × (10 + 40) = 50 s.
    for (Case c : {Case{"wood", 10, 6.6666667f}, Case{"stone", 15, 50}}) {
        ResourceTile* tile = MakeTile(c.units, 5, ResourceReference(c.resource));
        Frames(1);
        EXPECT_NEAR(tile->timeToProductionAfterHarvest, c.pause, 1e-4f) << c.resource;
    }
}

TEST_F(ResourceTileTest, AHitTakesARandomYieldCappedByWhatIsLeft) {
    // Several seeds are tried because the yield is random; the checks hold for any draw from 2 to
    // 5.
    for (int seed = 0; seed < 8; ++seed) {
        engine::Random::InitState(seed);
        ResourceTile* tile = FullTile(8, 2, 5);
        int begun = 0;
        int completed = 0;
        tile->onBeginHarvest.Subscribe([&] { ++begun; });
        tile->onHarvestComplete.Subscribe([&] { ++completed; });
        Hit(tile);
        const int first = 8 - tile->producedAmount;
        EXPECT_GE(first, 2);
        EXPECT_LE(first, 5);
        // With 3 left, a draw of 2 leaves 1 and a draw of 3, 4 or 5 is capped and empties the
        // tile, which are the two branches below.
        tile->producedAmount = 3;
        Hit(tile);
        EXPECT_EQ(begun, 1) << "only at the first hit of a full tile";
        if (tile->producedAmount == 0) {
            EXPECT_EQ(completed, 1) << "taking the last units completes in the same hit";
            EXPECT_EQ(tile->state, ResourceTileState::PRODUCING);
            EXPECT_FALSE(tile->GetActionStation()->IsActive());
        } else {
            EXPECT_EQ(tile->producedAmount, 1);
        }
        EXPECT_EQ(player->inventory->GetAmount(woodRef), first + (3 - tile->producedAmount))
            << "every unit taken reached the backpack";
        // The player is shared by all rounds, so the backpack is emptied and the tile removed
        // before the next seed.
        player->inventory->Clear();
        engine::Object::DestroyImmediate(tile->gameObject());
    }
}

TEST_F(ResourceTileTest, HarvestsAreCountedInTheResourcesStoredTotal) {
    // Equal minimum and maximum yields take the chance out: each of the four hits gives exactly
    // one unit.
    ResourceTile* tile = FullTile(4, 1, 1);
    for (int i = 0; i < 4; ++i) Hit(tile);
    EXPECT_EQ(wood->GetTotalHarvested(), 4);
    EXPECT_EQ(player->inventory->GetAmount(woodRef), 4);
}

TEST_F(ResourceTileTest, AFullBackpackTakesOnlyWhatFitsAndTheTileKeepsTheRest) {
    player->inventory->SetCapacity(3);
    ResourceTile* tile = FullTile(10, 5, 5);
    Hit(tile);
    // The draw is 5 but only 3 fit, so 10 - 3 = 7 stay in the tile and the stored total grows by
    // 3, not 5.
    EXPECT_EQ(player->inventory->GetAmount(woodRef), 3);
    EXPECT_EQ(tile->producedAmount, 7) << "nothing is lost";
    EXPECT_EQ(wood->GetTotalHarvested(), 3);
    int harvests = 0;
    tile->onHarvest.Subscribe([&] { ++harvests; });
    Hit(tile);
    EXPECT_EQ(tile->producedAmount, 7);
    EXPECT_EQ(harvests, 0) << "a hit into a full backpack gives nothing";
    EXPECT_EQ(tile->state, ResourceTileState::HARVESTING) << "still open for a later visit";

    // A capacity of 0 lifts the limit: the same hit now takes its full 5 of the 7 units.
    player->inventory->SetCapacity(0);
    Hit(tile);
    EXPECT_EQ(tile->producedAmount, 2);
}

TEST_F(ResourceTileTest, ProductionResumesAfterThePauseInRealTimeFromTheMomentItEmptied) {
    ResourceTile* tile = FullTile(2, 2, 2);
    Hit(tile);
    ASSERT_EQ(tile->producedAmount, 0);
    EXPECT_FALSE(tile->productionEnabled);
    engine::Time::set_timeScale(0);  // game time stands still; the pause still runs out
    // The cast rounds down, so one frame fewer is still inside the pause and the three frames
    // after it carry the clock past the end.
    const int pauseFrames = static_cast<int>(tile->timeToProductionAfterHarvest / kProductionFrame);
    Frames(pauseFrames - 1);
    EXPECT_FALSE(tile->productionEnabled);
    Frames(3);
    EXPECT_TRUE(tile->productionEnabled);
    // The time scale is static and would otherwise stay at 0 after this test.
    engine::Time::set_timeScale(1);
}

TEST_F(ResourceTileTest, EndingUseMidHarvestLeavesTheRestAndLogs) {
    ResourceTile* tile = FullTile(6, 2, 2);
    Hit(tile);
    // Capturing starts after the hit, so the message must come from ending the use. The fill is
    // then 4 / 6, strictly between empty and full, which is when the tile logs.
    engine::testing::LogCapture log;
    tile->GetActionStation()->EndUse(player);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "user not finished harvesting"));
    EXPECT_EQ(tile->producedAmount, 4);
    EXPECT_TRUE(tile->GetActionStation()->TryBegin(player));
}

TEST_F(ResourceTileTest, TheStationRefusesUseBeforeTheIntroductionAndOnceThePortalIsComplete) {
    ResourceTile* tile = MakeTile(2, 0, woodRef);
    Frames(4);
    EXPECT_TRUE(tile->CanCharacterUse(player));
    engine::PlayerPrefs::SetInt("Onboarded.DepositResource", 0);
    EXPECT_FALSE(tile->CanCharacterUse(player));
    engine::PlayerPrefs::SetInt("Onboarded.DepositResource", 1);
    // A portal that asks for nothing has all its inputs, so it counts as complete.
    portal->inputResources.clear();
    EXPECT_FALSE(tile->CanCharacterUse(player));
    // The sensor lists HARVEST so that the refusal cannot be put down to an action the player does
    // not support.
    player->gameObject()->AddComponent<ActionSensor>()->supportedActions = {StationAction::HARVEST};
    tile->GetActionStation()->OfferTo(player);
    EXPECT_EQ(tile->GetActionStation()->GetActiveUser(), nullptr) << "the offer is refused by the use check";
}

class CropTileTest : public ResourceTileTest {
protected:
    CropTile* MakeCropTile(int units, int crops) {
        engine::GameObject* object = engine::GameObject::Create("Crops");
        object->SetActive(false);
        auto* tile = object->AddComponent<CropTile>();
        tile->resourceType = woodRef;
        tile->maxProduction = units;
        tile->timeToMaxProduction = static_cast<float>(units);  // a unit a second
        for (int i = 0; i < crops; ++i) {
            engine::GameObject* crop = engine::GameObject::Create("Crop" + std::to_string(i));
            crop->transform()->SetParent(object->transform(), false);
            // Crops stand 2 apart, so a player within the bare reach of 0.5 of one crop is out of
            // reach of its neighbours.
            crop->transform()->set_localPosition({static_cast<float>(i) * 2, 0, 0});
            tile->crops.emplace_back(crop);
        }
        object->SetActive(true);
        return tile;
    }
    static std::vector<bool> Shown(const CropTile* tile) {
        std::vector<bool> shown;
        for (const auto& crop : tile->crops) shown.push_back(crop->activeSelf());
        return shown;
    }
};

TEST_F(CropTileTest, UnitsShowAsCropsInListOrder) {
    CropTile* tile = MakeCropTile(6, 6);
    while (tile->producedAmount < 4) Frames(1);
    // Crop i shows once i units exist, counting from 1, so four units show the first four of six.
    EXPECT_EQ(Shown(tile), (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_EQ(tile->crops[0]->transform()->childCount(), 1) << "each crop carries a copy of the world model";
}

TEST_F(CropTileTest, WalkingCloseToACropPicksOnlyThatOne) {
    CropTile* tile = MakeCropTile(3, 3);
    Frames(40);
    ASSERT_EQ(tile->state, ResourceTileState::HARVESTING);
    // The player is 0.3 from the middle crop and 1.7 and 2.3 from the others; only the first
    // distance is below 0.5.
    player->transform()->set_position(tile->crops[1]->transform()->position() + engine::Vector3(0.3f, 0, 0));
    ASSERT_TRUE(tile->GetActionStation()->TryBegin(player));
    EXPECT_FLOAT_EQ(player->speedModifier, 0.75f);
    Frames(1);
    EXPECT_EQ(Shown(tile), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(tile->producedAmount, 2);
    EXPECT_EQ(player->inventory->GetAmount(woodRef), 1);
    // Picking a crop also removes its harvest point, leaving those of the two still standing.
    EXPECT_EQ(tile->GetHarvestPoints().size(), 2u);
}

TEST_F(CropTileTest, ReachGrowsWithThePlayersHarvestSpeed) {
    CropTile* tile = MakeCropTile(1, 1);
    Frames(20);
    player->transform()->set_position(tile->crops[0]->transform()->position() + engine::Vector3(0.55f, 0, 0));
    ASSERT_TRUE(tile->GetActionStation()->TryBegin(player));
    Frames(1);
    EXPECT_EQ(tile->producedAmount, 1) << "0.55 is beyond the bare reach of 0.5";

    // Reach is 0.5 × 1.22 = 0.61, which now covers the distance of 0.55 without the player moving.
    wood->upgrade->level = 1;  // 122 % harvest speed: reach 0.61
    Frames(1);
    EXPECT_EQ(tile->producedAmount, 0);
    EXPECT_EQ(tile->state, ResourceTileState::PRODUCING);
    EXPECT_FLOAT_EQ(player->speedModifier, 1) << "the emptied station let the player go";
}

TEST_F(CropTileTest, AFullBackpackLeavesTheCropStanding) {
    player->inventory->SetCapacity(1);
    // One stone fills the only place, so not even one unit of wood fits and the pick is abandoned
    // before the crop is hidden.
    player->inventory->Add(stoneRef, 1);
    CropTile* tile = MakeCropTile(1, 1);
    Frames(20);
    player->transform()->set_position(tile->crops[0]->transform()->position());
    ASSERT_TRUE(tile->GetActionStation()->TryBegin(player));
    Frames(2);
    EXPECT_TRUE(tile->crops[0]->activeSelf());
    EXPECT_EQ(tile->producedAmount, 1);
}
