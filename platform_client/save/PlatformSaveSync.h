// PlatformSaveSync: copies parts of the local progress into the player platform's save record.
// This form takes the island entries the world hands it (the open share of each island scene and
// the coins left at each gate segment) and keeps the latest of each in memory; the record itself
// and its upload join here with the client. Callers never wait for it. Static, main thread.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/async/Task.h"

namespace KorrinSDK {

class PlatformSaveSync {
public:
    // The segment of an unlock gate: its parent island's id as text and its current cost.
    struct GateSegment {
        std::string id;
        float coinsLeft = 0;
    };

    // The island scene's open share, in percent.
    static engine::Task<bool> UpdateIslandProgress(std::string island, float progress);
    // The island scene's entry and, with a gate, the gate's segment with its coins left.
    static engine::Task<bool> UpdateIslands(std::string island, float cost, std::optional<GateSegment> gate);

    static inline std::map<std::string, float> islandProgress;                   // by island scene name
    static inline std::map<std::string, std::map<std::string, float>> segments;  // island -> segment -> coins
};

}  // namespace KorrinSDK
