#include "platform_client/badges/BadgeService.h"

#include "engine/core/Engine.h"
#include "engine/time/Time.h"

namespace KorrinSDK {

engine::Task<BadgeService::BadgeDataResult> BadgeService::GetBadgeData() {
    ++requests;
    return engine::Task<BadgeDataResult>::FromResult(BadgeDataResult{knownBadges, knownEvents, knownStreakRewards});
}

engine::Task<BadgeService::ClaimResult> BadgeService::ClaimBadge(Data::BadgeData badge) {
    const float now = engine::Time::time();
    if (now - lastClaimTime < kClaimSpacingSeconds)
        return engine::Task<ClaimResult>::FromResult(ClaimResult{false, 404, std::nullopt});
    claims.push_back(badge.id);
    if (claimAnswer.success) {
        lastClaimTime = now;
        for (Data::BadgeData& known : knownBadges)
            if (known.id == badge.id) known.claimed = true;
    }
    return engine::Task<ClaimResult>::FromResult(claimAnswer);
}

}  // namespace KorrinSDK

namespace {
// Each run starts without badges.
[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] {
    using KorrinSDK::BadgeService;
    BadgeService::knownBadges.clear();
    BadgeService::knownEvents.clear();
    BadgeService::knownStreakRewards.clear();
    BadgeService::claimAnswer = {true, 200, KorrinSDK::API::Badges::BadgeResponse{}};
    BadgeService::requests = 0;
    BadgeService::claims.clear();
    BadgeService::lastClaimTime = -BadgeService::kClaimSpacingSeconds;
});
}  // namespace
