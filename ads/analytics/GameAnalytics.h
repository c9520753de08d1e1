// GameAnalytics: the game's own analytics events about islands, the squad, wild creatures and the
// hat shop, named and counted here so that every caller sends the same event. Static; main thread.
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

    // "viewed_hat_shop" without parameters; "bought_hat" with the "hat" parameter.
    static void LogViewedHatShop();
    static void LogBoughtHat(const std::string& hatId);
    // Counts the defeat in the encrypted int "enemies_defeated_count" and logs "enemies_defeated"
    // with "total" and "enemy".
    static void LogEnemyDefeated(const std::string& creatureId);
    // "start_enemy_tame" with "enemy".
    static void LogStartEnemyTame(const std::string& creatureId);
    // Counts the taming in the encrypted int "enemies_tamed_count", logs "enemy_tamed" with "total"
    // and "enemy", then "ANIMAL_TAMED_" + the id in upper case.
    static void LogEnemyTamed(const std::string& creatureId);
    // Counts the claim in the encrypted int "badges_claimed", logs "on_claimed_badge_<count>" with
    // "badge" (the id as given), then "BADGE_CLAIMED_" + the id in upper case with the same parameter.
    static void LogBadgeClaimed(const std::string& badgeId);

    // The "island" parameter: the name in lower case, blanks replaced by "_".
    static std::string IslandParameter(const std::string& islandName);
};
