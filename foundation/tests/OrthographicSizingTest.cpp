/*
 * Checks that OrthoSizeByAspect sets a camera's orthographic size to aspect × 20 × screen height /
 * width. The component sits on the UI camera itself, and a step has to run before a changed
 * resolution or aspect shows in the size.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CameraFixture.h"
#include "LogCapture.h"
#include "SteppedEngineFixture.h"
#include "VectorExpect.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/tests/UIFixture.h"
#include "foundation/camera/CameraRegistry.h"
#include "foundation/camera/OrthographicSizing.h"
#include "foundation/camera/TouchCameraController.h"
#include "foundation/camera/VirtualJoystick.h"

namespace {

using engine::Camera;
using engine::Screen;
using engine::Vector3;

class OrthoSizeByAspectTest : public engine::testing::UIFixture {};

TEST_F(OrthoSizeByAspectTest, SizeFollowsTheScreensAspect) {
    Screen::SetResolution(1080, 1920);
    Camera* main = CameraAt("Main", Vector3::zero);
    main->gameObject()->set_tag("MainCamera");
    Camera* ui = CameraAt("UICamera", Vector3::zero);
    ui->set_orthographic(true);
    auto* sizer = ui->gameObject()->AddComponent<OrthoSizeByAspect>();
    Step();
    // In portrait, 1920 / 1080 is 16 / 9, so with the default aspect acting as 1 the size is about
    // 35.56.
    EXPECT_NEAR(ui->orthographicSize(), 20.0f * 16 / 9, 1e-3f);
    sizer->aspect = 0.5f;
    Screen::SetResolution(1920, 1080);
    Step();
    // In landscape the ratio inverts: 0.5 × 20 × 1080 / 1920 = 5.625.
    EXPECT_NEAR(ui->orthographicSize(), 0.5f * 20 * 9 / 16, 1e-3f);
}

}  // namespace
