/*
 * Checks that the main camera lookup remembers the camera it found and searches again after that
 * camera is destroyed. A second tagged camera serves as the one to fall back on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "SceneHelpersFixture.h"
#include "engine/render/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/tests/UIFixture.h"
#include "foundation/util/MainCameraCache.h"

namespace {

using engine::GameObject;

TEST_F(SceneHelpersTest, MainCameraCacheLooksUpAgainOnceItsCameraIsGone) {
    // An empty result is not remembered: the next call finds the camera created in between.
    EXPECT_EQ(MainCameraCache::GetMainCamera(), nullptr);
    GameObject* first = GameObject::Create("First");
    first->set_tag("MainCamera");
    auto* firstCamera = first->AddComponent<engine::Camera>();
    EXPECT_EQ(MainCameraCache::GetMainCamera(), firstCamera);
    GameObject* second = GameObject::Create("Second");
    second->set_tag("MainCamera");
    auto* secondCamera = second->AddComponent<engine::Camera>();
    EXPECT_EQ(MainCameraCache::GetMainCamera(), firstCamera) << "kept while it lives";
    engine::Object::Destroy(first);
    // The frame is stepped so that the destroyed object is gone before the next lookup.
    Step();
    EXPECT_EQ(MainCameraCache::GetMainCamera(), secondCamera);
}

}  // namespace
