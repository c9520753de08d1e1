// ShardCardApi: the player's shard cards counted by rarity (the profile alert compares them). This
// form answers no cards without asking the platform; the platform's shard-card calls join here
// with the platform calls. Static; main thread.
#pragma once

#include <cstdint>

#include "engine/async/Task.h"

namespace KorrinSDK {

class ShardCardApi {
public:
    struct RarityCounts {
        int32_t bronze = 0;
        int32_t silver = 0;
        int32_t gold = 0;
        bool operator==(const RarityCounts&) const = default;
    };

    // Cards of this game held by the player, counted per rarity; zeros on failure.
    static engine::Task<RarityCounts> GetUserShardCards();
};

}  // namespace KorrinSDK
