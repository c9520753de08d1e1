/*
 * Checks sphere meshes built in two ways, from a subdivided octahedron and from the six faces of a
 * cube, for exact vertex and triangle counts, unit radius and outward faces. The counts come from
 * parameter tables, so one test body runs for several resolutions. Further tests pin down the
 * conversions between points, coordinates and UVs, and a fixed-size array helper.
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

using engine::Vector2;
using engine::Vector3;
using ::testing::ElementsAre;

// Every triangle of a sphere around the origin has its front (the engine's clockwise side) outward.
void ExpectFacesOutward(const ProceduralMeshData& data) {
    // Failures are counted, so a bad mesh gives one message and not one per triangle.
    int inward = 0;
    for (size_t t = 0; t < data.triangles.size(); t += 3) {
        const Vector3 a = data.vertices[data.triangles[t]];
        const Vector3 b = data.vertices[data.triangles[t + 1]];
        const Vector3 c = data.vertices[data.triangles[t + 2]];
        // The cross product is the face's direction and a + b + c points from the origin towards
        // its middle, so a positive dot product means outward. For up, back and left both are (-1,
        // 1, -1) and the product is 3. A triangle without area gives 0 and counts as inward.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), a + b + c) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
}

// The counts a sphere builder gives for one resolution.
struct CountCase {
    int resolution;
    size_t vertices;
    size_t triangles;
};

// GoogleTest calls this to print a parameter, so a failed case shows its resolution and not raw
// bytes.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << "resolution " << c.resolution;
}

class OctahedronSphere : public ::testing::TestWithParam<CountCase> {};

TEST_P(OctahedronSphere, HasExactCountsUnitVerticesAndOutwardFaces) {
    const CountCase c = GetParam();
    SphereMeshBuilder builder;
    const ProceduralMeshData data = builder.Generate(c.resolution);
    EXPECT_EQ(data.vertices.size(), c.vertices);
    EXPECT_EQ(data.triangles.size(), 3 * c.triangles);
    EXPECT_EQ(data.uvs.size(), c.vertices);
    EXPECT_TRUE(data.normals.empty());
    for (const Vector3& v : data.vertices) EXPECT_NEAR(v.magnitude(), 1.0f, kTolerance);
    ExpectClosedIndexing(data);
    ExpectFacesOutward(data);
    // No vertex is made twice: the strips and faces share their edges.
    std::set<std::tuple<int, int, int>> distinct;
    // Coordinates are rounded to 1/10,000 so that copies of a point that differ by a tiny rounding
    // error normally get the same key. A doubled vertex then makes the set smaller than the vertex
    // list.
    for (const Vector3& v : data.vertices)
        distinct.insert({static_cast<int>(std::lround(v.x * 1e4)), static_cast<int>(std::lround(v.y * 1e4)),
                         static_cast<int>(std::lround(v.z * 1e4))});
    EXPECT_EQ(distinct.size(), c.vertices);
}

// 4d² + 8d + 6 vertices and 8(d + 1)² triangles; a negative resolution is the octahedron.
INSTANTIATE_TEST_SUITE_P(Resolutions, OctahedronSphere,
                         ::testing::Values(CountCase{0, 6, 8}, CountCase{1, 18, 32}, CountCase{2, 38, 72},
                                           CountCase{5, 146, 288}, CountCase{-3, 6, 8}));

TEST(OctahedronSphere, ZeroResolutionIsTheOctahedronWithMappedUvs) {
    SphereMeshBuilder builder;
    const ProceduralMeshData data = builder.Generate(0);
    EXPECT_EQ(data.vertices[0], Vector3::up);
    EXPECT_EQ(data.vertices[2], Vector3::back);
    EXPECT_EQ(data.vertices[5], Vector3::down);
    // The first face: up, back, left.
    EXPECT_THAT(std::vector<int>(data.triangles.begin(), data.triangles.begin() + 3), ElementsAre(0, 2, 1));
    EXPECT_EQ(data.uvs[2], Vector2(0, 0.5f));      // back
    EXPECT_EQ(data.uvs[3], Vector2(0.25f, 0.5f));  // right
    // Longitude has no meaning at a pole, so just the y is checked.
    EXPECT_EQ(data.uvs[5].y, 0.0f);                // the south pole
}

class CubeSphere : public ::testing::TestWithParam<CountCase> {};

TEST_P(CubeSphere, HasExactCountsUnitNormalsAndOutwardFaces) {
    const CountCase c = GetParam();
    FaceGridMeshGenerator generator;
    const ProceduralMeshData data = generator.Generate(c.resolution);
    // Faces do not share their edge vertices: one cell per face gives 6 × 4 = 24 vertices, not the
    // cube's 8.
    EXPECT_EQ(data.vertices.size(), c.vertices);
    EXPECT_EQ(data.normals.size(), c.vertices);
    EXPECT_EQ(data.uvs.size(), c.vertices);
    EXPECT_EQ(data.triangles.size(), 3 * c.triangles);
    for (size_t i = 0; i < data.vertices.size(); ++i) {
        EXPECT_NEAR(data.vertices[i].magnitude(), 1.0f, 1e-4f);
        EXPECT_VEC3_NEAR(data.normals[i], data.vertices[i].normalized(), kTolerance);
        // Exact equality, so the UV has to match what this function gives for the stored vertex,
        // with no tolerance.
        EXPECT_EQ(data.uvs[i], SpherePointMapping::PointToUV(data.vertices[i]));
    }
    ExpectClosedIndexing(data);
    ExpectFacesOutward(data);
}

// 6(b + 1)² vertices and 12b² triangles.
INSTANTIATE_TEST_SUITE_P(Resolutions, CubeSphere,
                         ::testing::Values(CountCase{1, 24, 12}, CountCase{2, 54, 48},
                                           CountCase{4, 150, 192}));

TEST(CubeSphere, CornersMapToTheCubeDiagonals) {
    FaceGridMeshGenerator generator;
    const ProceduralMeshData data = generator.Generate(1);
    const float k = 1.0f / std::sqrt(3.0f);
    // With one cell per face every vertex is a cube corner, at (±1, ±1, ±1)/√3, about 0.577 on
    // each axis.
    for (const Vector3& v : data.vertices) {
        EXPECT_NEAR(std::abs(v.x), k, 1e-6f);
        EXPECT_NEAR(std::abs(v.y), k, 1e-6f);
        EXPECT_NEAR(std::abs(v.z), k, 1e-6f);
    }
    // A face's centre stays on its axis; an edge midpoint is pulled in to the unit sphere.
    EXPECT_VEC3_NEAR(FaceGridMeshGenerator::CubePointToSphere({0, 1, 0}), Vector3(0, 1, 0), kTolerance);
    EXPECT_VEC3_NEAR(FaceGridMeshGenerator::CubePointToSphere({1, 1, 0}),
                     Vector3(std::sqrt(0.5f), std::sqrt(0.5f), 0), kTolerance);
}

TEST(SpherePointMapping, LongitudeStartsAtBackAndLatitudeAtTheEquator) {
    EXPECT_EQ(SpherePointMapping::PointToUV({0, 0, -1}), Vector2(0, 0.5f));
    EXPECT_EQ(SpherePointMapping::PointToUV({1, 0, 0}), Vector2(0.25f, 0.5f));
    // u is signed and not wrapped into 0 to 1: left is -0.25, not 0.75.
    EXPECT_EQ(SpherePointMapping::PointToUV({-1, 0, 0}), Vector2(-0.25f, 0.5f));
    EXPECT_EQ(SpherePointMapping::PointToUV({0, 0, 1}), Vector2(0.5f, 0.5f));
    // 45° above the equator is a quarter of the 180° from pole to pole: 0.5 + 0.25 = 0.75.
    EXPECT_EQ(SpherePointMapping::PointToUV(Vector3(0, 1, -1).normalized()), Vector2(0, 0.75f));
    // A y a rounding step past 1 still maps to the pole.
    EXPECT_EQ(SpherePointMapping::PointToUV({0, 1.0000001f, 0}).y, 1.0f);

    const Vector2 c = SpherePointMapping::PointToCoordinate(Vector3(1, 1, 0).normalized());
    EXPECT_NEAR(c.x, MeshConstants::PI / 2, kTolerance);
    EXPECT_NEAR(c.y, MeshConstants::PI / 4, kTolerance);
    EXPECT_VEC3_NEAR(SpherePointMapping::CoordinateToPoint(MeshConstants::PI / 2, 0), Vector3(1, 0, 0), kTolerance);
    EXPECT_VEC3_NEAR(SpherePointMapping::CoordinateToPoint(0, MeshConstants::PI / 2), Vector3(0, 1, 0), kTolerance);
    // Longitude 0 gives forward here, while PointToUV puts u 0 at back, so the two do not share an
    // origin.
    EXPECT_VEC3_NEAR(SpherePointMapping::CoordinateToPoint(0, 0), Vector3(0, 0, 1), kTolerance);
}

TEST(ArrayAppender, FillsToItsCapacityAndRefusesMore) {
    ArrayAppender<int> appender(3);
    appender.Add(7);
    appender.AddRange(std::vector<int>{8, 9});
    EXPECT_THAT(appender.items, ElementsAre(7, 8, 9));
    EXPECT_EQ(appender.nextIndex, 3);
    EXPECT_THROW(appender.Add(10), std::out_of_range);
    // The refused Add leaves the contents as they were.
    EXPECT_THAT(appender.items, ElementsAre(7, 8, 9));
}

}  // namespace
