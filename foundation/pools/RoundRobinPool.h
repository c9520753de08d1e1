// RoundRobinPool: a pool of plain items of one kind, fed by a factory. Free items are handed out
// in round-robin order (the entry after the one probed last); when all are in use the pool grows
// by one, and it never shrinks. Items are not reset on release: callers reset what they reuse.
// A bit per entry marks the free ones, so a hand-out costs a few word tests however large the
// pool, and a full pool grows without probing.
// Owned by whoever made it (the tween engine, the timers, the pausable scheduler, the object pool
// manager); main thread only.
#pragma once

#include <any>
#include <bit>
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
        // With no free entry every probe would fail and lastIndex would come back where it
        // started: grow at once.
        if (InUseCount() >= Count()) {
            CreateEntry();
            return Take(entries.size() - 1);
        }
        const size_t count = entries.size();
        const size_t after = static_cast<size_t>(lastIndex) + 1 >= count ? 0 : static_cast<size_t>(lastIndex) + 1;
        size_t found = NextFree(after, count);
        if (found == count) found = NextFree(0, after);
        if (found == after && !IsFree(after)) {  // items that compare equal share one map entry
            CreateEntry();
            return Take(entries.size() - 1);
        }
        lastIndex = static_cast<int>(found);
        return Take(found);
    }

    void Release(const T& item) {
        auto it = inUseByItem.find(item);
        if (it == inUseByItem.end()) {
            engine::Debug::LogWarning("This object pool does not contain the item provided: " +
                                      TextForm(item));
            return;
        }
        entries[it->second].MarkFree();
        SetFree(it->second, true);
        inUseByItem.erase(it);
    }

    // Release of an item handed over untyped; another kind of item throws std::bad_any_cast.
    void ReleaseObject(const std::any& item) { Release(std::any_cast<const T&>(item)); }

    int InUseCount() const { return static_cast<int>(inUseByItem.size()); }
    int Count() const { return static_cast<int>(entries.size()); }

    void AddEntries(int count) {
        for (int i = 0; i < count; ++i) CreateEntry();
    }
    PooledEntry<T>& CreateEntry() {
        PooledEntry<T>& entry = entries.emplace_back(factory());
        if (freeBits.size() * 64 < entries.size()) freeBits.push_back(0);
        SetFree(entries.size() - 1, true);
        return entry;
    }

    // Every entry, in order of creation (owners walk them to tear down what the items hold).
    const std::vector<PooledEntry<T>>& Entries() const { return entries; }

private:
    T Take(size_t index) {
        PooledEntry<T>& entry = entries[index];
        entry.MarkInUse();
        SetFree(index, false);
        inUseByItem.emplace(entry.Item(), index);
        return entry.Item();
    }

    void SetFree(size_t index, bool free) {
        const uint64_t bit = uint64_t{1} << (index % 64);
        if (free)
            freeBits[index / 64] |= bit;
        else
            freeBits[index / 64] &= ~bit;
    }

    bool IsFree(size_t index) const { return (freeBits[index / 64] >> (index % 64)) & 1; }

    // The first free entry in [from, to), or `to` when there is none.
    size_t NextFree(size_t from, size_t to) const {
        for (size_t i = from; i < to;) {
            const uint64_t word = freeBits[i / 64] >> (i % 64);
            if (word) {
                const size_t at = i + static_cast<size_t>(std::countr_zero(word));
                return at < to ? at : to;
            }
            i = (i / 64 + 1) * 64;
        }
        return to;
    }

    std::vector<PooledEntry<T>> entries;
    std::vector<uint64_t> freeBits;  // bit i set while entries[i] is free
    std::unordered_map<T, size_t, Hash, KeyEqual> inUseByItem;
    Factory factory;
    int lastIndex = 0;
};
