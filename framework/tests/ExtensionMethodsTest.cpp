/*
 * Checks the collection helpers on small literal inputs whose results can be worked out by hand,
 * with emphasis on the edges: cycles, items outside the list, indexes out of range and empty
 * lists.
 */
#include <gtest/gtest.h>

#include <thread>

#include "FrameworkFixture.h"
#include "UtilityFixture.h"
#include "engine/core/GameObject.h"
#include "framework/utility/ExtensionMethods.h"
#include "framework/utility/Json.h"
#include "framework/utility/ObjectPool.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/SmartProperty.h"
#include "framework/utility/ThreadUtility.h"

using namespace Velloran;
namespace ext = Velloran::ExtensionMethods;
namespace utilitytests {

TEST_F(UtilityTest, TopologicalSortPullsDependenciesForwardAndFindsCycles) {
    // Turns a map such as A to "C" into a dependency lookup, one character per item. The returned
    // lambda copies the map, because the parameter is gone once deps returns.
    auto deps = [](std::map<char, std::string> graph) {
        return [graph](const char& c) {
            auto it = graph.find(c);
            return it == graph.end() ? std::vector<char>{}
                                     : std::vector<char>(it->second.begin(), it->second.end());
        };
    };
    EXPECT_EQ(ext::TopologicalSort(std::vector<char>{'A', 'B', 'C'}, deps({{'A', "C"}}), true),
              (std::vector<char>{'C', 'A', 'B'}));
    // X is not in the input list, yet it is added to the result as a dependency of A.
    EXPECT_EQ(ext::TopologicalSort(std::vector<char>{'A', 'B'}, deps({{'A', "X"}}), true),
              (std::vector<char>{'X', 'A', 'B'}));
    // Without the throw flag the cycle is cut: A leads to B, B's way back to A is ignored, so B is
    // emitted first.
    EXPECT_EQ(ext::TopologicalSort(std::vector<char>{'A', 'B'}, deps({{'A', "B"}, {'B', "A"}}), false),
              (std::vector<char>{'B', 'A'}));
    try {
        ext::TopologicalSort(std::vector<char>{'A', 'B'}, deps({{'A', "B"}, {'B', "A"}}), true);
        FAIL();
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Cyclic dependency found on item 'A'");
    }
}

TEST_F(UtilityTest, CollectionHelpers) {
    std::vector<int> list{1, 2, 3};
    // Index 3 is one past the end and -1 is below the start; both swaps leave the list alone.
    ext::Swap(list, 0, 3);
    ext::Swap(list, -1, 0);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    ext::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(ext::Last(std::vector<int>{}), 0);
    EXPECT_EQ(ext::DistinctBy(std::vector<std::string>{"apple", "avocado", "banana", "blue"},
                              [](const std::string& s) { return s[0]; }),
              (std::vector<std::string>{"apple", "banana"}));
    struct Fixed {
        int value;
        int Next(int, int) { return value; }
    } zero{0};
    std::vector<int> shuffled{1, 2, 3, 4};
    ext::Shuffle(shuffled, zero);  // each step swaps the first element with the last open one
    // With the index always 0 the list goes 1234, 4231, 3241, 2341.
    EXPECT_EQ(shuffled, (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(ext::PickRandom(std::vector<int>{}, zero), 0);
}

}  // namespace utilitytests
