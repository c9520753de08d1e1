// Material: what a renderer draws a mesh with: a shader name, a render queue, and named colour,
// float, vector and texture properties ("_Color" and "_MainTex" are the colour and main texture
// the built-in software shader uses). Main thread only; owned by its maker (or the AssetStore),
// or by the renderer that made it as an instance of a shared one.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {

enum RenderQueue : int {
    kRenderQueueBackground = 1000,
    kRenderQueueGeometry = 2000,
    kRenderQueueAlphaTest = 2450,
    kRenderQueueTransparent = 3000,
    kRenderQueueOverlay = 4000
};

class Material final : public Object {
public:
    explicit Material(std::string shaderName = "Standard");

    const std::string& shaderName() const { return shaderName_; }
    void set_shaderName(std::string name) { shaderName_ = std::move(name); }

    Color color() const { return GetColor("_Color"); }
    void set_color(const Color& c) { SetColor("_Color", c); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void set_mainTexture(Texture* texture) { SetTexture("_MainTex", texture); }

    void SetColor(std::string_view name, const Color& value);
    // White when the material has no such colour.
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;  // 0 when absent
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture);
    Texture* GetTexture(std::string_view name) const;
    // The shader's own properties (_Color, _MainTex) and any property set on this material.
    bool HasProperty(std::string_view name) const;

    // 2000 (geometry) unless set; 2501 and above draw after the opaque queue, blended.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : kRenderQueueGeometry; }
    void set_renderQueue(int queue) { renderQueue_ = queue; }
    bool enableInstancing() const { return enableInstancing_; }
    void set_enableInstancing(bool on) { enableInstancing_ = on; }

    void CopyPropertiesFromMaterial(const Material& other);

private:
    friend struct RenderSerialization;
    std::string shaderName_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Ref<Texture>, std::less<>> textures_;
    int renderQueue_ = -1;
    bool enableInstancing_ = false;
};

}  // namespace engine
