/*
 * Follows a behaviour that registers itself as the shared instance on waking. When the registered
 * one is gone, instance() searches the scene, and a search that finds nothing is remembered until
 * an object wakes or the scene changes. The tests tell a remembered miss from a new search by the
 * registry's search counter.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "SingletonFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace {

using engine::GameObject;
using engine::Object;

TEST_F(SingletonTest, SelfRegisteringObjectLastToWakeWinsAndIsSearchedForWhenGone) {
    EXPECT_EQ(ProbeBehaviour::instance(), nullptr);
    auto* first = GameObject::Create("First")->AddComponent<ProbeBehaviour>();
    auto* second = GameObject::Create("Second")->AddComponent<ProbeBehaviour>();
    EXPECT_EQ(ProbeBehaviour::instance(), second);
    Object::Destroy(second->gameObject());
    // Destroy takes effect during the step, so the fallback to the first object is checked only
    // afterwards.
    Step();
    EXPECT_EQ(ProbeBehaviour::instance(), first);
    Object::Destroy(first->gameObject());
    Step();
    EXPECT_EQ(ProbeBehaviour::instance(), nullptr);
}

TEST_F(SingletonTest, AMissingObjectIsSearchedForOnceUntilTheSceneChangesOrOneIsMade) {
    // The counter is compared as a difference, since searches made before this point count too.
    const uint64_t before = engine::ObjectRegistry::SearchCount();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ProbeBehaviour::instance(), nullptr);
    EXPECT_EQ(engine::ObjectRegistry::SearchCount() - before, 1u);

    // One made inactive is found by the next ask, once it is active.
    GameObject* holder = GameObject::Create("Holder");
    // Added under an inactive holder, the behaviour has not woken and must not be returned yet.
    holder->SetActive(false);
    auto* made = holder->AddComponent<ProbeBehaviour>();
    EXPECT_EQ(ProbeBehaviour::instance(), nullptr);
    holder->SetActive(true);
    EXPECT_EQ(ProbeBehaviour::instance(), made);
    Object::DestroyImmediate(holder);
    EXPECT_EQ(ProbeBehaviour::instance(), nullptr);

    // A scene change asks again.
    engine::SceneManager::RegisterScene(0, "Other", [](engine::Scene&) {
        GameObject::Create("Probe")->AddComponent<ProbeBehaviour>();
    });
    const uint64_t searched = engine::ObjectRegistry::SearchCount();
    EXPECT_EQ(ProbeBehaviour::instance(), nullptr);
    // The miss from the previous ask still holds, and registering a scene does not clear it; only
    // loading the scene does.
    EXPECT_EQ(engine::ObjectRegistry::SearchCount(), searched);
    engine::SceneManager::LoadSceneImmediate(0);
    EXPECT_NE(ProbeBehaviour::instance(), nullptr);
}

}  // namespace
