/*
 * Builds unit spheres in two ways and maps points on them to texture coordinates.
 * FaceGridMeshGenerator bends six square grids into a sphere, each grid with its own vertices.
 * SphereMeshBuilder subdivides an octahedron, creating corners first, then edge points, then the
 * interior of each face, so that neighbouring faces share the indices along their edges. Generate
 * resets the builder's arrays and counts before CreateFace reads them.
 */
#include "foundation/meshes/SphereMeshGenerators.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "foundation/meshes/FlatMeshGenerators.h"

using engine::Vector2;
using engine::Vector3;
using MeshConstants::PI;
using MeshConstants::TWO_PI;

namespace {

// Turns a towards b by the fraction t of the angle between them, the length going from a's to b's.
Vector3 SlerpDirection(Vector3 a, Vector3 b, float t) {
    const float lengthA = a.magnitude();
    const float lengthB = b.magnitude();
    const Vector3 ua = a.normalized();
    const Vector3 ub = b.normalized();
    const float length = lengthA + (lengthB - lengthA) * t;
    const float cosine = engine::Mathf::Clamp(Vector3::Dot(ua, ub), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    // As the angle nears zero so does the sine, and the division below would break down; a
    // straight blend is close enough there.
    if (sine < 1e-6f) return Vector3::LerpUnclamped(ua, ub, t).normalized() * length;
    // Halfway from up to right the angle is a quarter turn and both weights are about 0.707,
    // giving (0.707, 0.707, 0).
    const Vector3 direction = ua * (std::sin((1.0f - t) * angle) / sine) + ub * (std::sin(t * angle) / sine);
    return direction * length;
}

}  // namespace

// ---- SpherePointMapping --------------------------------------------------------------------

Vector2 SpherePointMapping::PointToUV(Vector3 p) {
    const Vector2 c = PointToCoordinate(p);
    // Longitude runs from -PI to PI, so u runs from -0.5 to 0.5: (1, 0, 0) maps to (0.25, 0.5).
    // The point must have unit length for its y to be the sine of the latitude.
    return {c.x / TWO_PI, c.y / PI + 0.5f};
}

Vector2 SpherePointMapping::PointToCoordinate(Vector3 p) {
    // Held inside asin's domain: a unit vector's y can overshoot 1 by a rounding step.
    return {std::atan2(p.x, -p.z), std::asin(engine::Mathf::Clamp(p.y, -1.0f, 1.0f))};
}

Vector3 SpherePointMapping::CoordinateToPoint(float longitude, float latitude) {
    return {std::sin(longitude) * std::cos(latitude), std::sin(latitude),
            std::cos(longitude) * std::cos(latitude)};
}

// ---- FaceGridMeshGenerator -----------------------------------------------------------------

ProceduralMeshData FaceGridMeshGenerator::Generate(int resolution) {
    ProceduralMeshData sphere;
    for (Vector3 direction :
         {Vector3::up, Vector3::down, Vector3::left, Vector3::right, Vector3::forward, Vector3::back}) {
        ProceduralMeshData face = GenerateFace(direction, resolution);
        sphere.Append(face);
    }
    return sphere;
}

ProceduralMeshData FaceGridMeshGenerator::GenerateFace(Vector3 localUp, int resolution) {
    const int b = std::max(resolution, 0);
    // Rotating the components of an axis vector gives a perpendicular one: up (0, 1, 0) gives (1,
    // 0, 0), and axisB is then (0, 0, -1).
    const Vector3 axisA{localUp.y, localUp.z, localUp.x};
    const Vector3 axisB = Vector3::Cross(localUp, axisA);
    const size_t count = static_cast<size_t>(b + 1) * static_cast<size_t>(b + 1);
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    vertices.reserve(count);
    normals.reserve(count);
    uvs.reserve(count);
    triangles.reserve(static_cast<size_t>(6) * b * b);
    for (int y = 0; y <= b; ++y) {
        for (int x = 0; x <= b; ++x) {
            const float fx = static_cast<float>(x) / static_cast<float>(b) * 2.0f - 1.0f;
            const float fy = static_cast<float>(y) / static_cast<float>(b) * 2.0f - 1.0f;
            const Vector3 vertex = CubePointToSphere(localUp + axisA * fx + axisB * fy);
            vertices.push_back(vertex);
            normals.push_back(vertex.normalized());
            uvs.push_back(PointToUV(vertex));
            if (x < b && y < b) {
                const int t = y * (b + 1) + x;
                // The last row and column start no cell. With b = 2 the first cell gives 0, 4, 3
                // and 0, 1, 4, both facing along localUp.
                triangles.insert(triangles.end(), {t, t + b + 2, t + b + 1, t, t + 1, t + b + 2});
            }
        }
    }
    return {std::move(vertices), std::move(triangles), std::move(normals), std::move(uvs)};
}

// For a point on the surface of the cube from -1 to 1 the result has unit length: the corner (1,
// 1, 1) becomes about 0.577 in each component.
Vector3 FaceGridMeshGenerator::CubePointToSphere(Vector3 p) {
    const float x2 = p.x * p.x, y2 = p.y * p.y, z2 = p.z * p.z;
    return {p.x * std::sqrt(1.0f - y2 / 2.0f - z2 / 2.0f + y2 * z2 / 3.0f),
            p.y * std::sqrt(1.0f - x2 / 2.0f - z2 / 2.0f + x2 * z2 / 3.0f),
            p.z * std::sqrt(1.0f - x2 / 2.0f - y2 / 2.0f + x2 * y2 / 3.0f)};
}

// ---- SphereMeshBuilder ---------------------------------------------------------------------

const Vector3 SphereMeshBuilder::octahedronVertices[6] = {Vector3::up,    Vector3::left,    Vector3::back,
                                                          Vector3::right, Vector3::forward, Vector3::down};
const int SphereMeshBuilder::edgeEndpoints[12][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {2, 3},
                                                     {3, 4}, {4, 1}, {5, 1}, {5, 2}, {5, 3}, {5, 4}};
// Each face lists two sides that start at its pole, then the equator edge running from the first
// side's end to the second's; CreateFace depends on that order.
const int SphereMeshBuilder::faceEdges[8][3] = {{0, 1, 4}, {1, 2, 5},  {2, 3, 6},   {3, 0, 7},
                                                {8, 9, 4}, {9, 10, 5}, {10, 11, 6}, {11, 8, 7}};

ProceduralMeshData SphereMeshBuilder::Generate(int resolution) {
    const int d = std::max(0, resolution);
    divisions = d;
    verticesPerFace = (d + 3) * (d + 2) / 2;
    // Summing whole faces counts each edge point twice and each of the 6 corners four times, hence
    // minus 12d and minus 18. With d = 1 that is 48 - 12 - 18 = 18, the 6 corners plus 12
    // midpoints.
    const int vertexCount = 8 * verticesPerFace - 12 * d - 18;
    vertices = ArrayAppender<Vector3>(vertexCount);
    uvs = ArrayAppender<Vector2>(vertexCount);
    triangles = ArrayAppender<int>(24 * (d + 1) * (d + 1));

    vertices.AddRange(octahedronVertices);
    std::vector<EdgeStrip> edges;
    edges.reserve(12);
    for (const auto& ends : edgeEndpoints) {
        EdgeStrip strip;
        strip.indices.resize(static_cast<size_t>(d) + 2);
        strip.indices.front() = ends[0];
        strip.indices.back() = ends[1];
        for (int k = 0; k < d; ++k) {
            // The index is read before Add, so the strip records the vertex about to be added.
            strip.indices[static_cast<size_t>(k) + 1] = vertices.nextIndex;
            vertices.Add(SlerpDirection(vertices[ends[0]], vertices[ends[1]],
                                        static_cast<float>(k + 1) / static_cast<float>(d + 1)));
        }
        edges.push_back(std::move(strip));
    }
    for (int face = 0; face < 8; ++face) {
        const int* e = faceEdges[face];
        // Faces 4 to 7 start from the bottom vertex, which mirrors their winding, so they are
        // reversed to face outwards too.
        CreateFace(edges[e[0]], edges[e[1]], edges[e[2]], face >= 4);
    }
    for (const Vector3& vertex : vertices.items) uvs.Add(PointToUV(vertex.normalized()));
    // No normals are supplied, so lighting needs ToMesh with recalculateNormals.
    return {vertices.items, triangles.items, uvs.items};
}

void SphereMeshBuilder::CreateFace(const EdgeStrip& sideA, const EdgeStrip& sideB, const EdgeStrip& bottom,
                                   bool reverse) {
    const std::vector<int>& a = sideA.indices;
    const std::vector<int>& b = sideB.indices;
    const int p = static_cast<int>(a.size());
    // Lists mesh indices row by row from the pole, row i holding i + 1 of them: side A, interior
    // points, side B. For i = 3 the interior points lie at 1/3 and 2/3 of the way across.
    ArrayAppender<int> map(verticesPerFace);
    map.Add(a[0]);
    for (int i = 1; i <= p - 2; ++i) {
        map.Add(a[i]);
        for (int k = 0; k <= i - 2; ++k) {
            map.Add(vertices.nextIndex);
            vertices.Add(SlerpDirection(vertices[a[i]], vertices[b[i]],
                                        static_cast<float>(k + 1) / static_cast<float>(i)));
        }
        map.Add(b[i]);
    }
    map.AddRange(bottom.indices);

    for (int row = 0; row <= divisions; ++row) {
        // Row r starts at r(r + 1) / 2 in map. For row 1, top is 1 and low is 3, and the
        // unreversed triangles are (1, 4, 3), (2, 4, 1) and (2, 5, 4).
        int top = ((row + 1) * (row + 1) - row - 1) / 2;
        int low = ((row + 2) * (row + 2) - row - 2) / 2;
        for (int column = 0; column <= 2 * row; ++column) {
            int k0, k1, k2;
            if (column % 2 == 0) {
                k0 = top;
                k1 = low + 1;
                k2 = low;
                ++top;
                ++low;
            } else {
                k0 = top;
                k1 = low;
                k2 = top - 1;
            }
            triangles.Add(map[k0]);
            triangles.Add(map[reverse ? k2 : k1]);
            triangles.Add(map[reverse ? k1 : k2]);
        }
    }
}
