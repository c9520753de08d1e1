// ShardCardApi: the player's shard cards counted by rarity (the profile and the main screen's
// profile alert) and one card by id (the daily spin wheel). Static, main thread; failures give
// zero counts or none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "platform_client/data/RecordMapping.h"

namespace KorrinSDK::API {

// One card as "shardcards/<id>" describes it (the player's own cards are Data::ShardCardData).
struct ShardCard {
    std::string id;
    std::string name;
    std::string imageUrl;
    std::string rarity;
    std::string description;
    std::string gameId;
    std::string badgeId;
};
KORRIN_RECORD(ShardCard, id, name, imageUrl, rarity, description, gameId, badgeId)

}  // namespace KorrinSDK::API

namespace KorrinSDK {

class ShardCardApi {
public:
    struct RarityCounts {
        int32_t bronze = 0;
        int32_t silver = 0;
        int32_t gold = 0;
        bool operator==(const RarityCounts&) const = default;
    };

    // Cards of this game held by the player, counted per rarity (exact, case-sensitive names);
    // the cards' own `count` fields are not added. Needs a signed-in player.
    static engine::Task<RarityCounts> GetUserShardCards();
    // None on failure, and for an id that is not one path segment.
    static engine::Task<std::optional<API::ShardCard>> GetShardCardData(std::string id);
};

}  // namespace KorrinSDK
