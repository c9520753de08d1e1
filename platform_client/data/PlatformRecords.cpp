/*
 * Holds the behaviour of the platform's records: two requests that return events, the merging of
 * claim states into missions, the countdown of the daily streak, and the conversion of reward
 * amounts.
 */
#include "platform_client/data/PlatformRecords.h"

#include <algorithm>

#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/settings/KorrinSettings.h"

namespace KorrinSDK::Data {

engine::Task<BadgeEventList> EventData::GetBadgeEvents() {
    auto result = co_await PlatformApiClient::DoGet<BadgeEventList>("events?category=badge", false, false, true);
    // A failure looks the same as an empty list here, whereas GetDiscordEvents returns no value,
    // so its callers can tell the two apart.
    if (!result.success || !result.record) co_return BadgeEventList{};
    co_return std::move(*result.record);
}

engine::Task<std::optional<std::vector<EventData>>> EventData::GetDiscordEvents() {
    engine::Json payload{{"gameId", KorrinSettings::GetGameId()}};
    auto result = co_await PlatformApiClient::DoPost<UserMissionList>("discord/getUserMissions", std::move(payload),
                                                                      true, true, false);
    if (!result.success || !result.record) {
        // Asked again later for the missions panel's next look at the cache; nobody awaits it.
        DelayedInvoker::Schedule([] { GetDiscordEvents(); }, 4.0f, "");
        co_return std::nullopt;
    }
    result.record->ApplyStatuses();
    co_return std::move(result.record->discordEvents);
}

// Matches by event id and skips a status without an event. An unclaimed status makes the mission
// claimable; a claimed one sets claimed but leaves canClaim as it was.
void UserMissionList::ApplyStatuses() {
    for (const EventStatus& status : allUserMissions) {
        auto event = std::find_if(discordEvents.begin(), discordEvents.end(),
                                  [&](const EventData& e) { return e.id == status.eventId; });
        if (event == discordEvents.end()) continue;
        if (!status.claimed) event->canClaim = true;
        event->claimed = status.claimed;
    }
}

void DailyStreak::SetTimeLeft(double hours) {
    // The hours count from this moment, so both fields must change together.
    lastUpdated = engine::DateTime::Now();
    _timeLeft = hours;
}

std::string DailyStreak::GetTimeLeftText() const {
    // With 2 hours set and 30 minutes gone by, 1 hour 30 minutes remain and the text is "1:30:0".
    engine::DateTime target = lastUpdated + engine::TimeSpan::FromHours(_timeLeft);
    return SpanText(target - engine::DateTime::Now());
}

std::string DailyStreak::SpanText(engine::TimeSpan span) {
    const int64_t ticks = span.Ticks();
    const int64_t hours = ticks / engine::TimeSpan::TicksPerHour;  // whole hours, days included
    // Parts are not padded with zeros: 1 day, 2 hours, 3 minutes and 4 seconds give "26:3:4".
    return std::to_string(hours) + ":" + std::to_string(span.Minutes()) + ":" + std::to_string(span.Seconds());
}

// Gives one value per amount in the same order, and an empty list when there are no amounts.
std::vector<float> RewardAmountHelper::ToFloats(const std::optional<std::vector<RewardAmount>>& amounts) {
    std::vector<float> values;
    if (!amounts) return values;
    values.reserve(amounts->size());
    for (const RewardAmount& amount : *amounts) values.push_back(static_cast<float>(amount.reward));
    return values;
}

}  // namespace KorrinSDK::Data
