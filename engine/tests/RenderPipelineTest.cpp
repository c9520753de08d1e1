/*
 * Checks what decides whether a renderer is drawn, and how the frame loop runs the cameras. The
 * first test calls Render on one camera after each switch; the second steps whole frames and reads
 * the shared target, the visibility flag and the frame's statistics.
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

TEST_F(RenderTest, OnlyEnabledRenderersOnActiveObjectsInSeenLayersDraw) {
    Camera* cam = MakeCamera(true);
    cam->set_cullingMask(1 << 0);
    MeshRenderer* quad = MakeQuad(Vector3::zero, Vector3::one, Solid(Color::red));
    const std::vector<std::pair<const char*, std::function<void(bool)>>> switches = {
        {"layer", [&](bool on) { quad->gameObject()->set_layer(on ? 0 : 9); }},
        {"culling mask", [&](bool on) { cam->set_cullingMask(on ? 1 << 0 : 1 << 5); }},
        {"active", [&](bool on) { quad->gameObject()->SetActive(on); }},
        {"enabled", [&](bool on) { quad->set_enabled(on); }},
    };
    // Each switch is turned off and on again, so the next one starts with the quad showing and is
    // tested alone.
    for (const auto& [what, set] : switches) {
        set(false);
        cam->Render();
        EXPECT_EQ(Pixel(16, 16), kGreen) << what;
        set(true);
        cam->Render();
        EXPECT_EQ(Pixel(16, 16), kRed) << what;
    }
    quad->set_sharedMaterial(nullptr);  // a broken material shows as magenta
    cam->Render();
    EXPECT_EQ(Pixel(16, 16), Color32(255, 0, 255, 255));
}

TEST_F(RenderTest, TheFrameLoopRendersEnabledCamerasByDepthAndTracksVisibility) {
    // Created before the camera with the lower depth, so creation order alone would not make it
    // draw last.
    Camera* late = MakeCamera(true);
    late->set_depth(5);
    late->set_backgroundColor(Color::blue);
    Camera* early = MakeCamera(true);
    early->set_depth(-1);
    Camera* off = MakeCamera(true);
    off->set_backgroundColor(Color::red);
    off->set_enabled(false);
    // Covers only the upper right quarter, pixels 16 to 31 on each axis, which leaves (0, 0) to
    // show the background.
    MeshRenderer* quad = MakeQuad(Vector3(0.5f, 0.5f, 0), Vector3::one, Solid(Color::red));

    Step();
    EXPECT_EQ(Pixel(0, 0), kBlue);  // the deeper camera drew last
    EXPECT_EQ(Pixel(24, 24), kRed);
    EXPECT_TRUE(quad->isVisible());
    EXPECT_EQ(RenderStats::frame().cameraRenders, 2);
    EXPECT_EQ(RenderStats::frame().drawCalls, 2);
    // Two cameras each draw the quad's two triangles; the disabled camera adds nothing.
    EXPECT_EQ(RenderStats::frame().triangles, 4);

    // Far outside the view, which reaches only 1 unit from the centre, so the quad is skipped
    // before it costs a draw call.
    quad->transform()->set_position(Vector3(100, 0, 0));
    Step();
    EXPECT_FALSE(quad->isVisible());
    EXPECT_EQ(RenderStats::frame().drawCalls, 0);
    (void)early;
}

}  // namespace
}  // namespace engine
