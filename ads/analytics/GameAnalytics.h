// GameAnalytics: the game's own analytics events about islands, named and counted here so that
// every caller sends the same event. Static; main thread.
#pragma once

#include <string>

#include "world/islands/IslandScene.h"

class GameAnalytics {
public:
    // Counts the unlock in the encrypted int "island_unlock_count" and logs
    // "islands_unlocked_<count>" with the island's parameter.
    static void LogIslandUnlocked(IslandScene island);
    // "island_visited" with the island's parameter.
    static void LogIslandVisited(const std::string& islandName);

    // "assigned_squad" / "unassigned_squad" with the "animal" parameter (lower case, "_" for blanks).
    static void LogAssignedToSquad(const std::string& creatureId);
    static void LogUnassignedFromSquad(const std::string& creatureId);
    // "squad_member_died" with the creature's "animal" parameter.
    static void LogSquadMemberDied(const std::string& creatureType);

    // The "island" parameter: the name in lower case, blanks replaced by "_".
    static std::string IslandParameter(const std::string& islandName);
};
