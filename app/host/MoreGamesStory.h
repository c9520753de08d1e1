// MoreGamesStory: tells the event log when the more-games view opens from the heads-up screen
// ("more games opened: 2 games"). Main thread; owned by the host for one engine run.
#pragma once

#include "framework/utility/MulticastEvent.h"

class GameEventLog;

class MoreGamesStory {
public:
    explicit MoreGamesStory(GameEventLog& log) : log_(log) {}
    ~MoreGamesStory() { Detach(); }
    MoreGamesStory(const MoreGamesStory&) = delete;
    MoreGamesStory& operator=(const MoreGamesStory&) = delete;

    void Attach();
    void Detach();

private:
    GameEventLog& log_;
    Velloran::HandlerId opened_ = 0;
};
