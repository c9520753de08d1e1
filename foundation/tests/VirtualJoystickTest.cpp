/*
 * Drives a VirtualJoystick with injected pointer events on a test canvas and checks its direction,
 * knob position, visible area and begin and end events. The fixture wires up one joystick while
 * its host is inactive; a test then injects events, steps a frame and reads the result. Two
 * counters fed by the joystick's events show how many drags began and ended. Drags start from
 * (300, 200) with a reach of 50 pixels, so the expected deflections can be worked out by hand.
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

using engine::GameObject;
using engine::InputInjector;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

constexpr float kVirtualJoystickTolerance = 1e-3f;

class VirtualJoystickTest : public engine::testing::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        MakeEventSystem();
        canvas = MakeCanvas("Canvas");
        GameObject* host = GameObject::Create("Joystick");
        // The host stays inactive until the root, the handle, the area and both subscriptions are
        // in place, so the joystick is first enabled with its references set.
        host->SetActive(false);
        joystick = host->AddComponent<VirtualJoystick>();
        root = GameObject::Create("Root")->AddComponent<RectTransform>();
        root->SetParent(canvas->transform(), false);
        root->set_sizeDelta({200, 200});  // reach r = 50 pixels
        knob = GameObject::Create("Knob")->AddComponent<RectTransform>();
        knob->SetParent(root, false);
        area = GameObject::Create("Area");
        joystick->root = root;
        joystick->handle = knob;
        joystick->area = area;
        joystick->onBeginMovement.Subscribe([this] { ++begins; });
        joystick->onEndMovement.Subscribe([this] { ++ends; });
        host->SetActive(true);
        Step();
    }
    void Frame() { Step(1, 0.25f); }

    engine::Canvas* canvas = nullptr;
    VirtualJoystick* joystick = nullptr;
    RectTransform* root = nullptr;
    RectTransform* knob = nullptr;
    GameObject* area = nullptr;
    // Raised by the subscriptions made in SetUp. gtest builds a new fixture for each test, so both
    // counts start at zero.
    int begins = 0;
    int ends = 0;
};

TEST_F(VirtualJoystickTest, ScriptedDragsGiveDeflectionAndKnobPosition) {
    EXPECT_FALSE(area->activeSelf());
    InputInjector::PointerDown({300, 200});
    Frame();
    EXPECT_TRUE(joystick->IsMoving());
    EXPECT_TRUE(area->activeSelf());
    EXPECT_EQ(begins, 1);
    EXPECT_VEC3_NEAR(joystick->startPosition, Vector3(300, 200, 0), kVirtualJoystickTolerance);
    EXPECT_VEC3_NEAR(root->position(), Vector3(300, 200, 0), kVirtualJoystickTolerance);
    EXPECT_EQ(joystick->GetDirection(), Vector2::zero);  // no movement yet

    struct Case {
        Vector2 pointer;
        Vector2 direction;
    };
    const float diagonal = std::sqrt(0.5f);
    // The cases run as one continuous drag whose start stays at (300, 200), so each result depends
    // on the pointer's place alone. For (325, 175) the offset (25, -25) divided by the reach of 50
    // gives (0.5, -0.5), and the knob goes to (50, -50). For (400, 300) the division would give
    // (2, 2), which is cut back to length 1 in the same direction.
    for (const Case& c : {
             Case{{325, 175}, {0.5f, -0.5f}},         // inside the reach: proportional
             Case{{450, 200}, {1, 0}},                // 3 × r to the right: length 1, not 3
             Case{{300, 100}, {0, -1}},               //
             Case{{400, 300}, {diagonal, diagonal}},  // far along the diagonal: length 1
             Case{{300, 200}, {0, 0}},                // back at the start
         }) {
        InputInjector::PointerMove(c.pointer);
        Frame();
        const Vector2 d = joystick->GetDirection();
        EXPECT_NEAR(d.x, c.direction.x, kVirtualJoystickTolerance) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(d.y, c.direction.y, kVirtualJoystickTolerance) << c.pointer.x << "," << c.pointer.y;
        // Full deflection puts the knob half the root's width from its centre.
        EXPECT_VEC3_NEAR(knob->localPosition(), Vector3(c.direction.x * 100, c.direction.y * 100, 0), kVirtualJoystickTolerance);
    }

    // The last case left the pointer at the start, where the direction is zero anyway. Moving out
    // to full deflection first makes the zero after the release prove a reset.
    InputInjector::PointerMove({450, 200});
    Frame();
    InputInjector::PointerUp({450, 200});
    Frame();
    EXPECT_FALSE(joystick->IsMoving());
    EXPECT_EQ(joystick->GetDirection(), Vector2::zero);
    EXPECT_FALSE(area->activeSelf());
    EXPECT_EQ(ends, 1);
}

TEST_F(VirtualJoystickTest, PressOnTheUIStartsNothing) {
    MakeButton("Pause", canvas, engine::Rect(0, 0, 100, 100));
    // (50, 50) lies inside the button's rectangle, so the UI takes the press. Moving off the
    // button must not turn that same press into a drag, and its release must not raise an end
    // without a begin.
    InputInjector::PointerDown({50, 50});
    Frame();
    InputInjector::PointerMove({200, 300});
    Frame();
    EXPECT_FALSE(joystick->IsMoving());
    EXPECT_EQ(joystick->GetDirection(), Vector2::zero);
    EXPECT_EQ(begins, 0);
    InputInjector::PointerUp({200, 300});
    Frame();
    EXPECT_EQ(ends, 0);
}

TEST_F(VirtualJoystickTest, PressAndReleaseInOneFrameBeginAndEnd) {
    // Both events arrive before a single frame, so the press and the release are handled in the
    // same step and still raise one begin and one end. The 60 pixels between them must leave no
    // direction behind.
    InputInjector::PointerDown({300, 200});
    InputInjector::PointerUp({360, 200});
    Frame();
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(joystick->IsMoving());
    EXPECT_EQ(joystick->GetDirection(), Vector2::zero);
}

TEST_F(VirtualJoystickTest, DisablingHidesTheAreaAndEndsTheDrag) {
    InputInjector::PointerDown({300, 200});
    Frame();
    // The area is checked without a frame in between, so it has to be hidden by the disable call
    // itself. The pointer is still down when the joystick is enabled again, and that held press
    // must not resume the drag.
    joystick->set_enabled(false);
    EXPECT_FALSE(area->activeSelf());
    joystick->set_enabled(true);
    EXPECT_FALSE(joystick->IsMoving());

    // Without a root the joystick has no reach and reads no deflection.
    joystick->root = nullptr;
    // The earlier press is still held and has to end before a new one can start a drag.
    InputInjector::PointerUp({300, 200});
    Frame();
    InputInjector::PointerDown({300, 200});
    Frame();
    InputInjector::PointerMove({400, 200});
    Frame();
    EXPECT_TRUE(joystick->IsMoving());
    EXPECT_EQ(joystick->GetDirection(), Vector2::zero);
}

}  // namespace
