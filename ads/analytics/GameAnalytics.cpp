#include "ads/analytics/GameAnalytics.h"

#include <cctype>

#include "ads/analytics/AnalyticsLogger.h"
#include "foundation/save/SecurePrefs.h"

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
