#include "platform_client/save/PlatformSaveSync.h"

#include "world/islands/Island.h"
#include "world/islands/IslandUnlockGate.h"

namespace KorrinSDK {

void PlatformSaveSync::UpdateIslandProgress(const std::string& islandName, float percentage) {
    islandProgress[islandName] = percentage;
}

void PlatformSaveSync::UpdateIslands(const Island* island, int remainingPrice, const IslandUnlockGate* gate) {
    if (!gate) return;
    gates[gate->id] = GateEntry{island ? island->IslandId() : -1, remainingPrice};
}

}  // namespace KorrinSDK
