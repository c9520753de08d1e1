#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "PoolsFixture.h"
#include "engine/core/GameObject.h"
#include "foundation/pools/RoundRobinPool.h"

namespace {

using engine::LogType;
using engine::testing::LogCapture;
using ::testing::ElementsAre;

// Items numbered in order of creation.
RoundRobinPool<int> NumberedPool(int size) {
    auto next = std::make_shared<int>(0);
    return RoundRobinPool<int>([next] { return (*next)++; }, size);
}

TEST_F(PoolsTest, HandsOutRoundRobinStartingAfterTheFirstEntryAndGrowsByOne) {
    RoundRobinPool<int> pool = NumberedPool(3);
    EXPECT_EQ(pool.Count(), 3);
    std::vector<int> got{pool.Get(), pool.Get(), pool.Get()};
    EXPECT_THAT(got, ElementsAre(1, 2, 0));
    EXPECT_EQ(pool.InUseCount(), 3);
    EXPECT_EQ(pool.Get(), 3);
    EXPECT_EQ(pool.Count(), 4);
}

TEST_F(PoolsTest, AReleasedItemIsTheNextOneHandedOut) {
    RoundRobinPool<int> pool = NumberedPool(3);
    pool.Get();
    pool.Get();
    pool.Get();  // the last probed index is now 0
    pool.Release(1);
    EXPECT_EQ(pool.InUseCount(), 2);
    EXPECT_EQ(pool.Get(), 1);
    EXPECT_EQ(pool.Count(), 3);
}

// Free entries past the last one handed out are found across the pool, wrapping round, however
// far away they are; a full pool grows by one and keeps its place.
TEST_F(PoolsTest, LargePoolFindsTheNextFreeEntryAfterTheLastAndWraps) {
    RoundRobinPool<int> pool = NumberedPool(200);
    for (int i = 0; i < 200; ++i) pool.Get();  // all in use; the last handed out was 0
    EXPECT_EQ(pool.Get(), 200);
    EXPECT_EQ(pool.Count(), 201);

    for (int item : {3, 64, 130, 199}) pool.Release(item);
    std::vector<int> got{pool.Get(), pool.Get(), pool.Get(), pool.Get()};
    EXPECT_THAT(got, ElementsAre(3, 64, 130, 199));

    pool.Release(5);
    pool.Release(150);  // behind and ahead of the last one handed out (199)
    std::vector<int> wrapped{pool.Get(), pool.Get(), pool.Get()};
    EXPECT_THAT(wrapped, ElementsAre(5, 150, 201));
    EXPECT_EQ(pool.InUseCount(), 202);
}

TEST_F(PoolsTest, ReleasingAnItemNotHandedOutOnlyWarns) {
    LogCapture log;
    RoundRobinPool<int> pool = NumberedPool(2);
    const int item = pool.Get();
    pool.Release(item);
    pool.Release(item);
    EXPECT_EQ(log.Count(LogType::Warning, "This object pool does not contain the item provided: 1"), 1u);
    EXPECT_EQ(pool.InUseCount(), 0);
    EXPECT_THROW(pool.ReleaseObject(std::any(std::string("other kind"))), std::bad_any_cast);
    pool.Get();
    pool.ReleaseObject(std::any(0));
    EXPECT_EQ(pool.InUseCount(), 0);
}

}  // namespace
