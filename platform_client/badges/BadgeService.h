// BadgeService: the player's badges on the platform. This form answers the badge request with the
// badges, badge events and daily-streak rewards handed to it (none: the answer of a platform that
// cannot be reached) and the claim with the answer handed to it, refusing a claim within 5 seconds
// of scaled game time of the last accepted one; the requests join here with the client. Static;
// main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "platform_client/net/KorrinRequestRunner.h"

namespace KorrinSDK {

namespace Data {
struct ShardRewards {
    int32_t bronze = 0;
    int32_t silver = 0;
    int32_t gold = 0;
};

struct BadgeData {
    std::string id;
    std::string name;
    std::string description;
    bool hasBadge = false;  // earned
    bool claimed = false;
    std::string imageUrl;
    std::optional<ShardRewards> shardRewards;
    std::string type;  // its group: "character", "capture", "fishing", "duel", "daily"
};

struct ShardCardData {
    std::string id;
    std::string rarity;  // "bronze", "silver" or "gold"
    std::string imageUrl;
    std::string name;
    std::string description;
    std::string gameId;
    int32_t count = 0;
};

struct EventParameters {
    std::string scoreType;
    int32_t goal = 0;
};

struct EventCategoryParameters {
    std::string badgeId;  // the badge that the event awards
};

struct EventData {
    std::string id;
    std::string name;
    std::optional<EventParameters> parameters;
    std::optional<EventCategoryParameters> categoryParameters;
};

struct DailyStreakReward {
    std::string id;
    int32_t day = 0;
    std::optional<BadgeData> badge;  // the badge given on that day
};
}  // namespace Data

namespace API::Badges {
struct BadgeResponse {
    std::string message;
    std::vector<Data::ShardCardData> won;
};
}  // namespace API::Badges

class BadgeService {
public:
    struct BadgeDataResult {
        std::vector<Data::BadgeData> badges;
        std::vector<Data::EventData> badgeEvents;
        std::vector<Data::DailyStreakReward> dailyStreakRewards;
    };
    using ClaimResult = RequestResult<API::Badges::BadgeResponse>;

    static constexpr float kClaimSpacingSeconds = 5;

    static engine::Task<BadgeDataResult> GetBadgeData();
    // (false, 404, none) within 5 seconds of the last accepted claim, without asking.
    static engine::Task<ClaimResult> ClaimBadge(Data::BadgeData badge);

    static inline std::vector<Data::BadgeData> knownBadges;
    static inline std::vector<Data::EventData> knownEvents;
    static inline std::vector<Data::DailyStreakReward> knownStreakRewards;
    // The answer the next claims get; an accepted claim marks the badge claimed in knownBadges.
    static inline ClaimResult claimAnswer{true, 200, API::Badges::BadgeResponse{}};
    static inline int requests = 0;
    static inline std::vector<std::string> claims;  // ids of the badges claimed, in order
    static inline float lastClaimTime = -kClaimSpacingSeconds;
};

}  // namespace KorrinSDK
