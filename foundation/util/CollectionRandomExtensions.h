// Random picks from lists and a filtered removal from maps. Every draw comes from the engine's
// shared random stream (engine::Random), so a seeded run repeats its picks.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/math/Random.h"

namespace CollectionRandomExtensions {

// An element at a uniformly drawn index; the empty value of T for an empty list, without a draw.
template <class T>
T PickRandom(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// Removes the element at a uniformly drawn index and returns it. The list must not be empty.
template <class T>
T TakeRandom(std::vector<T>& list) {
    const auto at = list.begin() + engine::Random::Range(0, static_cast<int>(list.size()));
    T taken = std::move(*at);
    list.erase(at);
    return taken;
}

// Up to n elements in the order drawn, each position of the list used at most once; the list
// itself is not changed.
template <class T>
std::vector<T> RandomSubset(const std::vector<T>& list, int n) {
    std::vector<T> working = list;
    std::vector<T> result;
    for (int i = 0; i < n && !working.empty(); ++i) {
        T picked = PickRandom(working);
        working.erase(std::find(working.begin(), working.end(), picked));
        result.push_back(std::move(picked));
    }
    return result;
}

// Removes every entry for which predicate(key, value) holds. The keys are taken first, so the
// predicate may look at the map.
template <class Map, class Predicate>
void RemoveWhere(Map& map, Predicate predicate) {
    std::vector<typename Map::key_type> keys;
    keys.reserve(map.size());
    for (const auto& entry : map) keys.push_back(entry.first);
    for (const auto& key : keys) {
        auto it = map.find(key);
        if (it != map.end() && predicate(it->first, it->second)) map.erase(it);
    }
}

}  // namespace CollectionRandomExtensions
