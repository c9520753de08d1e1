/*
 * Checks the software rasterizer pixel by pixel: coverage, depth, culling, near-plane clipping and
 * colour. The tests place a camera and meshes with the RenderTest helpers, call Render directly
 * and read the 32 x 32 target, where green is the background and row 0 is the bottom. Expected
 * pixels follow from the view geometry, so a change to the fixture's camera, quad or target size
 * moves them.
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

TEST_F(RenderTest, OrthographicAndPerspectiveQuadsCoverTheMiddleHalf) {
    struct Case {
        bool orthographic;
        float scale;
    };
    // The orthographic view is 2 units high, so a unit quad fills half of it. In perspective the
    // view at distance 10 is twice kHalfHeightAt10 high, and scaling the quad by that constant
    // gives the same half.
    for (const Case c : {Case{true, 1.0f}, Case{false, kHalfHeightAt10}}) {
        SCOPED_TRACE(c.orthographic ? "orthographic" : "perspective");
        Camera* cam = MakeCamera(c.orthographic);
        MeshRenderer* quad = MakeQuad(Vector3::zero, Vector3(c.scale, c.scale, 1), Solid(Color::red));
        cam->Render();
        EXPECT_EQ(Pixel(16, 16), kRed);
        for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_EQ(Pixel(x, y), kGreen);
        // The quad spans a quarter to three quarters of each axis: pixels 8 to 23.
        EXPECT_EQ(Pixel(7, 16), kGreen);
        EXPECT_EQ(Pixel(8, 16), kRed);
        EXPECT_EQ(Pixel(23, 16), kRed);
        EXPECT_EQ(Pixel(24, 16), kGreen);
        EXPECT_EQ(Pixel(16, 7), kGreen);
        EXPECT_EQ(Pixel(16, 8), kRed);
        // Both cases share one scene and one target, so this quad would show up in the next case
        // if it stayed.
        Object::DestroyImmediate(cam->gameObject());
        Object::DestroyImmediate(quad->gameObject());
    }
}

TEST_F(RenderTest, TheNearerSurfaceWinsWhateverTheDrawOrder) {
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near first" : "far first");
        Camera* cam = MakeCamera(false);
        std::vector<MeshRenderer*> made;
        auto nearQuad = [&] {
            // At distance 5 the view is about 5.77 units high, so this unit quad covers only some
            // 5 pixels around the centre.
            made.push_back(MakeQuad(Vector3(0, 0, -5), Vector3::one, Solid(Color::blue)));
        };
        auto farQuad = [&] {
            // At distance 10 a 10-unit quad reaches about 14 pixels either side of the centre, far
            // enough to include column 4.
            made.push_back(MakeQuad(Vector3::zero, Vector3(10, 10, 1), Solid(Color::red)));
        };
        if (nearFirst)
            nearQuad(), farQuad();
        else
            farQuad(), nearQuad();
        cam->Render();
        EXPECT_EQ(Pixel(16, 16), kBlue);
        EXPECT_EQ(Pixel(4, 16), kRed);  // outside the small quad, the big one shows
        Object::DestroyImmediate(cam->gameObject());
        for (MeshRenderer* r : made) Object::DestroyImmediate(r->gameObject());
    }
}

TEST_F(RenderTest, BackFacesAreCulledAndMirroredObjectsStillShowTheirFront) {
    Camera* cam = MakeCamera(true);
    MeshRenderer* quad = MakeQuad(Vector3::zero, Vector3::one, Solid(Color::red));
    // Half a turn about y shows the camera the back of the quad, so only the background remains.
    quad->transform()->set_rotation(Quaternion::Euler(0, 180, 0));
    cam->Render();
    EXPECT_EQ(Pixel(16, 16), kGreen);

    quad->transform()->set_rotation(Quaternion::identity);
    // A negative scale on one axis reverses the winding on screen; culling has to allow for that
    // or the front would vanish.
    quad->transform()->set_localScale(Vector3(-1, 1, 1));
    cam->Render();
    EXPECT_EQ(Pixel(16, 16), kRed);
}

TEST_F(RenderTest, SurfacesCrossingTheNearPlaneAreClipped) {
    // A floor under the camera reaching far behind it: without clipping, the part behind the eye
    // would project upside down over the sky.
    Mesh floor;
    floor.set_vertices({{-50, -1, -50}, {50, -1, -50}, {-50, -1, 50}, {50, -1, 50}});
    // Wound so that the front faces up, towards the camera one unit above; the other order would
    // be culled.
    floor.set_triangles({0, 2, 1, 2, 3, 1});
    Camera* cam = MakeCamera(false);
    MakeQuad(Vector3::zero, Vector3::one, Solid(Color::red), &floor)
        ->transform()
        ->set_localScale(Vector3::one);
    cam->Render();
    for (int x = 0; x < kSize; ++x) {
        EXPECT_EQ(Pixel(x, 0), kRed) << x;
        // The floor ends 60 units ahead, which projects 0.46 pixels below the horizon, just above
        // the centre of row 15 at 0.5. A floor ending nearer than about 55 units would miss this
        // row.
        EXPECT_EQ(Pixel(x, 15), kRed) << x;  // just below the horizon
        EXPECT_EQ(Pixel(x, 16), kGreen) << x;
        EXPECT_EQ(Pixel(x, 31), kGreen) << x;
    }
}

TEST_F(RenderTest, ColourIsMaterialTimesVertexColourTimesTexture) {
    Texture2D tex(2, 2);
    tex.SetPixels32(std::vector<Color32>{kRed, kGreen, kBlue, Color32(255, 255, 255, 255)});
    tex.Apply();
    tex.set_filterMode(FilterMode::Point);
    Material* textured = Solid(Color(1, 1, 1, 1));
    textured->set_mainTexture(&tex);
    Camera* cam = MakeCamera(true);
    MeshRenderer* quad = MakeQuad(Vector3::zero, Vector3(2, 2, 1), textured);  // fills the view
    cam->Render();
    EXPECT_EQ(Pixel(4, 4), kRed);
    EXPECT_EQ(Pixel(27, 4), kGreen);
    EXPECT_EQ(Pixel(4, 27), kBlue);
    EXPECT_EQ(Pixel(27, 27), Color32(255, 255, 255, 255));

    tex.set_filterMode(FilterMode::Bilinear);
    cam->Render();
    const Color32 mid = Pixel(16, 16);  // between all four texels
    // Each channel is full in two of the four texels, so an even blend is near 128; the wide
    // limits allow for the pixel centre lying slightly off the middle.
    for (uint8_t channel : {mid.r, mid.g, mid.b}) {
        EXPECT_GT(channel, 40);
        EXPECT_LT(channel, 215);
    }

    // A white texel multiplies by one, which leaves only the material and vertex colours in the
    // result.
    Texture2D white(1, 1);
    white.SetPixel(0, 0, Color::white);
    white.Apply();
    textured->set_mainTexture(&white);
    textured->set_color(Color(1, 0.5f, 1, 1));
    quad_->set_colors(std::vector<Color>(4, Color(1, 1, 0, 1)));
    cam->Render();
    // (1, 0.5, 1) times (1, 1, 0) is (1, 0.5, 0), and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(Pixel(16, 16), Color32(255, 128, 0, 255));
    (void)quad;
}

}  // namespace
}  // namespace engine
