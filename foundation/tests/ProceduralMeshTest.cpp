/*
 * Checks the mesh generators against vertex and triangle counts, positions and index order worked
 * out by hand, then the operations on the ProceduralMeshData they return. Two helpers hold the
 * rules shared by the closed shapes and grids: indices that cover the vertex array exactly, and
 * sphere faces that point outward. Both sphere generators run over a table of resolutions, while
 * planes, boxes, discs and rings are tested at small sizes whose numbers can be followed on paper.
 * The last tests need the engine fixture because they make meshes and textures.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "VectorExpect.h"
#include "engine/render/AssetStore.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "foundation/meshes/FlatMeshGenerators.h"
#include "foundation/meshes/ProceduralMeshData.h"
#include "foundation/meshes/SphereMeshGenerators.h"

namespace {

using engine::Color;
using engine::LogType;
using engine::Mesh;
using engine::Texture2D;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using engine::testing::LogCapture;
using ::testing::Each;
using ::testing::ElementsAre;

constexpr float kTolerance = 1e-5f;

// Every index names a vertex, and every vertex is used by some triangle.
void ExpectClosedIndexing(const ProceduralMeshData& data) {
    ASSERT_EQ(data.triangles.size() % 3, 0u);
    std::set<int> used(data.triangles.begin(), data.triangles.end());
    // The set is dereferenced at both ends below, which is undefined when it is empty, so this has
    // to stop the helper. A fatal assertion leaves the helper only; the calling test goes on.
    ASSERT_FALSE(used.empty());
    EXPECT_GE(*used.begin(), 0);
    EXPECT_LT(*used.rbegin(), static_cast<int>(data.vertices.size()));
    // The set is sorted and free of duplicates, so its ends are the lowest and highest index. With
    // both inside the array, as many distinct indices as vertices means that no vertex is left
    // unused.
    EXPECT_EQ(used.size(), data.vertices.size());
}

// Every triangle of a sphere around the origin has its front (the engine's clockwise side) outward.
void ExpectFacesOutward(const ProceduralMeshData& data) {
    int inward = 0;
    for (size_t t = 0; t < data.triangles.size(); t += 3) {
        const Vector3 a = data.vertices[data.triangles[t]];
        const Vector3 b = data.vertices[data.triangles[t + 1]];
        const Vector3 c = data.vertices[data.triangles[t + 2]];
        // a + b + c is three times the triangle's centre and so points away from the origin; only
        // the sign matters. For up, back, left the cross product is (-1, 1, -1) and the sum is the
        // same, giving 3. A triangle without area gives 0 and counts as inward too.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), a + b + c) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
}

// The counts a sphere builder gives for one resolution.
struct CountCase {
    int resolution;
    size_t vertices;
    // Whole triangles; the index array is three times as long.
    size_t triangles;
};

// GoogleTest finds this overload by argument lookup and uses it to show the parameter in its
// messages, in place of the raw bytes of the struct.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << "resolution " << c.resolution;
}

class OctahedronSphere : public ::testing::TestWithParam<CountCase> {};

// For d = 2 the formulas at the instantiation give 16 + 16 + 6 = 38 vertices and 8 × 9 = 72
// triangles, so 216 indices. The case of -3 gives the same 6 and 8 as 0.
TEST_P(OctahedronSphere, HasExactCountsUnitVerticesAndOutwardFaces) {
    const CountCase c = GetParam();
    SphereMeshBuilder builder;
    const ProceduralMeshData data = builder.Generate(c.resolution);
    EXPECT_EQ(data.vertices.size(), c.vertices);
    EXPECT_EQ(data.triangles.size(), 3 * c.triangles);
    EXPECT_EQ(data.uvs.size(), c.vertices);
    // The builder leaves normals empty; on a unit sphere the positions can serve as normals, and
    // ToMesh(true) has them recalculated.
    EXPECT_TRUE(data.normals.empty());
    for (const Vector3& v : data.vertices) EXPECT_NEAR(v.magnitude(), 1.0f, kTolerance);
    ExpectClosedIndexing(data);
    ExpectFacesOutward(data);
    // No vertex is made twice: the strips and faces share their edges.
    std::set<std::tuple<int, int, int>> distinct;
    // Coordinates are rounded to steps of 0.0001 and kept as integers, so two vertices that differ
    // by float noise fall on one key and make the set smaller than the vertex count.
    for (const Vector3& v : data.vertices)
        distinct.insert({static_cast<int>(std::lround(v.x * 1e4)), static_cast<int>(std::lround(v.y * 1e4)),
                         static_cast<int>(std::lround(v.z * 1e4))});
    EXPECT_EQ(distinct.size(), c.vertices);
}

// 4d² + 8d + 6 vertices and 8(d + 1)² triangles; a negative resolution is the octahedron.
INSTANTIATE_TEST_SUITE_P(Resolutions, OctahedronSphere,
                         ::testing::Values(CountCase{0, 6, 8}, CountCase{1, 18, 32}, CountCase{2, 38, 72},
                                           CountCase{5, 146, 288}, CountCase{-3, 6, 8}));

// A plain test beside the parameterised ones of the same name: those run under the Resolutions/
// prefix, so the two suites do not clash.
TEST(OctahedronSphere, ZeroResolutionIsTheOctahedronWithMappedUvs) {
    SphereMeshBuilder builder;
    const ProceduralMeshData data = builder.Generate(0);
    // Vertex 0 is the north pole, 1 to 4 go round the equator and 5 is the south pole. The index
    // order of the faces relies on this numbering.
    EXPECT_EQ(data.vertices[0], Vector3::up);
    EXPECT_EQ(data.vertices[2], Vector3::back);
    EXPECT_EQ(data.vertices[5], Vector3::down);
    // The first face: up, back, left.
    EXPECT_THAT(std::vector<int>(data.triangles.begin(), data.triangles.begin() + 3), ElementsAre(0, 2, 1));
    EXPECT_EQ(data.uvs[2], Vector2(0, 0.5f));      // back
    EXPECT_EQ(data.uvs[3], Vector2(0.25f, 0.5f));  // right
    // Only v is checked here, as a pole has no longitude of its own.
    EXPECT_EQ(data.uvs[5].y, 0.0f);                // the south pole
}

class CubeSphere : public ::testing::TestWithParam<CountCase> {};

// The six faces keep separate grids, so vertices on cube edges are repeated, unlike in the
// octahedron sphere: with b = 1 there are 6 × 4 = 24 vertices on 8 corners, three at each. With b
// = 4 there are 6 × 25 = 150 vertices and 12 × 16 = 192 triangles.
TEST_P(CubeSphere, HasExactCountsUnitNormalsAndOutwardFaces) {
    const CountCase c = GetParam();
    FaceGridMeshGenerator generator;
    const ProceduralMeshData data = generator.Generate(c.resolution);
    EXPECT_EQ(data.vertices.size(), c.vertices);
    EXPECT_EQ(data.normals.size(), c.vertices);
    EXPECT_EQ(data.uvs.size(), c.vertices);
    EXPECT_EQ(data.triangles.size(), 3 * c.triangles);
    for (size_t i = 0; i < data.vertices.size(); ++i) {
        EXPECT_NEAR(data.vertices[i].magnitude(), 1.0f, 1e-4f);
        EXPECT_VEC3_NEAR(data.normals[i], data.vertices[i].normalized());
        // Compared exactly: the stored uv has to be the mapping of the stored vertex, with no
        // tolerance.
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
    // With one step per face the vertices are all cube corners. Taking absolute values folds the
    // eight sign combinations into one check against 1/√3, about 0.577.
    for (const Vector3& v : data.vertices) {
        EXPECT_NEAR(std::abs(v.x), k, 1e-6f);
        EXPECT_NEAR(std::abs(v.y), k, 1e-6f);
        EXPECT_NEAR(std::abs(v.z), k, 1e-6f);
    }
    // A face's centre stays on its axis; an edge midpoint is pulled in to the unit sphere.
    EXPECT_VEC3_NEAR(FaceGridMeshGenerator::CubePointToSphere({0, 1, 0}), Vector3(0, 1, 0));
    // The point (1, 1, 0) is √2 from the centre; on the unit sphere each of its two coordinates
    // becomes √0.5, about 0.707.
    EXPECT_VEC3_NEAR(FaceGridMeshGenerator::CubePointToSphere({1, 1, 0}),
                     Vector3(std::sqrt(0.5f), std::sqrt(0.5f), 0));
}

TEST(SpherePointMapping, LongitudeStartsAtBackAndLatitudeAtTheEquator) {
    EXPECT_EQ(SpherePointMapping::PointToUV({0, 0, -1}), Vector2(0, 0.5f));
    EXPECT_EQ(SpherePointMapping::PointToUV({1, 0, 0}), Vector2(0.25f, 0.5f));
    // Left of back the longitude is negative, so u runs from -0.5 to 0.5 and not from 0 to 1.
    // Forward, half a turn from back, comes out as +0.5.
    EXPECT_EQ(SpherePointMapping::PointToUV({-1, 0, 0}), Vector2(-0.25f, 0.5f));
    EXPECT_EQ(SpherePointMapping::PointToUV({0, 0, 1}), Vector2(0.5f, 0.5f));
    // 45 degrees of latitude is a quarter of the pole-to-pole range above the equator: 0.5 + 0.25
    // = 0.75.
    EXPECT_EQ(SpherePointMapping::PointToUV(Vector3(0, 1, -1).normalized()), Vector2(0, 0.75f));
    // A y a rounding step past 1 still maps to the pole.
    EXPECT_EQ(SpherePointMapping::PointToUV({0, 1.0000001f, 0}).y, 1.0f);

    // Coordinates are radians, longitude in x and latitude in y: this point is a quarter turn
    // round from back and 45 degrees up.
    const Vector2 c = SpherePointMapping::PointToCoordinate(Vector3(1, 1, 0).normalized());
    EXPECT_NEAR(c.x, MeshConstants::PI / 2, kTolerance);
    EXPECT_NEAR(c.y, MeshConstants::PI / 4, kTolerance);
    EXPECT_VEC3_NEAR(SpherePointMapping::CoordinateToPoint(MeshConstants::PI / 2, 0), Vector3(1, 0, 0));
    EXPECT_VEC3_NEAR(SpherePointMapping::CoordinateToPoint(0, MeshConstants::PI / 2), Vector3(0, 1, 0));
    // Here longitude 0 is forward, while u is 0 at back; at a quarter turn both give +x.
    EXPECT_VEC3_NEAR(SpherePointMapping::CoordinateToPoint(0, 0), Vector3(0, 0, 1));
}

TEST(ArrayAppender, FillsToItsCapacityAndRefusesMore) {
    ArrayAppender<int> appender(3);
    appender.Add(7);
    appender.AddRange(std::vector<int>{8, 9});
    EXPECT_THAT(appender.items, ElementsAre(7, 8, 9));
    // nextIndex is the next slot to fill, so when it equals the capacity the appender is full.
    EXPECT_EQ(appender.nextIndex, 3);
    EXPECT_THROW(appender.Add(10), std::out_of_range);
    // The refused item leaves the contents as they were; the bound is checked before anything is
    // written.
    EXPECT_THAT(appender.items, ElementsAre(7, 8, 9));
}

TEST(PlaneMesh, RowsAdvanceAlongNormalCrossRight) {
    const ProceduralMeshData data =
        PlaneMeshGenerator::Generate(Vector3::zero, Vector3::up, {1, 0, 0}, {2, 2}, {1, 1});
    // Up × right is (0, 0, -1), so the first row lies at z = 1 and the second at z = -1, with x
    // rising inside a row. The uv follows the same order: u along the row, v from row to row.
    EXPECT_THAT(data.vertices,
                ElementsAre(Vector3(-1, 0, 1), Vector3(1, 0, 1), Vector3(-1, 0, -1), Vector3(1, 0, -1)));
    EXPECT_THAT(data.uvs, ElementsAre(Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)));
    EXPECT_THAT(data.normals, Each(Vector3::up));
    // Both triangles share the diagonal from 0 to 3. For 3, 0, 1 the cross product of the edges is
    // (0, 4, 0), along the normal, so the front faces up.
    EXPECT_THAT(data.triangles, ElementsAre(3, 0, 1, 3, 2, 0));
}

TEST(PlaneMesh, SubdividesEvenlyAndNormalisesItsAxes) {
    const ProceduralMeshData data =
        PlaneMeshGenerator::Generate({0, 5, 0}, {0, 0, -3}, {4, 0, 0}, {6, 4}, {3, 2});
    // 3 by 2 steps need 4 × 3 = 12 vertices and make 6 quads, or 36 indices.
    EXPECT_EQ(data.vertices.size(), 12u);
    EXPECT_EQ(data.triangles.size(), 36u);
    ExpectClosedIndexing(data);
    // Normal back, right +x: rows go along back × right = -y.
    EXPECT_VEC3_NEAR(data.vertices[0], Vector3(-3, 7, 0));
    // The width of 6 in 3 steps gives a spacing of 2. The right axis passed in has length 4, which
    // would stretch this if it were not normalised first.
    EXPECT_VEC3_NEAR(data.vertices[1], Vector3(-1, 7, 0));
    EXPECT_VEC3_NEAR(data.vertices[11], Vector3(3, 3, 0));
    // Vertex 5 is column 1 of row 1 at four vertices a row, hence u = 1/3 and v = 1/2.
    EXPECT_EQ(data.uvs[5], Vector2(1.0f / 3.0f, 0.5f));
    EXPECT_THAT(data.normals, Each(Vector3::back));
}

TEST(BoxMesh, SixPlanesWithTheirOwnVerticesOnTheBoxSurface) {
    const Vector3 center{1, 2, 3};
    const Vector3 size{2, 4, 6};
    // Subdivisions of 2 and 3 give a face 3 × 4 = 12 vertices and 6 quads, or 36 indices. The same
    // pair is used on all six faces, whatever their size.
    const ProceduralMeshData data = BoxMeshGenerator::Generate(center, size, {2, 3});
    EXPECT_EQ(data.vertices.size(), 6u * 12u);
    EXPECT_EQ(data.normals.size(), 72u);
    EXPECT_EQ(data.uvs.size(), 72u);
    EXPECT_EQ(data.triangles.size(), 6u * 36u);
    ExpectClosedIndexing(data);
    // The order in which the faces are appended; dividing a vertex index by 12 picks its face, so
    // 0 to 11 are the top and 12 to 23 the bottom.
    const Vector3 faceNormals[] = {Vector3::up,   Vector3::down,    Vector3::right,
                                   Vector3::left, Vector3::forward, Vector3::back};
    for (size_t i = 0; i < data.vertices.size(); ++i) {
        const Vector3 n = faceNormals[i / 12];
        EXPECT_EQ(data.normals[i], n) << "vertex " << i;
        // The vertex lies on its face's plane and inside the box.
        const Vector3 local = data.vertices[i] - center;
        // Scaling by n and then taking the dot product with n squares the sign away, leaving half
        // the box size along that axis: 2 for up and down, 1 for left and right, 3 for forward and
        // back.
        EXPECT_NEAR(Vector3::Dot(local, n), Vector3::Dot(Vector3::Scale(size * 0.5f, n), n), kTolerance);
        EXPECT_LE(std::abs(local.x), size.x / 2 + kTolerance);
        EXPECT_LE(std::abs(local.y), size.y / 2 + kTolerance);
        EXPECT_LE(std::abs(local.z), size.z / 2 + kTolerance);
    }
}

TEST(SegmentedDisc, IndependentQuadsBetweenTheRadii) {
    // Radii 1 to 3 in two rings of four segments make 8 quads. With no vertices shared that is 8 ×
    // 4 = 32 vertices and 8 × 6 = 48 indices.
    const ProceduralMeshData data = SegmentedDiscMeshGenerator::Generate({0, 1, 0}, 1, 3, 4, 2);
    EXPECT_EQ(data.vertices.size(), 32u);
    EXPECT_EQ(data.triangles.size(), 48u);
    EXPECT_EQ(data.uvs.size(), 32u);
    // The normals array has its full length but holds zero vectors, so its size alone does not
    // show that usable normals are there.
    EXPECT_THAT(data.normals, ::testing::AllOf(::testing::SizeIs(32), Each(Vector3::zero)));
    ExpectClosedIndexing(data);
    // Quad 0: inner and middle radius at angles 0 and a quarter turn (x = r sin a, z = r cos a).
    EXPECT_VEC3_NEAR(data.vertices[0], Vector3(0, 1, 1));
    // The ring step is (3 - 1) / 2 = 1, so the first ring ends at radius 2. Inside a quad the
    // order is inner and outer at one angle, then inner and outer at the next.
    EXPECT_VEC3_NEAR(data.vertices[1], Vector3(0, 1, 2));
    EXPECT_VEC3_NEAR(data.vertices[2], Vector3(1, 1, 0));
    EXPECT_VEC3_NEAR(data.vertices[3], Vector3(2, 1, 0));
    EXPECT_THAT(std::vector<Vector2>(data.uvs.begin(), data.uvs.begin() + 4),
                ElementsAre(Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)));
    // The second quad repeats the pattern 0, 1, 2, 1, 3, 2 with 4 added, the vertices taken by the
    // quad before it.
    EXPECT_THAT(std::vector<int>(data.triangles.begin() + 6, data.triangles.begin() + 12),
                ElementsAre(4, 5, 6, 5, 7, 6));
    // Quad 4 is the outer ring's first.
    EXPECT_VEC3_NEAR(data.vertices[17], Vector3(0, 1, 3));

    // Without segments or without rings there is nothing to span, and the four arrays come back
    // empty rather than partly filled.
    for (auto [segments, rings] : {std::pair{0, 3}, std::pair{5, 0}}) {
        const ProceduralMeshData empty = SegmentedDiscMeshGenerator::Generate({}, 1, 2, segments, rings);
        EXPECT_TRUE(empty.vertices.empty() && empty.triangles.empty() && empty.normals.empty() &&
                    empty.uvs.empty());
    }
}

TEST(RadialDisc, SharedRingsFromTheCentreOutward) {
    const ProceduralMeshData data = RadialDiscMeshGenerator::Generate({1, 2, 3}, 4, 4, 2);
    // Two rings of four segments need three circles of four vertices, the centre among them: (2 +
    // 1) × 4 = 12. Neighbouring quads share these, unlike in the segmented disc.
    EXPECT_EQ(data.vertices.size(), 12u);
    EXPECT_EQ(data.triangles.size(), 48u);
    EXPECT_THAT(data.normals, ::testing::AllOf(::testing::SizeIs(12), Each(Vector3::zero)));
    ExpectClosedIndexing(data);
    // The innermost circle has radius 0, so its four vertices lie on one point but keep separate
    // indices and uvs slots.
    for (int j = 0; j < 4; ++j) EXPECT_VEC3_NEAR(data.vertices[j], Vector3(1, 2, 3));
    // The rim starts half a turn round (θ = -π), then goes on in quarter turns.
    EXPECT_VEC3_NEAR(data.vertices[8], Vector3(1, 2, -1));
    EXPECT_VEC3_NEAR(data.vertices[9], Vector3(-3, 2, 3));
    // The middle circle has radius 2; its second vertex lies at x = 1 - 2 = -1.
    EXPECT_VEC3_NEAR(data.vertices[5], Vector3(-1, 2, 3));
    // u follows x; v is the centre's height for every vertex.
    EXPECT_NEAR(data.uvs[9].x, -1.0f, kTolerance);
    // Both u values fit x / 2 + 0.5 with the position as it stands, not measured from the centre:
    // -3 gives -1 and 1 gives 1. The height of 2 gives v = 1.5 in the same way.
    EXPECT_NEAR(data.uvs[0].x, 1.0f, kTolerance);
    for (const Vector2& uv : data.uvs) EXPECT_EQ(uv.y, 1.5f);
    // The last segment of a ring closes onto the first vertex.
    EXPECT_THAT(std::vector<int>(data.triangles.begin() + 18, data.triangles.begin() + 24),
                ElementsAre(3, 7, 0, 0, 7, 4));
}

TEST(RingBand, BottomAndTopRingsWithColoursByHeight) {
    const ProceduralMeshData band = RingMeshGenerator::Generate(Vector3::zero, 2, 1, 4);
    // Vertices 0 to 3 are the bottom circle at y = -1 and 4 to 7 the top one at y = 1, so a vertex
    // and the one above it are 4 apart.
    ASSERT_EQ(band.vertices.size(), 8u);
    EXPECT_EQ(band.triangles.size(), 24u);
    EXPECT_EQ(band.normals, band.vertices);
    ExpectClosedIndexing(band);
    // cos for x and sin for z.
    EXPECT_VEC3_NEAR(band.vertices[0], Vector3(1, -1, 0));
    EXPECT_VEC3_NEAR(band.vertices[1], Vector3(0, -1, 1));
    EXPECT_VEC3_NEAR(band.vertices[5], Vector3(0, 1, 1));
    EXPECT_EQ(band.uvs[1], Vector2(0.25f, 0));
    EXPECT_EQ(band.uvs[5], Vector2(0.25f, 1));
    // The last segment joins column 3 back to column 0: the indices wrap to 0 and 4 instead of
    // running on to 4 and 8.
    EXPECT_THAT(std::vector<int>(band.triangles.begin() + 18, band.triangles.end()),
                ElementsAre(3, 0, 7, 0, 4, 7));
    // The colours are optional, and reading an empty optional is undefined, so this check has to
    // end the test.
    ASSERT_TRUE(band.colors.has_value());
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ((*band.colors)[i], i < 4 ? Color(0, 0, 0, 0) : Color(1, 1, 1, 1));

    // Centred at y = -1 with height 1, the circles lie at -1.5 and -0.5. The top one is clear too,
    // so the colour goes by the sign of y and not by which circle a vertex is on.
    const ProceduralMeshData low = RingMeshGenerator::Generate({0, -1, 0}, 1, 1, 3);
    ASSERT_TRUE(low.colors.has_value());
    EXPECT_THAT(*low.colors, ::testing::AllOf(::testing::SizeIs(6), Each(Color(0, 0, 0, 0))));
}

TEST(ProceduralMeshData, AppendShiftsTheIncomingIndicesInPlace) {
    ProceduralMeshData data({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 1, 3, 2},
                            std::vector<Vector3>(4, Vector3::back), std::vector<Vector2>(4, Vector2::zero));
    data.displacementCacheValid = true;
    ProceduralMeshData other({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, {0, 1, 2},
                             std::vector<Vector3>(3, Vector3::up), std::vector<Vector2>(3, Vector2::one));
    // Append takes the other set by reference and rewrites its triangles, so appending the same
    // object a second time would shift indices that are already shifted.
    data.Append(other);
    EXPECT_THAT(data.triangles, ElementsAre(0, 1, 2, 1, 3, 2, 4, 5, 6));
    EXPECT_THAT(other.triangles, ElementsAre(4, 5, 6));
    EXPECT_EQ(data.vertices.size(), 7u);
    EXPECT_EQ(data.vertices[4], Vector3(5, 5, 5));
    EXPECT_EQ(data.normals[6], Vector3::up);
    EXPECT_EQ(data.uvs[5], Vector2::one);
    EXPECT_FALSE(data.displacementCacheValid);
    // Neither set has colours, and joining them does not create an array of defaults.
    EXPECT_FALSE(data.colors.has_value());
}

class ProceduralMeshDataEngine : public engine::testing::EngineFixture {
protected:
    // A height map whose red channel is `red` everywhere (stored in bytes: 0 and 1 are exact).
    static Texture2D* FlatHeightMap(float red) {
        Texture2D* map = engine::AssetStore::New<Texture2D>(4, 4);
        std::vector<Color> pixels(16, Color(red, 0, 0, 1));
        map->SetPixels(pixels);
        map->Apply();
        return map;
    }
    static ProceduralMeshData Quad() {
        return PlaneMeshGenerator::Generate(Vector3::zero, Vector3::up, Vector3::right, {2, 2}, {1, 1});
    }
};

TEST_F(ProceduralMeshDataEngine, ToMeshCarriesEveryArrayThatIsThere) {
    const ProceduralMeshData band = RingMeshGenerator::Generate(Vector3::zero, 2, 1, 5);
    Mesh* mesh = band.ToMesh(false);
    ASSERT_NE(mesh, nullptr);
    // The mesh is registered with the asset store, so its lifetime is not tied to the data it came
    // from.
    EXPECT_TRUE(engine::AssetStore::Contains(mesh));
    EXPECT_EQ(mesh->vertices(), band.vertices);
    EXPECT_EQ(mesh->GetTriangles(0), band.triangles);
    EXPECT_EQ(mesh->subMeshCount(), 1);
    EXPECT_EQ(mesh->normals(), band.normals);
    EXPECT_EQ(mesh->uv(), band.uvs);
    EXPECT_EQ(mesh->colors(), *band.colors);

    // Without normals or uvs the mesh has none, unless normals are recalculated.
    SphereMeshBuilder builder;
    const ProceduralMeshData sphere = builder.Generate(2);
    // Built from vertices and triangles alone, which drops the uvs the sphere has; arrays left out
    // stay empty in the mesh.
    Mesh* bare = ProceduralMeshData(sphere.vertices, sphere.triangles).ToMesh(false);
    EXPECT_TRUE(bare->normals().empty());
    EXPECT_TRUE(bare->uv().empty());
    EXPECT_TRUE(bare->colors().empty());
    Mesh* lit = sphere.ToMesh(true);
    ASSERT_EQ(lit->normals().size(), sphere.vertices.size());
    for (size_t i = 0; i < sphere.vertices.size(); ++i)
        EXPECT_GT(Vector3::Dot(lit->normals()[i], sphere.vertices[i]), 0.9f) << "vertex " << i;
}

TEST_F(ProceduralMeshDataEngine, DisplaceAlongNormalsMovesVerticesInPlace) {
    ProceduralMeshData quad = Quad();
    // A copy, as the call below overwrites the quad's own vertices.
    const std::vector<Vector3> before = quad.vertices;
    quad.DisplaceAlongNormals(FlatHeightMap(1), 2);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_VEC3_NEAR(quad.vertices[i], before[i] + Vector3(0, 2, 0));
    EXPECT_FALSE(quad.displacementCacheValid);
}

TEST_F(ProceduralMeshDataEngine, DisplacedMeshesStartFromTheSameShape) {
    ProceduralMeshData quad = Quad();
    const std::vector<Vector3> shape = quad.vertices;
    Texture2D* map = FlatHeightMap(1);
    Mesh* raised = quad.ToDisplacedMesh(map, 0.5f, false);
    ASSERT_NE(raised, nullptr);
    for (size_t i = 0; i < shape.size(); ++i)
        EXPECT_VEC3_NEAR(raised->vertices()[i], shape[i] + Vector3(0, 0.5f, 0));
    EXPECT_EQ(raised->normals(), quad.normals);
    EXPECT_EQ(raised->GetTriangles(0), quad.triangles);
    // The first displaced mesh fills the cache, while the quad's vertices stay equal to the copy
    // taken before.
    EXPECT_TRUE(quad.displacementCacheValid);
    EXPECT_EQ(quad.vertices, shape);

    Mesh* flat = quad.ToDisplacedMesh(map, 0, false);
    EXPECT_EQ(flat->vertices(), shape);
    EXPECT_NE(flat, raised);
}

TEST_F(ProceduralMeshDataEngine, HeightSamplesStayInsideTheMapBorder) {
    // A map whose left column alone is tall: uv 0 is read a tenth (in place) or a hundredth
    // (displaced mesh) of the way in, which the bilinear filter tells apart.
    Texture2D* map = engine::AssetStore::New<Texture2D>(10, 1);
    std::vector<Color> pixels(10, Color(0, 0, 0, 1));
    pixels[0] = Color(1, 0, 0, 1);
    map->SetPixels(pixels);
    map->Apply();
    map->set_wrapMode(engine::TextureWrapMode::Clamp);
    ProceduralMeshData point({{0, 0, 0}}, {}, {Vector3::up}, {Vector2(0, 0)});
    const float inPlace = map->GetPixelBilinear(0.1f, 0.1f).r;
    const float cached = map->GetPixelBilinear(0.01f, 0.01f).r;
    // Guards the test itself: with equal readings, swapping the two insets would go unnoticed.
    ASSERT_NE(inPlace, cached);
    EXPECT_NEAR(point.ToDisplacedMesh(map, 1, false)->vertices()[0].y, cached, kTolerance);
    // Has to come after ToDisplacedMesh, because from here on the vertex no longer lies at height
    // 0.
    point.DisplaceAlongNormals(map, 1);
    EXPECT_NEAR(point.vertices[0].y, inPlace, kTolerance);
}

TEST_F(ProceduralMeshDataEngine, DisplacementWithoutNormalsOrMapIsRefused) {
    LogCapture log;
    SphereMeshBuilder builder;
    ProceduralMeshData sphere = builder.Generate(1);  // uvs but no normals
    const std::vector<Vector3> before = sphere.vertices;
    sphere.DisplaceAlongNormals(FlatHeightMap(1), 1);
    // The check for normals comes before any vertex is moved, so a refused call leaves the shape
    // whole.
    EXPECT_EQ(sphere.vertices, before);
    EXPECT_EQ(sphere.ToDisplacedMesh(FlatHeightMap(1), 1, false), nullptr);
    ProceduralMeshData quad = Quad();
    EXPECT_EQ(quad.ToDisplacedMesh(nullptr, 1, false), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "one normal and one uv per vertex"), 2u);
    EXPECT_EQ(log.Count(LogType::Error, "no height map"), 1u);
}

}  // namespace
