// Cameras rendering scenes into render textures through the software rasterizer, the frame
// loop's render phase, Graphics draws and their per-frame record, camera space conversions,
// skinned mesh baking and the copies Instantiate makes of rendering components.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// With the cameras' orthographic size of 1 the view spans -1 to 1 on both axes, so one world unit
// is 16 pixels. World x = 0.5 lands on pixel edge (0.5 + 1) * 16 = 24. The pixel positions in the
// tests rest on this size.
constexpr int kSize = 32;
const Color32 kGreen(0, 255, 0, 255), kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255);

// Runs a callback in Update, where game code queues its draws.
class Drawer : public MonoBehaviour {
public:
    // May be empty, in which case Update does nothing. Tests assign lambdas that capture their
    // locals by reference, so those locals must still be alive whenever a frame is stepped.
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// Shared scene builder for the tests. Renderers, filters and cameras are handed raw pointers to
// the mesh, materials and texture owned here, so the fixture has to outlive the objects a test
// creates. GoogleTest builds a new fixture for each test, so a test may edit quad_ without
// touching the next one.
class RenderTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        quad_ = std::make_unique<Mesh>();
        quad_->set_name("Quad");
        // Vertex order is lower left, lower right, upper left, upper right. The skinning tests
        // assign bone weights by this order.
        quad_->set_vertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}});
        quad_->set_uv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        // Both triangles run clockwise when seen from -z, which makes that side the front, the one
        // MakeCamera looks at. Reversing the indices would get the quad culled.
        quad_->set_triangles({0, 3, 1, 3, 0, 2});
        target_ = std::make_unique<RenderTexture>(kSize, kSize, 24);
    }
    void TearDown() override {
        // The base teardown runs first so that whatever it destroys can still reach the materials.
        // The mesh and the texture live longer still, until the fixture itself is destroyed.
        EngineFixture::TearDown();
        materials_.clear();
    }

    // The returned pointer stays valid until TearDown. The vector holds unique_ptrs, so growing it
    // moves the pointers and not the materials.
    Material* Solid(const Color& c) {
        materials_.push_back(std::make_unique<Material>("Unlit/Color"));
        materials_.back()->set_color(c);
        return materials_.back().get();
    }

    // Looks down +z from z = -10 onto a green background.
    Camera* MakeCamera(bool orthographic, RenderTexture* target = nullptr) {
        // A null target selects the fixture's texture, so a camera without any target has to be
        // given null afterwards through set_targetTexture. The orthographic size is half the
        // view's height: the view is 2 units high and a unit quad fills half of it. The field of
        // view keeps its default, which the perspective tests take to be 60 degrees.
        GameObject* go = GameObject::Create("Camera");
        go->transform()->set_position(Vector3(0, 0, -10));
        auto* cam = go->AddComponent<Camera>();
        cam->set_orthographic(orthographic);
        cam->set_orthographicSize(1);
        cam->set_clearFlags(CameraClearFlags::SolidColor);
        cam->set_backgroundColor(Color::green);
        cam->set_targetTexture(target ? target : target_.get());
        return cam;
    }

    // A null mesh selects the fixture's quad, but a null material is passed on as it is. The mesh
    // and the material are shared, not copied, so later edits to either show in the next render.
    MeshRenderer* MakeQuad(const Vector3& position, const Vector3& scale, Material* material,
                           Mesh* mesh = nullptr) {
        GameObject* go = GameObject::Create("Quad");
        go->transform()->set_position(position);
        go->transform()->set_localScale(scale);
        go->AddComponent<MeshFilter>()->set_sharedMesh(mesh ? mesh : quad_.get());
        auto* r = go->AddComponent<MeshRenderer>();
        r->set_sharedMaterial(material);
        return r;
    }

    // Rows are stored bottom first, so y = 0 is the lowest row of the picture. Coordinates are not
    // checked and must lie inside the texture.
    Color32 Pixel(int x, int y, RenderTexture* rt = nullptr) {
        RenderTexture* t = rt ? rt : target_.get();
        return t->colorBuffer()[static_cast<size_t>(y) * t->width() + x];
    }

    std::unique_ptr<Mesh> quad_;
    std::unique_ptr<RenderTexture> target_;
    std::vector<std::unique_ptr<Material>> materials_;
};

// Half the view's height at distance 10 with a 60 degree field of view.
const float kHalfHeightAt10 = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);

// In the orthographic case the quad's edge at -0.5 maps to (-0.5 + 1) * 16 = pixel 8. In the
// perspective case the view at distance 10 is about 11.55 units high and the quad is scaled to
// half of that, about 5.77, so the same pixels are covered.
TEST_F(RenderTest, OrthographicAndPerspectiveQuadsCoverTheMiddleHalf) {
    struct Case {
        bool orthographic;
        float scale;
    };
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
        // The second case builds its own camera and quad. Without this the first quad would still
        // be in the scene and could supply the red pixels.
        Object::DestroyImmediate(cam->gameObject());
        Object::DestroyImmediate(quad->gameObject());
    }
}

// The small quad is 5 units from the camera and the big one 10. The small one covers roughly
// columns 13 to 18 and the big one 2 to 29, so column 4 sees only the big one.
TEST_F(RenderTest, TheNearerSurfaceWinsWhateverTheDrawOrder) {
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near first" : "far first");
        Camera* cam = MakeCamera(false);
        std::vector<MeshRenderer*> made;
        auto nearQuad = [&] {
            made.push_back(MakeQuad(Vector3(0, 0, -5), Vector3::one, Solid(Color::blue)));
        };
        auto farQuad = [&] {
            made.push_back(MakeQuad(Vector3::zero, Vector3(10, 10, 1), Solid(Color::red)));
        };
        // Only the order of creation changes between the passes. Painting in that order without a
        // depth test would leave red in the middle when the far quad is made last.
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
    // A half turn about y shows the camera the quad's back, so the background stays visible.
    quad->transform()->set_rotation(Quaternion::Euler(0, 180, 0));
    cam->Render();
    EXPECT_EQ(Pixel(16, 16), kGreen);

    quad->transform()->set_rotation(Quaternion::identity);
    // A negative x scale reverses the winding on screen although the front still faces the camera.
    // Culling has to take the mirroring into account, or the quad would vanish here.
    quad->transform()->set_localScale(Vector3(-1, 1, 1));
    cam->Render();
    EXPECT_EQ(Pixel(16, 16), kRed);
}

TEST_F(RenderTest, SurfacesCrossingTheNearPlaneAreClipped) {
    // A floor under the camera reaching far behind it: without clipping, the part behind the eye
    // would project upside down over the sky.
    Mesh floor;
    floor.set_vertices({{-50, -1, -50}, {50, -1, -50}, {-50, -1, 50}, {50, -1, 50}});
    // Wound clockwise as seen from above, so the floor's upper side is its front and faces the
    // camera, which is one unit higher.
    floor.set_triangles({0, 2, 1, 2, 3, 1});
    Camera* cam = MakeCamera(false);
    MakeQuad(Vector3::zero, Vector3::one, Solid(Color::red), &floor)
        ->transform()
        ->set_localScale(Vector3::one);
    cam->Render();
    for (int x = 0; x < kSize; ++x) {
        // The floor's far edge is 60 units ahead and 1 below the eye, which projects to about 16 -
        // 16 / (60 * 0.577) = 15.54. The centre of row 15, at 15.5, is just covered, while row 16
        // is above the horizon.
        EXPECT_EQ(Pixel(x, 0), kRed) << x;
        EXPECT_EQ(Pixel(x, 15), kRed) << x;  // just below the horizon
        EXPECT_EQ(Pixel(x, 16), kGreen) << x;
        EXPECT_EQ(Pixel(x, 31), kGreen) << x;
    }
}

TEST_F(RenderTest, ColourIsMaterialTimesVertexColourTimesTexture) {
    Texture2D tex(2, 2);
    // Texels run row by row from the lower left: red and green below, blue and white above. With
    // point filtering each one fills a 16 by 16 block of the target.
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
    // Each channel is full in two of the four texels, so an even blend gives about 127. The wide
    // bounds allow for the pixel's centre being slightly off the texture's middle, yet still rule
    // out a single unblended texel.
    for (uint8_t channel : {mid.r, mid.g, mid.b}) {
        EXPECT_GT(channel, 40);
        EXPECT_LT(channel, 215);
    }

    Texture2D white(1, 1);
    white.SetPixel(0, 0, Color::white);
    white.Apply();
    // A white texture leaves only the other two factors: (1, 0.5, 1) times (1, 1, 0) is (1, 0.5,
    // 0). Half of 255 is 127.5, which is expected to round up to 128.
    textured->set_mainTexture(&white);
    textured->set_color(Color(1, 0.5f, 1, 1));
    quad_->set_colors(std::vector<Color>(4, Color(1, 1, 0, 1)));
    cam->Render();
    EXPECT_EQ(Pixel(16, 16), Color32(255, 128, 0, 255));
    (void)quad;
}

TEST_F(RenderTest, OnlyEnabledRenderersOnActiveObjectsInSeenLayersDraw) {
    Camera* cam = MakeCamera(true);
    cam->set_cullingMask(1 << 0);
    MeshRenderer* quad = MakeQuad(Vector3::zero, Vector3::one, Solid(Color::red));
    // Each entry turns one condition off and on again. Leaving it on afterwards matters, since the
    // next entry starts from a visible quad and must be the only reason it disappears.
    const std::vector<std::pair<const char*, std::function<void(bool)>>> switches = {
        {"layer", [&](bool on) { quad->gameObject()->set_layer(on ? 0 : 9); }},
        {"culling mask", [&](bool on) { cam->set_cullingMask(on ? 1 << 0 : 1 << 5); }},
        {"active", [&](bool on) { quad->gameObject()->SetActive(on); }},
        {"enabled", [&](bool on) { quad->set_enabled(on); }},
    };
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

// Nothing calls Render here; the stepped frame has to find the cameras itself. All three share one
// target, so the last to draw decides the background.
TEST_F(RenderTest, TheFrameLoopRendersEnabledCamerasByDepthAndTracksVisibility) {
    Camera* late = MakeCamera(true);
    late->set_depth(5);
    late->set_backgroundColor(Color::blue);
    Camera* early = MakeCamera(true);
    early->set_depth(-1);
    Camera* off = MakeCamera(true);
    off->set_backgroundColor(Color::red);
    off->set_enabled(false);
    MeshRenderer* quad = MakeQuad(Vector3(0.5f, 0.5f, 0), Vector3::one, Solid(Color::red));

    Step();
    EXPECT_EQ(Pixel(0, 0), kBlue);  // the deeper camera drew last
    EXPECT_EQ(Pixel(24, 24), kRed);
    EXPECT_TRUE(quad->isVisible());
    // The disabled camera is not counted. One quad of two triangles seen by two cameras makes 2
    // draw calls and 4 triangles.
    EXPECT_EQ(RenderStats::frame().cameraRenders, 2);
    EXPECT_EQ(RenderStats::frame().drawCalls, 2);
    EXPECT_EQ(RenderStats::frame().triangles, 4);

    // x = 100 is far outside both views, so the quad is culled before it costs a draw call, and
    // the visibility left from the previous frame has to be cleared.
    quad->transform()->set_position(Vector3(100, 0, 0));
    Step();
    EXPECT_FALSE(quad->isVisible());
    EXPECT_EQ(RenderStats::frame().drawCalls, 0);
    (void)early;
}

TEST_F(RenderTest, InstancedDrawsRenderInTheirFrameAndAreCappedPerCall) {
    testing::LogCapture log;
    Camera* cam = MakeCamera(true);
    Material* mat = Solid(Color::red);
    mat->set_enableInstancing(true);
    // More instances than one call accepts. The surplus is dropped with an error while the first
    // 1024 are still drawn.
    std::vector<Matrix4x4> matrices(
        1500, Matrix4x4::TRS(Vector3(0.5f, 0.5f, 0), Quaternion::identity, Vector3::one));
    // Only the first instance sits in the lower left quarter, pixels 0 to 15; the others cover the
    // upper right one. Red in both quarters shows that differing matrices are honoured, and the
    // lower right stays background.
    matrices[0] = Matrix4x4::TRS(Vector3(-0.5f, -0.5f, 0), Quaternion::identity, Vector3::one);
    auto* drawer = GameObject::Create("Drawer")->AddComponent<Drawer>();
    drawer->onUpdate = [&] {
        Graphics::DrawMeshInstanced(quad_.get(), 0, mat, matrices);
        GL::Flush();  // drops nothing that was asked for
    };

    Step();
    EXPECT_TRUE(log.Contains(LogType::Error, "at most 1024"));
    // The whole call is one record and one draw call, however many instances it carries.
    ASSERT_EQ(FrameDrawLog::drawCount(), 1);
    EXPECT_EQ(FrameDrawLog::draws()[0].kind, DrawKind::DrawMeshInstanced);
    EXPECT_EQ(FrameDrawLog::draws()[0].mesh.get(), quad_.get());
    EXPECT_EQ(FrameDrawLog::draws()[0].material.get(), mat);
    EXPECT_EQ(FrameDrawLog::instanceCount(), 1024);
    EXPECT_EQ(RenderStats::frame().instances, 1024);
    EXPECT_EQ(RenderStats::frame().drawCalls, 1);
    EXPECT_EQ(RenderStats::frame().flushes, 1);
    EXPECT_EQ(Pixel(8, 8), kRed);
    EXPECT_EQ(Pixel(24, 24), kRed);
    EXPECT_EQ(Pixel(24, 8), kGreen);

    // Nothing asked this frame: nothing recorded, nothing drawn.
    drawer->onUpdate = nullptr;
    // The camera still renders and clears to green, so a draw kept over from the last frame would
    // show up at pixel (8, 8).
    Step();
    EXPECT_EQ(FrameDrawLog::drawCount(), 0);
    EXPECT_EQ(RenderStats::frame().flushes, 0);
    EXPECT_EQ(Pixel(8, 8), kGreen);

    // A draw for another camera, and a material that cannot be instanced.
    Camera* other = MakeCamera(true, nullptr);
    // MakeCamera turned the null into the fixture's texture. Without this line the other camera
    // would draw the quad into the target checked below.
    other->set_targetTexture(nullptr);
    Material* plain = Solid(Color::blue);
    log.Clear();
    drawer->onUpdate = [&] {
        Graphics::DrawMesh(quad_.get(), Matrix4x4::identity, mat, 0, other);
        Graphics::DrawMeshInstanced(quad_.get(), 0, plain, matrices, 2);
    };
    Step();
    EXPECT_TRUE(log.Contains(LogType::Error, "enableInstancing"));
    // Only the DrawMesh call is recorded. The instanced call is refused because its material does
    // not have instancing enabled.
    EXPECT_EQ(FrameDrawLog::drawCount(), 1);
    EXPECT_EQ(Pixel(16, 16), kGreen);  // drawn for the other camera only
    (void)cam;
}

TEST_F(RenderTest, CameraSpaceConversions) {
    Camera* ortho = MakeCamera(true);
    // Screen x is (0.5 + 1) * 16 = 24, and z is the distance in front of the camera, not a
    // normalised depth.
    EXPECT_EQ(ortho->WorldToScreenPoint(Vector3(0.5f, 0.5f, 0)), Vector3(24, 24, 10));
    EXPECT_EQ(ortho->ViewportToWorldPoint(Vector3(0, 0, 5)), Vector3(-1, -1, -5));
    const Ray down = ortho->ScreenPointToRay(Vector3(8, 24, 0));
    // The ray starts on the near plane, 0.3 in front of the camera at z = -10. Orthographic rays
    // all point forward and differ only in their origin.
    EXPECT_EQ(down.origin(), Vector3(-0.5f, 0.5f, -9.7f));
    EXPECT_EQ(down.direction(), Vector3::forward);

    Camera* persp = MakeCamera(false);
    EXPECT_EQ(persp->WorldToViewportPoint(Vector3::zero), Vector3(0.5f, 0.5f, 10));
    EXPECT_EQ(persp->WorldToViewportPoint(Vector3(0, kHalfHeightAt10, 0)), Vector3(0.5f, 1, 10));
    const Vector3 p(1.5f, -2, 3);
    // The depth of 13 returned in z is what lets the way back find the same point; the screen
    // position alone would only give a ray.
    EXPECT_EQ(persp->ScreenToWorldPoint(persp->WorldToScreenPoint(p)), p);
    const Ray ray = persp->ScreenPointToRay(Vector3(32, 16, 0));  // the right edge's middle
    // Screen x = 32 is the edge of the view itself, not the centre of the last pixel. The target
    // is square, so half the width at distance 10 equals half the height.
    EXPECT_EQ(ray.direction(), Vector3(kHalfHeightAt10, 0, 10).normalized());

    // Turned to look down -x from x = 10.
    persp->transform()->SetPositionAndRotation(Vector3(10, 0, 0), Quaternion::Euler(0, -90, 0));
    EXPECT_EQ(persp->WorldToViewportPoint(Vector3::zero), Vector3(0.5f, 0.5f, 10));
    // Camera space looks along -z, so a point 10 units ahead has z = -10 here, while the viewport
    // depth above is +10.
    EXPECT_EQ(persp->worldToCameraMatrix().MultiplyPoint(Vector3::zero), Vector3(0, 0, -10));
    EXPECT_LT(persp->WorldToViewportPoint(Vector3(0, 0, -1)).x, 0.5f);  // -z is on its left
}

TEST_F(RenderTest, MainCameraAspectAndPixelSize) {
    Camera* cam = MakeCamera(false);
    // An enabled camera is not enough: the lookup also needs the tag, and disabling the camera
    // hides it again.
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
    // An aspect set by hand overrides the one derived from the target, 64 / 32 = 2, until
    // ResetAspect.
    cam->set_aspect(1);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // Without a target the camera takes the screen's size. This also drops the pointer to the
    // local texture before that goes out of scope.
    cam->set_targetTexture(nullptr);
    EXPECT_EQ(cam->pixelWidth(), Screen::width());
    EXPECT_EQ(cam->pixelHeight(), Screen::height());
}

TEST_F(RenderTest, SkinnedMeshesBakeTheCurrentPoseInTheRenderersSpace) {
    GameObject* go = GameObject::Create("Hero");
    go->transform()->set_position(Vector3(5, 0, 0));
    Transform* hips = GameObject::Create("Hips")->transform();
    Transform* head = GameObject::Create("Head")->transform();
    // Passing false keeps the local position, so both bones sit at the renderer's origin as the
    // identity bind poses require. Keeping the world position would leave them 5 units off.
    hips->SetParent(go->transform(), false);
    head->SetParent(go->transform(), false);
    Mesh mesh;
    quad_->CopyTo(mesh);
    BoneWeight low, high, half;
    low.weight0 = 1, low.boneIndex0 = 0;
    high.weight0 = 1, high.boneIndex0 = 1;
    half.weight0 = 0.5f, half.boneIndex0 = 0, half.weight1 = 0.5f, half.boneIndex1 = 1;
    // One weight per vertex: the lower two follow the hips, the upper left follows the head and
    // the upper right follows both equally.
    mesh.set_boneWeights({low, low, high, half});
    // Bones sit at the renderer's origin in the bind pose.
    mesh.set_bindposes({Matrix4x4::identity, Matrix4x4::identity});
    auto* skinned = go->AddComponent<SkinnedMeshRenderer>();
    skinned->set_sharedMesh(&mesh);
    const std::vector<Transform*> bones = {hips, head};
    skinned->set_bones(bones);

    head->set_localPosition(Vector3(0, 1, 0));
    Mesh baked;
    skinned->BakeMesh(&baked);
    ASSERT_EQ(baked.vertexCount(), 4);
    // Raising the head by 1 moves vertex 2 from 0.5 to 1.5, and vertex 3 to 0.5 * 0.5 + 0.5 * 1.5
    // = 1.0. The object's own x = 5 does not appear, because the bake is in local space.
    EXPECT_EQ(baked.vertices()[0], Vector3(-0.5f, -0.5f, 0));
    EXPECT_EQ(baked.vertices()[2], Vector3(-0.5f, 1.5f, 0));
    EXPECT_EQ(baked.vertices()[3], Vector3(0.5f, 1.0f, 0));
    EXPECT_TRUE(baked.boneWeights().empty());
    EXPECT_EQ(baked.GetTriangles(0), mesh.GetTriangles(0));
    EXPECT_EQ(skinned->bounds().max(), Vector3(5.5f, 1.5f, 0));  // world space

    // Without bones the bake is the mesh as it is.
    skinned->set_bones({});
    // Baking again into the same mesh replaces the earlier pose.
    skinned->BakeMesh(&baked);
    EXPECT_EQ(baked.vertices(), mesh.vertices());
}

TEST_F(RenderTest, InstantiateCopiesRenderingFieldsAndMaterialEditsStayWithTheirRenderer) {
    Camera* cam = MakeCamera(true);
    cam->set_orthographicSize(3);
    cam->set_cullingMask(1 << 4);
    cam->set_backgroundColor(Color::yellow);
    Material* shared = Solid(Color::red);
    MeshRenderer* quad = MakeQuad(Vector3::zero, Vector3::one, shared);
    quad->set_sortingOrder(7);

    auto* camCopy = Object::Instantiate(cam->gameObject())->GetComponent<Camera>();
    ASSERT_NE(camCopy, nullptr);
    EXPECT_FLOAT_EQ(camCopy->orthographicSize(), 3);
    EXPECT_TRUE(camCopy->orthographic());
    EXPECT_EQ(camCopy->cullingMask(), 1 << 4);
    EXPECT_EQ(camCopy->backgroundColor(), Color::yellow);
    // The copy refers to the same texture; targets, meshes and shared materials are not duplicated
    // along with the component.
    EXPECT_EQ(camCopy->targetTexture(), target_.get());
    GameObject* quadCopy = Object::Instantiate(quad->gameObject());
    EXPECT_EQ(quadCopy->GetComponent<MeshFilter>()->sharedMesh(), quad_.get());
    auto* rendererCopy = quadCopy->GetComponent<MeshRenderer>();
    EXPECT_EQ(rendererCopy->sharedMaterial(), shared);
    EXPECT_EQ(rendererCopy->sortingOrder(), 7);

    // The first call to material() gives this renderer its own copy and makes it the shared
    // material too. The original material and the renderer still using it are unaffected.
    Material* own = rendererCopy->material();
    ASSERT_NE(own, shared);
    own->set_color(Color::blue);
    EXPECT_EQ(rendererCopy->material(), own);  // made once
    EXPECT_EQ(rendererCopy->sharedMaterial(), own);
    EXPECT_EQ(shared->color(), Color::red);
    EXPECT_EQ(quad->sharedMaterial(), shared);

    // Added by registered name, as authored scenes do.
    GameObject* byName = GameObject::Create("ByName");
    for (const char* type :
         {"Engine.Camera", "Engine.MeshFilter", "Engine.MeshRenderer", "Engine.LineRenderer"})
        EXPECT_NE(byName->AddComponent(type), nullptr) << type;
    EXPECT_NE(byName->GetComponent<LineRenderer>(), nullptr);

    // mesh() works like material(): it hands out a private copy with equal contents.
    Mesh* ownMesh = quadCopy->GetComponent<MeshFilter>()->mesh();
    ASSERT_NE(ownMesh, quad_.get());
    EXPECT_EQ(ownMesh->vertices(), quad_->vertices());
}

}  // namespace
}  // namespace engine
