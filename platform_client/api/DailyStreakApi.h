// DailyStreakApi: this game's daily streak on the platform: whether a day can be claimed and the
// claim (run after every sign-in and every accepted score event), the streak days the player
// holds and the rewards of each day. Every request needs a signed-in player; failures give false or
// an empty list. Static, main thread.
#pragma once

#include <vector>

#include "engine/time/DateTime.h"
#include "engine/async/Task.h"
#include "platform_client/data/PlatformRecords.h"

namespace KorrinSDK {

class DailyStreakApi {
public:
    static constexpr const char* kLastClaimKey = "DailyStreak.lastClaim";

    // True when a day was claimed.
    static engine::Task<bool> CheckAndClaimDailyStreak();
    static engine::Task<bool> ClaimGameDailyStreak();
    // An empty list on failure.
    static engine::Task<std::vector<Data::GameDailyStreak>> GetUserGameDailyStreaks();
    // The badge rewards of the streak days; an empty list on failure.
    static engine::Task<std::vector<Data::DailyStreakReward>> GetDailyStreakRewards();

    // The UTC time of the last successful claim; the smallest date-time when none was stored.
    static engine::DateTime LastClaim();
};

}  // namespace KorrinSDK
