/*
 * Generates small meshes whose positions, UVs, normals and triangle indices can be worked out by
 * hand, and compares the results with those values. Each test first ties the array sizes to the
 * segment counts, then pins the layout through a few chosen vertices or index runs. A change of
 * vertex order therefore fails here even if the surface would look the same. The tests share no
 * state of their own. Positions that come from sines and cosines are compared within a tolerance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "MeshFixture.h"
#include "VectorExpect.h"
#include "engine/render/AssetStore.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "foundation/meshes/FlatMeshGenerators.h"
#include "foundation/meshes/ProceduralMeshData.h"
#include "foundation/meshes/SphereMeshGenerators.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using ::testing::Each;
using ::testing::ElementsAre;

// The row direction is normal × right: (0, 1, 0) × (1, 0, 0) = (0, 0, -1). Rows therefore start at
// z = +1 and end at z = -1, while columns run along +x.
TEST(PlaneMesh, RowsAdvanceAlongNormalCrossRight) {
    const ProceduralMeshData data =
        PlaneMeshGenerator::Generate(Vector3::zero, Vector3::up, {1, 0, 0}, {2, 2}, {1, 1});
    EXPECT_THAT(data.vertices,
                ElementsAre(Vector3(-1, 0, 1), Vector3(1, 0, 1), Vector3(-1, 0, -1), Vector3(1, 0, -1)));
    EXPECT_THAT(data.uvs, ElementsAre(Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)));
    EXPECT_THAT(data.normals, Each(Vector3::up));
    // Both triangles share the diagonal from 3 to 0. For 3, 0, 1 the cross product of the edges
    // leaving vertex 3 is (0, 4, 0), which points along the normal; swapping two indices would
    // turn the face over.
    EXPECT_THAT(data.triangles, ElementsAre(3, 0, 1, 3, 2, 0));
}

// The normal has length 3 and the right axis length 4, so an axis used without normalising would
// stretch the 6 × 4 plane. Three by two segments give 4 × 3 = 12 vertices and 3 × 2 × 6 = 36
// indices.
TEST(PlaneMesh, SubdividesEvenlyAndNormalisesItsAxes) {
    const ProceduralMeshData data =
        PlaneMeshGenerator::Generate({0, 5, 0}, {0, 0, -3}, {4, 0, 0}, {6, 4}, {3, 2});
    EXPECT_EQ(data.vertices.size(), 12u);
    EXPECT_EQ(data.triangles.size(), 36u);
    ExpectClosedIndexing(data);
    // Normal back, right +x: rows go along back × right = -y.
    EXPECT_VEC3_NEAR(data.vertices[0], Vector3(-3, 7, 0), kTolerance);
    EXPECT_VEC3_NEAR(data.vertices[1], Vector3(-1, 7, 0), kTolerance);
    EXPECT_VEC3_NEAR(data.vertices[11], Vector3(3, 3, 0), kTolerance);
    // Index 5 is column 1 of row 1, as a row holds 4 vertices: u is 1 of 3 columns and v is 1 of 2
    // rows.
    EXPECT_EQ(data.uvs[5], Vector2(1.0f / 3.0f, 0.5f));
    EXPECT_THAT(data.normals, Each(Vector3::back));
}

TEST(BoxMesh, SixPlanesWithTheirOwnVerticesOnTheBoxSurface) {
    const Vector3 center{1, 2, 3};
    const Vector3 size{2, 4, 6};
    const ProceduralMeshData data = BoxMeshGenerator::Generate(center, size, {2, 3});
    // A face of 2 × 3 segments has 3 × 4 = 12 vertices. Faces share none, so that each corner can
    // carry the normal of its own face.
    EXPECT_EQ(data.vertices.size(), 6u * 12u);
    EXPECT_EQ(data.normals.size(), 72u);
    EXPECT_EQ(data.uvs.size(), 72u);
    EXPECT_EQ(data.triangles.size(), 6u * 36u);
    ExpectClosedIndexing(data);
    const Vector3 faceNormals[] = {Vector3::up,   Vector3::down,    Vector3::right,
                                   Vector3::left, Vector3::forward, Vector3::back};
    for (size_t i = 0; i < data.vertices.size(); ++i) {
        // Faces are stored one after another, 12 vertices each, so this division gives the face;
        // the order of faceNormals must match the generator's face order.
        const Vector3 n = faceNormals[i / 12];
        EXPECT_EQ(data.normals[i], n) << "vertex " << i;
        // The vertex lies on its face's plane and inside the box.
        const Vector3 local = data.vertices[i] - center;
        // The right side is the half extent along the face's axis. The normal enters twice, so its
        // sign cancels: left and right both expect 1 for a width of 2.
        EXPECT_NEAR(Vector3::Dot(local, n), Vector3::Dot(Vector3::Scale(size * 0.5f, n), n), kTolerance);
        EXPECT_LE(std::abs(local.x), size.x / 2 + kTolerance);
        EXPECT_LE(std::abs(local.y), size.y / 2 + kTolerance);
        EXPECT_LE(std::abs(local.z), size.z / 2 + kTolerance);
    }
}

TEST(SegmentedDisc, IndependentQuadsBetweenTheRadii) {
    const ProceduralMeshData data = SegmentedDiscMeshGenerator::Generate({0, 1, 0}, 1, 3, 4, 2);
    // 4 segments × 2 rings make 8 quads, each with 4 vertices and 6 indices of its own.
    EXPECT_EQ(data.vertices.size(), 32u);
    EXPECT_EQ(data.triangles.size(), 48u);
    EXPECT_EQ(data.uvs.size(), 32u);
    // Each also passes on an empty container, so SizeIs is what proves that the zero normals are
    // really there.
    EXPECT_THAT(data.normals, ::testing::AllOf(::testing::SizeIs(32), Each(Vector3::zero)));
    ExpectClosedIndexing(data);
    // Quad 0: inner and middle radius at angles 0 and a quarter turn (x = r sin a, z = r cos a).
    EXPECT_VEC3_NEAR(data.vertices[0], Vector3(0, 1, 1), kTolerance);
    EXPECT_VEC3_NEAR(data.vertices[1], Vector3(0, 1, 2), kTolerance);
    EXPECT_VEC3_NEAR(data.vertices[2], Vector3(1, 1, 0), kTolerance);
    EXPECT_VEC3_NEAR(data.vertices[3], Vector3(2, 1, 0), kTolerance);
    EXPECT_THAT(std::vector<Vector2>(data.uvs.begin(), data.uvs.begin() + 4),
                ElementsAre(Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)));
    // The second quad repeats the pattern 0, 1, 2, 1, 3, 2 shifted by its first vertex, 4.
    EXPECT_THAT(std::vector<int>(data.triangles.begin() + 6, data.triangles.begin() + 12),
                ElementsAre(4, 5, 6, 5, 7, 6));
    // Quad 4 is the outer ring's first.
    EXPECT_VEC3_NEAR(data.vertices[17], Vector3(0, 1, 3), kTolerance);

    // Zero segments or zero rings must give empty arrays, not a division by zero or leftover
    // vertices.
    for (auto [segments, rings] : {std::pair{0, 3}, std::pair{5, 0}}) {
        const ProceduralMeshData empty = SegmentedDiscMeshGenerator::Generate({}, 1, 2, segments, rings);
        EXPECT_TRUE(empty.vertices.empty() && empty.triangles.empty() && empty.normals.empty() &&
                    empty.uvs.empty());
    }
}

TEST(RadialDisc, SharedRingsFromTheCentreOutward) {
    const ProceduralMeshData data = RadialDiscMeshGenerator::Generate({1, 2, 3}, 4, 4, 2);
    // Two rings need three circles of 4 vertices, at radius 0, 2 and 4. Neighbouring quads share
    // them, unlike in the segmented disc.
    EXPECT_EQ(data.vertices.size(), 12u);
    EXPECT_EQ(data.triangles.size(), 48u);
    EXPECT_THAT(data.normals, ::testing::AllOf(::testing::SizeIs(12), Each(Vector3::zero)));
    ExpectClosedIndexing(data);
    // The innermost circle has radius 0, so its 4 vertices all fall on the centre yet keep
    // separate indices.
    for (int j = 0; j < 4; ++j) EXPECT_VEC3_NEAR(data.vertices[j], Vector3(1, 2, 3), kTolerance);
    // The rim starts half a turn round (θ = -π), then goes on in quarter turns.
    EXPECT_VEC3_NEAR(data.vertices[8], Vector3(1, 2, -1), kTolerance);
    EXPECT_VEC3_NEAR(data.vertices[9], Vector3(-3, 2, 3), kTolerance);
    EXPECT_VEC3_NEAR(data.vertices[5], Vector3(-1, 2, 3), kTolerance);
    // u follows x; v is the centre's height for every vertex.
    EXPECT_NEAR(data.uvs[9].x, -1.0f, kTolerance);
    // The vertex at x = 1 has u = 1 and the one at x = -3 has u = -1, which fits (x + 1) / 2; the
    // same formula turns the height 2 into v = 1.5.
    EXPECT_NEAR(data.uvs[0].x, 1.0f, kTolerance);
    for (const Vector2& uv : data.uvs) EXPECT_EQ(uv.y, 1.5f);
    // The last segment of a ring closes onto the first vertex.
    EXPECT_THAT(std::vector<int>(data.triangles.begin() + 18, data.triangles.begin() + 24),
                ElementsAre(3, 7, 0, 0, 7, 4));
}

TEST(RingBand, BottomAndTopRingsWithColoursByHeight) {
    const ProceduralMeshData band = RingMeshGenerator::Generate(Vector3::zero, 2, 1, 4);
    ASSERT_EQ(band.vertices.size(), 8u);
    EXPECT_EQ(band.triangles.size(), 24u);
    // With the centre at the origin a normal equals its vertex's position, height included: the
    // first is (1, -1, 0).
    EXPECT_EQ(band.normals, band.vertices);
    ExpectClosedIndexing(band);
    // cos for x and sin for z.
    EXPECT_VEC3_NEAR(band.vertices[0], Vector3(1, -1, 0), kTolerance);
    EXPECT_VEC3_NEAR(band.vertices[1], Vector3(0, -1, 1), kTolerance);
    EXPECT_VEC3_NEAR(band.vertices[5], Vector3(0, 1, 1), kTolerance);
    EXPECT_EQ(band.uvs[1], Vector2(0.25f, 0));
    EXPECT_EQ(band.uvs[5], Vector2(0.25f, 1));
    // These are the last segment's indices; its next column wraps to 0 and 4 instead of running on
    // to 4 and 8.
    EXPECT_THAT(std::vector<int>(band.triangles.begin() + 18, band.triangles.end()),
                ElementsAre(3, 0, 7, 0, 4, 7));
    ASSERT_TRUE(band.colors.has_value());
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ((*band.colors)[i], i < 4 ? Color(0, 0, 0, 0) : Color(1, 1, 1, 1));

    // This band spans y = -1.5 to -0.5. Its top ring is still below zero and stays clear, so the
    // colour depends on the vertex's height and not on which ring it belongs to.
    const ProceduralMeshData low = RingMeshGenerator::Generate({0, -1, 0}, 1, 1, 3);
    ASSERT_TRUE(low.colors.has_value());
    EXPECT_THAT(*low.colors, ::testing::AllOf(::testing::SizeIs(6), Each(Color(0, 0, 0, 0))));
}

}  // namespace
