/*
 * Keeps a material's named properties in four separate maps for colours, floats, vectors and
 * textures, so one name can hold a value of each kind at once. Setters create or replace an entry;
 * getters answer a name that was not set with a default (white, zero, a default vector or null)
 * instead of failing.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {
    colors_["_Color"] = Color::white;
}

void Material::SetColor(std::string_view name, const Color& value) {
    // Colours are set again every frame (a shape's own material): an existing entry is found by
    // the name as given, without making a key.
    if (auto it = colors_.find(name); it != colors_.end()) {
        it->second = value;
        return;
    }
    colors_.emplace(std::string(name), value);
}

Color Material::GetColor(std::string_view name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::white : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
    floats_.insert_or_assign(std::string(name), value);
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetVector(std::string_view name, const Vector4& value) {
    vectors_.insert_or_assign(std::string(name), value);
}

Vector4 Material::GetVector(std::string_view name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vector4() : it->second;
}

void Material::SetTexture(std::string_view name, Texture* texture) {
    textures_.insert_or_assign(std::string(name), Ref<Texture>(texture));
}

Texture* Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

bool Material::HasProperty(std::string_view name) const {
    // These two names count as present on every material, even with no texture set, when
    // GetTexture("_MainTex") still returns null.
    return name == "_Color" || name == "_MainTex" || colors_.contains(name) || floats_.contains(name) ||
           vectors_.contains(name) || textures_.contains(name);
}

// Replaces rather than merges: a property that only this material had is gone afterwards, and the
// shader name, render queue and instancing flag change as well.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    shaderName_ = other.shaderName_;
    colors_ = other.colors_;
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    renderQueue_ = other.renderQueue_;
    enableInstancing_ = other.enableInstancing_;
}

}  // namespace engine
