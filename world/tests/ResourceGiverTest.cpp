/*
 * Checks how a giver opens and closes an interaction point according to what its producer holds,
 * and how the products reach the player standing there. The fixture puts producer and giver on one
 * tree, production is run by hand through Produce, and a frame follows so that the giver can
 * update the point. The first two tests follow products into the player's inventory, the last one
 * the mode that leaves them lying as collectibles.
 */
#include "world/interaction/ResourceGiver.h"

#include <gtest/gtest.h>

#include "InteractionFixture.h"
#include "production/inventory/ResourceStorage.h"
#include "production/producers/ResourceProducer.h"

namespace {

class ResourceGiverTest : public InteractionFixture {
protected:
    void SetUp() override {
        InteractionFixture::SetUp();
        MakePickupFactory();
        point = MakePoint("GiverPoint");
        engine::GameObject* tree = engine::GameObject::Create("Tree");
        // Inactive until both components are filled in, so that neither starts without its
        // resource, limit or point.
        tree->SetActive(false);
        producer = tree->AddComponent<ResourceProducer>();
        producer->type = "tree";
        producer->resource = woodRef;
        producer->maxProduction = 5;
        producer->isProductionEnabled = false;  // the test produces by hand
        producer->spawnInfo.type = ResourceSpawnInfoReference::Type::POINT;
        producer->spawnInfo.spawnPoint.point = tree->transform();
        giver = tree->AddComponent<ResourceGiver>();
        giver->interactionPoint = point;
        tree->SetActive(true);
        Frames(1);
    }
    void Produce(int count) {
        for (int i = 0; i < count; ++i) producer->Produce();
    }
    double Wood() const { return player->resourceInventory->GetAmount(woodRef); }

    EnterInteraction* point = nullptr;
    ResourceProducer* producer = nullptr;
    ResourceGiver* giver = nullptr;
};

TEST_F(ResourceGiverTest, AFullProducerOpensThePointAndThePlayerInsideIsGivenAtTheFixedRate) {
    EXPECT_FALSE(point->IsInteractable()) << "nothing to take";
    Produce(4);
    Frames(1);
    EXPECT_FALSE(point->IsInteractable()) << "four of five is not full";
    // Entering a closed point begins nothing, but the visit is remembered: when the fifth product
    // opens the point, the interaction begins without a new entry.
    point->OnTriggerEnter(playerCollider);
    EXPECT_TRUE(point->interactingObjects.empty());

    Produce(1);
    Frames(1);
    EXPECT_TRUE(point->IsInteractable());
    EXPECT_FALSE(point->interactingObjects.empty()) << "the player inside begins at once";
    Frames(1);
    EXPECT_EQ(Wood(), 1) << "the first give comes on the first frame";
    Frames(1);
    EXPECT_EQ(Wood(), 1) << "0.25 s between gives, frames of 0.125 s";
    Frames(1);
    EXPECT_EQ(Wood(), 2);
    // One give every second frame: the first came on frame 1, the second on frame 3, and these six
    // frames bring those of frames 5, 7 and 9, which makes 5.
    Frames(6);
    EXPECT_EQ(Wood(), 5);
    EXPECT_FALSE(point->IsInteractable()) << "emptied: closed in the same frame";
    EXPECT_TRUE(point->interactingObjects.empty());
}

TEST_F(ResourceGiverTest, WithoutTheFullRequirementAnyProductOpensThePoint) {
    giver->requireCompleteProductionToUse = false;
    // The number asked for in one give. With 2 products there, a single frame hands over both and
    // the emptied point closes.
    giver->numResourcesToGive = 3;
    Produce(2);
    Frames(1);
    EXPECT_TRUE(point->IsInteractable());
    point->OnTriggerEnter(playerCollider);
    Frames(1);
    EXPECT_EQ(Wood(), 2) << "three asked, two there";
    EXPECT_FALSE(point->IsInteractable());
}

TEST_F(ResourceGiverTest, ReleasingMakesEveryProductCollectibleOncePerFill) {
    giver->giveMode = ResourceGiveMode::MAKE_ALL_COLLECTIBLE;
    giver->giveResourceCharacterAnimation = "Shake";
    // Products of this mode are not collectible by themselves, which the first loop confirms, so
    // the change in the second loop comes from the release.
    producer->harvestMode = ResourceHarvestMode::REQUIRES_ACTION;
    Produce(5);
    Frames(1);
    point->OnTriggerEnter(playerCollider);
    for (const auto& product : producer->GetSlots()) EXPECT_FALSE(product->collectible);
    Frames(1);
    EXPECT_TRUE(producer->productsReleased);
    for (const auto& product : producer->GetSlots()) EXPECT_TRUE(product->collectible);
    EXPECT_TRUE(point->IsInteractable()) << "while the products lie released the availability is left alone";

    giver->giveResourceCharacterAnimation.clear();
    // Reset by hand while the player is still inside, so the missing animation name is what keeps
    // the next frame from releasing again.
    producer->productsReleased = false;
    Frames(1);
    EXPECT_FALSE(producer->productsReleased) << "without an animation name nothing is released";
}

}  // namespace
