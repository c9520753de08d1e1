/*
 * Checks instanced mesh drawing at two levels: a renderer component that builds its instance
 * matrices when enabled and draws them as frames are stepped, and the static batch call that the
 * later tests use directly. Results are read mainly from the frame draw log, which gives the kind,
 * mesh, sub-mesh, material and instance count of a draw. Stepping a frame replaces the log's
 * content, while the tests that call the batch function directly read or clear it themselves. The
 * last test renders to a small texture instead, because matrix order shows in pixels and not in
 * counts.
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
using engine::DrawKind;
using engine::FrameDrawLog;
using engine::GameObject;
using engine::Material;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using engine::testing::EngineFixture;
using engine::testing::LogCapture;

// Instancing is switched on here because the tests in this file draw through the instanced path.
Material* InstancedMaterial(Color color) {
    Material* material = AssetStore::New<Material>();
    material->set_color(color);
    material->set_enableInstancing(true);
    return material;
}

// Two sub-meshes: the box's first and second halves of its triangles.
Mesh* TwoPartMesh() {
    Mesh* mesh = BoxMeshGenerator::Generate(Vector3::zero, Vector3::one, {1, 1}).ToMesh(false);
    // This is a copy, so rewriting sub-mesh 0 below cannot disturb the indices still to be given
    // to sub-mesh 1.
    const std::vector<int> all = mesh->triangles();
    // Cutting the index list in the middle keeps triangles whole as long as their number is even:
    // 12 triangles are 36 indices, cut at 18.
    const size_t half = all.size() / 2;
    mesh->set_subMeshCount(2);
    mesh->SetTriangles(std::vector<int>(all.begin(), all.begin() + half), 0);
    mesh->SetTriangles(std::vector<int>(all.begin() + half, all.end()), 1);
    return mesh;
}

class InstancedDrawingTest : public EngineFixture {
protected:
    InstancedMeshRenderer* MakeRenderer(int count, Mesh* mesh, std::vector<Ref<Material>> materials) {
        GameObject* go = GameObject::Create("Stack");
        // The matrices are built on enabling, so the object stays inactive until the pose, mesh,
        // count and offsets are in place. Adding the component to an active object would build
        // them from default values.
        go->SetActive(false);
        go->transform()->set_position({1, 2, 3});
        go->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
        go->transform()->set_localScale({2, 2, 2});
        auto* renderer = go->AddComponent<InstancedMeshRenderer>();
        renderer->objectMesh = mesh;
        renderer->objectMaterials = std::move(materials);
        renderer->objectPosition = {0, 1, 0};
        renderer->objectSize = {0.5f, 0.5f, 0.5f};
        renderer->objectRotation = {0, 0, 90};
        renderer->count = count;
        go->SetActive(true);
        return renderer;
    }
};

TEST_F(InstancedDrawingTest, RendererDrawsItsCopiesAtOnePlaceEveryFrame) {
    Mesh* mesh = BoxMeshGenerator::Generate(Vector3::zero, Vector3::one, {1, 1}).ToMesh(false);
    Material* material = InstancedMaterial(Color::red);
    InstancedMeshRenderer* renderer = MakeRenderer(3, mesh, {material});

    // The expected matrices repeat the numbers set in MakeRenderer: local from the object fields,
    // parent from the transform. They are stored apart and not yet multiplied.
    const Matrix4x4 local = Matrix4x4::TRS({0, 1, 0}, Quaternion::Euler(0, 0, 90), {0.5f, 0.5f, 0.5f});
    const Matrix4x4 parent = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    ASSERT_EQ(renderer->instances.size(), 3u);
    for (const auto& instance : renderer->instances) {
        EXPECT_EQ(instance.localMatrix, local);
        EXPECT_EQ(instance.parentMatrix, parent);
    }
    // The second pass shows that a frame logs one draw again, not an accumulated two.
    for (int frame = 0; frame < 2; ++frame) {
        Step();
        ASSERT_EQ(FrameDrawLog::drawCount(), 1);
        const engine::DrawRecord& draw = FrameDrawLog::draws()[0];
        EXPECT_EQ(draw.kind, DrawKind::DrawMeshInstanced);
        EXPECT_EQ(draw.mesh.get(), mesh);
        EXPECT_EQ(draw.material.get(), material);
        EXPECT_EQ(draw.instanceCount, 3);
    }

    // The pose is taken when enabled, not every frame.
    renderer->transform()->set_position({50, 0, 0});
    Step();
    EXPECT_EQ(renderer->instances[0].parentMatrix, parent);
    renderer->set_enabled(false);
    Step();
    EXPECT_EQ(FrameDrawLog::drawCount(), 0);
    // The count is changed while the component is disabled. Enabling it again rebuilds the list
    // with 5 entries and takes the pose anew, so the translation column now holds the x of 50 that
    // was ignored before.
    renderer->count = 5;
    renderer->set_enabled(true);
    EXPECT_EQ(renderer->instances.size(), 5u);
    EXPECT_EQ(renderer->instances[0].parentMatrix.GetColumn(3), engine::Vector4(50, 0, 0, 1));
}

TEST_F(InstancedDrawingTest, OneDrawPerSubMeshEachWithEveryInstance) {
    Mesh* mesh = TwoPartMesh();
    Material* first = InstancedMaterial(Color::red);
    Material* second = InstancedMaterial(Color::green);
    MakeRenderer(4, mesh, {first, second});
    // A renderer with a count of zero adds no draw, so the two draws expected below both come from
    // the first one.
    MakeRenderer(0, mesh, {first, second});
    Step();
    ASSERT_EQ(FrameDrawLog::drawCount(), 2);
    EXPECT_EQ(FrameDrawLog::draws()[0].submeshIndex, 0);
    EXPECT_EQ(FrameDrawLog::draws()[0].material.get(), first);
    EXPECT_EQ(FrameDrawLog::draws()[1].submeshIndex, 1);
    EXPECT_EQ(FrameDrawLog::draws()[1].material.get(), second);
    // The sum runs over both draws: 4 copies in each of 2 sub-meshes make 8.
    EXPECT_EQ(FrameDrawLog::instanceCount(), 8);
}

TEST_F(InstancedDrawingTest, DrawBatchSplitsWhatOneEngineDrawCannotTake) {
    LogCapture log;
    // One material for a mesh of two sub-meshes: the sub-mesh without a material adds no draws, so
    // the three draws below are purely the split of 2500 into 1024, 1024 and 452.
    InstancedMeshDrawing::MeshBatch batch{TwoPartMesh(), {InstancedMaterial(Color::red)}};
    std::vector<InstancedMeshDrawing::InstanceData> instances(2500);
    InstancedMeshDrawing::DrawBatch(batch, instances);
    ASSERT_EQ(FrameDrawLog::drawCount(), 3);
    EXPECT_EQ(FrameDrawLog::draws()[0].instanceCount, 1024);
    EXPECT_EQ(FrameDrawLog::draws()[2].instanceCount, 2500 - 2048);
    EXPECT_EQ(log.ErrorCount(), 0u);

    // No frame is stepped in this test, so the three draws would still be in the log when the
    // empty batch is checked.
    FrameDrawLog::Clear();
    InstancedMeshDrawing::DrawBatch(batch, {});
    EXPECT_EQ(FrameDrawLog::drawCount(), 0);
}

TEST_F(InstancedDrawingTest, DrawnMatricesPutTheCopiesWhereTheParentSays) {
    // A camera looking at the place where parent × local puts a unit box: the pixel in the middle
    // is the box's colour only if the product is taken in that order.
    GameObject* eye = GameObject::Create("Eye");
    auto* cam = eye->AddComponent<Camera>();
    cam->set_clearFlags(engine::CameraClearFlags::SolidColor);
    cam->set_backgroundColor(Color::black);
    cam->set_orthographic(true);
    cam->set_orthographicSize(1);
    // The camera stands at the expected x of 10. The box is 2 wide there and spans 9 to 11. With
    // the product reversed, its centre would be at 2.5 + 5 = 7.5 and it would span 6.5 to 8.5,
    // leaving the middle pixel black.
    eye->transform()->set_position({10, 0, -5});
    auto target = std::make_unique<engine::RenderTexture>(16, 16, 16);
    cam->set_targetTexture(target.get());

    InstancedMeshDrawing::MeshBatch batch{
        BoxMeshGenerator::Generate(Vector3::zero, Vector3::one, {1, 1}).ToMesh(false),
        {InstancedMaterial(Color::red)}};
    InstancedMeshDrawing::InstanceData instance;
    instance.parentMatrix = Matrix4x4::TRS({5, 0, 0}, Quaternion::identity, {2, 2, 2});
    instance.localMatrix = Matrix4x4::Translate({2.5f, 0, 0});  // 5 + 2 × 2.5 = 10
    InstancedMeshDrawing::DrawBatch(batch, {instance});
    // The batch is submitted first and the camera rendered by hand, so the picture is ready
    // without stepping a frame.
    cam->Render();
    // Row 8, column 8 of the 16 by 16 target, counted row by row.
    EXPECT_EQ(target->colorBuffer()[8 * 16 + 8], Color32(255, 0, 0, 255));
}

}  // namespace
