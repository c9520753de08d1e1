// CrossPromoStory: tells the event log what cross-promotion does: a unit filled from the server
// ("cross-promotion filled: Interstitial (2 ads)"), an ad shown ("cross-promotion shown:
// InteractiveIcon com.velloran.other"), a click ("cross-promotion click: InteractiveIcon
// com.velloran.other") and where it went ("cross-promotion opened: <address>"; addresses are
// recorded by the engine, never opened outside the host). Main thread; owned by the host for one
// engine run.
#pragma once

#include "framework/utility/MulticastEvent.h"

class GameEventLog;

class CrossPromoStory {
public:
    explicit CrossPromoStory(GameEventLog& log) : log_(log) {}
    ~CrossPromoStory() { Detach(); }
    CrossPromoStory(const CrossPromoStory&) = delete;
    CrossPromoStory& operator=(const CrossPromoStory&) = delete;

    void Attach();
    void Detach();

private:
    GameEventLog& log_;
    Velloran::HandlerId filled_ = 0, shown_ = 0, clicked_ = 0, opened_ = 0;
};
