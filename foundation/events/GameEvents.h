// GameEvents: the coarse game state (menu, gameplay, level complete) with an event for entering
// each, the game speed (time scale and fixed step together), and slow motion that scales game
// time for a stretch of real time (restored through the delayed-action scheduler). Process-wide
// static state; main thread.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "progression/rewards/Reward.h"

class GameEvents {
public:
    enum class State { INIT = 0, MENU = 1, PLAYING = 2, COMPLETE = 3 };
    enum class Result { WIN = 0, FAIL = 1 };

    GameEvents() = delete;

    // Each is ignored while its state is already current.
    static void EnterReset();
    static void EnterGameplay();
    static void EnterLevelComplete(Result result, const std::vector<Vanto::Rewards::RewardQuantity>& rewards);
    // Time scale and the fixed step scaled at once (1 is normal speed). A speed of zero freezes
    // game time and keeps the fixed step; a negative or non-finite speed is ignored.
    static void SetGameSpeed(float scale);
    // SetGameSpeed(scale), back to normal after `duration` seconds of real time (each call
    // restores at its own time).
    static void SlowMotion(float duration, float scale);

    static inline State state = State::INIT;
    static inline engine::Event<> onReset;
    static inline engine::Event<> onGameplay;
    static inline engine::Event<Result, const std::vector<Vanto::Rewards::RewardQuantity>&> onLevelComplete;
    static inline engine::Event<> onWin;
    static inline engine::Event<> onFail;
};
