/*
 * Gathers three answers one after the other and joins them by badge id into the shared list. The
 * player's own badges are the source: events and daily rewards only select from them and set their
 * group, and what is listed is a copy. Events are joined before daily rewards, so the group
 * "daily" wins for a badge named by both. Claims run separately and share only the time of the
 * last success.
 */
#include "platform_client/badges/BadgeService.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "platform_client/api/DailyStreakApi.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/net/PlatformPath.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/LogMasker.h"
#include "world/game/GameManager.h"
#include "engine/core/Engine.h"

namespace KorrinSDK {
namespace {

// The first badge of that id, searching the groups in order and each group's badges in order.
// Its group comes back beside it.
Data::BadgeData* FindBadge(Data::SegmentedBadgeList* mine, const std::string& id, const std::string** group) {
    // No list of the player's badges, as after a failed request, means nothing is found, so both
    // joins pass over their entries without a check of their own.
    if (!mine) return nullptr;
    for (Data::SegmentedBadge& segment : mine->badgesByType) {
        for (Data::BadgeData& badge : segment.badges) {
            if (badge.id == id) {
                if (group) *group = &segment.type;
                return &badge;
            }
        }
    }
    return nullptr;
}

// Stores a copy, so the badge's type must be set before the call; a badge already listed keeps its
// place and is not updated here.
void AddOnce(const Data::BadgeData& badge) {
    auto& list = BadgeService::badges.list;
    bool listed = std::any_of(list.begin(), list.end(), [&](const Data::BadgeData& b) { return b.id == badge.id; });
    if (!listed) list.push_back(badge);
}

// Brings copies listed earlier in line with a type set since, which AddOnce would leave as it was.
void SetListedType(const std::string& id, const std::string& type) {
    for (Data::BadgeData& listed : BadgeService::badges.list)
        if (listed.id == id) listed.type = type;
}

}  // namespace

void BadgeService::JoinEvents(const std::vector<Data::EventData>& events, Data::SegmentedBadgeList* mine) {
    for (const Data::EventData& event : events) {
        // Each event is kept, even when the player has no badge for it; only the badge list is
        // filtered.
        badgeEvents.list.push_back(event);
        const std::string badgeId = event.categoryParameters ? event.categoryParameters->badgeId : std::string();
        const std::string* group = nullptr;
        Data::BadgeData* badge = FindBadge(mine, badgeId, &group);
        if (!badge) continue;
        badge->type = *group;
        SetListedType(badge->id, badge->type);
        AddOnce(*badge);
    }
}

void BadgeService::JoinDailyRewards(const std::vector<Data::DailyStreakReward>& rewards,
                                    Data::SegmentedBadgeList* mine) {
    for (const Data::DailyStreakReward& reward : rewards) {
        if (!reward.badge) continue;
        Data::BadgeData* badge = FindBadge(mine, reward.badge->id, nullptr);
        if (!badge) continue;
        // Take a badge of group "gold" named by an event and a reward: JoinEvents lists it as
        // "gold", this line turns the source to "daily", SetListedType corrects the listed copy,
        // and AddOnce adds no second one.
        badge->type = "daily";
        SetListedType(badge->id, badge->type);
        AddOnce(*badge);
    }
}

engine::Task<BadgeService::BadgeDataResult> BadgeService::GetBadgeData() {
    if (!KorrinSettings::showKorrinLogin || GameManager::reviewMode) co_return BadgeDataResult{};
    try {
        badges = {};
        badgeEvents = {};
        auto events = co_await PlatformApiClient::DoGet<Data::BadgeEventList>("events?category=badge", false, false, true);
        auto mine = co_await PlatformApiClient::DoGet<Data::SegmentedBadgeList>("badges/me", true, true, true);
        std::vector<Data::DailyStreakReward> rewards = co_await DailyStreakApi::GetDailyStreakRewards();

        // Points into the local answer, which lives in the coroutine's frame until the joins are
        // done.
        Data::SegmentedBadgeList* myBadges = mine.record ? &*mine.record : nullptr;
        // An error reply whose body still reads as the list counts too.
        if (events.record) JoinEvents(events.record->list, myBadges);
        JoinDailyRewards(rewards, myBadges);
        co_return BadgeDataResult{badges.list, badgeEvents.list, std::move(rewards)};
    } catch (const std::exception& error) {
        KorrinLog::Error("the badges could not be gathered");
        KorrinLog::Exception(error);
        co_return BadgeDataResult{};
    }
}

engine::Task<BadgeService::ClaimResult> BadgeService::ClaimBadge(Data::BadgeData badge) {
    // With the last success at 12.0, a claim at 16.9 is refused and one at 17.0 goes through.
    if (engine::Time::time() - lastClaimTime < kClaimSpacingSeconds) co_return ClaimResult{false, 404, std::nullopt};
    auto segment = PlatformPath::Segment(badge.id);
    if (!segment) co_return ClaimResult{false, -1, std::nullopt};
    auto result = co_await PlatformApiClient::DoPost<API::Badges::BadgeResponse>(
        "badges/" + *segment + "/claim", engine::Json::object(), true, true, true);
    // A failed claim does not move the time, so it can be tried again at once.
    if (result.success) lastClaimTime = engine::Time::time();
    co_return result;
}

const bool BadgeService::kRunReset = engine::AddRunReset([] {
    badges = {};
    badgeEvents = {};
    lastClaimTime = 0;
});

}  // namespace KorrinSDK
