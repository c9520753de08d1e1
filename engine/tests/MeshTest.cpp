// Meshes: bounds, normals, sub-meshes and the checks on the arrays given to them.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// The engine's quad: one unit in x and y, facing -z, wound clockwise from the front.
void MakeQuad(Mesh& mesh) {
    mesh.set_vertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}});
    mesh.set_uv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    mesh.set_triangles({0, 3, 1, 3, 0, 2});
}

TEST(Mesh, TrianglesRecalculateBoundsAndNormalsFaceTheClockwiseSide) {
    Mesh quad;
    MakeQuad(quad);
    EXPECT_EQ(quad.bounds().center(), Vector3::zero);
    EXPECT_EQ(quad.bounds().size(), Vector3(1, 1, 0));
    quad.RecalculateNormals();
    ASSERT_EQ(quad.normals().size(), 4u);
    for (const Vector3& n : quad.normals()) EXPECT_EQ(n, Vector3(0, 0, -1));

    // Moving vertices leaves the bounds until asked again.
    quad.set_vertices({{0, 0, 0}, {4, 0, 0}, {0, 2, 6}, {4, 2, 6}});
    EXPECT_EQ(quad.bounds().size(), Vector3(1, 1, 0));
    quad.RecalculateBounds();
    EXPECT_EQ(quad.bounds().min(), Vector3(0, 0, 0));
    EXPECT_EQ(quad.bounds().max(), Vector3(4, 2, 6));
}

TEST(Mesh, SharedVertexNormalsWeighFacesByArea) {
    // Two faces meet at vertex 0: a large one facing -z and a small one facing -x.
    Mesh mesh;
    mesh.set_vertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {0, 0, 1}, {0, 1, 0}});
    mesh.set_triangles({0, 1, 2, 0, 3, 4});
    mesh.RecalculateNormals();
    const Vector3 n0 = mesh.normals()[0];
    EXPECT_EQ(mesh.normals()[2], Vector3(0, 0, -1));
    EXPECT_EQ(mesh.normals()[3], Vector3(-1, 0, 0));
    // Areas 2 and 0.5: the shared normal leans four times more towards -z.
    EXPECT_EQ(n0, Vector3(-0.5f, 0, -2).normalized());
}

TEST(Mesh, SubMeshesKeepTheirOwnIndices) {
    Mesh mesh;
    MakeQuad(mesh);
    mesh.SetTriangles(std::vector<int>{0, 2, 1}, 1);
    EXPECT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 3, 1, 3, 0, 2}));
    EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(mesh.triangles().size(), 9u);
    mesh.set_subMeshCount(1);
    EXPECT_EQ(mesh.triangles().size(), 6u);
    mesh.set_triangles({0, 1, 2});  // one sub-mesh again
    EXPECT_EQ(mesh.subMeshCount(), 1);

    Mesh copy;
    mesh.CopyTo(copy);
    EXPECT_EQ(copy.vertices(), mesh.vertices());
    EXPECT_EQ(copy.GetTriangles(0), mesh.GetTriangles(0));
    mesh.Clear();
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_TRUE(mesh.triangles().empty());
    EXPECT_EQ(copy.vertexCount(), 4);
}

TEST(Mesh, BadArraysAreRefusedWithAnErrorAndChangeNothing) {
    testing::LogCapture log;
    Mesh mesh;
    MakeQuad(mesh);
    mesh.set_triangles({0, 1, 7});  // vertex 7 does not exist
    mesh.set_triangles({0, 1});     // not whole triangles
    mesh.set_normals({{0, 0, 1}});  // one normal for four vertices
    mesh.set_colors({Color::red, Color::red});
    EXPECT_EQ(log.ErrorCount(), 4u);
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 3, 1, 3, 0, 2}));
    EXPECT_TRUE(mesh.normals().empty());
    EXPECT_TRUE(mesh.colors().empty());

    // More vertices than 16-bit indices reach, unless the mesh asks for 32-bit ones.
    std::vector<Vector3> many(70000);
    mesh.set_vertices(many);
    EXPECT_TRUE(log.Contains(LogType::Error, "65535"));
    EXPECT_EQ(mesh.vertexCount(), 4);
    mesh.set_indexFormat(IndexFormat::UInt32);
    mesh.set_vertices(many);
    EXPECT_EQ(mesh.vertexCount(), 70000);
    EXPECT_TRUE(mesh.uv().empty());  // the old UVs no longer match the vertices
}

}  // namespace
}  // namespace engine
