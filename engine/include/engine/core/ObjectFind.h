// Definitions of Object's Find and Instantiate templates. They need GameObject and Component
// complete, so GameObject.h includes this file; nothing else needs to.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ObjectRegistry::CountSearch();
    ObjectRegistry::ForEach([&](Object* o) {
        if (found) return;
        if (auto* t = dynamic_cast<T*>(o); t && (includeInactive || detail::CountsAsActive(o))) found = t;
    });
    return found;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ObjectRegistry::CountSearch();
    ObjectRegistry::ForEach([&](Object* o) {
        if (auto* t = dynamic_cast<T*>(o); t && (includeInactive || detail::CountsAsActive(o)))
            out.push_back(t);
    });
    return out;
}

template <class T>
T* Object::Instantiate(const T* original) {
    return dynamic_cast<T*>(detail::InstantiateObject(original, nullptr, true));
}

template <class T>
T* Object::Instantiate(const T* original, Transform* parent, bool instantiateInWorldSpace) {
    return dynamic_cast<T*>(detail::InstantiateObject(original, parent, instantiateInWorldSpace));
}

}  // namespace engine
