/*
 * Checks a manager singleton that makes its own game object on first access, or adopts one already
 * placed in the scene and renames that object after the class. Finding several copies is treated
 * as an error: all of them go and a new one takes their place. Destroyed managers must not be
 * handed out again, so the next access makes another.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "SingletonFixture.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace {

using engine::GameObject;
using engine::LogType;
using engine::Object;
using engine::testing::LogCapture;

ENGINE_REGISTER(ProbeManager, "Tests.ProbeManager", engine::MonoBehaviour) {}
// This and the two settings types below are not used by the tests here, but by the singleton tests
// for behaviours and assets.
ENGINE_REGISTER(ProbeBehaviour, "Tests.ProbeBehaviour", engine::MonoBehaviour) {}
ENGINE_REGISTER(ProbeSettings, "Tests.ProbeSettings", engine::ScriptableObject) {
    type.Field("value", &ProbeSettings::value);
}
ENGINE_REGISTER(MissingSettings, "Tests.MissingSettings", engine::ScriptableObject) {}

TEST_F(SingletonTest, ManagerIsCreatedOnceUnderItsClassName) {
    ProbeManager* first = ProbeManager::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "ProbeManager");
    EXPECT_EQ(ProbeManager::instance(), first);
    EXPECT_EQ(Object::FindObjectsOfType<ProbeManager>().size(), 1u);
}

TEST_F(SingletonTest, PlacedManagerIsTakenAndRenamed) {
    auto* placed = GameObject::Create("Managers")->AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::instance(), placed);
    EXPECT_EQ(placed->gameObject()->name(), "ProbeManager");
}

TEST_F(SingletonTest, DuplicateManagersAreAllDestroyedAndReplaced) {
    LogCapture log;
    auto* a = GameObject::Create("A")->AddComponent<ProbeManager>();
    auto* b = GameObject::Create("B")->AddComponent<ProbeManager>();
    // These references read as empty once their object is destroyed, which the raw pointers a and
    // b cannot show.
    engine::Ref<ProbeManager> refA(a), refB(b);
    // The replacement is returned by the same call that finds the duplicates, so neither old copy
    // is ever handed out.
    ProbeManager* fresh = ProbeManager::instance();
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    EXPECT_EQ(log.Count(LogType::Error,
                        "Class ProbeManager exists multiple times in violation of singleton pattern. "
                        "Destroying all copies"),
              1u);
    Step();
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    // The clean-up during the step must remove only the two old copies and leave the replacement
    // registered.
    EXPECT_EQ(ProbeManager::instance(), fresh);
    EXPECT_EQ(Object::FindObjectsOfType<ProbeManager>().size(), 1u);
}

TEST_F(SingletonTest, DestroyedManagerCountsAsAbsent) {
    ProbeManager* first = ProbeManager::instance();
    Object::Destroy(first->gameObject());
    Step();
    ProbeManager* second = ProbeManager::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Object::FindObjectsOfType<ProbeManager>().size(), 1u);
}

}  // namespace
