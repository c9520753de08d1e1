#include "foundation/events/GameEvents.h"

#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/time/Time.h"

namespace {
constexpr float kFixedStep = 0.02f;
}

void GameEvents::EnterReset() {
    if (state == State::MENU) return;
    state = State::MENU;
    engine::Debug::Log("<color=#00aa00>GameEvents => Enter Reset</color>");
    onReset.Raise();
    engine::Time::set_timeScale(1);
    engine::Time::set_fixedDeltaTime(kFixedStep);
}

void GameEvents::EnterGameplay() {
    if (state == State::PLAYING) return;
    state = State::PLAYING;
    engine::Debug::Log("<color=#00aa00>GameEvents => Enter Gameplay</color>");
    onGameplay.Raise();
}

namespace {
// Each run starts in no state, nobody listening.
[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] {
    GameEvents::state = GameEvents::State::INIT;
    GameEvents::onReset.Clear();
    GameEvents::onGameplay.Clear();
});
}  // namespace
