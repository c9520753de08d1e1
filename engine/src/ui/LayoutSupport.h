// What the layout components share: change fingerprints, the live layout components of an object,
// the winning size opinion, and the two passes (sizes children-first, placements parents-first).
#pragma once

#include <cstring>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/ui/Layout.h"

namespace engine::detail::layout {


// FNV-1a over the bytes of the values fed, for change fingerprints.
struct Fingerprint {
    size_t h = 14695981039346656037ull;
    template <class T>
    Fingerprint& Add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
        return *this;
    }
};

inline bool IsLive(const Component* c) {
    const auto* b = ComponentAs<Behaviour>(c);
    return b ? b->isActiveAndEnabled() : c->gameObject()->activeInHierarchy();
}

// Whether a component is a T (a layout interface too), known per component class after its first
// ask: a cast to an interface searches the class's whole hierarchy. Main thread only.
template <class T>
bool IsKind(const Component* c) {
    static std::unordered_map<const std::type_info*, bool> kinds;
    const std::type_info* type = &typeid(*c);
    auto it = kinds.find(type);
    if (it == kinds.end()) it = kinds.emplace(type, dynamic_cast<const T*>(c) != nullptr).first;
    return it->second;
}

template <class T>
std::vector<T*> LiveOf(const GameObject* go) {
    std::vector<T*> out;
    for (const auto& c : go->components())
        if (IsKind<T>(c.get()) && IsLive(c.get())) out.push_back(dynamic_cast<T*>(c.get()));
    return out;
}

template <class T>
bool AnyLive(const GameObject* go) {
    for (const auto& c : go->components())
        if (IsKind<T>(c.get()) && IsLive(c.get())) return true;
    return false;
}

bool IgnoresLayout(const RectTransform* rt);
bool HasGroup(const RectTransform* rt);
bool HasController(const RectTransform* rt);
// The winning opinion: the highest priority that has one (>= 0), the largest among equals.
float LayoutProperty(const RectTransform* rect, float (ILayoutElement::*get)() const, float fallback);
std::vector<RectTransform*> RectChildrenOf(const RectTransform* rt);
// Sizes children-first.
void CalculateInputs(RectTransform* rt, bool horizontal);
// Placements parents-first; an object's own size before the placement of its children.
void Control(RectTransform* rt, bool horizontal);
void MarkClean(RectTransform* rt);

}  // namespace engine::detail::layout
