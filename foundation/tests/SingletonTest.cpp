/*
 * Checks three ways of reaching a single instance through small probe types: a manager made on
 * demand, a behaviour that registers itself on waking and a settings asset loaded from resources.
 * They differ in what happens when nothing is there: the manager is created, the behaviour gives
 * null, and the asset gives null and logs an error. Destroyed objects are checked after a Step.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/util/SafeInstancedAsset.h"
#include "foundation/util/SafeInstancedBehaviour.h"
#include "foundation/util/SafeInstancedManager.h"

namespace {

using engine::GameObject;
using engine::LogType;
using engine::Object;
using engine::testing::EngineFixture;
using engine::testing::LogCapture;

class ProbeManager : public SafeInstancedManager<ProbeManager> {};
class ProbeBehaviour : public SafeInstancedBehaviour<ProbeBehaviour> {};
class ProbeSettings : public SafeInstancedAsset<ProbeSettings> {
public:
    int value = 0;
};
class MissingSettings : public SafeInstancedAsset<MissingSettings> {};

ENGINE_REGISTER(ProbeManager, "Tests.ProbeManager", engine::MonoBehaviour) {}
ENGINE_REGISTER(ProbeBehaviour, "Tests.ProbeBehaviour", engine::MonoBehaviour) {}
ENGINE_REGISTER(ProbeSettings, "Tests.ProbeSettings", engine::ScriptableObject) {
    type.Field("value", &ProbeSettings::value);
}
ENGINE_REGISTER(MissingSettings, "Tests.MissingSettings", engine::ScriptableObject) {}

class SingletonTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The instance belongs to the class and not to the fixture, so a pointer from an earlier
        // test would otherwise remain.
        ProbeManager::set_instance(nullptr);
    }
};

TEST_F(SingletonTest, ManagerIsCreatedOnceUnderItsClassName) {
    ProbeManager* first = ProbeManager::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "ProbeManager");
    EXPECT_EQ(ProbeManager::instance(), first);
    EXPECT_EQ(Object::FindObjectsOfType<ProbeManager>().size(), 1u);
}

TEST_F(SingletonTest, PlacedManagerIsTakenAndRenamed) {
    auto* placed = GameObject::Create("Managers")->AddComponent<ProbeManager>();
    // No instance is on record yet, so a search has to find the placed one, whatever its object is
    // called.
    EXPECT_EQ(ProbeManager::instance(), placed);
    EXPECT_EQ(placed->gameObject()->name(), "ProbeManager");
}

TEST_F(SingletonTest, DuplicateManagersAreAllDestroyedAndReplaced) {
    LogCapture log;
    auto* a = GameObject::Create("A")->AddComponent<ProbeManager>();
    auto* b = GameObject::Create("B")->AddComponent<ProbeManager>();
    // Refs are needed because a and b dangle once the step has destroyed them, while a Ref then
    // tests false.
    engine::Ref<ProbeManager> refA(a), refB(b);
    ProbeManager* fresh = ProbeManager::instance();
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    // One message stands for the whole set of duplicates, not one per copy.
    EXPECT_EQ(log.Count(LogType::Error,
                        "Class ProbeManager exists multiple times in violation of singleton pattern. "
                        "Destroying all copies"),
              1u);
    Step();
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    EXPECT_EQ(ProbeManager::instance(), fresh);
    EXPECT_EQ(Object::FindObjectsOfType<ProbeManager>().size(), 1u);
}

TEST_F(SingletonTest, DestroyedManagerCountsAsAbsent) {
    ProbeManager* first = ProbeManager::instance();
    Object::Destroy(first->gameObject());
    Step();
    ProbeManager* second = ProbeManager::instance();
    // The new manager is not compared with first, whose address may be used again after the
    // destruction.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Object::FindObjectsOfType<ProbeManager>().size(), 1u);
}

TEST_F(SingletonTest, SelfRegisteringObjectLastToWakeWinsAndIsSearchedForWhenGone) {
    EXPECT_EQ(ProbeBehaviour::instance(), nullptr);
    auto* first = GameObject::Create("First")->AddComponent<ProbeBehaviour>();
    auto* second = GameObject::Create("Second")->AddComponent<ProbeBehaviour>();
    EXPECT_EQ(ProbeBehaviour::instance(), second);
    Object::Destroy(second->gameObject());
    Step();
    // Waking second replaced first as the instance, so with second gone the answer has to come
    // from a fresh search.
    EXPECT_EQ(ProbeBehaviour::instance(), first);
    Object::Destroy(first->gameObject());
    Step();
    EXPECT_EQ(ProbeBehaviour::instance(), nullptr);
}

TEST_F(SingletonTest, SettingsAssetLoadsOnceByShortName) {
    auto asset = std::make_unique<ProbeSettings>();
    asset->value = 7;
    // Taken before the move, which leaves asset empty.
    ProbeSettings* raw = asset.get();
    // The key is the bare class name, without the Tests prefix used in the registration.
    engine::Resources::Inject("ProbeSettings", std::move(asset));
    EXPECT_EQ(ProbeSettings::instance(), raw);
    EXPECT_EQ(ProbeSettings::instance()->value, 7);
}

TEST_F(SingletonTest, MissingSettingsAssetLogsOnEveryAccess) {
    LogCapture log;
    EXPECT_EQ(MissingSettings::instance(), nullptr);
    // A failed load is not remembered: the second access fails and logs again, giving two errors.
    EXPECT_EQ(MissingSettings::instance(), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "Tests.MissingSettings"), 2u);
}

}  // namespace
