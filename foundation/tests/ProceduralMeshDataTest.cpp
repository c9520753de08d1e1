/*
 * Covers what ProceduralMeshData does with arrays once a generator has filled them: joining two
 * sets, turning them into an engine Mesh, and pushing vertices along their normals by a height
 * map. Displacement comes in two forms, one that moves the data's own vertices and one that leaves
 * them alone and returns a new mesh, and the displacementCacheValid flag tells them apart. The
 * tests on meshes and textures run inside the engine fixture, while the joining test needs no
 * engine.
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
using engine::LogType;
using engine::Mesh;
using engine::Texture2D;
using engine::Vector2;
using engine::Vector3;
using engine::testing::LogCapture;
using ::testing::ElementsAre;

TEST(ProceduralMeshData, AppendShiftsTheIncomingIndicesInPlace) {
    ProceduralMeshData data({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 1, 3, 2},
                            std::vector<Vector3>(4, Vector3::back), std::vector<Vector2>(4, Vector2::zero));
    // Set by hand, so that the false read below shows Append clearing it.
    data.displacementCacheValid = true;
    ProceduralMeshData other({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, {0, 1, 2},
                             std::vector<Vector3>(3, Vector3::up), std::vector<Vector2>(3, Vector2::one));
    data.Append(other);
    // The incoming 0, 1, 2 are raised by the 4 vertices already present. The shift is written into
    // other itself, so afterwards its indices no longer fit its own three vertices.
    EXPECT_THAT(data.triangles, ElementsAre(0, 1, 2, 1, 3, 2, 4, 5, 6));
    EXPECT_THAT(other.triangles, ElementsAre(4, 5, 6));
    EXPECT_EQ(data.vertices.size(), 7u);
    EXPECT_EQ(data.vertices[4], Vector3(5, 5, 5));
    EXPECT_EQ(data.normals[6], Vector3::up);
    EXPECT_EQ(data.uvs[5], Vector2::one);
    EXPECT_FALSE(data.displacementCacheValid);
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
    // Four vertices at y = 0 with normals up, so displacement shows as a change in y alone.
    static ProceduralMeshData Quad() {
        return PlaneMeshGenerator::Generate(Vector3::zero, Vector3::up, Vector3::right, {2, 2}, {1, 1});
    }
};

TEST_F(ProceduralMeshDataEngine, ToMeshCarriesEveryArrayThatIsThere) {
    // A ring fills normals, uvs and colours as well as vertices and triangles, so the one mesh
    // covers all five arrays.
    const ProceduralMeshData band = RingMeshGenerator::Generate(Vector3::zero, 2, 1, 5);
    Mesh* mesh = band.ToMesh(false);
    ASSERT_NE(mesh, nullptr);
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
    Mesh* bare = ProceduralMeshData(sphere.vertices, sphere.triangles).ToMesh(false);
    EXPECT_TRUE(bare->normals().empty());
    EXPECT_TRUE(bare->uv().empty());
    EXPECT_TRUE(bare->colors().empty());
    // On a unit sphere round the origin a vertex's position is its true normal. Recalculated
    // normals come from flat faces, so they are held to within about 26 degrees of it (a dot
    // product of 0.9), not to equality.
    Mesh* lit = sphere.ToMesh(true);
    ASSERT_EQ(lit->normals().size(), sphere.vertices.size());
    for (size_t i = 0; i < sphere.vertices.size(); ++i)
        EXPECT_GT(Vector3::Dot(lit->normals()[i], sphere.vertices[i]), 0.9f) << "vertex " << i;
}

TEST_F(ProceduralMeshDataEngine, DisplaceAlongNormalsMovesVerticesInPlace) {
    ProceduralMeshData quad = Quad();
    const std::vector<Vector3> before = quad.vertices;
    // Red 1 times strength 2 along the up normal lifts a vertex by 2.
    quad.DisplaceAlongNormals(FlatHeightMap(1), 2);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_VEC3_NEAR(quad.vertices[i], before[i] + Vector3(0, 2, 0), kTolerance);
    EXPECT_FALSE(quad.displacementCacheValid);
}

TEST_F(ProceduralMeshDataEngine, DisplacedMeshesStartFromTheSameShape) {
    ProceduralMeshData quad = Quad();
    const std::vector<Vector3> shape = quad.vertices;
    Texture2D* map = FlatHeightMap(1);
    Mesh* raised = quad.ToDisplacedMesh(map, 0.5f, false);
    ASSERT_NE(raised, nullptr);
    for (size_t i = 0; i < shape.size(); ++i)
        EXPECT_VEC3_NEAR(raised->vertices()[i], shape[i] + Vector3(0, 0.5f, 0), kTolerance);
    EXPECT_EQ(raised->normals(), quad.normals);
    EXPECT_EQ(raised->GetTriangles(0), quad.triangles);
    EXPECT_TRUE(quad.displacementCacheValid);
    EXPECT_EQ(quad.vertices, shape);

    // Strength 0 after an earlier 0.5 gives back the plain shape: heights start from the
    // undisplaced vertices and do not add up from call to call.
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
    // Clamping keeps the filter from blending the tall left column with the opposite edge near uv
    // 0.
    map->set_wrapMode(engine::TextureWrapMode::Clamp);
    // One vertex without triangles is enough, as its height depends on its normal and uv and not
    // on faces.
    ProceduralMeshData point({{0, 0, 0}}, {}, {Vector3::up}, {Vector2(0, 0)});
    const float inPlace = map->GetPixelBilinear(0.1f, 0.1f).r;
    const float cached = map->GetPixelBilinear(0.01f, 0.01f).r;
    // If both insets read the same height, the checks below could not tell the two methods apart.
    ASSERT_NE(inPlace, cached);
    // The displaced mesh comes first because it leaves the point where it is; DisplaceAlongNormals
    // moves the vertex itself and would raise the starting height.
    EXPECT_NEAR(point.ToDisplacedMesh(map, 1, false)->vertices()[0].y, cached, kTolerance);
    point.DisplaceAlongNormals(map, 1);
    EXPECT_NEAR(point.vertices[0].y, inPlace, kTolerance);
}

TEST_F(ProceduralMeshDataEngine, DisplacementWithoutNormalsOrMapIsRefused) {
    LogCapture log;
    SphereMeshBuilder builder;
    ProceduralMeshData sphere = builder.Generate(1);  // uvs but no normals
    const std::vector<Vector3> before = sphere.vertices;
    sphere.DisplaceAlongNormals(FlatHeightMap(1), 1);
    EXPECT_EQ(sphere.vertices, before);
    // Refusal gives null and not an undisplaced mesh, so callers have to check the result.
    EXPECT_EQ(sphere.ToDisplacedMesh(FlatHeightMap(1), 1, false), nullptr);
    ProceduralMeshData quad = Quad();
    EXPECT_EQ(quad.ToDisplacedMesh(nullptr, 1, false), nullptr);
    // One error from each of the two calls on the sphere; the quad has normals and uvs and fails
    // on the missing map instead.
    EXPECT_EQ(log.Count(LogType::Error, "one normal and one uv per vertex"), 2u);
    EXPECT_EQ(log.Count(LogType::Error, "no height map"), 1u);
}

}  // namespace
