// SimpleSoundManager: the scene's player of sounds by text id. This build carries only the coin
// noise that the currency counters ask for; there is no audio device, so it plays nothing.
// A scene object registered when it wakes, and may be missing. Main thread.
#pragma once

#include "foundation/util/SafeInstancedBehaviour.h"

class SimpleSoundManager : public SafeInstancedBehaviour<SimpleSoundManager> {
public:
    // The sound "Coin", when a sound manager is in the scene.
    static void PlayCoinNoise();
};
