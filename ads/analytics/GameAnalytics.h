// GameAnalytics: the game's named analytics events about islands, the squad, wild creatures,
// badges and the hat shop, so every caller sends the same event. Four of them count in the
// encrypted preferences ("island_unlock_count", "badges_claimed", "animals_tamed",
// "enemies_defeated"; raised by one right before the event) and three are also sent to the player
// platform. Names in parameters are normalised: blanks become "_", then lower case. Static; main
// thread.
#pragma once

#include <string>

#include "world/islands/IslandScene.h"

class GameAnalytics {
public:
    // "island_visited" {"island"}.
    static void LogIslandVisited(const std::string& islandName);
    // "assigned_squad" / "unassigned_squad" {"animal"}.
    static void LogAssignedToSquad(const std::string& creatureName);
    static void LogUnassignedFromSquad(const std::string& creatureName);
    // "islands_unlocked_<N>" {"island": the enumerator's name}; the platform gets
    // "ISLAND_UNLOCKED_<N>".
    static void LogIslandUnlocked(IslandScene island);
    // "on_claimed_badge_<N>" {"badge": the id as given}; the platform gets "BADGE_CLAIMED_<ID>".
    static void LogBadgeClaimed(const std::string& badgeId);
    // "enemy_tamed" {"total", "enemy"}; the platform gets "ANIMAL_TAMED_<NAME>".
    static void LogEnemyTamed(const std::string& creatureName);
    // "enemies_defeated" {"total", "enemy"}.
    static void LogEnemyDefeated(const std::string& creatureName);
    // "squad_member_died" {"animal"}.
    static void LogSquadMemberDied(const std::string& creatureName);
    // "start_enemy_tame" {"enemy"}.
    static void LogStartEnemyTame(const std::string& creatureName);
    // "viewed_hat_shop" without parameters (so the social SDK hears it too).
    static void LogViewedHatShop();
    // "bought_hat" {"hat"}.
    static void LogBoughtHat(const std::string& hatName);

    // Blanks replaced by "_", then lower case.
    static std::string Normalise(const std::string& name);
};
