// Registers the rendering components and assets with the type registry, with the fields that
// Instantiate copies and authored data sets.
#include <map>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/math/MathJson.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Named texture slots of a material: written as {slot: reference}.
template <class T, class Less>
struct FieldTraits<std::map<std::string, Ref<T>, Less>> {
    using Map = std::map<std::string, Ref<T>, Less>;
    // Each slot's reference goes through the single-reference traits, so a texture here is stored
    // the same way as a plain reference field.
    static Json ToJson(const Map& v, const ReferenceResolver* refs) {
        Json j = Json::object();
        for (const auto& [k, r] : v) j[k] = FieldTraits<Ref<T>>::ToJson(r, refs);
        return j;
    }
    // Replaces the whole map, so slots absent from the JSON are gone afterwards. The type check
    // comes before the clear: a value that is not an object throws and leaves the old slots
    // untouched, while a failure inside an entry leaves the map partly filled.
    static void FromJson(Map& v, const Json& j, const ReferenceResolver* refs) {
        if (!j.is_object())
            throw std::invalid_argument(std::string("expected an object, got ") + j.type_name());
        v.clear();
        for (const auto& [k, e] : j.items()) FieldTraits<Ref<T>>::FromJson(v[k], e, refs);
    }
    // Passes each reference through the remap instead of copying it directly. dst must not be the
    // same map as src, because it is emptied before src is read.
    static void Copy(Map& dst, const Map& src, const ObjectRemap& remap) {
        dst.clear();
        for (const auto& [k, r] : src) dst[k] = remap.MapRef(r);
    }
};

// Field lists for the registrations at the end. The functions share their names with the classes,
// and inside this struct the function name hides the class name, so each alias has to spell out
// engine::.
struct RenderSerialization {
    static void Camera(TypeInfo& t) {
        using C = engine::Camera;
        t.Field("orthographic", &C::orthographic_)
            .Field("orthographicSize", &C::orthographicSize_)
            .Field("fieldOfView", &C::fieldOfView_)
            .Field("nearClipPlane", &C::nearClipPlane_)
            .Field("farClipPlane", &C::farClipPlane_)
            .Field("depth", &C::depth_)
            .Field("clearFlags", &C::clearFlags_)
            .Field("backgroundColor", &C::backgroundColor_)
            .Field("cullingMask", &C::cullingMask_)
            .Field("targetTexture", &C::targetTexture_);
    }
    // Covers the material slots and sorting only. List membership, the visible pass and the copies
    // made by materials() are per-instance state and are not registered.
    static void Renderer(TypeInfo& t) {
        using R = engine::Renderer;
        t.Field("sharedMaterials", &R::sharedMaterials_)
            .Field("sortingLayerName", &R::sortingLayerName_)
            .Field("sortingOrder", &R::sortingOrder_);
    }
    // Only the mesh reference is a field; ownMesh_, which owns the copy made by mesh(), is left
    // out.
    static void MeshFilter(TypeInfo& t) { t.Field("sharedMesh", &engine::MeshFilter::sharedMesh_); }
    static void SkinnedMeshRenderer(TypeInfo& t) {
        using S = engine::SkinnedMeshRenderer;
        t.Field("sharedMesh", &S::sharedMesh_).Field("bones", &S::bones_).Field("rootBone", &S::rootBone_);
    }
    static void LineRenderer(TypeInfo& t) {
        using L = engine::LineRenderer;
        t.Field("positions", &L::positions_)
            .Field("startWidth", &L::startWidth_)
            .Field("endWidth", &L::endWidth_)
            .Field("widthMultiplier", &L::widthMultiplier_)
            .Field("startColor", &L::startColor_)
            .Field("endColor", &L::endColor_)
            .Field("useWorldSpace", &L::useWorldSpace_)
            .Field("loop", &L::loop_);
    }
    // The shader is held as a name rather than a reference.
    static void Material(TypeInfo& t) {
        using M = engine::Material;
        t.Field("shader", &M::shaderName_)
            .Field("colors", &M::colors_)
            .Field("floats", &M::floats_)
            .Field("vectors", &M::vectors_)
            .Field("textures", &M::textures_)
            .Field("renderQueue", &M::renderQueue_)
            .Field("enableInstancing", &M::enableInstancing_);
    }
};

}  // namespace engine

using namespace engine;

ENGINE_REGISTER(Renderer, "Engine.Renderer", Behaviour) {
    RenderSerialization::Renderer(type);
}
ENGINE_REGISTER(MeshFilter, "Engine.MeshFilter", Component) {
    RenderSerialization::MeshFilter(type);
}
// Adds no fields of its own; materials and sorting are registered on Renderer, its base here.
ENGINE_REGISTER(MeshRenderer, "Engine.MeshRenderer", Renderer) {}
ENGINE_REGISTER(SkinnedMeshRenderer, "Engine.SkinnedMeshRenderer", Renderer) {
    RenderSerialization::SkinnedMeshRenderer(type);
}
ENGINE_REGISTER(LineRenderer, "Engine.LineRenderer", Renderer) {
    RenderSerialization::LineRenderer(type);
}
ENGINE_REGISTER(Camera, "Engine.Camera", Behaviour) {
    RenderSerialization::Camera(type);
}
ENGINE_REGISTER(Material, "Engine.Material", Object) {
    RenderSerialization::Material(type);
}
// Registers the type without fields, so vertices, triangles and weights are not described to the
// registry here.
ENGINE_REGISTER(Mesh, "Engine.Mesh", Object) {}
ENGINE_REGISTER(Texture, "Engine.Texture", Object) {
    // Texture serves as the base entry for Texture2D and RenderTexture below and is marked
    // abstract itself.
    type.Abstract();
}
ENGINE_REGISTER(Texture2D, "Engine.Texture2D", Texture) {}
ENGINE_REGISTER(RenderTexture, "Engine.RenderTexture", Texture) {}
ENGINE_REGISTER(Sprite, "Engine.Sprite", Object) {}
