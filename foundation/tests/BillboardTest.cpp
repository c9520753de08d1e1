/*
 * Checks that a Billboard turns parallel to the main camera's view, using one camera and one label
 * far off to its side.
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
#include "foundation/util/Billboard.h"

namespace {

using engine::GameObject;
using engine::Quaternion;

TEST_F(SceneHelpersTest, BillboardLooksAlongTheCameraViewNotAtTheCamera) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->set_tag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    // Turning about x alone leaves the camera's forward without an x part. A label at x 30 that
    // faced the camera's position would have a large one, so the two behaviours cannot be
    // confused.
    cameraObject->transform()->SetPositionAndRotation({0, 10, -10}, Quaternion::Euler(45, 0, 0));
    GameObject* label = GameObject::Create("Label");
    label->transform()->set_position({30, 0, 0});
    label->AddComponent<Billboard>();
    Step();
    ExpectNear(label->transform()->forward(), cameraObject->transform()->forward());
}

}  // namespace
