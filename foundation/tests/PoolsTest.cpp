/*
 * Exercises RoundRobinPool with plain integers, whose values show which slot was handed out, and
 * then ObjectPoolManager with copies of GameObjects. The pool tests fix the search order, the
 * growth and the release rules; the manager tests cover how Get and Release pair a copy with its
 * template's pool, switch it on and off and report status. An item taken has to be released before
 * it can be handed out again, and Get adds one when none is free.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/core/GameObject.h"
#include "foundation/pools/ObjectPoolManager.h"
#include "foundation/pools/RoundRobinPool.h"

namespace {

using engine::GameObject;
using engine::LogType;
using engine::Quaternion;
using engine::Vector3;
using engine::testing::EngineFixture;
using engine::testing::LogCapture;
using ::testing::ElementsAre;

// Items numbered in order of creation.
RoundRobinPool<int> NumberedPool(int size) {
    // The counter sits behind a shared pointer because the lambda is copied into the pool and
    // outlives this function; copies of it go on with the same numbering.
    auto next = std::make_shared<int>(0);
    return RoundRobinPool<int>([next] { return (*next)++; }, size);
}

class PoolsTest : public EngineFixture {};

TEST_F(PoolsTest, HandsOutRoundRobinStartingAfterTheFirstEntryAndGrowsByOne) {
    RoundRobinPool<int> pool = NumberedPool(3);
    EXPECT_EQ(pool.Count(), 3);
    // Braces evaluate their elements left to right, so the calls run as written. The search begins
    // after index 0, hence 1, 2 and then 0 on wrapping round.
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
    // The search goes on from index 1, the slot just freed, so nothing is added.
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
    // The search goes on at 200, still in use, wraps to 5 and then reaches 150; with none left the
    // pool adds item 201, which makes 202 in use.
    std::vector<int> wrapped{pool.Get(), pool.Get(), pool.Get()};
    EXPECT_THAT(wrapped, ElementsAre(5, 150, 201));
    EXPECT_EQ(pool.InUseCount(), 202);
}

TEST_F(PoolsTest, ReleasingAnItemNotHandedOutOnlyWarns) {
    LogCapture log;
    RoundRobinPool<int> pool = NumberedPool(2);
    // Item 1, since the first search starts past index 0.
    const int item = pool.Get();
    pool.Release(item);
    pool.Release(item);
    EXPECT_EQ(log.Count(LogType::Warning, "This object pool does not contain the item provided: 1"), 1u);
    EXPECT_EQ(pool.InUseCount(), 0);
    // ReleaseObject unpacks the std::any as the pool's own item type, so another type throws
    // instead of warning.
    EXPECT_THROW(pool.ReleaseObject(std::any(std::string("other kind"))), std::bad_any_cast);
    // Hands out 0, the entry after 1, which is the one released next.
    pool.Get();
    pool.ReleaseObject(std::any(0));
    EXPECT_EQ(pool.InUseCount(), 0);
}

TEST_F(PoolsTest, ManagerMakesAPoolOnFirstUseAndHandsCopiesOutActiveAndPlaced) {
    GameObject* prefab = GameObject::Create("Spark");
    // Inactive, so that an active copy shows Get switching it on and not the template's state
    // carrying over.
    prefab->SetActive(false);
    GameObject* copy = ObjectPoolManager::Get(prefab, Vector3(1, 2, 3), Quaternion::identity);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, prefab);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
    ObjectPoolManager::Release(copy);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(ObjectPoolManager::Get(prefab), copy) << "a pool of one copy, reused";
    GameObject* second = ObjectPoolManager::Get(prefab);
    EXPECT_NE(second, copy) << "grows when all are out";
}

TEST_F(PoolsTest, CopiesGoUnderThePoolsParentOrTheRoot) {
    GameObject* prefab = GameObject::Create("Coin");
    engine::Transform* root = GameObject::Create("PoolRoot")->transform();
    engine::Transform* parent = GameObject::Create("Shelf")->transform();
    // The root serves pools made without a parent: Coin has Shelf and stays there, Gem falls back
    // to PoolRoot.
    ObjectPoolManager::instance()->root = root;
    ObjectPoolManager::CreatePool(prefab, 2, parent);
    GameObject* rooted = GameObject::Create("Gem");
    ObjectPoolManager::CreatePool(rooted, 1);
    EXPECT_EQ(ObjectPoolManager::Get(prefab)->transform()->parent(), parent);
    EXPECT_EQ(ObjectPoolManager::Get(rooted)->transform()->parent(), root);
}

TEST_F(PoolsTest, ReleasingAStrangerDeactivatesItAndWarns) {
    LogCapture log;
    GameObject* stranger = GameObject::Create("Stranger");
    ObjectPoolManager::Release(stranger);
    EXPECT_FALSE(stranger->activeSelf());
    EXPECT_EQ(log.Count(LogType::Warning, "No pool contains the object: Stranger"), 1u);
}

TEST_F(PoolsTest, SecondPoolForATemplateFailsAndKeepsTheFirst) {
    GameObject* prefab = GameObject::Create("Smoke");
    ObjectPoolManager::CreatePool(prefab, 2);
    GameObject* copy = ObjectPoolManager::Get(prefab);
    try {
        // The refusal leaves the first pool as it was: the status below still totals 2, and the
        // copy taken earlier goes back into it.
        ObjectPoolManager::CreatePool(prefab, 5);
        ADD_FAILURE() << "no error";
    } catch (const ObjectPoolManager::PoolExistsError& e) {
        EXPECT_STREQ(e.what(), "Pool for prefab Smoke has already been created");
    }
    ObjectPoolManager::Release(copy);
    LogCapture log;
    ObjectPoolManager::LogStatus();
    EXPECT_EQ(log.Count(LogType::Log, "Object Pool for Prefab: Smoke In Use: 0 Total 2"), 1u);
}

TEST_F(PoolsTest, StatusIsLoggedOncePerFrameOfChangesWhenAsked) {
    GameObject* prefab = GameObject::Create("Dust");
    ObjectPoolManager::instance()->logStatus = true;
    GameObject* copy = ObjectPoolManager::Get(prefab);
    LogCapture log;
    // The first Step logs the change made by Get; the second has nothing new to report, so the
    // count stays 1.
    Step();
    Step();
    EXPECT_EQ(log.Count(LogType::Log, "Object Pool for Prefab: Dust In Use: 1 Total 1"), 1u);
    // Calling the callback directly plays the end of a particle effect; the component releases its
    // own object, which takes the use count from 1 to 0.
    copy->AddComponent<PoolReturnOnParticleStop>()->OnParticleSystemStopped();
    Step();
    EXPECT_EQ(log.Count(LogType::Log, "Object Pool for Prefab: Dust In Use: 0 Total 1"), 1u);
}

}  // namespace
