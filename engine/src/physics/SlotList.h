// A list of objects that each remember their index in it, for O(1) membership checks. Removal
// keeps the order (the world and the navigation system step their members in list order).
#pragma once

#include <cstdint>
#include <vector>

namespace engine::physics {

template <class T>
bool SlotListAdd(std::vector<T*>& list, T* item, int32_t T::*slot) {
    if (!item || item->*slot >= 0) return false;
    item->*slot = static_cast<int32_t>(list.size());
    list.push_back(item);
    return true;
}

template <class T>
bool SlotListRemove(std::vector<T*>& list, T* item, int32_t T::*slot) {
    if (!item || item->*slot < 0) return false;
    const size_t at = static_cast<size_t>(item->*slot);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < list.size(); ++i) list[i]->*slot = static_cast<int32_t>(i);
    item->*slot = -1;
    return true;
}

}  // namespace engine::physics
