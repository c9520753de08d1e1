// FishingManager: the fishing mini-game's manager. This form holds what the rest of the game
// listens to: the kinds of catch and the static event raised once per successful attempt after
// its reward was handed out; the mini-game itself joins here with the fishing work. Main thread.
#pragma once

#include <variant>

#include "engine/core/Event.h"

class Animal;

enum class FishingRewardType { NOTHING = 0, COINS = 1, ANIMAL = 2 };

class FishingManager {
public:
    // What was caught: nothing, the coin amount, or the creature definition.
    using CatchDetail = std::variant<std::monostate, int, Animal*>;

    static inline engine::Event<FishingRewardType, const CatchDetail&> onFishCompleted;
};
