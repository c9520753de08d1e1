// ExtensionMethods: small collection operations of the framework (random picks and shuffles,
// distinct-by, swap, and the topological sort that orders the core services at start-up).
// Plain functions on the caller's thread; the engine's random source unless one is given.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/utility/Errors.h"
#include "framework/utility/TextFormat.h"

namespace Velloran::ExtensionMethods {

// Uniform integer in [min, max) from the engine's random source.
int EngineRandomRange(int minInclusive, int maxExclusive);

template <class T>
std::vector<T> Yield(T item) {
    return std::vector<T>{std::move(item)};
}

// `randomizer.Next(0, count)` gives an index in [0, count).
template <class T, class R>
T PickRandom(const std::vector<T>& list, R& randomizer) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(randomizer.Next(0, static_cast<int>(list.size())))];
}
template <class T>
T PickRandom(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(EngineRandomRange(0, static_cast<int>(list.size())))];
}

// The elements in order, each key kept only on its first appearance.
template <class T, class KeySelector>
std::vector<T> DistinctBy(const std::vector<T>& source, KeySelector keySelector) {
    using Key = std::decay_t<decltype(keySelector(source.front()))>;
    std::vector<Key> seen;
    std::vector<T> out;
    for (const auto& item : source) {
        Key key = keySelector(item);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(std::move(key));
        out.push_back(item);
    }
    return out;
}

template <class T>
T Last(const std::vector<T>* list) {
    if (!list || list->empty()) return T{};
    return list->back();
}
template <class T>
T Last(const std::vector<T>& list) {
    return Last(&list);
}

template <class T>
void Swap(std::vector<T>& list, int indexA, int indexB) {
    const int count = static_cast<int>(list.size());
    if (indexA < 0 || indexB < 0 || indexA >= count || indexB >= count) return;
    std::swap(list[static_cast<size_t>(indexA)], list[static_cast<size_t>(indexB)]);
}

// Fisher-Yates from the end; `next(n)` gives an integer in [0, n).
template <class Container, class Next>
void ShuffleWith(Container& items, Next next) {
    for (int n = static_cast<int>(std::size(items)); n > 1; --n) {
        const int r = next(n);
        using std::swap;
        swap(items[static_cast<size_t>(r)], items[static_cast<size_t>(n - 1)]);
    }
}
template <class Container>
void Shuffle(Container& items) {
    ShuffleWith(items, [](int n) { return EngineRandomRange(0, n); });
}
template <class Container, class R>
void Shuffle(Container& items, R& randomizer) {
    ShuffleWith(items, [&randomizer](int n) { return randomizer.Next(0, n); });
}

// Every item after the items it depends on; independent items keep the order in which the walk
// finishes them. A dependency outside `source` joins the result where it is first reached. With
// `throwOnCycle`, an item reached again while it is still being visited fails the sort.
template <class T, class Dependencies>
std::vector<T> TopologicalSort(const std::vector<T>& source, Dependencies dependencies, bool throwOnCycle) {
    std::vector<T> result;
    std::vector<T> visited;
    auto contains = [](const std::vector<T>& v, const T& item) {
        return std::find(v.begin(), v.end(), item) != v.end();
    };
    std::function<void(const T&)> visit = [&](const T& item) {
        if (!contains(visited, item)) {
            visited.push_back(item);
            for (const T& dependency : dependencies(item)) visit(dependency);
            result.push_back(item);
        } else if (throwOnCycle && !contains(result, item)) {
            throw InvalidOperationException(Format("Cyclic dependency found on item '{0}'", item));
        }
    };
    for (const T& item : source) visit(item);
    return result;
}

}  // namespace Velloran::ExtensionMethods
