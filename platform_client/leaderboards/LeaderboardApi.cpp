#include "platform_client/leaderboards/LeaderboardApi.h"

#include <algorithm>
#include <memory>

#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/net/PlatformPath.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/LogMasker.h"
#include "engine/core/Engine.h"

namespace KorrinSDK {

// One GetLeaderboardData call's results, shared by its per-event loads.
struct LeaderboardApi::Gathering {
    std::size_t expected = 0;
    std::size_t finished = 0;
    EventLeaderboards results;
};

std::string LeaderboardApi::GlobalLeaderboardPath() {
    return "leaderboards/leaderboard?gameId=" + PlatformPath::EncodeQueryValue(KorrinSettings::GetGameId()) +
           "&type=spark";
}

std::string LeaderboardApi::EventLeaderboardPath(const Event& event) {
    // The values come from the platform's answer: each is encoded, so none can add a parameter.
    auto value = [](const std::string& text) { return PlatformPath::EncodeQueryValue(text); };
    return "leaderboards/leaderboard?gameId=" + value(KorrinSettings::GetGameId()) + "&type=" + value(event.type) +
           "&from=" + value(event.startDate) + "&scoreType=" + value(event.scoreType) + "&to=" + value(event.endDate) +
           "&communityId=" + value(event.communityId);
}

void LeaderboardApi::GetEventData() {
    LoadEvents();
}

void LeaderboardApi::GetLeaderboardData(std::vector<Event> events) {
    LoadGlobal(std::move(events));
}

engine::Task<void> LeaderboardApi::LoadEvents() {
    auto result = co_await PlatformApiClient::DoGet<API::Leaderboards::EventList>("leaderboards", false, false, true);
    if (!result.success || !result.record) co_return;
    const std::string gameId = KorrinSettings::GetGameId();
    std::vector<Event> ours;
    for (Event& event : result.record->list)
        if (event.gameId == gameId) ours.push_back(std::move(event));
    GetLeaderboardData(std::move(ours));
}

engine::Task<void> LeaderboardApi::LoadGlobal(std::vector<Event> events) {
    const int run = run_;
    auto global = co_await PlatformApiClient::DoGet<API::Leaderboards::PlayerList>(GlobalLeaderboardPath(), false,
                                                                                   false, true);
    if (run != run_) co_return;
    if (global.success && global.record) onGlobalLeaderboardLoaded.Raise(global.record->list);

    auto gathering = std::make_shared<Gathering>();
    gathering->expected = events.size();
    for (Event& event : events) LoadEventLeaderboard(std::move(event), gathering);
}

engine::Task<void> LeaderboardApi::LoadEventLeaderboard(Event event, std::shared_ptr<Gathering> gathering) {
    const int run = run_;
    if (event.isLive) {
        auto board = co_await PlatformApiClient::DoGet<API::Leaderboards::PlayerCommunityList>(
            EventLeaderboardPath(event), false, false, true);
        if (run != run_) co_return;
        if (board.success && board.record) {
            std::vector<CommunityPlayer> players;
            for (const CommunityPlayer& player : board.record->list) {
                if (event.scoreType.empty()) event.scoreType = kDefaultScoreType;
                players.push_back({event.scoreType, player.name, player.total});
            }
            auto& results = gathering->results;
            bool taken = std::any_of(results.begin(), results.end(), [&](const auto& entry) { return entry.first == event.name; });
            if (taken) {
                KorrinLog::Warning("two live leaderboard events are named \"" + event.name +
                                   "\"; the later answer is left out");
            } else {
                results.emplace_back(event.name, EventData{event.endDate, event.startDate, std::move(players)});
            }
        }
    }
    if (++gathering->finished == gathering->expected) onEventLeaderboardsLoaded.Raise(gathering->results);
}

const bool LeaderboardApi::kRunReset = engine::AddRunReset([] {
    ++run_;
    onGlobalLeaderboardLoaded.Clear();
    onEventLeaderboardsLoaded.Clear();
});

}  // namespace KorrinSDK
