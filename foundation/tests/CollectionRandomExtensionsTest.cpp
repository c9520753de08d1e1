/*
 * Checks the random helpers for lists and maps by property rather than by exact draws, so no
 * expected value depends on the generator's sequence. The tests that take or sample entries reseed
 * the shared engine generator with eight seeds and compare sizes, counts and contents. The removal
 * test at the end uses no randomness.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "UtilitiesFixture.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/util/CollectionRandomExtensions.h"

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;
namespace cre = CollectionRandomExtensions;

TEST_F(UtilitiesTest, PickRandomOfNothingDrawsNothing) {
    engine::Random::InitState(3);
    // An empty list must give a default value without advancing the generator, so the state is
    // compared before and after both calls.
    const auto before = engine::Random::state();
    EXPECT_EQ(cre::PickRandom(std::vector<int>{}), 0);
    EXPECT_EQ(cre::PickRandom(std::vector<std::string>{}), "");
    EXPECT_EQ(engine::Random::state(), before);
    EXPECT_EQ(cre::PickRandom(std::vector<int>{42}), 42);
}

TEST_F(UtilitiesTest, TakeRandomRemovesWhatItReturns) {
    for (int seed = 0; seed < 8; ++seed) {
        engine::Random::InitState(seed);
        std::vector<int> list{1, 2, 3};
        const int taken = cre::TakeRandom(list);
        ASSERT_EQ(list.size(), 2u);
        // The values are distinct, so a count of zero proves the returned one has left the list.
        EXPECT_EQ(std::count(list.begin(), list.end(), taken), 0);
        list.push_back(taken);
        EXPECT_THAT(list, UnorderedElementsAre(1, 2, 3));
    }
}

TEST_F(UtilitiesTest, RandomSubsetUsesEachPositionOnceAndLeavesTheListAlone) {
    const std::vector<int> list{5, 5, 6, 7};
    for (int seed = 0; seed < 8; ++seed) {
        engine::Random::InitState(seed);
        // Ten is more than the four entries, so the whole list comes back, both fives included.
        EXPECT_THAT(cre::RandomSubset(list, 10), UnorderedElementsAreArray(list));
        const std::vector<int> two = cre::RandomSubset(list, 2);
        EXPECT_EQ(two.size(), 2u);
        // 5 may show up twice because the list holds it twice, but a second 6 would mean one
        // position was used again.
        for (int v : two)
            EXPECT_LE(std::count(two.begin(), two.end(), v), std::count(list.begin(), list.end(), v));
    }
    EXPECT_TRUE(cre::RandomSubset(list, 0).empty());
    EXPECT_THAT(list, ElementsAre(5, 5, 6, 7));
}

TEST_F(UtilitiesTest, RemoveWhereDropsMatchingEntriesOnly) {
    std::map<std::string, int> map{{"a", 1}, {"b", 2}, {"c", 3}};
    // The predicate hits "a" by key and "c" by value, leaving "b" with 2.
    cre::RemoveWhere(map, [](const std::string& key, int value) { return key == "a" || value == 3; });
    EXPECT_EQ(map, (std::map<std::string, int>{{"b", 2}}));
    cre::RemoveWhere(map, [](const std::string&, int) { return true; });
    EXPECT_TRUE(map.empty());
}

}  // namespace
