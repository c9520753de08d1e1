// Small helpers over scene objects and their components: finding and adding components, layers
// over a subtree, and stripping a copy down to what it needs. Stateless; main thread only.
#pragma once

#include <ranges>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"

namespace HierarchyUtils {

// The object's component of kind T, attached first when it has none.
template <class T>
T* GetOrAddComponent(engine::GameObject* object) {
    if (T* existing = object->GetComponent<T>()) return existing;
    return object->AddComponent<T>();
}

// The objects of a list (an interactor's nearby objects) that carry a component of kind T, in
// list order; the filter runs as the view is read. Absent objects are skipped.
template <class T, class Range>
auto NearbyWith(const Range& objects) {
    return objects | std::views::filter([](const auto& object) {
               const engine::GameObject* go = nullptr;
               if constexpr (std::is_pointer_v<std::decay_t<decltype(object)>>)
                   go = object;
               else
                   go = object.get();  // an engine handle
               return go != nullptr && go->template GetComponent<T>() != nullptr;
           });
}

// Sets the layer of the object and of every descendant, inactive ones included.
void SetLayerRecursively(engine::GameObject* object, int layer);

// Destroys (at the end of the frame while playing) every direct child of the object, inactive
// ones included, except those in `keep`.
void DestroyChildren(engine::GameObject* object, const std::vector<engine::GameObject*>& keep = {});

// Destroys every component of the object and its descendants (inactive ones included) whose
// exact type is not in `keep`, leaving transforms; a rigid body's joints go before it.
void StripComponents(engine::GameObject* object, const std::vector<std::type_index>& keep = {});

}  // namespace HierarchyUtils
