/*
 * Checks how a camera maps between world, viewport and screen space, and how cameras are looked up
 * and take their aspect and pixel size. The fixture's cameras start at z = -10 looking along +z,
 * and the expected numbers follow from that and from a 32 by 32 pixel target.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "RenderFixture.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

TEST_F(RenderTest, CameraSpaceConversions) {
    Camera* ortho = MakeCamera(true);
    // The view spans -1 to 1, so 0.5 lies at 0.75 of the width, and 0.75 * 32 = 24. The z is the
    // distance in front of the camera.
    EXPECT_EQ(ortho->WorldToScreenPoint(Vector3(0.5f, 0.5f, 0)), Vector3(24, 24, 10));
    EXPECT_EQ(ortho->ViewportToWorldPoint(Vector3(0, 0, 5)), Vector3(-1, -1, -5));
    const Ray down = ortho->ScreenPointToRay(Vector3(8, 24, 0));
    // Rays start on the near plane, 0.3 in front of the camera, and not at the camera itself.
    EXPECT_EQ(down.origin(), Vector3(-0.5f, 0.5f, -9.7f));
    EXPECT_EQ(down.direction(), Vector3::forward);

    Camera* persp = MakeCamera(false);
    EXPECT_EQ(persp->WorldToViewportPoint(Vector3::zero), Vector3(0.5f, 0.5f, 10));
    EXPECT_EQ(persp->WorldToViewportPoint(Vector3(0, kHalfHeightAt10, 0)), Vector3(0.5f, 1, 10));
    const Vector3 p(1.5f, -2, 3);
    EXPECT_EQ(persp->ScreenToWorldPoint(persp->WorldToScreenPoint(p)), p);
    const Ray ray = persp->ScreenPointToRay(Vector3(32, 16, 0));  // the right edge's middle
    EXPECT_EQ(ray.direction(), Vector3(kHalfHeightAt10, 0, 10).normalized());

    // Turned to look down -x from x = 10.
    persp->transform()->SetPositionAndRotation(Vector3(10, 0, 0), Quaternion::Euler(0, -90, 0));
    EXPECT_EQ(persp->WorldToViewportPoint(Vector3::zero), Vector3(0.5f, 0.5f, 10));
    // Camera space looks down -z, so a point 10 units ahead has z = -10, while viewport depth is
    // positive.
    EXPECT_EQ(persp->worldToCameraMatrix().MultiplyPoint(Vector3::zero), Vector3(0, 0, -10));
    EXPECT_LT(persp->WorldToViewportPoint(Vector3(0, 0, -1)).x, 0.5f);  // -z is on its left
}

TEST_F(RenderTest, MainCameraAspectAndPixelSize) {
    Camera* cam = MakeCamera(false);
    // An enabled camera is not enough: main() also needs the tag, and disabling the camera takes
    // it out of both lookups.
    EXPECT_EQ(Camera::main(), nullptr);
    cam->gameObject()->set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), cam);
    cam->set_enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCamerasCount(), 0);
    cam->set_enabled(true);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{cam});

    RenderTexture wide(64, 32, 0);
    cam->set_targetTexture(&wide);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // An explicit aspect overrides the 64 / 32 of the target until ResetAspect is called.
    cam->set_aspect(1);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->set_targetTexture(nullptr);
    EXPECT_EQ(cam->pixelWidth(), Screen::width());
    EXPECT_EQ(cam->pixelHeight(), Screen::height());
}

}  // namespace
}  // namespace engine
