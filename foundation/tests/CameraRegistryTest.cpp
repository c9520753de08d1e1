/*
 * Checks how a CameraRegistry moves the main camera to the pose of the entry it is on, at once or
 * as a timed blend, and keeps following that pose afterwards. The other cameras serve as pose
 * markers and are switched off. Each test starts from the registry built in SetUp, calls SwitchTo
 * or SetCamera, steps the engine and reads the main camera's transform. A frame is 0.25 s, so a
 * one-second blend takes four steps.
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
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kCameraRegistryTolerance = 1e-3f;

class CameraRegistryTest : public SteppedEngineFixture {
protected:
    void SetUp() override {
        SteppedEngineFixture::SetUp();
        main = CameraAt("Main", {0, 0, 0});
        overview = CameraAt("Overview", {0, 10, 0}, Quaternion::Euler(90, 0, 0));
        closeUp = CameraAt("CloseUp", {4, 1, -2}, Quaternion::Euler(0, 30, 0));
        GameObject* host = GameObject::Create("Cameras");
        // Held inactive until the main camera and the list are filled in, because the registry
        // picks its first entry on waking.
        host->SetActive(false);
        registry = host->AddComponent<CameraRegistry>();
        registry->mainCamera = main;
        // The order matters: the first entry is the one the registry wakes on. The second has an
        // id but no camera, for the case of a known id without a pose.
        registry->cameras = {{"overview", overview}, {"empty", nullptr}, {"close", closeUp}};
        host->SetActive(true);
    }
    Camera* main = nullptr;
    Camera* overview = nullptr;
    Camera* closeUp = nullptr;
    CameraRegistry* registry = nullptr;
};

TEST_F(CameraRegistryTest, WakesOnTheFirstEntryAndFollowsItAtFixedSteps) {
    EXPECT_EQ(CameraRegistry::instance(), registry);
    ASSERT_NE(registry->currentConfig(), nullptr);
    EXPECT_EQ(registry->currentConfig()->id, "overview");
    EXPECT_FALSE(overview->enabled());
    EXPECT_FALSE(closeUp->enabled());
    EXPECT_TRUE(main->enabled());
    Step(1, kFrame);
    EXPECT_VEC3_NEAR(main->transform()->position(), Vector3(0, 10, 0), kCameraRegistryTolerance);
    // An animated pose camera is followed.
    overview->transform()->set_position({3, 12, 0});
    Step(1, kFrame);
    EXPECT_VEC3_NEAR(main->transform()->position(), Vector3(3, 12, 0), kCameraRegistryTolerance);
    EXPECT_EQ(main->transform()->rotation(), Quaternion::Euler(90, 0, 0));
}

TEST_F(CameraRegistryTest, ZeroDurationSnapsAndCompletesAtOnce) {
    int completions = 0;
    // Duration 0 does all its work inside the call: the pose is set and the callback has run
    // before any step.
    registry->SwitchTo("close", 0, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(registry->isTransitioning);
    EXPECT_VEC3_NEAR(main->transform()->position(), Vector3(4, 1, -2), kCameraRegistryTolerance);
    EXPECT_EQ(main->transform()->rotation(), Quaternion::Euler(0, 30, 0));
}

TEST_F(CameraRegistryTest, TimedSwitchBlendsTowardsAMovingPoseAndThenCompletes) {
    Step(1, kFrame);  // on the overview
    int completions = 0;
    registry->SwitchTo("close", 1, [&] { ++completions; });
    EXPECT_TRUE(registry->isTransitioning);
    // Moved after the switch began, so the blend has to read the target's pose anew while it runs
    // instead of keeping the one from the start.
    closeUp->transform()->set_position({8, 2, -4});
    Step(2, kFrame);  // half way: the smooth curve reads 0.5, and fixed steps leave the blend alone
    // Half way from (0, 10, 0) to the moved target (8, 2, -4) is (4, 6, -2). With the target's old
    // pose it would be (2, 5.5, -1).
    EXPECT_VEC3_NEAR(main->transform()->position(), Vector3(4, 6, -2), kCameraRegistryTolerance);
    EXPECT_EQ(main->transform()->rotation(),
              Quaternion::Slerp(Quaternion::Euler(90, 0, 0), Quaternion::Euler(0, 30, 0), 0.5f));
    Step(1, kFrame);
    EXPECT_EQ(completions, 0);
    Step(1, kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(registry->isTransitioning);
    EXPECT_VEC3_NEAR(main->transform()->position(), Vector3(8, 2, -4), kCameraRegistryTolerance);
}

TEST_F(CameraRegistryTest, UnknownIdsAndMissingPosesLeaveTheMainCameraAlone) {
    Step(1, kFrame);
    int completions = 0;
    // An unknown id still completes, so callers waiting on the callback go on, but it leaves the
    // registry without a current entry and the main camera free to be placed by hand.
    registry->SwitchTo("nowhere", 0, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(registry->currentConfig(), nullptr);
    main->transform()->set_position({-7, 0, 0});
    Step(1, kFrame);
    EXPECT_VEC3_NEAR(main->transform()->position(), Vector3(-7, 0, 0), kCameraRegistryTolerance);

    registry->SwitchTo("nowhere", 0.5f, [&] { ++completions; });
    // Three frames are 0.75 s, past the 0.5 s asked for, so the timed form must have completed
    // too.
    Step(3, kFrame);
    EXPECT_EQ(completions, 2);
    EXPECT_VEC3_NEAR(main->transform()->position(), Vector3(-7, 0, 0), kCameraRegistryTolerance);

    // Here the id is found but has no camera. The registry stays on the entry without moving the
    // main camera, which is why giving it a camera below takes effect at the next step without
    // another switch.
    registry->SwitchTo("empty", 0);
    Step(1, kFrame);
    EXPECT_VEC3_NEAR(main->transform()->position(), Vector3(-7, 0, 0), kCameraRegistryTolerance);
    // The entry gets a pose marker; an unknown id changes nothing.
    registry->SetCamera("empty", overview);
    registry->SetCamera("missing", closeUp);
    Step(1, kFrame);
    EXPECT_VEC3_NEAR(main->transform()->position(), Vector3(0, 10, 0), kCameraRegistryTolerance);
    // Setting a camera for an unknown id does not add an entry.
    EXPECT_EQ(registry->cameras.size(), 3u);
}

TEST_F(CameraRegistryTest, ACopiedRegistryUsesTheCopiedPoseCameras) {
    Camera* marker = CameraAt("Marker", {0, 3, 0});
    // Being below the registry's object makes the marker part of what Instantiate copies.
    // References inside the copied tree are redirected to the copies, and those pointing outside
    // it, such as the main camera, stay as they were.
    marker->transform()->SetParent(registry->transform());
    registry->cameras = {{"marker", marker}, {"outside", overview}};
    GameObject* copy = engine::Object::Instantiate(registry->gameObject());
    auto* copied = copy->GetComponent<CameraRegistry>();
    ASSERT_EQ(copied->cameras.size(), 2u);
    EXPECT_EQ(copied->cameras[0].id, "marker");
    EXPECT_EQ(copied->cameras[0].camera->transform()->parent(), copy->transform());
    EXPECT_EQ(copied->cameras[1].camera.get(), overview);  // outside the copy: kept
    EXPECT_EQ(copied->mainCamera.get(), main);
}

}  // namespace
