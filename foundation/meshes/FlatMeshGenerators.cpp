/*
 * Computes the vertex, index, normal and uv arrays of flat and boxy shapes and hands them over in
 * a ProceduralMeshData. Each grid builder adds its vertices in a fixed order, so the triangle
 * indices follow from a vertex's place in that order. The box calls the plane builder once per
 * face and appends the results. Nothing is kept between calls, and negative segment or ring counts
 * are treated as zero.
 */
#include "foundation/meshes/FlatMeshGenerators.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

using engine::Color;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using MeshConstants::PI;
using MeshConstants::TWO_PI;

namespace {

// The discs lay their angle from +z towards +x.
Vector3 DiscPoint(Vector3 center, float radius, float angle) {
    return {center.x + radius * std::sin(angle), center.y, center.z + radius * std::cos(angle)};
}

}  // namespace

ProceduralMeshData SegmentedDiscMeshGenerator::Generate(Vector3 center, float innerRadius, float outerRadius,
                                                        int segments, int rings) {
    const int n = std::max(segments, 0);
    const int m = std::max(rings, 0);
    // Eight segments and two rings make 16 quads, 64 vertices and 96 indices; if either count is
    // zero, the divisions below are skipped and the arrays stay empty.
    const size_t quads = static_cast<size_t>(n) * static_cast<size_t>(m);
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    vertices.reserve(4 * quads);
    uvs.reserve(4 * quads);
    triangles.reserve(6 * quads);
    if (quads > 0) {
        const float ringStep = (outerRadius - innerRadius) / static_cast<float>(m);
        const float angleStep = TWO_PI / static_cast<float>(n);
        for (int i = 0; i < m; ++i) {
            const float r0 = innerRadius + ringStep * static_cast<float>(i);
            const float r1 = innerRadius + ringStep * static_cast<float>(i + 1);
            for (int j = 0; j < n; ++j) {
                const float a0 = angleStep * static_cast<float>(j);
                const float a1 = a0 + angleStep;
                const int first = static_cast<int>(vertices.size());
                vertices.push_back(DiscPoint(center, r0, a0));
                vertices.push_back(DiscPoint(center, r1, a0));
                vertices.push_back(DiscPoint(center, r0, a1));
                vertices.push_back(DiscPoint(center, r1, a1));
                uvs.insert(uvs.end(), {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)});
                // The quad is split between first + 1 and first + 2. With outerRadius above
                // innerRadius, both triangles have an edge cross product pointing to +y, so
                // reordering the indices could turn the disc over.
                triangles.insert(triangles.end(),
                                 {first, first + 1, first + 2, first + 1, first + 3, first + 2});
            }
        }
    }
    // Zero normals keep the array at one per vertex but displace nothing; shading normals are
    // computed when ToMesh is called with recalculateNormals.
    std::vector<Vector3> normals(vertices.size(), Vector3::zero);
    return {std::move(vertices), std::move(triangles), std::move(normals), std::move(uvs)};
}

ProceduralMeshData RadialDiscMeshGenerator::Generate(Vector3 center, float radius, int segments, int rings) {
    const int n = std::max(segments, 0);
    const int m = std::max(rings, 0);
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    if (n > 0) {
        vertices.reserve(static_cast<size_t>(m + 1) * n);
        triangles.reserve(static_cast<size_t>(6) * n * m);
        for (int i = 0; i <= m; ++i) {
            // Without rings every vertex is the centre.
            const float f = m > 0 ? static_cast<float>(i) / static_cast<float>(m) : 0.0f;
            for (int j = 0; j < n; ++j) {
                // Segment 0 lies at angle -PI, which DiscPoint puts on the -z side; the last
                // segment stops one step short of PI, as the index wrap closes the circle.
                const float theta =
                    -PI + TWO_PI * engine::Mathf::Clamp01(static_cast<float>(j) / static_cast<float>(n));
                const Vector3 vertex = DiscPoint(center, f * radius, theta);
                vertices.push_back(vertex);
                uvs.emplace_back(vertex.x * 0.5f + 0.5f, center.y * 0.5f + 0.5f);
                // The outermost ring only adds vertices, which the ring before it has already
                // referred to as b and d.
                if (i < m) {
                    const int a = i * n + j;
                    const int b = a + n;
                    // The modulo joins the last segment to the first: with 8 segments, i = 1 and j
                    // = 7 give a = 15, b = 23, c = 8 and d = 16. On ring 0 both a and c lie at the
                    // centre, so the first triangle of each pair has no area.
                    const int c = i * n + (j + 1) % n;
                    const int d = c + n;
                    triangles.insert(triangles.end(), {a, b, c, c, b, d});
                }
            }
        }
    }
    std::vector<Vector3> normals(vertices.size(), Vector3::zero);
    return {std::move(vertices), std::move(triangles), std::move(normals), std::move(uvs)};
}

ProceduralMeshData RingMeshGenerator::Generate(Vector3 center, float height, float radius, int segments) {
    const int n = std::max(segments, 0);
    // Sized up front because each pass writes two places, the bottom row at j and the top row at n
    // + j.
    std::vector<Vector3> vertices(static_cast<size_t>(2) * n);
    std::vector<Vector2> uvs(vertices.size());
    std::vector<int> triangles;
    triangles.reserve(static_cast<size_t>(6) * n);
    const float angleStep = n > 0 ? TWO_PI / static_cast<float>(n) : 0.0f;
    const float bottom = center.y - height / 2.0f;
    const float top = center.y + height / 2.0f;
    // The band lays its angle from +x towards +z, unlike the discs.
    for (int j = 0; j < n; ++j) {
        const float theta = angleStep * static_cast<float>(j);
        const float x = center.x + radius * std::cos(theta);
        const float z = center.z + radius * std::sin(theta);
        vertices[j] = {x, bottom, z};
        vertices[n + j] = {x, top, z};
        const float u = static_cast<float>(j) / static_cast<float>(n);
        uvs[j] = {u, 0};
        uvs[n + j] = {u, 1};
        const int next = (j + 1) % n;
        triangles.insert(triangles.end(), {j, next, n + j, next, next + n, n + j});
    }
    std::vector<Vector3> normals = vertices;
    std::vector<Color> colors;
    colors.reserve(vertices.size());
    // For a band centred on y = 0 with height 2, the bottom at -1 gets transparent black and the
    // top at 1 gets white.
    for (const Vector3& v : vertices) colors.push_back(v.y > 0 ? Color(1, 1, 1, 1) : Color(0, 0, 0, 0));
    return {std::move(vertices), std::move(triangles), std::move(normals), std::move(uvs), std::move(colors)};
}

ProceduralMeshData PlaneMeshGenerator::Generate(Vector3 center, Vector3 normal, Vector3 right, Vector2 size,
                                                Vector2Int segments) {
    const int sx = std::max(segments.x, 0);
    const int sy = std::max(segments.y, 0);
    const Vector3 n = normal.normalized();
    const Vector3 r = right.normalized();
    // With normal up and right +x, u is -z, so a 2 by 2 plane at the origin starts at (-1, 0, 1)
    // and its rows advance towards -z. The right vector has to be perpendicular to the normal for
    // u to have unit length.
    const Vector3 u = Vector3::Cross(n, r);
    const float w = size.x;
    const float h = size.y;
    const Vector3 corner = center - u * (h / 2.0f) - r * (w / 2.0f);
    const size_t count = static_cast<size_t>(sx + 1) * static_cast<size_t>(sy + 1);
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals(count, n);
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    vertices.reserve(count);
    uvs.reserve(count);
    triangles.reserve(static_cast<size_t>(6) * sx * sy);
    for (int row = 0; row <= sy; ++row) {
        for (int col = 0; col <= sx; ++col) {
            const float fc = static_cast<float>(col);
            const float fr = static_cast<float>(row);
            vertices.push_back(corner + r * (fc * w / static_cast<float>(sx)) +
                               u * (fr * h / static_cast<float>(sy)));
            uvs.emplace_back(fc / static_cast<float>(sx), fr / static_cast<float>(sy));
        }
    }
    // Rows are sx + 1 vertices apart: with sx = 2, column 1 of row 1 is index 4.
    auto at = [sx](int col, int row) { return row * (sx + 1) + col; };
    for (int row = 0; row < sy; ++row) {
        for (int col = 0; col < sx; ++col) {
            // Both triangles wind so that their edge cross product points along n.
            triangles.insert(triangles.end(), {at(col + 1, row + 1), at(col, row), at(col + 1, row),
                                               at(col + 1, row + 1), at(col, row + 1), at(col, row)});
        }
    }
    return {std::move(vertices), std::move(triangles), std::move(normals), std::move(uvs)};
}

ProceduralMeshData BoxMeshGenerator::Generate(Vector3 center, Vector3 size, Vector2Int segments) {
    struct Face {
        Vector3 offset;
        Vector3 normal;
        Vector3 right;
        Vector2 size;
    };
    const float X = size.x, Y = size.y, Z = size.z;
    // Each size pairs the extent along right with the extent along normal × right, so the +x and
    // -x faces take Z first and Y second.
    const Face faces[] = {
        {{0, Y / 2, 0}, Vector3::up, Vector3::right, {X, Z}},
        {{0, -Y / 2, 0}, Vector3::down, Vector3::right, {X, Z}},
        {{X / 2, 0, 0}, Vector3::right, Vector3::forward, {Z, Y}},
        {{-X / 2, 0, 0}, Vector3::left, Vector3::forward, {Z, Y}},
        {{0, 0, Z / 2}, Vector3::forward, Vector3::right, {X, Y}},
        {{0, 0, -Z / 2}, Vector3::back, Vector3::right, {X, Y}},
    };
    ProceduralMeshData box;
    for (const Face& face : faces) {
        ProceduralMeshData plane =
            PlaneMeshGenerator::Generate(center + face.offset, face.normal, face.right, face.size, segments);
        // Append shifts the plane's indices past the vertices already in the box. One segment each
        // way gives 24 vertices and 36 indices, unshared so that each face keeps its own normal.
        box.Append(plane);
    }
    return box;
}
