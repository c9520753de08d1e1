// PlatformSaveSync: copies parts of the local progress into the player platform's save record.
// This form keeps the island entries the world hands it (the open share of each island scene and
// the coins left at each gate) in memory; the record itself and its upload join here with the
// client. Callers never wait for it. Process-wide, main thread.
#pragma once

#include <map>
#include <string>

class Island;
class IslandUnlockGate;

namespace KorrinSDK {

class PlatformSaveSync {
public:
    struct GateEntry {
        int islandId = -1;
        int coinsLeft = 0;
    };

    // The island scene's open share, in percent.
    static void UpdateIslandProgress(const std::string& islandName, float percentage);
    // The island and the gate's segment with its coins left.
    static void UpdateIslands(const Island* island, int remainingPrice, const IslandUnlockGate* gate);

    static inline std::map<std::string, float> islandProgress;  // by island scene name
    static inline std::map<int, GateEntry> gates;               // by gate id
};

}  // namespace KorrinSDK
