// Builders of procedural spheres: one made of six grid faces projected from a cube
// (FaceGridMeshGenerator) and one made by subdividing an octahedron (SphereMeshBuilder, which
// fills exactly sized ArrayAppenders). Pure computations on the calling thread; a builder object
// holds only the state of one Generate call.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "foundation/meshes/ProceduralMeshData.h"

// Longitude and latitude of points on the unit sphere, shared by both sphere builders.
class SpherePointMapping {
public:
    // (atan2(x, -z) / 2π, asin(y) / π + 0.5): u in -0.5..0.5 and v in 0..1 for unit vectors.
    static engine::Vector2 PointToUV(engine::Vector3 p);
    // (longitude, latitude) = (atan2(x, -z), asin(y)).
    static engine::Vector2 PointToCoordinate(engine::Vector3 p);
    static engine::Vector3 CoordinateToPoint(float longitude, float latitude);
};

class FaceGridMeshGenerator : public SpherePointMapping {
public:
    virtual ~FaceGridMeshGenerator() = default;

    // The faces up, down, left, right, forward and back, each (resolution + 1)² vertices; vertices
    // on the cube's edges are repeated per face.
    virtual ProceduralMeshData Generate(int resolution);
    virtual ProceduralMeshData GenerateFace(engine::Vector3 localUp, int resolution);

    // Maps a point of the cube [-1, 1]³ onto the unit sphere with evenly spread cells.
    static engine::Vector3 CubePointToSphere(engine::Vector3 p);
};

// A list of fixed capacity filled from the front. Adding past the capacity is a caller error and
// throws std::out_of_range.
template <class T>
class ArrayAppender {
public:
    explicit ArrayAppender(int capacity = 0) : items(static_cast<size_t>(std::max(capacity, 0))) {}

    std::vector<T> items;
    int nextIndex = 0;

    void Add(const T& item) {
        if (nextIndex >= static_cast<int>(items.size()))
            throw std::out_of_range("ArrayAppender is full at " + std::to_string(items.size()) + " items");
        items[static_cast<size_t>(nextIndex++)] = item;
    }
    template <class Range>
    void AddRange(const Range& sequence) {
        for (const auto& item : sequence) Add(item);
    }
    const T& operator[](int index) const { return items.at(static_cast<size_t>(index)); }
};

class SphereMeshBuilder : public SpherePointMapping {
public:
    // The vertex indices along one octahedron edge, both endpoints included.
    struct EdgeStrip {
        std::vector<int> indices;
    };

    virtual ~SphereMeshBuilder() = default;

    // resolution extra vertices on each octahedron edge (negative counts as 0); vertices, triangles
    // and UVs, no normals; every vertex on the unit sphere.
    virtual ProceduralMeshData Generate(int resolution);
    void CreateFace(const EdgeStrip& sideA, const EdgeStrip& sideB, const EdgeStrip& bottom, bool reverse);

    static const engine::Vector3 octahedronVertices[6];
    static const int edgeEndpoints[12][2];
    static const int faceEdges[8][3];

    ArrayAppender<engine::Vector3> vertices;
    ArrayAppender<int> triangles;
    ArrayAppender<engine::Vector2> uvs;
    int divisions = 0;
    int verticesPerFace = 0;
};
