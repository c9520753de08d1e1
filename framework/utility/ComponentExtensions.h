// GetFirstComponents: for each child of a component's object, in child order, that child's T,
// or else the first T found the same way below it. Main thread.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Velloran::ExtensionMethods {

template <class T>
std::vector<T*> GetFirstComponents(const engine::Component* component) {
    std::vector<T*> out;
    if (!component || !component->transform()) return out;
    for (engine::Transform* child : component->transform()->children()) {
        if (T* found = child->gameObject()->GetComponent<T>()) {
            out.push_back(found);
            continue;
        }
        std::vector<T*> deeper = GetFirstComponents<T>(child);
        out.insert(out.end(), deeper.begin(), deeper.end());
    }
    return out;
}

}  // namespace Velloran::ExtensionMethods
