/*
 * Drives a touch camera over a flat ground with injected pointer and finger input, stepping 60
 * frames to the second. A drag anchors the ground point under the pointer and moves the rig
 * towards a target that keeps it there; lag left at release turns into inertia. Pinching,
 * resetting the zoom and focusing change the orthographic size or the position over further
 * frames, so tests either step a set number of frames or loop until a flag clears. Several tests
 * set the controller's state directly to reach a stage without playing the whole gesture.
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

using engine::BoxCollider;
using engine::Camera;
using engine::GameObject;
using engine::InputInjector;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr float kTouchCameraControllerTolerance = 1e-3f;

constexpr int kGround = 8;
constexpr float kDt = 1.0f / 60.0f;

class TouchCameraTest : public engine::testing::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();  // 800 × 600 pixels
        MakeEventSystem();
        canvas = MakeCanvas("Canvas");
        GameObject* ground = GameObject::Create("Ground");
        ground->set_layer(kGround);
        ground->AddComponent<BoxCollider>()->set_size({200, 1, 200});
        ground->transform()->set_position({0, -0.5f, 0});  // its top at y = 0

        GameObject* bounds = GameObject::Create("Limits");
        bounds->transform()->set_position({0, 20, 0});
        limits = bounds->AddComponent<BoxCollider>();
        limits->set_size({10, 4, 30});  // x in -5..5, y in 18..22, z in -15..15
        limits->set_isTrigger(true);

        GameObject* rig = GameObject::Create("Rig");
        // Kept inactive until the controller has its layer, limits and mask, so that it first runs
        // with all of them set.
        rig->SetActive(false);
        rig->transform()->SetPositionAndRotation({0, 20, 0}, Quaternion::Euler(90, 0, 0));  // looks down
        camera = rig->AddComponent<Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(10);  // 20 units over 600 pixels
        controller = rig->AddComponent<TouchCameraController>();
        controller->layer = kGround;
        controller->limits = limits;
        // Movement along y is switched off, so the drag slides the rig over the ground without
        // changing its height.
        controller->movementMask = {1, 0, 1};
        rig->SetActive(true);
        Step(1, kDt);
    }
    Vector3 Rig() const { return controller->transform()->position(); }
    static void Frames(int n) { Step(n, kDt); }
    // A finger position in pixels from normalised screen coordinates.
    static Vector2 At(float x, float y) { return {x * 800, y * 600}; }

    engine::Canvas* canvas = nullptr;
    BoxCollider* limits = nullptr;
    Camera* camera = nullptr;
    TouchCameraController* controller = nullptr;
};

TEST_F(TouchCameraTest, DraggingGrabsTheGroundWithinTheLimits) {
    EXPECT_EQ(TouchCameraController::instance(), controller);
    InputInjector::PointerDown({400, 300});
    Frames(1);
    EXPECT_TRUE(controller->isDragging);
    EXPECT_VEC3_NEAR(controller->dragAnchor, Vector3(0, 0, 0), kTouchCameraControllerTolerance);
    // 90 pixels right is 3 units of ground: the rig goes the other way so the ground stays put.
    InputInjector::PointerMove({490, 300});
    // The rig eases towards its target, so 90 frames, or 1.5 seconds, let it come within the
    // tolerance.
    Frames(90);
    EXPECT_VEC3_NEAR(Rig(), Vector3(-3, 20, 0), kTouchCameraControllerTolerance);
    // Far beyond the limits in x; y is never dragged nor clamped.
    InputInjector::PointerMove({790, 300});
    Frames(90);
    EXPECT_VEC3_NEAR(Rig(), Vector3(-5, 20, 0), kTouchCameraControllerTolerance);
    InputInjector::PointerUp({790, 300});
    Frames(1);
    EXPECT_FALSE(controller->isDragging);
    // 20 and -40 are cut to the box's 5 and -15, while y keeps 50 although the box only reaches
    // 22.
    EXPECT_VEC3_NEAR(controller->ClampToLimits({20, 50, -40}), Vector3(5, 50, -15), kTouchCameraControllerTolerance);
}

TEST_F(TouchCameraTest, ReleasedLagBecomesInertiaThatBrakes) {
    // Sets up the moment of release by hand: the last frame was a drag, no pointer is down, and
    // the rig is still 2 units behind its target.
    controller->wasDragging = true;
    controller->dragTarget = Rig() + Vector3(2, 0, 0);
    Frames(1);
    // Release frame: velocity 2 units, moved by velocity × Δt × 24, then braked by (1 - 5 Δt).
    float expectedX = 2 * kDt * 24;
    float velocity = 2 * (1 - 5 * kDt);
    EXPECT_NEAR(Rig().x, expectedX, 1e-4f);
    EXPECT_NEAR(controller->velocity.x, velocity, 1e-4f);
    Frames(1);
    expectedX += velocity * kDt * 24;
    velocity *= 1 - 5 * kDt;
    EXPECT_NEAR(Rig().x, expectedX, 1e-4f);
    EXPECT_NEAR(controller->velocity.x, velocity, 1e-4f);
    EXPECT_FALSE(controller->wasDragging);
}

TEST_F(TouchCameraTest, PressesOnTheUIOrOffTheGroundStartNoDrag) {
    MakeButton("Menu", canvas, engine::Rect(0, 0, 100, 100));
    InputInjector::PointerDown({50, 50});
    Frames(1);
    EXPECT_FALSE(controller->isDragging);
    InputInjector::PointerUp({50, 50});
    // The ray now finds nothing to anchor to, even though the press is in the middle of the screen
    // and off the button.
    controller->layer = 3;  // no ground on that layer
    Frames(1);
    InputInjector::PointerDown({400, 300});
    Frames(1);
    EXPECT_FALSE(controller->isDragging);
    InputInjector::PointerMove({600, 300});
    Frames(10);
    EXPECT_VEC3_NEAR(Rig(), Vector3(0, 20, 0), kTouchCameraControllerTolerance);
}

TEST_F(TouchCameraTest, PinchChangesTheSizeByTheFingersDistance) {
    controller->allowPinchZoom = true;
    InputInjector::TouchBegin(0, At(0.35f, 0.5f));
    InputInjector::TouchBegin(1, At(0.65f, 0.5f));  // 0.30 apart
    // The first frame with two fingers only records their distance, so the size stays at 10.
    Frames(1);
    EXPECT_NEAR(camera->orthographicSize(), 10, 1e-4f);
    InputInjector::TouchMove(1, At(0.70f, 0.5f));
    Frames(1);
    InputInjector::TouchMove(1, At(0.75f, 0.5f));  // 0.40 apart
    Frames(1);
    // Spreading the fingers raises the size by the change in distance, 0.40 - 0.30 = 0.1.
    EXPECT_NEAR(camera->orthographicSize(), 10.1f, 1e-4f);
    EXPECT_FALSE(controller->isDragging);  // the first finger is the pointer, but two fingers pinch
    EXPECT_VEC3_NEAR(Rig(), Vector3(0, 20, 0), kTouchCameraControllerTolerance);

    // Clamped to the limits; a new pinch starts from its own distance.
    controller->zoomSensitivity = 100;
    InputInjector::TouchMove(1, At(0.95f, 0.5f));
    Frames(1);
    // A change of 0.20 × 100 would take the size to about 30, so it is held to the maximum of 18.
    EXPECT_EQ(camera->orthographicSize(), 18.0f);
    InputInjector::TouchEnd(1, At(0.95f, 0.5f));
    Frames(2);
    EXPECT_TRUE(controller->pinchStarting);
    InputInjector::TouchBegin(2, At(0.5f, 0.5f));
    Frames(1);
    // The new pair starts 0.15 apart and ends 0.01 apart: 18 - 0.14 × 100 = 4, which is held to
    // the minimum of 5.
    InputInjector::TouchMove(2, At(0.36f, 0.5f));  // closer together: smaller
    Frames(1);
    EXPECT_EQ(camera->orthographicSize(), 5.0f);
}

// Above the default of 15 the reset finishes in one frame. Below it the size must grow in every
// frame and still end on exactly 15, not merely near it.
TEST_F(TouchCameraTest, ResetZoomSnapsDownAndEasesUpToTheDefault) {
    camera->set_orthographicSize(18);
    controller->ResetZoom();
    Frames(1);
    EXPECT_EQ(camera->orthographicSize(), 15.0f);
    EXPECT_FALSE(controller->isResettingZoom);

    camera->set_orthographicSize(5);
    controller->ResetZoom();
    float last = 5;
    int frames = 0;
    // The frame limit turns a reset that never finishes into a failed check instead of an endless
    // loop.
    while (controller->isResettingZoom && frames < 2000) {
        Frames(1);
        ++frames;
        EXPECT_GT(camera->orthographicSize(), last);
        last = camera->orthographicSize();
    }
    EXPECT_FALSE(controller->isResettingZoom);
    EXPECT_GT(frames, 10);
    EXPECT_EQ(camera->orthographicSize(), 15.0f);
}

TEST_F(TouchCameraTest, FocusBringsAPointUnderTheCentreAndHoldsInput) {
    // A tilted rig: the view centre meets the ground 20 units ahead of it.
    controller->limits = nullptr;
    controller->transform()->SetPositionAndRotation({0, 20, -20}, Quaternion::Euler(45, 0, 0));
    controller->FocusAndZoomOn({10, 0, 10});
    EXPECT_TRUE(controller->isFocusing);
    // At 45 degrees and a height of 20 the view centre lies 20 units ahead in z, so looking at z =
    // 10 puts the rig at z = -10.
    EXPECT_VEC3_NEAR(controller->focusTarget, Vector3(10, 20, -10), kTouchCameraControllerTolerance);
    // Ignored while running, unless forced.
    controller->FocusOn({-50, 0, 0});
    EXPECT_VEC3_NEAR(controller->focusTarget, Vector3(10, 20, -10), kTouchCameraControllerTolerance);

    InputInjector::PointerDown({400, 300});  // held off during the move
    Frames(1);
    EXPECT_FALSE(controller->isDragging);
    EXPECT_LT(camera->orthographicSize(), 10);
    int frames = 1;
    while (controller->isFocusing && frames < 1000) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(controller->isFocusing);
    // The move counts as finished once it is close enough, so only a distance below 1 can be
    // expected.
    EXPECT_LT(Vector3::Distance(Rig(), {10, 20, -10}), 1);

    // Forced moves replace each other; the view centre still lies 20 units ahead of the rig.
    controller->FocusOn({0, 0, 0}, true);
    controller->FocusOn({-30, 0, 0}, true);
    // FocusOn moves without zooming, so it also clears the zoom request left by FocusAndZoomOn.
    EXPECT_FALSE(controller->focusZoom);
    EXPECT_VEC3_NEAR(controller->focusTarget, Vector3(-30, Rig().y, -20), kTouchCameraControllerTolerance);
}

}  // namespace
