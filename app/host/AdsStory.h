// AdsStory: tells the event log the game's ads: what was asked of the kit ("ad requested:
// interstitial I_WON_FIGHT"), what the kit then reports (shown, closed, failed, "reward granted:
// RV_CoinMultiplier"), the rewarded no-fills ("no fill: rv_speedboost") and the timed speed boost
// a video bought ("speed boost started: 60 s", "speed boost ended"). It listens to the ads
// manager and the kit's events for one engine run. Main thread; owned by the host.
#pragma once

#include <functional>
#include <string>
#include <vector>

class GameEventLog;

class AdsStory {
public:
    explicit AdsStory(GameEventLog& log) : log_(log) {}
    ~AdsStory() { Detach(); }
    AdsStory(const AdsStory&) = delete;
    AdsStory& operator=(const AdsStory&) = delete;

    void Attach();
    void Detach();

private:
    GameEventLog& log_;
    std::vector<std::function<void()>> removals_;
    // The placements last asked for, to name what the kit reports.
    std::string interstitial_, rewarded_;
};
