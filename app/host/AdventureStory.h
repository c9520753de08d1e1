// AdventureStory: tells the event log what the player does between the duels and the islands: a
// catch fished ("fish caught: Ripplefin", "fish caught: 25 coins", "fish caught: nothing") and an
// egg set hatching ("egg hatching: Sprig lv 1 in 30 s"; the hatch itself is told as the creature
// is tamed). Listens to the fishing manager's and the eggs' static events from Attach to Detach;
// main thread; owned by the host for one engine run.
#pragma once

#include "engine/core/Event.h"

class GameEventLog;

class AdventureStory {
public:
    explicit AdventureStory(GameEventLog& log) : log_(log) {}
    ~AdventureStory() { Detach(); }
    AdventureStory(const AdventureStory&) = delete;
    AdventureStory& operator=(const AdventureStory&) = delete;

    // Call after the engine started: its start clears these events.
    void Attach();
    void Detach();

private:
    GameEventLog& log_;
    engine::SubscriptionId fished_ = 0, eggHatching_ = 0;
    bool attached_ = false;
};
