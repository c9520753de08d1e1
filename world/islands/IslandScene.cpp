/*
 * Turns islands into the text used in stored keys and back again, by searching one table in both
 * directions.
 */
#include "world/islands/IslandScene.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<IslandScene, std::string_view>, 10> kNames{{
    {IslandScene::DarkBlueLand, "DarkBlueLand"},
    {IslandScene::OrangeLand, "OrangeLand"},
    {IslandScene::BlueLand, "BlueLand"},
    {IslandScene::GrassLand, "GrassLand"},
    {IslandScene::SandLand, "SandLand"},
    {IslandScene::BASE_HUB, "BASE_HUB"},
    {IslandScene::NONE, "NONE"},
    {IslandScene::BattleScene, "BattleScene"},
    {IslandScene::PurpleLand, "PurpleLand"},
    {IslandScene::BlackLand, "BlackLand"},
}};

}  // namespace

// A value missing from the table is written as its number, for example 12 as "12", which
// ParseIslandScene does not read back.
std::string IslandSceneName(IslandScene island) {
    for (const auto& [value, name] : kNames)
        if (value == island) return std::string(name);
    return std::to_string(static_cast<int>(island));
}

std::optional<IslandScene> ParseIslandScene(std::string_view name) {
    for (const auto& [value, text] : kNames)
        if (text == name) return value;
    return std::nullopt;
}
