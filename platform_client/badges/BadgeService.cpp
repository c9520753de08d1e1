#include "platform_client/badges/BadgeService.h"

#include "engine/core/Engine.h"

namespace KorrinSDK {

engine::Task<BadgeService::BadgeDataResult> BadgeService::GetBadgeData() {
    ++requests;
    return engine::Task<BadgeDataResult>::FromResult(BadgeDataResult{knownBadges});
}

}  // namespace KorrinSDK

namespace {
// Each run starts without badges.
[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] {
    KorrinSDK::BadgeService::knownBadges.clear();
    KorrinSDK::BadgeService::requests = 0;
});
}  // namespace
