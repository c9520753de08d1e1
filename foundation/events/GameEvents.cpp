/*
 * Moves the game between its coarse states and announces each change, and sets the game speed.
 * Each entry stores the new state before raising its event, so listeners read the new state and a
 * repeated entry from within a listener returns at once.
 */
#include "foundation/events/GameEvents.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/time/Time.h"
#include "foundation/scheduling/DelayedInvoker.h"

namespace {
constexpr float kFixedStep = 0.02f;
}

void GameEvents::EnterReset() {
    if (state == State::MENU) return;
    state = State::MENU;
    engine::Debug::Log("<color=#00aa00>GameEvents => Enter Reset</color>");
    onReset.Raise();
    // Normal speed is restored after the listeners ran, so a speed set by one of them does not
    // last.
    engine::Time::set_timeScale(1);
    engine::Time::set_fixedDeltaTime(kFixedStep);
}

void GameEvents::EnterGameplay() {
    if (state == State::PLAYING) return;
    state = State::PLAYING;
    engine::Debug::Log("<color=#00aa00>GameEvents => Enter Gameplay</color>");
    onGameplay.Raise();
}

void GameEvents::EnterLevelComplete(Result result, const std::vector<Vanto::Rewards::RewardQuantity>& rewards) {
    if (state == State::COMPLETE) return;
    state = State::COMPLETE;
    engine::Debug::Log("<color=#00aa00>GameEvents => Enter Level Complete</color>");
    // General listeners hear of the completion before those of the win or fail event.
    onLevelComplete.Raise(result, rewards);
    if (result == Result::WIN)
        onWin.Raise();
    else
        onFail.Raise();
}

void GameEvents::SetGameSpeed(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        engine::Debug::LogWarning("GameEvents: game speed " + std::to_string(scale) + " ignored");
        return;
    }
    engine::Time::set_timeScale(scale);
    // At half speed the step becomes 0.01, which keeps about 50 fixed steps per real second. Zero
    // is left out because a step must have a length.
    if (scale > 0) engine::Time::set_fixedDeltaTime(kFixedStep * scale);
}

void GameEvents::SlowMotion(float duration, float scale) {
    SetGameSpeed(scale);
    DelayedInvoker::Schedule([] { SetGameSpeed(1); }, duration, "");
}

namespace {
// A new run starts before any state, with no listeners.
ENGINE_RUN_RESET([] {
    GameEvents::state = GameEvents::State::INIT;
    GameEvents::onReset.Clear();
    GameEvents::onGameplay.Clear();
    GameEvents::onLevelComplete.Clear();
    GameEvents::onWin.Clear();
    GameEvents::onFail.Clear();
});
}  // namespace
