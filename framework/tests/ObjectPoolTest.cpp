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

TEST_F(UtilityTest, PoolKeepsAtMostItsInactiveLimit) {
    int made = 0, destroyed = 0, reset = 0;
    ObjectPool<std::shared_ptr<int>> pool([&] { return std::make_shared<int>(++made); },
                                          [&](std::shared_ptr<int>&) { ++destroyed; },
                                          [&](std::shared_ptr<int>&) { ++reset; });
    pool.set_MaximumInactiveElements(1);
    auto a = pool.Get();
    auto b = pool.Get();
    pool.Release(a);
    pool.Release(b);
    pool.Release(b);  // not handed out any more: nothing happens
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(reset, 2);
    EXPECT_EQ(pool.Inactive(), 1);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Count(), 2);
    pool.Populate(3);
    EXPECT_EQ(pool.Inactive(), 3);
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(destroyed, 4);
}

}  // namespace utilitytests
