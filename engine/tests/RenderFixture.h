// RenderFixture: cameras rendering a unit quad into a small render texture through the software
// rasterizer, with solid-colour materials and pixel reads.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

// Divisible by 4, so a centred quad filling half the view has its edges exactly between pixels, at
// 8 and 24.
inline constexpr int kSize = 32;
inline const Color32 kGreen(0, 255, 0, 255), kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255);

// Owns the mesh, target and materials that scene objects refer to by raw pointer, so they have to
// outlive the objects using them. Each test gets a fresh mesh and target and may alter them
// freely.
class RenderTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        quad_ = std::make_unique<Mesh>();
        quad_->set_name("Quad");
        quad_->set_vertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}});
        quad_->set_uv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        // Wound so that the front faces -z, where MakeCamera puts the camera; the reverse order
        // would be culled.
        quad_->set_triangles({0, 3, 1, 3, 0, 2});
        target_ = std::make_unique<RenderTexture>(kSize, kSize, 24);
    }
    void TearDown() override {
        // The engine goes down first, because renderers were given raw pointers to the materials
        // freed next.
        EngineFixture::TearDown();
        materials_.clear();
    }

    Material* Solid(const Color& c) {
        materials_.push_back(std::make_unique<Material>("Unlit/Color"));
        materials_.back()->set_color(c);
        // Still valid after later calls: growing the vector moves the unique_ptrs, not the
        // materials they own.
        return materials_.back().get();
    }

    // Looks down +z from z = -10 onto a green background.
    Camera* MakeCamera(bool orthographic, RenderTexture* target = nullptr) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->set_position(Vector3(0, 0, -10));
        auto* cam = go->AddComponent<Camera>();
        cam->set_orthographic(orthographic);
        // This is half the view's height, so the orthographic view spans -1 to 1 on both axes of
        // the square target.
        cam->set_orthographicSize(1);
        cam->set_clearFlags(CameraClearFlags::SolidColor);
        cam->set_backgroundColor(Color::green);
        cam->set_targetTexture(target ? target : target_.get());
        return cam;
    }

    MeshRenderer* MakeQuad(const Vector3& position, const Vector3& scale, Material* material,
                           Mesh* mesh = nullptr) {
        GameObject* go = GameObject::Create("Quad");
        go->transform()->set_position(position);
        go->transform()->set_localScale(scale);
        go->AddComponent<MeshFilter>()->set_sharedMesh(mesh ? mesh : quad_.get());
        auto* r = go->AddComponent<MeshRenderer>();
        r->set_sharedMaterial(material);
        return r;
    }

    Color32 Pixel(int x, int y, RenderTexture* rt = nullptr) {
        RenderTexture* t = rt ? rt : target_.get();
        // The buffer is stored row by row from the bottom, so x and y must both lie inside the
        // target. Pixel (16, 16) of the default target is entry 16 * 32 + 16 = 528.
        return t->colorBuffer()[static_cast<size_t>(y) * t->width() + x];
    }

    std::unique_ptr<Mesh> quad_;
    std::unique_ptr<RenderTexture> target_;
    std::vector<std::unique_ptr<Material>> materials_;
};

// Half the view's height at distance 10 with a 60 degree field of view.
inline const float kHalfHeightAt10 = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);

}  // namespace engine
