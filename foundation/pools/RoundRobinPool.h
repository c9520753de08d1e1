// RoundRobinPool: a pool of plain items of one kind, fed by a factory. Free items are handed out
// in round-robin order (the entry after the one probed last); when all are in use the pool grows
// by one, and it never shrinks. Items are not reset on release: callers reset what they reuse.
// Owned by whoever made it (the tween engine, the timers, the pausable scheduler, the object pool
// manager); main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/diag/Debug.h"
#include "foundation/util/TextForm.h"

template <class T>
class PooledEntry {
public:
    explicit PooledEntry(T item) : item_(std::move(item)) {}
    const T& Item() const { return item_; }
    bool InUse() const { return inUse_; }
    void MarkInUse() { inUse_ = true; }
    void MarkFree() { inUse_ = false; }

private:
    T item_;
    bool inUse_ = false;
};

template <class T, class Hash = std::hash<T>, class KeyEqual = std::equal_to<T>>
class RoundRobinPool {
public:
    using Factory = std::function<T()>;

    RoundRobinPool(Factory make, int initialSize) : factory(std::move(make)) {
        const size_t n = initialSize > 0 ? static_cast<size_t>(initialSize) : 0;
        entries.reserve(n);
        inUseByItem.reserve(n);
        AddEntries(initialSize);
    }

    T Get() {
        const int count = Count();
        for (int probes = 0; probes < count; ++probes) {
            lastIndex = lastIndex + 1 >= count ? 0 : lastIndex + 1;
            if (!entries[static_cast<size_t>(lastIndex)].InUse()) return Take(static_cast<size_t>(lastIndex));
        }
        // Every entry was probed once, so lastIndex is back where it started.
        CreateEntry();
        return Take(entries.size() - 1);
    }

    void Release(const T& item) {
        auto it = inUseByItem.find(item);
        if (it == inUseByItem.end()) {
            engine::Debug::LogWarning("This object pool does not contain the item provided: " +
                                      TextForm(item));
            return;
        }
        entries[it->second].MarkFree();
        inUseByItem.erase(it);
    }

    // Release of an item handed over untyped; another kind of item throws std::bad_any_cast.
    void ReleaseObject(const std::any& item) { Release(std::any_cast<const T&>(item)); }

    int InUseCount() const { return static_cast<int>(inUseByItem.size()); }
    int Count() const { return static_cast<int>(entries.size()); }

    void AddEntries(int count) {
        for (int i = 0; i < count; ++i) CreateEntry();
    }
    PooledEntry<T>& CreateEntry() { return entries.emplace_back(factory()); }

    // Every entry, in order of creation (owners walk them to tear down what the items hold).
    const std::vector<PooledEntry<T>>& Entries() const { return entries; }

private:
    T Take(size_t index) {
        PooledEntry<T>& entry = entries[index];
        entry.MarkInUse();
        inUseByItem.emplace(entry.Item(), index);
        return entry.Item();
    }

    std::vector<PooledEntry<T>> entries;
    std::unordered_map<T, size_t, Hash, KeyEqual> inUseByItem;
    Factory factory;
    int lastIndex = 0;
};
