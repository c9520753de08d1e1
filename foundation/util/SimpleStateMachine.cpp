/*
 * Drives one state at a time: both update callbacks first ask the current state for a successor
 * and let it work only when there is none. A state entered that way therefore does its first work
 * in a later callback. Requested switches go through the virtual SetState, so an override sees
 * them too.
 */
#include "foundation/util/SimpleStateMachine.h"

#include "engine/diag/Debug.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(SimpleStateMachine, "SimpleStateMachine", engine::MonoBehaviour) {}

void SimpleStateMachine::SetState(std::shared_ptr<SimpleState> state) {
    if (!state) {
        engine::Debug::LogError("SimpleStateMachine.SetState: no state given", this);
        return;
    }
    // Local handles keep each state alive through its own call, whatever that call switches to.
    if (std::shared_ptr<SimpleState> leaving = current_) leaving->Exit();
    state->owner = this;
    // While Enter runs, owner is already set but CurrentState() still returns the state being
    // left.
    state->Enter();
    current_ = std::move(state);
}

// Needs a current state; both callers check for one first.
bool SimpleStateMachine::SwitchIfAsked() {
    std::shared_ptr<SimpleState> asking = current_;
    std::shared_ptr<SimpleState> next = asking->NextState();
    if (!next) return false;
    SetState(std::move(next));
    return true;
}

void SimpleStateMachine::Update() {
    if (!current_) return;
    if (SwitchIfAsked()) return;
    std::shared_ptr<SimpleState> state = current_;
    state->Tick();
}

void SimpleStateMachine::FixedUpdate() {
    if (!current_) return;
    if (SwitchIfAsked()) return;
    std::shared_ptr<SimpleState> state = current_;
    state->FixedTick();
}
