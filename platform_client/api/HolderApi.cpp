#include "platform_client/api/HolderApi.h"

#include "platform_client/net/PlatformApiClient.h"

namespace KorrinSDK {

engine::Task<bool> HolderApi::GetIsNFTHolder() {
    auto result = co_await PlatformApiClient::DoGet<API::HolderResponse>("users/isHolder", false, false, true);
    co_return result.success && result.record && result.record->holder;
}

}  // namespace KorrinSDK
