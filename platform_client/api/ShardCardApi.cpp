#include "platform_client/api/ShardCardApi.h"

#include "platform_client/data/PlatformRecords.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/net/PlatformPath.h"
#include "platform_client/settings/KorrinSettings.h"

namespace KorrinSDK {

engine::Task<ShardCardApi::RarityCounts> ShardCardApi::GetUserShardCards() {
    auto game = PlatformPath::Segment(KorrinSettings::GetGameId());
    if (!game) co_return RarityCounts{};
    auto result = co_await PlatformApiClient::DoGet<Data::ShardCardList>("shardcards/me/" + *game, false, true, true);
    RarityCounts counts;
    if (!result.success || !result.record) co_return counts;
    for (const Data::ShardCardData& card : result.record->list) {
        if (card.rarity == "bronze") ++counts.bronze;
        if (card.rarity == "silver") ++counts.silver;
        if (card.rarity == "gold") ++counts.gold;
    }
    co_return counts;
}

engine::Task<std::optional<API::ShardCard>> ShardCardApi::GetShardCardData(std::string id) {
    auto segment = PlatformPath::Segment(id);
    if (!segment) co_return std::nullopt;
    auto result = co_await PlatformApiClient::DoGet<API::ShardCard>("shardcards/" + *segment, false, false, true);
    if (!result.success) co_return std::nullopt;
    co_return std::move(result.record);
}

}  // namespace KorrinSDK
