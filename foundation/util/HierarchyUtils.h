// Small helpers over scene objects and their components.
#pragma once

#include <ranges>
#include <type_traits>

#include "engine/GameObject.h"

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

}  // namespace HierarchyUtils
