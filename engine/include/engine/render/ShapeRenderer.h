// ShapeRenderer: draws one of the engine's primitive shapes in a flat authored colour, lit by a
// fixed light from above (baked into the vertex colours), so scene documents give an object a
// look without a mesh asset. `shape` is "Cube", "Sphere", "Cylinder", "Capsule", "Plane" (an
// upward square in x-z) or "Quad" (a square in x-y facing -z); `size` scales it (a unit shape is
// 1 across) and `center` moves it, both in the object's local space. An unknown shape logs an
// error once and draws nothing. The mesh and material are the renderer's own. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class ShapeRenderer final : public Renderer {
public:
    ShapeRenderer();
    ~ShapeRenderer() override;

    const std::string& shape() const { return shape_; }
    void set_shape(std::string shape);
    Color color() const { return color_; }
    void set_color(const Color& color) { color_ = color; }
    Vector3 size() const { return size_; }
    void set_size(const Vector3& size) { size_ = size; }
    Vector3 center() const { return center_; }
    void set_center(const Vector3& center) { center_ = center; }

    Bounds bounds() const override;
    bool GetGeometry(Geometry& out) override;

    // The unit mesh of a shape name (a new mesh the caller owns), nullptr for an unknown name.
    static std::unique_ptr<Mesh> BuildShape(const std::string& shape);

private:
    friend struct ShapeRendererFields;
    bool EnsureMesh();
    Matrix4x4 ShapeMatrix() const;

    std::string shape_ = "Cube";
    Color color_ = Color::white;
    Vector3 size_ = Vector3::one;
    Vector3 center_ = Vector3::zero;
    std::unique_ptr<Mesh> mesh_;
    std::unique_ptr<Material> material_;
    std::string builtShape_;
    bool reported_ = false;
};

}  // namespace engine
