/*
 * Checks that lookups by id or tier return the registered resource or null, and that each resource
 * gets one cached model.
 */
#include "production/resources/ResourceValueFactors.h"

#include "ProductionFixture.h"

class ResourceValueFactorsTest : public ProductionFixture {};

TEST_F(ResourceValueFactorsTest, FindsResourcesByIdAndByTierInRegistryOrder) {
    EXPECT_EQ(ResourceValueFactors::FindResourceById("stone"), stone);
    EXPECT_EQ(ResourceValueFactors::FindResourceById("moonrock"), nullptr);
    EXPECT_EQ(ResourceValueFactors::FindResourceByTier(18), stone);
    EXPECT_EQ(ResourceValueFactors::FindResourceByTier(7), nullptr);

    // Granite shares stone's tier but is registered later, so the lookup by tier must still give
    // stone.
    Resource* granite = AddResource("granite", 18, 1);
    EXPECT_EQ(ResourceValueFactors::FindResourceByTier(18), stone) << "the first of two";
    EXPECT_NE(granite, nullptr);
}

TEST_F(ResourceValueFactorsTest, CachedWorldModelIsOneInactiveCopyPerResource) {
    engine::GameObject* first = factors->GetCachedWorldModel(wood);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_NE(first, wood->worldModel.get());
    EXPECT_EQ(first->transform()->parent(), factors->transform());
    // A repeated request returns the same pointer, so callers share one object and a change to it
    // is seen by all of them.
    EXPECT_EQ(factors->GetCachedWorldModel(wood), first);
    engine::GameObject* second = factors->GetCachedWorldModel(stone);
    EXPECT_NE(second, first);
    EXPECT_EQ(factors->GetCachedWorldModel(nullptr), nullptr);
}
