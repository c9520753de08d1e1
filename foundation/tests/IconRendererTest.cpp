/*
 * Tests rendering a model to an icon as a texture, a sprite or a PNG file, and baking a skinned
 * mesh into a static object. Rendering places a copy of the model at a mount point, scales it,
 * moves the icon camera in front, lets the caller adjust the copy, and removes it afterwards. The
 * fixture paints the model red on a blue background, so single pixels tell what was drawn. The
 * failure tests count assets and renderers to show that a refused or failed call leaves nothing
 * behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/render/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "foundation/meshes/FlatMeshGenerators.h"
#include "foundation/rendering/IconRenderer.h"
#include "foundation/rendering/InstancedMeshDrawing.h"
#include "foundation/util/SceneObjectUtils.h"

namespace {

using engine::AssetStore;
using engine::Camera;
using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::LogType;
using engine::Material;
using engine::Mesh;
using engine::MeshFilter;
using engine::MeshRenderer;
using engine::Texture2D;
using engine::Vector3;
using engine::testing::EngineFixture;
using engine::testing::LogCapture;
using engine::testing::TempDir;

class IconRendererTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* host = GameObject::Create("Icons");
        icons = host->AddComponent<IconRenderer>();
        GameObject* eye = GameObject::Create("IconCamera");
        iconCamera = eye->AddComponent<Camera>();
        iconCamera->set_clearFlags(engine::CameraClearFlags::SolidColor);
        iconCamera->set_backgroundColor(Color::blue);
        eye->transform()->set_position({0, 50, 0});
        // The short name is the alias declared further down in the class; member function bodies
        // may use it because they are compiled as if the class were already complete.
        Transform* mountPoint = GameObject::Create("Mount")->transform();
        mountPoint->set_position({100, 0, 0});
        icons->camera = iconCamera;
        icons->mount = mountPoint;
        icons->cameraOffset = {0, 0, -3};
        // The template stands out of the icon camera's view.
        model = GameObject::Create("Crate");
        model->AddComponent<MeshFilter>()->set_sharedMesh(
            BoxMeshGenerator::Generate(Vector3::zero, {4, 2, 1}, {1, 1}).ToMesh(false));
        Material* red = AssetStore::New<Material>();
        red->set_color(Color::red);
        model->AddComponent<MeshRenderer>()->set_sharedMaterial(red);
        // The data folder sits one level below the temporary folder, so a file name that escaped
        // to the parent would still land where a test can look for it, and be cleaned up with the
        // rest.
        engine::Application::facts().persistentDataPath = (dataFolder / "data").string();
        std::filesystem::create_directories(dataFolder / "data");
    }
    using Transform = engine::Transform;
    TempDir dataFolder;
    IconRenderer* icons = nullptr;
    Camera* iconCamera = nullptr;
    GameObject* model = nullptr;
};

TEST_F(IconRendererTest, RendersAFramedCopyAndRemovesIt) {
    EXPECT_EQ(IconRenderer::instance(), icons);
    Vector3 spawnedSize;
    int spawned = 0;
    // The box is 4 x 2 x 1, so its scale is 1.5 / 4 = 0.375, giving 1.5 x 0.75 x 0.375.
    Texture2D* icon = icons->RenderToTexture(
        model,
        [&](GameObject* copy) {
            ++spawned;
            EXPECT_EQ(copy->transform()->parent(), icons->mount.get());
            EXPECT_EQ(copy->transform()->position(), Vector3(100, 0, 0));
            engine::Bounds bounds;
            // A failed ASSERT leaves only this callback, not the test; the size then stays unset
            // and the comparison below fails as well.
            ASSERT_TRUE(SceneObjectUtils::TryGetCombinedBounds(copy, bounds));
            spawnedSize = bounds.size();
        },
        64);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(spawned, 1);
    // The largest side is scaled to 1.5 before the caller sees the copy.
    EXPECT_EQ(spawnedSize, Vector3(1.5f, 0.75f, 0.375f));
    EXPECT_EQ(icon->width(), 64);
    EXPECT_EQ(icon->height(), 64);
    // The mount at (100, 0, 0) plus the camera offset (0, 0, -3).
    EXPECT_EQ(iconCamera->transform()->position(), Vector3(100, 0, -3));
    EXPECT_EQ(iconCamera->transform()->forward(), Vector3::forward);
    // No frame is stepped before this count, so the copy must be gone by the time the call
    // returns, not at the end of the frame.
    EXPECT_EQ(engine::Object::FindObjectsOfType<MeshRenderer>().size(), 1u);  // the template only
    // The camera must not keep drawing into the icon's render target after the call.
    EXPECT_EQ(iconCamera->targetTexture(), nullptr);

    // The crate, 1.5 wide and 0.75 high, fills the middle of the view; the rest is background.
    const Color32 red(255, 0, 0, 255), blue(0, 0, 255, 255);
    // The samples bracket the edges of the crate: its side lies between 12 and 20 pixels from the
    // centre and its top between 6 and 12, in keeping with a shape twice as wide as it is high.
    EXPECT_EQ(icon->GetPixel32(32, 32), red);
    EXPECT_EQ(icon->GetPixel32(32 + 12, 32), red);
    EXPECT_EQ(icon->GetPixel32(32 - 12, 32 + 6), red);
    EXPECT_EQ(icon->GetPixel32(32, 32 + 12), blue);
    EXPECT_EQ(icon->GetPixel32(32 + 20, 32), blue);
    EXPECT_EQ(icon->GetPixel32(2, 2), blue);
}

TEST_F(IconRendererTest, WithoutAModelTheCameraShowsWhatItSees) {
    // The crate is moved to five units in front of the camera, which looks along +z. With no model
    // given, the camera must stay where it is.
    model->transform()->set_position({0, 50, 5});
    iconCamera->transform()->set_position({0, 50, 0});
    Texture2D* icon = icons->RenderToTexture(nullptr, nullptr, 32);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetPixel32(16, 16), Color32(255, 0, 0, 255));
    EXPECT_EQ(iconCamera->transform()->position(), Vector3(0, 50, 0));

    // A model with nothing to draw is neither scaled nor framed.
    GameObject* empty = GameObject::Create("Empty");
    empty->transform()->set_localScale({3, 3, 3});
    Vector3 scale;
    // The copy starts at scale one, not at the template's 3. Without bounds there is no largest
    // side to scale by, so the callback still sees one and the camera keeps its place.
    icons->RenderToTexture(
        empty, [&](GameObject* copy) { scale = copy->transform()->localScale(); }, 32);
    EXPECT_EQ(scale, Vector3::one);
    EXPECT_EQ(iconCamera->transform()->position(), Vector3(0, 50, 0));
}

TEST_F(IconRendererTest, SpriteCoversTheWholeIcon) {
    engine::Sprite* sprite = icons->RenderToSprite(model, nullptr, 128);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect(), engine::Rect(0, 0, 128, 128));
    // The pivot is in pixels, so the centre of a 128 pixel icon is (64, 64).
    EXPECT_EQ(sprite->pivot(), engine::Vector2(64, 64));
    EXPECT_EQ(sprite->texture()->GetPixel32(64, 64), Color32(255, 0, 0, 255));
}

TEST_F(IconRendererTest, FileInTheDataFolderHoldsExactlyTheNewPng) {
    const std::string path = (dataFolder / "data" / "crate.png").string();
    {
        std::ofstream old(path, std::ios::binary);
        // The old content is far longer than a 48 x 48 PNG, so a write that did not truncate the
        // file would leave a tail of filler and fail the byte comparison.
        old << std::string(200000, 'x');
    }
    Texture2D* icon = icons->RenderToFile("crate.png", model, nullptr, 48);
    ASSERT_NE(icon, nullptr);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, icon->EncodeToPNG());
    // Decoding the bytes read from disk shows that the file holds the picture itself: crate in the
    // middle, background in the corner.
    Texture2D decoded;
    ASSERT_TRUE(decoded.LoadImage(written));
    EXPECT_EQ(decoded.width(), 48);
    EXPECT_EQ(decoded.GetPixel32(24, 24), Color32(255, 0, 0, 255));
    EXPECT_EQ(decoded.GetPixel32(1, 1), Color32(0, 0, 255, 255));
}

TEST_F(IconRendererTest, AnUnwritableFileFailsTheCall) {
    // A folder of that name cannot be written as a file.
    std::filesystem::create_directory(dataFolder / "data" / "crate.png");
    const size_t assets = AssetStore::count();
    // The write fails only after the icon has been rendered, so the textures made for it have to
    // be released while the exception leaves the call. The counts below check that, and that the
    // copy of the model is gone too.
    EXPECT_THROW(icons->RenderToFile("crate.png", model, nullptr, 16), std::system_error);
    EXPECT_EQ(AssetStore::count(), assets);
    EXPECT_EQ(engine::Object::FindObjectsOfType<MeshRenderer>().size(), 1u);
}

TEST_F(IconRendererTest, RefusesFileNamesThatLeaveTheDataFolder) {
    const std::string outside = (dataFolder / "outside.png").string();
    // Empty, the folder itself or its parent, a folder part either way round, absolute, a NUL.
    const std::string names[] = {"",       ".", "..", "../outside.png", "icons/crate.png", "..\\outside.png",
                                 outside, std::string("a\0b.png", 7)};
    const size_t assets = AssetStore::count();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A fresh capture for each name, so the count of one applies to that name alone.
        LogCapture log;
        // A bad name is reported by a null result and a log entry, unlike a failed write, which
        // throws.
        EXPECT_EQ(icons->RenderToFile(name, model, nullptr, 16), nullptr);
        EXPECT_EQ(log.Count(LogType::Error, "not a plain file name"), 1u);
    }
    EXPECT_EQ(AssetStore::count(), assets);
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::is_empty(dataFolder / "data"));
}

TEST_F(IconRendererTest, RefusesToRenderWithoutCameraOrSize) {
    LogCapture log;
    EXPECT_EQ(icons->RenderToTexture(model, nullptr, 0), nullptr);
    // Zero and one past the largest texture size are the nearest values outside the accepted
    // range.
    EXPECT_EQ(icons->RenderToTexture(model, nullptr, Texture2D::kMaxSize + 1), nullptr);
    icons->camera = nullptr;
    EXPECT_EQ(icons->RenderToTexture(model, nullptr, 32), nullptr);
    // The sprite call meets the same missing camera and must pass the null on instead of wrapping
    // it, which accounts for the second "no camera" error.
    EXPECT_EQ(icons->RenderToSprite(model, nullptr, 32), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "icon resolution"), 2u);
    EXPECT_EQ(log.Count(LogType::Error, "no camera"), 2u);
    EXPECT_EQ(engine::Object::FindObjectsOfType<MeshRenderer>().size(), 1u);
}

TEST_F(IconRendererTest, BakesTheSkinnedPoseIntoAStaticCopy) {
    GameObject* hero = GameObject::Create("Hero");
    auto* skinned = hero->AddComponent<engine::SkinnedMeshRenderer>();
    // The mesh has no bones or blend shapes applied, so its baked pose must equal the source
    // vertex for vertex.
    Mesh* body = BoxMeshGenerator::Generate(Vector3::zero, Vector3::one, {2, 2}).ToMesh(false);
    skinned->set_sharedMesh(body);
    Material* skin = AssetStore::New<Material>();
    Material* eyes = AssetStore::New<Material>();
    std::vector<Material*> materials{skin, eyes};
    skinned->set_sharedMaterials(materials);

    GameObject* baked = icons->BakeSkinnedMesh(skinned);
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->name(), "Static-Hero");
    auto* filter = baked->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->sharedMesh(), nullptr);
    // The static copy gets a mesh of its own, so it does not share the one the skinned renderer
    // uses.
    EXPECT_NE(filter->sharedMesh(), body);
    EXPECT_EQ(filter->sharedMesh()->vertices(), body->vertices());
    EXPECT_EQ(filter->sharedMesh()->triangles(), body->triangles());
    auto* renderer = baked->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The order matters, because materials are matched to submeshes by index.
    EXPECT_THAT(renderer->sharedMaterials(), ::testing::ElementsAre(skin, eyes));

    // Capturing starts only now, so the log entry checked below comes from the null call.
    LogCapture log;
    EXPECT_EQ(icons->BakeSkinnedMesh(nullptr), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "no skinned mesh renderer"));
}

}  // namespace
