/*
 * Draws named primitive shapes from meshes generated in code, with simple shading stored in the
 * vertex colours. The mesh is built on first use and rebuilt only when the shape name changes,
 * while colour, size and centre are applied at each geometry query without touching it. Each
 * renderer owns its mesh and material, and the material is placed in slot 0 just before drawing.
 */
#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/math/MathJson.h"

namespace engine {

namespace {

constexpr float kPi = 3.1415927f;

// Collects a mesh in which vertices and normals run in parallel: Add appends to both, and
// triangles refer to them by index.
struct Builder {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<int> triangles;

    int Add(Vector3 p, Vector3 n) {
        vertices.push_back(p);
        normals.push_back(n);
        return static_cast<int>(vertices.size()) - 1;
    }
    // Stored so that the face is in front when seen from the side its normals point to.
    void Triangle(int a, int b, int c) {
        // Only the sign matters, so the summed normals need no scaling. For (0,0,0), (1,0,0),
        // (0,0,1) with normals up, the cross product is (0,-1,0), so b and c are swapped.
        const Vector3 n = normals[a] + normals[b] + normals[c];
        const Vector3 cross = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (Vector3::Dot(cross, n) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    // The corners must go round the edge in order, since the quad is split along a-c. Either
    // direction works, because Triangle fixes the winding.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // u and v are half edges, so vectors of length 0.5 give a 1x1 face. Every face gets its own
    // four vertices, which keeps a cube's edges hard instead of sharing normals across them.
    void Face(Vector3 centre, Vector3 normal, Vector3 u, Vector3 v) {
        const int a = Add(centre - u - v, normal), b = Add(centre - u + v, normal);
        const int c = Add(centre + u + v, normal), d = Add(centre + u - v, normal);
        Quad(a, b, c, d);
    }

    // Rings of a body of revolution around y: (radius, height) profile points from bottom to top,
    // with the normals of the profile.
    void Revolve(const std::vector<Vector2>& profile, const std::vector<Vector2>& profileNormals, int segments) {
        // Indices are offset by what is already in the builder, so several parts can go into one
        // mesh.
        const int base = static_cast<int>(vertices.size());
        for (size_t i = 0; i < profile.size(); ++i)
            for (int s = 0; s <= segments; ++s) {
                // s runs up to and including segments, so each ring ends with a second vertex
                // where it began. The quads can then use a + 1 without wrapping.
                const float a = 2 * kPi * s / segments;
                const float c = std::cos(a), sn = std::sin(a);
                Add(Vector3(profile[i].x * c, profile[i].y, profile[i].x * sn),
                    Vector3(profileNormals[i].x * c, profileNormals[i].y, profileNormals[i].x * sn).normalized());
            }
        const int row = segments + 1;
        for (size_t i = 0; i + 1 < profile.size(); ++i)
            for (int s = 0; s < segments; ++s) {
                // With base 0 and 16 segments a row is 17 vertices, so i = 1, s = 2 joins 19, 20,
                // 37 and 36.
                const int a = base + static_cast<int>(i) * row + s;
                // Collapsed rings (the poles) make degenerate halves, which the fill skips.
                Quad(a, a + 1, a + row + 1, a + row);
            }
    }

    // A fan around a centre vertex. The rim has its own vertices with the flat normal, so a
    // cylinder's cap does not blend into its side. The modulo joins the last rim vertex to the
    // first.
    void Disc(float y, float radius, Vector3 normal, int segments) {
        const int centre = Add(Vector3(0, y, 0), normal);
        const int first = static_cast<int>(vertices.size());
        for (int s = 0; s < segments; ++s) {
            const float a = 2 * kPi * s / segments;
            Add(Vector3(radius * std::cos(a), y, radius * std::sin(a)), normal);
        }
        for (int s = 0; s < segments; ++s) Triangle(centre, first + s, first + (s + 1) % segments);
    }
};

// A sphere one unit across; with `halfHeight`, the hemispheres part by that much each way
// (a capsule).
void Sphere(Builder& b, float halfHeight) {
    constexpr int kRings = 10;
    std::vector<Vector2> profile, normals;
    for (int i = 0; i <= kRings; ++i) {
        // Latitude goes from -90 to 90 degrees in steps of 18; i = 5 is the equator.
        const float lat = -kPi / 2 + kPi * i / kRings;
        const Vector2 n(std::cos(lat), std::sin(lat));
        // A capsule needs the equator twice, once at each end of its straight side. This adds the
        // lower ring, and the normal pass below adds the upper one. With halfHeight 0.5 the side
        // spans -0.5 to 0.5 and the poles sit at -1 and 1.
        if (halfHeight > 0 && i == kRings / 2) {
            profile.emplace_back(0.5f, -halfHeight);
            normals.push_back(n);
        }
        const float shift = i < kRings / 2 ? -halfHeight : halfHeight;
        profile.emplace_back(0.5f * n.x, 0.5f * n.y + shift);
        normals.push_back(n);
    }
    b.Revolve(profile, normals, 16);
}

}  // namespace

ShapeRenderer::ShapeRenderer() = default;
ShapeRenderer::~ShapeRenderer() = default;

void ShapeRenderer::set_shape(std::string shape) {
    shape_ = std::move(shape);
    // A new name earns a new error message. The mesh itself is left until EnsureMesh sees that the
    // name differs.
    reported_ = false;
}

// Names match exactly, including case; any other name returns null.
std::unique_ptr<Mesh> ShapeRenderer::BuildShape(const std::string& shape) {
    Builder b;
    const Vector3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
    if (shape == "Cube") {
        b.Face(y, Vector3::up, x, z);
        b.Face(-y, Vector3::down, x, z);
        b.Face(x, Vector3::right, y, z);
        b.Face(-x, Vector3::left, y, z);
        b.Face(z, Vector3::forward, x, y);
        b.Face(-z, Vector3::back, x, y);
    } else if (shape == "Sphere") {
        Sphere(b, 0.0f);
    } else if (shape == "Capsule") {
        // One unit across and two high, as the engine's capsule is.
        Sphere(b, 0.5f);
    } else if (shape == "Cylinder") {
        // One unit across and two high, as the engine's cylinder is.
        b.Revolve({{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.0f}}, 16);
        b.Disc(1.0f, 0.5f, Vector3::up, 16);
        b.Disc(-1.0f, 0.5f, Vector3::down, 16);
    } else if (shape == "Plane") {
        b.Face(Vector3::zero, Vector3::up, x, z);
    } else if (shape == "Quad") {
        b.Face(Vector3::zero, Vector3::back, x, y);
    } else {
        return nullptr;
    }
    auto mesh = std::make_unique<Mesh>();
    // A fixed light from above and in front: the shape reads as solid under a flat colour.
    const Vector3 light = Vector3(0.3f, 1.0f, -0.5f).normalized();
    std::vector<Color> colors;
    colors.reserve(b.normals.size());
    for (const Vector3& n : b.normals) {
        // Brightness runs from 0.6 facing away to 1 facing the light; a face pointing up gets
        // about 0.95. It is computed from the shape's own normals, so the shading turns with the
        // object.
        const float lit = 0.6f + 0.4f * std::max(0.0f, Vector3::Dot(n, light));
        colors.emplace_back(lit, lit, lit, 1.0f);
    }
    // The builder's arrays are moved out here, so the colours had to be computed from its normals
    // first.
    mesh->set_vertices(std::move(b.vertices));
    mesh->set_normals(std::move(b.normals));
    mesh->set_colors(std::move(colors));
    mesh->set_triangles(std::move(b.triangles));
    return mesh;
}

// Comparing names catches a shape changed by any route, not just set_shape. An unknown name leaves
// mesh_ null, so each call tries again, but the error is logged once until set_shape is called.
bool ShapeRenderer::EnsureMesh() {
    if (mesh_ && builtShape_ == shape_) return true;
    mesh_ = BuildShape(shape_);
    builtShape_ = shape_;
    if (!mesh_) {
        if (!reported_) Debug::LogError("ShapeRenderer: there is no shape '" + shape_ + "'", this);
        reported_ = true;
        return false;
    }
    return true;
}

// Size and centre apply before the object's transform: with size (2,1,1) and centre (0,1,0), the
// vertex (0.5,0,0) becomes (1,1,0) in local space.
Matrix4x4 ShapeRenderer::ShapeMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(center_, Quaternion::identity, size_);
    return transform() ? transform()->localToWorldMatrix() * local : local;
}

// Needs only the mesh and matrix, so it avoids GetGeometry and leaves the material slots alone.
Bounds ShapeRenderer::bounds() const {
    const_cast<ShapeRenderer*>(this)->EnsureMesh();
    Geometry g;
    g.mesh = mesh_.get();
    g.localToWorld = ShapeMatrix();
    return mesh_ ? g.WorldBounds() : Bounds(transform() ? transform()->position() : Vector3::zero, Vector3::zero);
}

bool ShapeRenderer::GetGeometry(Geometry& out) {
    if (!EnsureMesh()) return false;
    if (!material_) material_ = std::make_unique<Material>();
    material_->set_color(color_);
    // Translucent colours draw after the opaque ones, blended.
    material_->set_renderQueue(color_.a < 1.0f ? kRenderQueueTransparent : kRenderQueueGeometry);
    // Slot 0 belongs to this renderer: any other material assigned there is replaced at the next
    // query.
    if (sharedMaterial() != material_.get()) set_sharedMaterial(material_.get());
    out.mesh = mesh_.get();
    out.localToWorld = ShapeMatrix();
    out.positions = nullptr;
    return true;
}

// These point straight at the members, so a shape name written through them bypasses set_shape;
// the name check in EnsureMesh still triggers the rebuild.
struct ShapeRendererFields {
    static void Register(TypeInfo& type) {
        type.Field("shape", &ShapeRenderer::shape_)
            .Field("color", &ShapeRenderer::color_)
            .Field("size", &ShapeRenderer::size_)
            .Field("center", &ShapeRenderer::center_);
    }
};

}  // namespace engine

using namespace engine;

ENGINE_REGISTER(ShapeRenderer, "Engine.ShapeRenderer", Renderer) {
    ShapeRendererFields::Register(type);
}
