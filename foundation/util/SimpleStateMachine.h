// SimpleStateMachine: a scene behaviour holding one current SimpleState. Each frame and each
// physics step it either switches to the state the current one asks for or lets the current
// one work (Tick in the frame, FixedTick in the physics step). States are plain objects shared
// between the machine and whoever made them. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

class SimpleStateMachine;

class SimpleState {
public:
    virtual ~SimpleState() = default;

    virtual void Tick() = 0;
    virtual void Exit() = 0;
    // The state to switch to, or none to stay.
    virtual std::shared_ptr<SimpleState> NextState() = 0;
    virtual void Enter() = 0;
    virtual void FixedTick() = 0;

    int32_t Status() const { return status_; }
    void set_Status(int32_t value) { status_ = value; }

    // Set by the machine when it enters this state.
    SimpleStateMachine* owner = nullptr;

private:
    int32_t status_ = 0;
};

class SimpleStateMachine : public engine::MonoBehaviour {
public:
    // Leaves the current state (Exit), then enters the new one (owner, Enter) and makes it
    // current; also when it is the current state already. An absent state logs an error and
    // changes nothing.
    virtual void SetState(std::shared_ptr<SimpleState> state);

    const std::shared_ptr<SimpleState>& CurrentState() const { return current_; }

    void Update() override;
    void FixedUpdate() override;

private:
    // The switch, if one is asked for; true when the machine switched.
    bool SwitchIfAsked();

    std::shared_ptr<SimpleState> current_;
};
