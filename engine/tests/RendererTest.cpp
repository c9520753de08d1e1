/*
 * Checks the data that renderer components hold, without rendering a picture: baked skinning
 * poses, blend shape weights, and what Instantiate copies or shares. The tests build their scenes
 * with the fixture's quad, target and Make helpers. Skinning runs from bone transforms through
 * bind poses and vertex weights to a baked mesh, so bones, weights and bind poses have to be set
 * before BakeMesh. The copying test relies on material() and mesh() creating a private copy on
 * first use, while the shared getters hand back the common object.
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

TEST_F(RenderTest, SkinnedMeshesBakeTheCurrentPoseInTheRenderersSpace) {
    GameObject* go = GameObject::Create("Hero");
    go->transform()->set_position(Vector3(5, 0, 0));
    Transform* hips = GameObject::Create("Hips")->transform();
    Transform* head = GameObject::Create("Head")->transform();
    hips->SetParent(go->transform(), false);
    head->SetParent(go->transform(), false);
    Mesh mesh;
    // The weights and bind poses go onto a copy, which leaves the fixture's quad unskinned.
    quad_->CopyTo(mesh);
    BoneWeight low, high, half;
    low.weight0 = 1, low.boneIndex0 = 0;
    high.weight0 = 1, high.boneIndex0 = 1;
    half.weight0 = 0.5f, half.boneIndex0 = 0, half.weight1 = 0.5f, half.boneIndex1 = 1;
    mesh.set_boneWeights({low, low, high, half});
    // Bones sit at the renderer's origin in the bind pose.
    mesh.set_bindposes({Matrix4x4::identity, Matrix4x4::identity});
    auto* skinned = go->AddComponent<SkinnedMeshRenderer>();
    skinned->set_sharedMesh(&mesh);
    const std::vector<Transform*> bones = {hips, head};
    skinned->set_bones(bones);

    // Only the head moves, so the lower vertices show that a vertex ignores bones it has no weight
    // for.
    head->set_localPosition(Vector3(0, 1, 0));
    Mesh baked;
    skinned->BakeMesh(&baked);
    ASSERT_EQ(baked.vertexCount(), 4);
    EXPECT_EQ(baked.vertices()[0], Vector3(-0.5f, -0.5f, 0));
    EXPECT_EQ(baked.vertices()[2], Vector3(-0.5f, 1.5f, 0));
    EXPECT_EQ(baked.vertices()[3], Vector3(0.5f, 1.0f, 0));
    EXPECT_TRUE(baked.boneWeights().empty());
    EXPECT_EQ(baked.GetTriangles(0), mesh.GetTriangles(0));
    // Bounds follow the posed vertices and include the object's position: 5 + 0.5 = 5.5 in x, and
    // 1.5 in y from the raised corner.
    EXPECT_EQ(skinned->bounds().max(), Vector3(5.5f, 1.5f, 0));  // world space

    // Without bones the bake is the mesh as it is.
    skinned->set_bones({});
    skinned->BakeMesh(&baked);
    EXPECT_EQ(baked.vertices(), mesh.vertices());
}

// No mesh is assigned here, so the weights are stored without a shape list to check them against.
TEST_F(RenderTest, BlendShapeWeightsAreKeptPerShapeAndABadIndexChangesNothing) {
    testing::LogCapture log;
    auto* skinned = GameObject::Create("Piggy")->AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(skinned->GetBlendShapeWeight(0), 0.0f);
    // Setting index 2 first leaves a gap at 1, which has to read as 0 and not as leftover data.
    // Setting 0 afterwards must not disturb 2.
    skinned->SetBlendShapeWeight(2, 75);
    skinned->SetBlendShapeWeight(0, 40);
    EXPECT_EQ(skinned->GetBlendShapeWeight(0), 40.0f);
    EXPECT_EQ(skinned->GetBlendShapeWeight(1), 0.0f);
    EXPECT_EQ(skinned->GetBlendShapeWeight(2), 75.0f);
    skinned->SetBlendShapeWeight(-1, 10);
    // An index of 1048576 is refused with an error instead of growing the storage to match.
    skinned->SetBlendShapeWeight(1 << 20, 10);
    EXPECT_EQ(log.Count(LogType::Error, "SetBlendShapeWeight"), 2u);
    // Reading a bad index gives 0, the same as a shape that was never set.
    EXPECT_EQ(skinned->GetBlendShapeWeight(-1), 0.0f);
    EXPECT_EQ(skinned->GetBlendShapeWeight(1 << 20), 0.0f);
}

TEST_F(RenderTest, InstantiateCopiesRenderingFieldsAndMaterialEditsStayWithTheirRenderer) {
    Camera* cam = MakeCamera(true);
    cam->set_orthographicSize(3);
    cam->set_cullingMask(1 << 4);
    cam->set_backgroundColor(Color::yellow);
    Material* shared = Solid(Color::red);
    MeshRenderer* quad = MakeQuad(Vector3::zero, Vector3::one, shared);
    quad->set_sortingOrder(7);

    // Instantiate returns the copied game object, so the camera has to be looked up on it.
    auto* camCopy = Object::Instantiate(cam->gameObject())->GetComponent<Camera>();
    ASSERT_NE(camCopy, nullptr);
    EXPECT_FLOAT_EQ(camCopy->orthographicSize(), 3);
    EXPECT_TRUE(camCopy->orthographic());
    EXPECT_EQ(camCopy->cullingMask(), 1 << 4);
    EXPECT_EQ(camCopy->backgroundColor(), Color::yellow);
    EXPECT_EQ(camCopy->targetTexture(), target_.get());
    GameObject* quadCopy = Object::Instantiate(quad->gameObject());
    EXPECT_EQ(quadCopy->GetComponent<MeshFilter>()->sharedMesh(), quad_.get());
    auto* rendererCopy = quadCopy->GetComponent<MeshRenderer>();
    EXPECT_EQ(rendererCopy->sharedMaterial(), shared);
    EXPECT_EQ(rendererCopy->sortingOrder(), 7);

    Material* own = rendererCopy->material();
    ASSERT_NE(own, shared);
    own->set_color(Color::blue);
    EXPECT_EQ(rendererCopy->material(), own);  // made once
    // After the private copy is made, both getters of this renderer agree on it, while the source
    // quad keeps the original.
    EXPECT_EQ(rendererCopy->sharedMaterial(), own);
    EXPECT_EQ(shared->color(), Color::red);
    EXPECT_EQ(quad->sharedMaterial(), shared);

    // Added by registered name, as authored scenes do.
    GameObject* byName = GameObject::Create("ByName");
    for (const char* type :
         {"Engine.Camera", "Engine.MeshFilter", "Engine.MeshRenderer", "Engine.LineRenderer"})
        EXPECT_NE(byName->AddComponent(type), nullptr) << type;
    EXPECT_NE(byName->GetComponent<LineRenderer>(), nullptr);

    Mesh* ownMesh = quadCopy->GetComponent<MeshFilter>()->mesh();
    ASSERT_NE(ownMesh, quad_.get());
    EXPECT_EQ(ownMesh->vertices(), quad_->vertices());
}

}  // namespace
}  // namespace engine
