// BadgeService: the game's achievement badges on the platform. One call gathers the platform's
// badge events, the player's badges grouped by kind and the daily-streak rewards, and joins them
// into the list of badges this game shows (a badge that neither an event nor a daily reward names
// is left out; a daily reward's badge gets the group "daily"). The claim of a badge's reward is
// refused locally within 5 seconds of scaled game time of the last successful one. Static, main
// thread; failures give empty lists, never an exception.
#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_client/net/WebRequestConfig.h"

namespace KorrinSDK::API::Badges {

// The answer of a claim: the shard cards won.
struct BadgeResponse {
    std::string message;
    std::vector<Data::ShardCardData> won;
};
KORRIN_RECORD(BadgeResponse, message, won)

}  // namespace KorrinSDK::API::Badges

namespace KorrinSDK {

class BadgeService {
public:
    struct BadgeDataResult {
        std::vector<Data::BadgeData> badges;                     // the joined badges
        std::vector<Data::EventData> badgeEvents;                // every badge event
        std::vector<Data::DailyStreakReward> dailyStreakRewards;
    };
    using ClaimResult = RequestResult<API::Badges::BadgeResponse>;

    static constexpr float kClaimSpacingSeconds = 5;

    // Nothing is asked (three empty lists) while the platform login is hidden or the game is in
    // its store-review mode.
    static engine::Task<BadgeDataResult> GetBadgeData();
    // (false, 404, none) without a request within 5 seconds of the last successful claim.
    static engine::Task<ClaimResult> ClaimBadge(Data::BadgeData badge);

    // The state of the last GetBadgeData, replaced when a call starts; overlapping calls share it.
    static inline Data::BadgeDataList badges;
    static inline Data::BadgeEventList badgeEvents;
    static inline float lastClaimTime = 0;  // scaled game time of the last successful claim

    // The join, on answers in hand (the badges' types are rewritten in `mine`).
    static void JoinEvents(const std::vector<Data::EventData>& events, Data::SegmentedBadgeList* mine);
    static void JoinDailyRewards(const std::vector<Data::DailyStreakReward>& rewards, Data::SegmentedBadgeList* mine);

private:
    // Puts the start-of-process state back at every engine start (stored values are kept).
    static const bool kRunReset;
};

}  // namespace KorrinSDK
