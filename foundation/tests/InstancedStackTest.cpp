/*
 * Checks a stack component that fills a grid with cell matrices and draws the first of them, up to
 * its count, in one instanced draw. The tests set the component's fields, step a frame, and then
 * compare the matrices it keeps or read the frame draw log. The matrices are kept between frames,
 * so much of the checking is about when they are rebuilt. Loading the grid size through the type
 * registry and drawing without materials are covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "PlacementFixture.h"
#include "VectorExpect.h"
#include "characters/character/CharacterBase.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/AssetStore.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "foundation/meshes/FlatMeshGenerators.h"
#include "foundation/placement/GridPlacement.h"
#include "foundation/placement/HandIK.h"
#include "foundation/placement/HelperArrow.h"
#include "foundation/rendering/InstancedStack.h"

namespace {

using engine::FrameDrawLog;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Matrices and positions here come out of rotations, so they are compared within a small error and
// not for equality.
constexpr float kInstancedStackTolerance = 1e-4f;

TEST_F(PlacementTest, AStackDrawsItsFirstCellsUpToItsCapacity) {
    GameObject* host = GameObject::Create("Stack");
    // The fields are filled in while the object is inactive, so the first build on activation sees
    // the final grid size and pose.
    host->SetActive(false);
    host->transform()->set_position({10, 0, 0});
    host->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    auto* stack = host->AddComponent<InstancedStack>();
    stack->objectMesh = Box();
    stack->objectMaterials.emplace_back(InstancedMaterial());
    stack->stackMode = StackMode::SIDEWAYS_BACKWARDS_UPWARDS;
    stack->stackSize = {3, 2, 2};
    stack->objectSize = {1, 1, 1};
    stack->objectRotation = {0, 0, 90};
    host->SetActive(true);

    // 3 × 2 × 2 cells, built in full although no count has been set yet.
    ASSERT_EQ(stack->matrices.size(), 12u);
    // Cell 2 sits one unit forward in the object's own axes, turned by the object's rotation and
    // then the item's own.
    const Vector3 second = host->transform()->TransformPoint({0, 0, 1});
    const engine::Matrix4x4 expected =
        engine::Matrix4x4::TRS(second, Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 90), Vector3::one);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(stack->matrices[1].GetColumn(column)[row], expected.GetColumn(column)[row], kInstancedStackTolerance);

    struct Case {
        int count;
        int drawn;  // instances; 0 means no draw at all
    };
    // 50 is cut to the 12 cells of the grid, while 0 and -1 issue no draw at all.
    for (const Case& c : {Case{1, 1}, Case{5, 5}, Case{50, 12}, Case{0, 0}, Case{-1, 0}}) {
        stack->SetCount(c.count);
        Step();
        SCOPED_TRACE(c.count);
        ASSERT_EQ(FrameDrawLog::drawCount(), c.drawn > 0 ? 1 : 0);
        if (c.drawn > 0) {
            EXPECT_EQ(FrameDrawLog::draws()[0].instanceCount, c.drawn);
        }
    }

    // Moving the object leaves the drawn cells until a rebuild; a new size rebuilds at once.
    host->transform()->set_position({-5, 0, 0});
    Step();
    // The host now stands at -5, but the cell keeps the 10 from the last build.
    EXPECT_NEAR(stack->matrices[0].GetColumn(3).x, 10, kInstancedStackTolerance);
    // The new grid has 1 × 1 × 2 = 2 cells, and rebuilding it also picks up the move that was
    // ignored so far.
    stack->SetStackSize({1, 1, 2});
    EXPECT_EQ(stack->GetCapacity(), 2);
    ASSERT_EQ(stack->matrices.size(), 2u);
    EXPECT_NEAR(stack->matrices[0].GetColumn(3).x, -5, kInstancedStackTolerance);
    // With this flag a stepped frame is enough to follow the object, with no change of size.
    stack->alwaysUpdate = true;
    host->transform()->set_position({7, 0, 0});
    Step();
    EXPECT_NEAR(stack->matrices[0].GetColumn(3).x, 7, kInstancedStackTolerance);
}

TEST_F(PlacementTest, AnAuthoredStackReadsItsGridSize) {
    auto* stack = GameObject::Create("Stack")->AddComponent<InstancedStack>();
    const engine::TypeInfo* type = engine::TypeRegistry::Find<InstancedStack>();
    ASSERT_NE(type, nullptr);
    // The grid size is written as an object with x, y and z. 4 × 3 × 2 gives the capacity of 24,
    // and writing the stack back must yield the same form.
    engine::TypeRegistry::FromJson(*type, stack,
                                   engine::Json::parse(R"({"stackSize": {"x": 4, "y": 3, "z": 2}, "count": 7})"));
    EXPECT_EQ(stack->GetCapacity(), 24);
    EXPECT_EQ(stack->count, 7);
    EXPECT_EQ(engine::TypeRegistry::ToJson(*type, stack)["stackSize"], engine::Json::parse(R"({"x":4,"y":3,"z":2})"));
}

TEST_F(PlacementTest, AStackWithoutMaterialsDrawsNothing) {
    auto* stack = GameObject::Create("Stack")->AddComponent<InstancedStack>();
    // Mesh and count are set on purpose, so the missing materials are what keeps the draw away.
    stack->objectMesh = Box();
    stack->count = 1;
    Step();
    EXPECT_EQ(FrameDrawLog::drawCount(), 0);
}

}  // namespace
