// PlatformSaveSync: copies parts of the local progress into the player platform's save record.
// This form counts the creature-record updates, keeps the egg ids the record holds and the coin
// balance last copied, and takes the island entries the world hands it (the open share of each
// island scene and the coins left at each gate segment), keeping the latest of each in memory;
// the record itself and its upload join here with the client. Callers never wait for it.
// Static, main thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace KorrinSDK {

// A platform save-record entry naming one opened egg.
struct Egg {
    std::string id;
};

class PlatformSaveSync {
public:
    // The segment of an unlock gate: its parent island's id as text and its current cost.
    struct GateSegment {
        std::string id;
        float coinsLeft = 0;
    };

    // Copies the collected creatures {type, level} into the record.
    static void updateGlimmora() { ++glimmoraUpdates; }
    // Copies the wallet's coin balance into the record.
    static void setCoins(double coins) {
        ++coinUpdates;
        recordCoins = coins;
    }
    // Appends each egg whose id the record does not hold yet.
    static engine::Task<bool> UpdateEggs(const std::vector<Egg>& eggs);
    // The island scene's open share, in percent.
    static engine::Task<bool> UpdateIslandProgress(std::string island, float progress);
    // The island scene's entry and, with a gate, the gate's segment with its coins left.
    static engine::Task<bool> UpdateIslands(std::string island, float cost, std::optional<GateSegment> gate);

    static inline int glimmoraUpdates = 0;
    static inline int coinUpdates = 0;
    static inline double recordCoins = 0;
    static inline std::vector<Egg> recordEggs;
    static inline std::map<std::string, float> islandProgress;                   // by island scene name
    static inline std::map<std::string, std::map<std::string, float>> segments;  // island -> segment -> coins
};

}  // namespace KorrinSDK
