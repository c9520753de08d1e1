// IslandScene: the islands of the game and the other scenes that hold no island (the player's
// base, the duel arena). The value names are the scene names and are written into stored keys
// ("SandLand.unlocked", "Island.LastVisted"), so stored text is always read back through
// ParseIslandScene, never used as a scene name. Plain values; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class IslandScene : int {
    DarkBlueLand = 0,
    OrangeLand = 1,
    BlueLand = 2,
    GrassLand = 3,  // the first scene of the app
    SandLand = 4,
    BASE_HUB = 5,  // the player's base
    NONE = 6,      // no island
    BattleScene = 7,  // the duel arena
    PurpleLand = 8,
    BlackLand = 9,
};

// "SandLand"; the decimal value for a value outside the enumeration.
std::string IslandSceneName(IslandScene island);
// The island whose name is exactly the text (ordinal comparison), or none.
std::optional<IslandScene> ParseIslandScene(std::string_view name);
