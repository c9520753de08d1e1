// GameSettings: the game's settings asset: the timings of reward transfers and the physics layers
// shared by several systems. Loaded once from the content folder by its type name and kept for
// the life of the process.
#pragma once

#include "foundation/util/SafeInstancedAsset.h"

class GameSettings : public SafeInstancedAsset<GameSettings> {
public:
    bool useDeveloperMode = false;
    float transferAnimationTime = 1.5f;     // seconds of one model flight
    float transferAnimationHeight = 4;      // arc height of a flight
    float transferAnimationRotation = 180;  // degrees of yaw over a flight
    int maxItemsPerTransferAnimation = 10;
    int modelsPerItemTransferAnimation = 1;
    int layerPlayer = 0;
    int layerWorld = 0;
    int layerDebris = 0;
    int layerRagdoll = 0;
    int layerHitbox = 0;
};
