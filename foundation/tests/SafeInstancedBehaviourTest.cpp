#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "SingletonFixture.h"
#include "engine/core/GameObject.h"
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
    Step();
    EXPECT_EQ(ProbeBehaviour::instance(), first);
    Object::Destroy(first->gameObject());
    Step();
    EXPECT_EQ(ProbeBehaviour::instance(), nullptr);
}

}  // namespace
