// MeshFixture: checks shared by the mesh generator tests.
#pragma once

#include <gtest/gtest.h>

#include <set>

#include "foundation/meshes/ProceduralMeshData.h"

inline constexpr float kTolerance = 1e-5f;

// Every index names a vertex, and every vertex is used by some triangle.
inline void ExpectClosedIndexing(const ProceduralMeshData& data) {
    ASSERT_EQ(data.triangles.size() % 3, 0u);
    std::set<int> used(data.triangles.begin(), data.triangles.end());
    ASSERT_FALSE(used.empty());
    EXPECT_GE(*used.begin(), 0);
    EXPECT_LT(*used.rbegin(), static_cast<int>(data.vertices.size()));
    EXPECT_EQ(used.size(), data.vertices.size());
}
