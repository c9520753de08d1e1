// GameEvents: the coarse game state (menu, gameplay) with an event for entering each. This form
// holds the reset and gameplay steps the world's screens use; the other states join here with the
// foundation. Process-wide static state; main thread.
#pragma once

#include "engine/core/Event.h"

class GameEvents {
public:
    enum class State { INIT = 0, MENU = 1, PLAYING = 2, COMPLETE = 3 };

    GameEvents() = delete;

    // Each is ignored while its state is already current.
    static void EnterReset();
    static void EnterGameplay();

    static inline State state = State::INIT;
    static inline engine::Event<> onReset;
    static inline engine::Event<> onGameplay;
};
