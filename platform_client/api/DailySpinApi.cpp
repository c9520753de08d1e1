#include "platform_client/api/DailySpinApi.h"

#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/net/PlatformPath.h"
#include "platform_client/settings/KorrinSettings.h"

namespace KorrinSDK {

engine::Task<bool> DailySpinApi::CanSpin() {
    auto game = PlatformPath::Segment(KorrinSettings::GetGameId());
    if (!game) co_return false;
    auto result = co_await PlatformApiClient::DoGet<CanSpinResponse>("gameDailySpin/" + *game, true, true, true);
    co_return result.success && result.record && result.record->canClaim;
}

engine::Task<std::vector<DailySpinApi::ShardReward>> DailySpinApi::GetAllWheelItems() {
    auto game = PlatformPath::Segment(KorrinSettings::GetGameId());
    if (!game) co_return std::vector<ShardReward>{};
    auto result =
        co_await PlatformApiClient::DoGet<ShardRewardList>("dailySpinRewards/game/" + *game, false, false, true);
    if (!result.success || !result.record || !result.record->list) co_return std::vector<ShardReward>{};
    co_return std::move(*result.record->list);
}

engine::Task<std::optional<DailySpinApi::ClaimedReward>> DailySpinApi::SpinWheel() {
    auto game = PlatformPath::Segment(KorrinSettings::GetGameId());
    if (!game) co_return std::nullopt;
    auto result = co_await PlatformApiClient::DoPost<ClaimedReward>("gameDailySpin/" + *game, engine::Json::object(),
                                                                    true, true, true);
    if (!result.success) co_return std::nullopt;
    co_return std::move(result.record);
}

}  // namespace KorrinSDK
