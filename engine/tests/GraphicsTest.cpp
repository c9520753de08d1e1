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

// Runs a callback in Update, where game code queues its draws.
class Drawer : public MonoBehaviour {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// A camera with nowhere to draw (headless, no target texture) makes no pictures, but culls,
// marks and counts as a camera that draws does.
TEST_F(RenderTest, ACameraWithNowhereToDrawStillMarksVisibilityAndCountsItsDraws) {
    Camera* cam = MakeCamera(true);
    MeshRenderer* seen = MakeQuad(Vector3::zero, Vector3::one, Solid(Color::red));
    const std::vector<Material*> two = {Solid(Color::red), Solid(Color::blue)};
    seen->set_sharedMaterials(two);  // one sub-mesh drawn twice
    MeshRenderer* away = MakeQuad(Vector3(100, 0, 0), Vector3::one, Solid(Color::red));
    std::vector<Matrix4x4> matrices(3, Matrix4x4::TRS(Vector3(0.5f, 0.5f, 0), Quaternion::identity, Vector3::one));
    Material* instanced = Solid(Color::blue);
    instanced->set_enableInstancing(true);
    auto* drawer = GameObject::Create("Drawer")->AddComponent<Drawer>();
    drawer->onUpdate = [&] { Graphics::DrawMeshInstanced(quad_.get(), 0, instanced, matrices); };

    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "into a texture");
        cam->set_targetTexture(headless ? nullptr : target_.get());
        Step();
        EXPECT_TRUE(seen->isVisible());
        EXPECT_FALSE(away->isVisible());
        EXPECT_EQ(RenderStats::frame().cameraRenders, 1);
        EXPECT_EQ(RenderStats::frame().drawCalls, 3);  // two materials and the queued draw
        EXPECT_EQ(RenderStats::frame().instances, 5);
        EXPECT_EQ(RenderStats::frame().triangles, headless ? 0 : 10);
    }
}

TEST_F(RenderTest, InstancedDrawsRenderInTheirFrameAndAreCappedPerCall) {
    testing::LogCapture log;
    Camera* cam = MakeCamera(true);
    Material* mat = Solid(Color::red);
    mat->set_enableInstancing(true);
    std::vector<Matrix4x4> matrices(
        1500, Matrix4x4::TRS(Vector3(0.5f, 0.5f, 0), Quaternion::identity, Vector3::one));
    matrices[0] = Matrix4x4::TRS(Vector3(-0.5f, -0.5f, 0), Quaternion::identity, Vector3::one);
    auto* drawer = GameObject::Create("Drawer")->AddComponent<Drawer>();
    drawer->onUpdate = [&] {
        Graphics::DrawMeshInstanced(quad_.get(), 0, mat, matrices);
        GL::Flush();  // drops nothing that was asked for
    };

    Step();
    EXPECT_TRUE(log.Contains(LogType::Error, "at most 1024"));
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
    Step();
    EXPECT_EQ(FrameDrawLog::drawCount(), 0);
    EXPECT_EQ(RenderStats::frame().flushes, 0);
    EXPECT_EQ(Pixel(8, 8), kGreen);

    // A draw for another camera, and a material that cannot be instanced.
    Camera* other = MakeCamera(true, nullptr);
    other->set_targetTexture(nullptr);
    Material* plain = Solid(Color::blue);
    log.Clear();
    drawer->onUpdate = [&] {
        Graphics::DrawMesh(quad_.get(), Matrix4x4::identity, mat, 0, other);
        Graphics::DrawMeshInstanced(quad_.get(), 0, plain, matrices, 2);
    };
    Step();
    EXPECT_TRUE(log.Contains(LogType::Error, "enableInstancing"));
    EXPECT_EQ(FrameDrawLog::drawCount(), 1);
    EXPECT_EQ(Pixel(16, 16), kGreen);  // drawn for the other camera only
    (void)cam;
}

}  // namespace
}  // namespace engine
