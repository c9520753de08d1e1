#include "platform_client/save/PlatformSaveSync.h"

#include "engine/core/Engine.h"

namespace KorrinSDK {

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
// Each run's entries start empty.
[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] {
    KorrinSDK::PlatformSaveSync::islandProgress.clear();
    KorrinSDK::PlatformSaveSync::segments.clear();
});
}  // namespace
