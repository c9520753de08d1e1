/*
 * Checks the shared pool manager, which hands out copies of a template and takes them back for
 * reuse. The tests get and release copies through static calls, then look at the copy's identity,
 * active state and parent, or at captured log messages. A pool arises on the first request or is
 * created beforehand with a size and an optional parent. The status lines, with their in-use and
 * total numbers, serve to look inside a pool.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "PoolsFixture.h"
#include "engine/core/GameObject.h"
#include "foundation/pools/ObjectPoolManager.h"
#include "foundation/pools/RoundRobinPool.h"

namespace {

using engine::GameObject;
using engine::LogType;
using engine::Quaternion;
using engine::Vector3;
using engine::testing::LogCapture;

TEST_F(PoolsTest, ManagerMakesAPoolOnFirstUseAndHandsCopiesOutActiveAndPlaced) {
    GameObject* prefab = GameObject::Create("Spark");
    // The template is inactive, so an active copy shows that the manager switches it on.
    prefab->SetActive(false);
    GameObject* copy = ObjectPoolManager::Get(prefab, Vector3(1, 2, 3), Quaternion::identity);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, prefab);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
    ObjectPoolManager::Release(copy);
    EXPECT_FALSE(copy->activeSelf());
    // Getting the same pointer back proves reuse. With that one copy out again, the next request
    // has to make a new one.
    EXPECT_EQ(ObjectPoolManager::Get(prefab), copy) << "a pool of one copy, reused";
    GameObject* second = ObjectPoolManager::Get(prefab);
    EXPECT_NE(second, copy) << "grows when all are out";
}

TEST_F(PoolsTest, CopiesGoUnderThePoolsParentOrTheRoot) {
    GameObject* prefab = GameObject::Create("Coin");
    engine::Transform* root = GameObject::Create("PoolRoot")->transform();
    engine::Transform* parent = GameObject::Create("Shelf")->transform();
    // The root is set before the pools are created, so the pool made without a parent can place
    // its copy there.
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
    // A copy is out while the second creation fails. Releasing it afterwards must still reach the
    // first pool, and the total of 2 instead of 5 shows that the failed call changed nothing.
    GameObject* copy = ObjectPoolManager::Get(prefab);
    try {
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
    // The capture begins after the request, so the line counted below is written by a step. The
    // second step adds none because nothing changed in between.
    LogCapture log;
    Step();
    Step();
    EXPECT_EQ(log.Count(LogType::Log, "Object Pool for Prefab: Dust In Use: 1 Total 1"), 1u);
    // Calling the particle callback by hand returns the copy to its pool. That is a new change, so
    // the next step logs again, now with none in use.
    copy->AddComponent<PoolReturnOnParticleStop>()->OnParticleSystemStopped();
    Step();
    EXPECT_EQ(log.Count(LogType::Log, "Object Pool for Prefab: Dust In Use: 0 Total 1"), 1u);
}

}  // namespace
