#include "platform_client/api/ShardCardApi.h"

namespace KorrinSDK {

engine::Task<ShardCardApi::RarityCounts> ShardCardApi::GetUserShardCards() {
    co_return RarityCounts{};
}

}  // namespace KorrinSDK
