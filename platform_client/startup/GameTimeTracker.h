// GameTimeTracker: the entry point of the player-platform client, called by the game's start-up
// objects when a scene starts. This first form only keeps the once-per-run rule: the first call
// marks the platform as started, later calls stand for the renewed sign-in. The client's own
// start-up steps (connectivity watcher, service handlers, sign-in, play-time counter, quit hook)
// join here as they are built. Process-wide, main thread.
#pragma once

namespace KorrinSDK {

class GameTimeTracker {
public:
    static void InitializePlatform();

    // Set at the end of the first InitializePlatform of the run.
    static inline bool platformInitialized = false;
};

}  // namespace KorrinSDK
