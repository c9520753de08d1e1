/*
 * Pins how a one-based stack index becomes a cell offset from the centre of a grid. A table runs
 * both fill orders over the same small grid with unit cells, so the expected vectors are plain
 * cell steps. A last case uses uneven sizes and padding to show how the steps scale. The function
 * under test is static, so no engine fixture is needed.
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

using engine::Vector3;
using engine::Vector3Int;

constexpr float kGridPlacementTolerance = 1e-4f;

TEST(GridPlacementTest, CellsFillOutwardFromTheCentreInEitherOrder) {
    struct Case {
        StackMode mode;
        int index;
        Vector3 expected;
    };
    // Three cells lie along z, visited as 0, 1, -1, and two each along x and y, visited as 0, 1.
    // That makes 12 cells. Index 12 in the sideways order is 11 from zero: 11 % 3 = 2 gives z -1,
    // 11 / 3 % 2 = 1 gives x 1, and 11 / 6 = 1 gives y 1.
    const Vector3Int grid{3, 2, 2};
    for (const Case& c : {
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 1, {0, 0, 0}},
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 2, {0, 0, 1}},
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 3, {0, 0, -1}},
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 4, {1, 0, 0}},
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 5, {1, 0, 1}},
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 6, {1, 0, -1}},
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 7, {0, 1, 0}},  // the next layer up
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 12, {1, 1, -1}},
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 13, {0, 0, 0}},  // past the grid
             Case{StackMode::UPWARDS_SIDEWAYS_BACKWARDS, 1, {0, 0, 0}},
             Case{StackMode::UPWARDS_SIDEWAYS_BACKWARDS, 2, {0, 1, 0}},  // a column first
             Case{StackMode::UPWARDS_SIDEWAYS_BACKWARDS, 3, {0, 0, 1}},
             Case{StackMode::UPWARDS_SIDEWAYS_BACKWARDS, 5, {0, 0, -1}},
             Case{StackMode::UPWARDS_SIDEWAYS_BACKWARDS, 7, {1, 0, 0}},  // then the next row
             Case{StackMode::UPWARDS_SIDEWAYS_BACKWARDS, 13, {0, 0, 0}},
         }) {
        // The mode is cast because a scoped enum has no stream output of its own.
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " index " << c.index);
        EXPECT_VEC3_NEAR(GridPlacement::GetCellPosition(c.index, grid, c.mode, {1, 1, 1}, {}), c.expected, kGridPlacementTolerance);
    }
    // Object size and padding add up on each axis.
    EXPECT_VEC3_NEAR(GridPlacement::GetCellPosition(12, grid, StackMode::SIDEWAYS_BACKWARDS_UPWARDS, {1, 2, 3},
                                                    {0.5f, 0.25f, 1}),
                     Vector3(1.5f, 2.25f, -4), kGridPlacementTolerance);
}

}  // namespace
