#include "platform_client/api/DailyStreakApi.h"

#include "foundation/save/SecurePrefs.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/net/PlatformPath.h"
#include "platform_client/settings/KorrinSettings.h"

namespace KorrinSDK {
namespace {

std::optional<std::string> GamePath() {
    auto id = PlatformPath::Segment(KorrinSettings::GetGameId());
    if (!id) return std::nullopt;
    return "gameDailyStreaks/" + *id;
}

}  // namespace

engine::Task<bool> DailyStreakApi::CheckAndClaimDailyStreak() {
    auto path = GamePath();
    if (!path) co_return false;
    auto can = co_await PlatformApiClient::DoGet<Data::CanClaimStreak>(*path + "/canClaim", false, true, true);
    if (!can.success || !can.record || !can.record->canClaim) co_return false;
    if (!co_await ClaimGameDailyStreak()) co_return false;
    SecurePrefs::SetString(kLastClaimKey, engine::DateTime::UtcNow().ToString("O"));
    co_return true;
}

engine::Task<bool> DailyStreakApi::ClaimGameDailyStreak() {
    auto path = GamePath();
    if (!path) co_return false;
    auto result = co_await PlatformApiClient::DoPost<Data::GameDailyStreak>(*path, engine::Json::object(), true, false, true);
    co_return result.success;
}

engine::Task<std::vector<Data::GameDailyStreak>> DailyStreakApi::GetUserGameDailyStreaks() {
    auto path = GamePath();
    if (!path) co_return std::vector<Data::GameDailyStreak>{};
    auto result = co_await PlatformApiClient::DoGet<Data::GameDailyStreakList>(*path, false, true, true);
    if (!result.success || !result.record) co_return std::vector<Data::GameDailyStreak>{};
    co_return result.record->list;
}

engine::Task<std::vector<Data::DailyStreakReward>> DailyStreakApi::GetDailyStreakRewards() {
    const std::string path = "dailyStreakRewards?gameId=" + PlatformPath::EncodeQueryValue(KorrinSettings::GetGameId());
    auto result = co_await PlatformApiClient::DoGet<Data::DailyStreakRewardList>(path, false, true, true);
    if (!result.success || !result.record) co_return std::vector<Data::DailyStreakReward>{};
    co_return std::move(result.record->list);
}

engine::DateTime DailyStreakApi::LastClaim() {
    std::string stored = SecurePrefs::GetString(kLastClaimKey, "");
    if (!stored.empty()) {
        engine::DateTime parsed;
        if (engine::DateTime::TryParseExact(stored, "O", parsed, engine::DateTimeStyles::RoundtripKind)) return parsed;
    }
    return engine::DateTime::MinValue;
}

}  // namespace KorrinSDK
