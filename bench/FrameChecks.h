// A check a game benchmark makes on its timed frames: that no frame searches the whole scene as a
// matter of course (the object registry counts every FindObjectOfType, FindObjectsOfType,
// GameObject::Find and tag find).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "SideBySide.h"
#include "engine/core/Object.h"

namespace bench {

// Made just before the timed frames; Clean() after them fails the benchmark when the frames
// searched the whole scene more often than a scene's one-off first lookups do (a singleton looked
// up when first needed, say at the first hit, and kept from then on): a search made every frame,
// or every hit, shows as many more.
class NoSceneSearches {
public:
    static constexpr uint64_t kOneOffLookups = 8;

    NoSceneSearches() : before_(engine::ObjectRegistry::SearchCount()) {}
    bool Clean(benchmark::State& state) const {
        const uint64_t searches = engine::ObjectRegistry::SearchCount() - before_;
        state.counters["scene_searches"] = static_cast<double>(searches);
        if (searches <= kOneOffLookups) return true;
        const std::string why = "the timed frames searched the whole scene " + std::to_string(searches) +
                                " times: a per-frame lookup is not kept";
        state.SkipWithError(why.c_str());
        return false;
    }

private:
    uint64_t before_;
};

}  // namespace bench
