// A check a game benchmark makes on its timed frames: that no frame searched the whole scene (the
// object registry counts every FindObjectOfType, FindObjectsOfType, GameObject::Find and tag find).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "SideBySide.h"
#include "engine/core/Object.h"

namespace bench {

// Made just before the timed frames; Clean() after them fails the benchmark when any frame
// searched the whole scene.
class NoSceneSearches {
public:
    NoSceneSearches() : before_(engine::ObjectRegistry::SearchCount()) {}
    bool Clean(benchmark::State& state) const {
        const uint64_t searches = engine::ObjectRegistry::SearchCount() - before_;
        if (searches == 0) return true;
        const std::string why = "the timed frames searched the whole scene " + std::to_string(searches) +
                                " times: a per-frame lookup is not kept";
        state.SkipWithError(why.c_str());
        return false;
    }

private:
    uint64_t before_;
};

}  // namespace bench
