/*
 * Turns game happenings into named events and hands them to AnalyticsLogger. Island, creature and
 * hat names sent as parameters are first normalised by IslandParameter. Running totals live in
 * SecurePrefs and are raised before the event is logged, so a number in an event includes the
 * happening it reports. Whether an event carries parameters also decides its route, because
 * AnalyticsLogger passes the bare ones to the social SDK too.
 */
#include "ads/analytics/GameAnalytics.h"

#include <cctype>

#include "ads/analytics/AnalyticsLogger.h"
#include "engine/text/StringUtil.h"
#include "foundation/save/SecurePrefs.h"

// The count becomes part of the event name, so the first unlock logs "islands_unlocked_1" and the
// next "islands_unlocked_2", whichever islands they are. A repeated call for the same island
// counts again.
void GameAnalytics::LogIslandUnlocked(IslandScene island) {
    const int count = SecurePrefs::GetInt("island_unlock_count", 0) + 1;
    SecurePrefs::SetInt("island_unlock_count", count);
    AnalyticsLogger::LogEvent("islands_unlocked_" + std::to_string(count),
                              Velloran::AnalyticsParameters{{"island", IslandParameter(IslandSceneName(island))}});
}

void GameAnalytics::LogIslandVisited(const std::string& islandName) {
    AnalyticsLogger::LogEvent("island_visited", Velloran::AnalyticsParameters{{"island", IslandParameter(islandName)}});
}

std::string GameAnalytics::IslandParameter(const std::string& islandName) {
    std::string out = islandName;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold. "Snow Peak" becomes "snow_peak".
    for (char& c : out) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void GameAnalytics::LogAssignedToSquad(const std::string& creatureId) {
    AnalyticsLogger::LogEvent("assigned_squad", Velloran::AnalyticsParameters{{"animal", IslandParameter(creatureId)}});
}

void GameAnalytics::LogUnassignedFromSquad(const std::string& creatureId) {
    AnalyticsLogger::LogEvent("unassigned_squad",
                              Velloran::AnalyticsParameters{{"animal", IslandParameter(creatureId)}});
}

void GameAnalytics::LogSquadMemberDied(const std::string& creatureType) {
    AnalyticsLogger::LogEvent("squad_member_died",
                              Velloran::AnalyticsParameters{{"animal", IslandParameter(creatureType)}});
}

void GameAnalytics::LogViewedHatShop() { AnalyticsLogger::LogEvent("viewed_hat_shop"); }

void GameAnalytics::LogBoughtHat(const std::string& hatId) {
    AnalyticsLogger::LogEvent("bought_hat", Velloran::AnalyticsParameters{{"hat", IslandParameter(hatId)}});
}

namespace {
// A missing key reads as 0, so the first call stores and returns 1.
int CountUp(const char* key) {
    const int count = SecurePrefs::GetInt(key, 0) + 1;
    SecurePrefs::SetInt(key, count);
    return count;
}
}  // namespace

void GameAnalytics::LogEnemyDefeated(const std::string& creatureId) {
    const int total = CountUp("enemies_defeated_count");
    AnalyticsLogger::LogEvent("enemies_defeated", Velloran::AnalyticsParameters{
                                                      {"total", std::to_string(total)},
                                                      {"enemy", IslandParameter(creatureId)}});
}

void GameAnalytics::LogStartEnemyTame(const std::string& creatureId) {
    AnalyticsLogger::LogEvent("start_enemy_tame", Velloran::AnalyticsParameters{{"enemy", IslandParameter(creatureId)}});
}

void GameAnalytics::LogEnemyTamed(const std::string& creatureId) {
    const int total = CountUp("enemies_tamed_count");
    AnalyticsLogger::LogEvent("enemy_tamed", Velloran::AnalyticsParameters{{"total", std::to_string(total)},
                                                                          {"enemy", IslandParameter(creatureId)}});
    // Having no parameters, this second event also reaches the social SDK, which "enemy_tamed"
    // does not.
    AnalyticsLogger::LogEvent("ANIMAL_TAMED_" + engine::StringUtil::ToUpperInvariant(creatureId));
}

// Both events carry parameters, so neither goes to the social SDK. If the third claim is of
// "first_hat", they are "on_claimed_badge_3" and "BADGE_CLAIMED_FIRST_HAT".
void GameAnalytics::LogBadgeClaimed(const std::string& badgeId) {
    const int total = CountUp("badges_claimed");
    const Velloran::AnalyticsParameters parameters{{"badge", badgeId}};
    AnalyticsLogger::LogEvent("on_claimed_badge_" + std::to_string(total), parameters);
    AnalyticsLogger::LogEvent("BADGE_CLAIMED_" + engine::StringUtil::ToUpperInvariant(badgeId), parameters);
}
