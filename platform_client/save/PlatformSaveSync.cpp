#include "platform_client/save/PlatformSaveSync.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace KorrinSDK {

engine::Task<bool> PlatformSaveSync::UpdateEggs(const std::vector<Egg>& eggs) {
    for (const Egg& egg : eggs) {
        const bool held =
            std::any_of(recordEggs.begin(), recordEggs.end(), [&](const Egg& e) { return e.id == egg.id; });
        if (!held) recordEggs.push_back(egg);
    }
    return engine::Task<bool>::FromResult(true);
}

engine::Task<bool> PlatformSaveSync::UpdateIslandProgress(std::string island, float progress) {
    islandProgress[island] = progress;
    return engine::Task<bool>::FromResult(false);  // nothing reaches the platform yet
}

engine::Task<bool> PlatformSaveSync::UpdateIslands(std::string island, float /*cost*/,
                                                   std::optional<GateSegment> gate) {
    auto& entry = segments[island];
    if (gate) entry[gate->id] = gate->coinsLeft;
    return engine::Task<bool>::FromResult(false);
}

}  // namespace KorrinSDK

namespace {
// Each run's entries and counts start empty.
[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] {
    using KorrinSDK::PlatformSaveSync;
    PlatformSaveSync::islandProgress.clear();
    PlatformSaveSync::segments.clear();
    PlatformSaveSync::glimmoraUpdates = 0;
    PlatformSaveSync::coinUpdates = 0;
    PlatformSaveSync::recordCoins = 0;
    PlatformSaveSync::recordEggs.clear();
});
}  // namespace
