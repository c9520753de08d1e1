// PlatformSaveSync: mirrors the player's progress into the platform save record whenever the game
// reports a change, and restores a saved game from a platform record into the stored settings.
// Each update gets the record to edit (GetSaveData), changes its part and hands the whole record to
// UpdateSaveData. The platform keeps no record in this system yet: GetSaveData yields a new empty
// record and UpdateSaveData sends nothing and yields false, so every update yields false and an
// import finds no record. Static, main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "platform_client/save/PlayerSaveData.h"

namespace KorrinSDK {

class PlatformSaveSync {
public:
    // The record of the last platform fetch; the import restores from it. Nothing sets it yet.
    static inline std::optional<PlayerSaveData> currentSaveData;

    static engine::Task<std::optional<PlayerSaveData>> GetSaveData();
    static engine::Task<bool> UpdateSaveData(PlayerSaveData record);

    static engine::Task<bool> setCoins();
    static engine::Task<bool> setRank(int32_t newRank);
    static engine::Task<bool> updateGlimmora();
    static engine::Task<bool> UpdateHats();
    static engine::Task<bool> UpdateIslandProgress(std::string island, float progress);
    // The segment of an unlock gate: its parent island's id as text and its current cost.
    struct GateSegment {
        std::string id;
        float coinsLeft = 0;
    };
    static engine::Task<bool> UpdateIslands(std::string island, float cost, std::optional<GateSegment> gate);
    static engine::Task<bool> UpdateEggs(std::vector<Egg> eggs);
    static engine::Task<bool> AddTreasure(std::string id);
    static engine::Task<bool> ImportSaveData();
    static engine::Task<bool> SetCharacter(std::string id);

    // The edits, on a record in hand.
    static void ApplyRank(PlayerSaveData& record, int32_t newRank);
    static void ApplyCreatures(PlayerSaveData& record, const std::vector<Glimmora>& tamed);
    static void ApplyHats(PlayerSaveData& record, const std::vector<std::string>& unlocked);
    static void ApplyIslandProgress(PlayerSaveData& record, const std::string& island, float progress);
    static void ApplyIsland(PlayerSaveData& record, const std::string& island, const std::optional<GateSegment>& gate);
    static void ApplyEggs(PlayerSaveData& record, const std::vector<Egg>& eggs);
    static void ApplyTreasure(PlayerSaveData& record, const std::string& id);

private:
    // Puts the start-of-process state back at every engine start (stored values are kept).
    static const bool kRunReset;
    // Writes the record's stored settings; throws on the first failure.
    static void Restore(const PlayerSaveData& record);
};

}  // namespace KorrinSDK
