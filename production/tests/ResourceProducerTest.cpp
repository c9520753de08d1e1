/*
 * Takes producers through their cycle: slots fill with pickups, the pickups are released or
 * harvested, and emptied slots fill again after a pause. MakeProducer gives a running producer,
 * one frame lets it fill, and First hands over the next product to take. UnwokenProducer stops
 * earlier, for tests that need another spawn shape or an extra component before the object is
 * switched on. The pause is zero for the first fill, and several tests raise it afterwards so that
 * a refill cannot hide what was harvested.
 */
#include "production/producers/ResourceProducer.h"

#include "ProductionFixture.h"
#include "production/inventory/ResourceStorage.h"

class ResourceProducerTest : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        engine::GameObject* pickupTemplate = engine::GameObject::Create("ResourcePickupTemplate");
        pickupTemplate->AddComponent<ResourcePickup>();
        // Switched off so that the template does not take part in the scene as a pickup itself.
        pickupTemplate->SetActive(false);
        // The factory needs its template before the first producer fills, so both are made here,
        // ahead of any test's producer.
        auto* factory = engine::GameObject::Create("PickupFactory")->AddComponent<PickupFactory>();
        factory->templatePickupResource = pickupTemplate;
        player = SpawnPlayer();
    }
    // A wood producer that fills at once (no pause), on an inactive object left for the test to
    // finish and switch on.
    ResourceProducer* UnwokenProducer(const std::string& objectName, const std::string& id) {
        engine::GameObject* object = engine::GameObject::Create(objectName);
        object->SetActive(false);
        auto* producer = object->AddComponent<ResourceProducer>();
        producer->type = id;
        producer->resource = woodRef;
        producer->timing = ProductionTiming::INSTANT;
        producer->timeToProductionAfterHarvest = 0;
        return producer;
    }
    // Fills at once (no pause) with products put on a point shape.
    ResourceProducer* MakeProducer(ResourceHarvestMode mode = ResourceHarvestMode::INSTANTLY_COLLECTIBLE,
                                   engine::Vector3 at = {0, 0, 0}) {
        ResourceProducer* producer = UnwokenProducer("Producer", "producer");
        engine::GameObject* object = producer->gameObject();
        object->transform()->set_position(at);
        producer->harvestMode = mode;
        producer->spawnInfo.type = ResourceSpawnInfoReference::Type::POINT;
        // The spawn point is the producer's own transform, so products lie where the producer
        // stands.
        producer->spawnInfo.spawnPoint.point = object->transform();
        // Switched on last, so the component wakes with its harvest mode and spawn shape already
        // chosen.
        object->SetActive(true);
        return producer;
    }
    // Meant for a producer that holds at least one product, as the slot is not checked here. Once
    // a product is taken, the next call returns another one, which lets the loops below empty a
    // producer by calling it again and again.
    ResourcePickup* First(ResourceProducer* producer) {
        return producer->GetProduct(producer->GetFirstProducedSlot()).get();
    }

    PlayerCharacterBase* player = nullptr;
};

TEST_F(ResourceProducerTest, ProductsArePickupsOfOneUnitFilledFromTheLastSlot) {
    ResourceProducer* producer = MakeProducer();
    std::vector<ResourcePickup*> produced;
    // All five products appear within the first frame, so a subscription made after it would miss
    // them.
    producer->onProduce.Subscribe([&](const engine::Ref<ResourcePickup>& p) { produced.push_back(p.get()); });
    Frames(1);
    ASSERT_EQ(producer->GetProducedCount(), 5);
    ASSERT_EQ(produced.size(), 5u);
    // The slots run from 0 to 4. The product reported first sits in slot 4, so filling starts at
    // the highest index.
    EXPECT_EQ(producer->GetProduct(4).get(), produced[0]);
    EXPECT_EQ(produced[0]->amount, 1);
    EXPECT_EQ(produced[0]->resource.type, "wood");
    EXPECT_TRUE(produced[0]->collectible);
    ASSERT_TRUE(produced[0]->model);
    EXPECT_EQ(produced[0]->model->transform()->parent(), produced[0]->transform());
}

TEST_F(ResourceProducerTest, CollectingHarvestsAndThePickupGoesBackToItsPool) {
    ResourceProducer* producer = MakeProducer();
    Frames(1);
    producer->timeToProductionAfterHarvest = 2.5f;  // longer than the collect flight
    ResourcePickup* taken = First(producer);
    engine::GameObject* takenModel = taken->model.get();
    ASSERT_TRUE(taken->TryPickup(player));
    // No frame has passed since the pickup, so the slot is emptied and the unit credited at once,
    // before the flight lands.
    EXPECT_EQ(producer->GetProducedCount(), 4);
    EXPECT_EQ(player->resourceInventory->GetAmount(woodRef), 1);

    // Forty frames of 0.125 seconds make 5 seconds, twice the pause of 2.5.
    Frames(40);  // the flight lands, then the pause ends and the slot refills
    EXPECT_EQ(producer->GetProducedCount(), 5);
    bool reused = false;
    // The search goes by address over all slots, so it does not matter which slot the refill used.
    for (const auto& product : producer->GetSlots()) reused |= product.get() == taken;
    EXPECT_TRUE(reused) << "the refill took the returned pickup from the pool";
    EXPECT_EQ(taken->model.get(), takenModel) << "and its model";
}

TEST_F(ResourceProducerTest, ActionProductsWaitForARequestAndLeaveOnlyWhenTheyFit) {
    ResourceProducer* producer = MakeProducer(ResourceHarvestMode::REQUIRES_ACTION);
    Frames(1);
    // The long pause keeps harvested slots empty while the counts below are compared.
    producer->timeToProductionAfterHarvest = 100;
    EXPECT_FALSE(First(producer)->TryPickup(player)) << "not collectible";

    // The request for 10 is bounded by the 5 products and by the room for 3, so 3 leave and 2
    // stay.
    player->resourceInventory->SetTotalItemsLimit(3);
    producer->HarvestFor(player, 10, engine::Vector3(0, 1, 0));
    EXPECT_EQ(player->resourceInventory->GetAmount(woodRef), 3);
    EXPECT_EQ(producer->GetProducedCount(), 2) << "what did not fit stays in its slot";

    // A limit of 0 means no limit, not no room: the last 2 go in and make 3 + 2 = 5, although 10
    // were asked for.
    player->resourceInventory->SetTotalItemsLimit(0);
    producer->HarvestFor(player, 10, std::nullopt);
    EXPECT_EQ(producer->GetProducedCount(), 0);
    EXPECT_EQ(player->resourceInventory->GetAmount(woodRef), 5) << "every product and nothing more";
}

TEST_F(ResourceProducerTest, ProductsAreReleasedOncePerFill) {
    ResourceProducer* producer = MakeProducer(ResourceHarvestMode::REQUIRES_ACTION);
    Frames(1);
    producer->timeToProductionAfterHarvest = 0.5f;
    producer->ReleaseProducts(false);
    EXPECT_TRUE(producer->productsReleased);
    for (const auto& product : producer->GetSlots()) EXPECT_TRUE(product->collectible);

    // Marks one product by hand. If the second call released again, it would turn this back to
    // true.
    First(producer)->SetCollectible(false);
    producer->ReleaseProducts(false);
    EXPECT_FALSE(First(producer)->collectible) << "the second call does nothing";

    // Taking the last product ends the fill and clears productsReleased, so the next fill can be
    // released in its turn.
    while (producer->HasProduced()) {
        ResourcePickup* pickup = First(producer);
        pickup->MakeCollectibleAndPickup(player, nullptr);
    }
    EXPECT_FALSE(producer->productsReleased);
    // Ten frames are 1.25 seconds, which covers the half-second pause and the refill.
    Frames(10);
    ASSERT_TRUE(producer->IsFull());
    producer->ReleaseProducts(true);
    EXPECT_FALSE(First(producer)->collectible) << "with physics, collectible a second later";
    // Another 1.25 seconds carry the test past the one-second delay.
    Frames(10);
    EXPECT_TRUE(First(producer)->collectible);
}

TEST_F(ResourceProducerTest, SpotsGiveOneSlotPerSpotAndTheirModelsTheSpotsPoses) {
    ResourceProducer* producer = UnwokenProducer("SpotProducer", "spots");
    engine::GameObject* object = producer->gameObject();
    // The number of spots overrules this value: with three spots, 9 comes down to 3.
    producer->maxProduction = 9;
    producer->spawnInfo.type = ResourceSpawnInfoReference::Type::SPOTS;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* spot = engine::GameObject::Create("Spot" + std::to_string(i));
        // Each spot has its own pose, with x at 0, 1, 2 and a turn of 0, 30, 60 degrees, so a
        // product set on the wrong spot cannot match.
        spot->transform()->SetPositionAndRotation({static_cast<float>(i), 0, 2},
                                                  engine::Quaternion::Euler(0, 30.0f * static_cast<float>(i), 0));
        producer->spawnInfo.spawnSpots.spots.emplace_back(spot->transform());
    }
    object->SetActive(true);
    Frames(1);

    EXPECT_EQ(producer->maxProduction, 3);
    EXPECT_EQ(producer->GetProducedCount(), 3);
    for (int slot = 0; slot < 3; ++slot) {
        engine::Transform* spot = producer->spawnInfo.spawnSpots.spots[static_cast<size_t>(slot)].get();
        EXPECT_FALSE(spot->gameObject()->activeSelf()) << "authored spots are hidden";
        ResourcePickup* pickup = producer->GetProduct(slot).get();
        EXPECT_EQ(pickup->transform()->position(), spot->position());
        EXPECT_TRUE(pickup->transform()->rotation() == spot->rotation());
        // The model's name starts with the spot's name, so it was made from the spot's object and
        // not from wood's world model. It has to be active although the spot itself is hidden.
        EXPECT_TRUE(pickup->model->name().starts_with(spot->gameObject()->name()));
        EXPECT_TRUE(pickup->model->activeSelf());
    }
}

TEST_F(ResourceProducerTest, UpgradesSetCapacityAndSpeedAndSaveBesideTheRecord) {
    // The object stays inactive for the whole test, so the getters and the JSON are checked with
    // no production running.
    engine::GameObject* object = engine::GameObject::Create("Upgradable");
    object->SetActive(false);
    auto* producer = object->AddComponent<UpgradableResourceProducer>();
    producer->type = "upgradable";
    EXPECT_EQ(producer->GetBaseCapacity(), 5) << "without upgrades";
    EXPECT_FLOAT_EQ(producer->GetTimeMultiplier(), 1);

    // Preset affects: level 1 of each upgrade is in force.
    producer->maxProductionUpgrade = engine::ScriptableObject::CreateInstance<Upgrade>();
    producer->maxProductionUpgrade->affectMode = Vanto::Core::CostMode::PRESET_VALUES;
    // The array is indexed by level. At level 1 the 50 acts as a percentage of the base capacity:
    // 5 * 50 / 100 = 2.5, rounded up to 3.
    producer->maxProductionUpgrade->presetAffects = {0, 50};
    producer->maxProductionUpgrade->_level = 1;
    producer->speedUpgrade = engine::ScriptableObject::CreateInstance<Upgrade>();
    producer->speedUpgrade->affectMode = Vanto::Core::CostMode::PRESET_VALUES;
    producer->speedUpgrade->presetAffects = {0, 100};
    producer->speedUpgrade->_level = 1;
    EXPECT_EQ(producer->GetBaseCapacity(), 8) << "5 + ceil(2.5)";
    // The one speed upgrade acts on both times, that of filling up and that of the pause after a
    // harvest.
    EXPECT_FLOAT_EQ(producer->GetTimeToMaxProduction(), 2.5f);
    EXPECT_FLOAT_EQ(producer->GetTimeToProductionAfterHarvest(), 5);

    const engine::Json saved = producer->SaveToJson();
    // Only the level is saved; the affect values stay with the upgrade asset.
    EXPECT_EQ(saved["maxProductionUpgrade"], (engine::Json{{"level", 1}}));
    // Set back to 0, so that the 1 read after loading can only come from the saved record.
    producer->maxProductionUpgrade->_level = 0;
    producer->LoadFromJson(saved);
    EXPECT_EQ(producer->maxProductionUpgrade->Level(), 1);
}

TEST_F(ResourceProducerTest, StackPlacerRaisesEachProductByTheOnesBelow) {
    ResourceProducer* producer = MakeProducer();
    producer->timing = ProductionTiming::FIXED_TIME;
    auto* placer = producer->gameObject()->AddComponent<StackPlacer>();
    Frames(100);
    ASSERT_GE(producer->GetProducedCount(), 3);
    while (producer->GetProducedCount() > 1) First(producer)->TryPickup(player);
    // A lone product has nothing below it, so placing it adds no height.
    ResourcePickup* only = First(producer);
    only->transform()->set_position({0, 0, 0});
    placer->PlaceOnStack(producer, only);
    EXPECT_EQ(only->transform()->position(), engine::Vector3(0, 0, 0));

    ResourceProducer* full = MakeProducer();
    // Set before the first frame, in time for the fill to stop at three products.
    full->maxProduction = 3;
    Frames(1);
    ResourcePickup* top = First(full);
    // Starting at the origin and not collectible, the product shows both effects of the placer:
    // the height and the switch back to collectible.
    top->transform()->set_position({0, 0, 0});
    top->SetCollectible(false);
    // The placer sits on the other producer's object but works on the one passed in. Two one-unit
    // cubes lie below the top product, so it rises to 2.
    placer->PlaceOnStack(full, top);
    EXPECT_EQ(top->transform()->position(), engine::Vector3(0, 2, 0));
    EXPECT_TRUE(top->collectible);
}

TEST_F(ResourceProducerTest, FindNearestSkipsOtherResourcesAndEmptyProducersWhenAsked) {
    ResourceProducer* nearEmpty = MakeProducer(ResourceHarvestMode::INSTANTLY_COLLECTIBLE, {1, 0, 0});
    nearEmpty->isProductionEnabled = false;
    nearEmpty->Start();
    ResourceProducer* far = MakeProducer(ResourceHarvestMode::INSTANTLY_COLLECTIBLE, {9, 0, 0});
    ResourceProducer* stoneNear = MakeProducer(ResourceHarvestMode::INSTANTLY_COLLECTIBLE, {0.5f, 0, 0});
    // At 0.5 this one is the closest of the three, but it no longer makes wood, so a search for
    // wood has to pass over it.
    stoneNear->resource = stoneRef;
    Frames(1);
    // Production is turned off before the loop, since with a pause of zero the emptied slots could
    // fill again.
    nearEmpty->isProductionEnabled = false;
    while (nearEmpty->HasProduced()) First(nearEmpty)->TryPickup(player);

    // The wood producers stand at 1 and 9. The empty one at 1 wins unless stock is demanded, and a
    // resource that nobody produces gives null.
    EXPECT_EQ(ResourceProducer::FindNearest({0, 0, 0}, woodRef, false), nearEmpty);
    EXPECT_EQ(ResourceProducer::FindNearest({0, 0, 0}, woodRef, true), far);
    EXPECT_EQ(ResourceProducer::FindNearest({0, 0, 0}, ResourceReference("moonrock"), false), nullptr);
}

TEST_F(ResourceProducerTest, DeparentPointHoldsNewProductsThenLetsThemGo) {
    ResourceProducer* producer = UnwokenProducer("Held", "held");
    engine::GameObject* object = producer->gameObject();
    // With a single slot there is one product to hold, so the finished event is expected exactly
    // once.
    producer->maxProduction = 1;
    producer->spawnInfo.type = ResourceSpawnInfoReference::Type::POINT;
    producer->spawnInfo.spawnPoint.point = object->transform();
    // Added while the object is inactive, so the hold is in place before the first product
    // appears.
    auto* hold = object->AddComponent<DeparentPoint>();
    hold->point = engine::GameObject::Create("Hand")->transform();
    hold->deparentTiming = DeparentTiming::DEPARENT_AT_FIXED_TIME;
    int released = 0;
    hold->deparentFinishedEvent.Subscribe([&](ResourceProducer*, ResourcePickup*) { ++released; });
    object->SetActive(true);

    Frames(1);
    ResourcePickup* pickup = First(producer);
    EXPECT_EQ(pickup->transform()->parent(), hold->point.get());
    EXPECT_FALSE(pickup->collectible);
    // Within these 1.25 seconds the product leaves the hand, ends up with no parent and becomes
    // collectible.
    Frames(10);
    EXPECT_EQ(pickup->transform()->parent(), nullptr);
    EXPECT_TRUE(pickup->collectible);
    EXPECT_EQ(released, 1);
}
