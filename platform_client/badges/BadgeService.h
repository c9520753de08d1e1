// BadgeService: the player's badges on the platform. This form answers the badge request with the
// badges handed to it (none: the answer of a platform that cannot be reached); the requests, the
// badge events and the daily-streak rewards join here with the client. Static; main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace KorrinSDK {

namespace Data {
struct BadgeData {
    std::string id;
    std::string name;
    std::string description;
    bool hasBadge = false;  // earned
    bool claimed = false;
};
}  // namespace Data

class BadgeService {
public:
    struct BadgeDataResult {
        std::vector<Data::BadgeData> badges;
    };

    static engine::Task<BadgeDataResult> GetBadgeData();

    static inline std::vector<Data::BadgeData> knownBadges;
    static inline int requests = 0;
};

}  // namespace KorrinSDK
