#include "ads/analytics/GameAnalytics.h"

#include <utility>
#include <vector>

#include "ads/analytics/AnalyticsLogger.h"
#include "engine/text/StringUtil.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/services/PlatformHandlers.h"

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

// Logs the event; with a platform name, sends the same parameters to the player platform too.
void Send(const std::string& name, const Parameters& parameters, const std::string& platformName = "") {
    Velloran::AnalyticsParameters values;
    for (const auto& [key, value] : parameters) values[key] = value;
    AnalyticsLogger::LogEvent(name, values);
    if (!platformName.empty()) KorrinSDK::PlatformHandlers::TrackEvent(platformName, parameters, false);
}

// The counter after raising it by one.
int CountUp(const char* key) {
    const int count = SecurePrefs::GetInt(key, 0) + 1;
    SecurePrefs::SetInt(key, count);
    return count;
}

}  // namespace

std::string GameAnalytics::Normalise(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c == ' ') c = '_';
    return engine::StringUtil::ToLowerInvariant(out);
}

void GameAnalytics::LogIslandVisited(const std::string& islandName) {
    Send("island_visited", {{"island", Normalise(islandName)}});
}

void GameAnalytics::LogAssignedToSquad(const std::string& creatureName) {
    Send("assigned_squad", {{"animal", Normalise(creatureName)}});
}

void GameAnalytics::LogUnassignedFromSquad(const std::string& creatureName) {
    Send("unassigned_squad", {{"animal", Normalise(creatureName)}});
}

void GameAnalytics::LogIslandUnlocked(IslandScene island) {
    const std::string count = std::to_string(CountUp("island_unlock_count"));
    Send("islands_unlocked_" + count, {{"island", Normalise(IslandSceneName(island))}}, "ISLAND_UNLOCKED_" + count);
}

void GameAnalytics::LogBadgeClaimed(const std::string& badgeId) {
    const std::string count = std::to_string(CountUp("badges_claimed"));
    Send("on_claimed_badge_" + count, {{"badge", badgeId}},
         "BADGE_CLAIMED_" + engine::StringUtil::ToUpperInvariant(badgeId));
}

void GameAnalytics::LogEnemyTamed(const std::string& creatureName) {
    const std::string total = std::to_string(CountUp("animals_tamed"));
    const std::string enemy = Normalise(creatureName);
    Send("enemy_tamed", {{"total", total}, {"enemy", enemy}},
         "ANIMAL_TAMED_" + engine::StringUtil::ToUpperInvariant(enemy));
}

void GameAnalytics::LogEnemyDefeated(const std::string& creatureName) {
    const std::string total = std::to_string(CountUp("enemies_defeated"));
    Send("enemies_defeated", {{"total", total}, {"enemy", Normalise(creatureName)}});
}

void GameAnalytics::LogSquadMemberDied(const std::string& creatureName) {
    Send("squad_member_died", {{"animal", Normalise(creatureName)}});
}

void GameAnalytics::LogStartEnemyTame(const std::string& creatureName) {
    Send("start_enemy_tame", {{"enemy", Normalise(creatureName)}});
}

void GameAnalytics::LogViewedHatShop() { AnalyticsLogger::LogEvent("viewed_hat_shop"); }

void GameAnalytics::LogBoughtHat(const std::string& hatName) { Send("bought_hat", {{"hat", Normalise(hatName)}}); }
