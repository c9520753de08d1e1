// IslandStory: tells the event log how the player opens the islands: a gate paid off ("gate paid:
// GrassLand opens SecondIsland") and a portal given everything it needs ("portal fed: GrassLand's
// portal leads to SandLand"). Crossing is told by the scene that loads. Listens to the gates' and
// portals' static events from Attach to Detach; main thread; owned by the host for one engine run.
#pragma once

#include "engine/core/Event.h"

class GameEventLog;

class IslandStory {
public:
    explicit IslandStory(GameEventLog& log) : log_(log) {}
    ~IslandStory() { Detach(); }
    IslandStory(const IslandStory&) = delete;
    IslandStory& operator=(const IslandStory&) = delete;

    // Call after the engine started: its start clears these events.
    void Attach();
    void Detach();

private:
    GameEventLog& log_;
    engine::SubscriptionId gatePaid_ = 0, portalFed_ = 0;
    bool attached_ = false;
};
