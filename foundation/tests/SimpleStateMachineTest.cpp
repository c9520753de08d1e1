/*
 * Checks the order in which a state machine calls its states: both states append to one string,
 * and the test compares the whole sequence at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "UtilitiesFixture.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/util/SimpleStateMachine.h"

namespace {

using engine::GameObject;

class RecordingState : public SimpleState {
public:
    RecordingState(std::string name, std::string& trace) : name_(std::move(name)), trace_(trace) {}
    void Tick() override { trace_ += name_ + ".Tick "; }
    void Exit() override { trace_ += name_ + ".Exit "; }
    // Hands over the requested state once and clears it, so a state entered again does not switch
    // away at once.
    std::shared_ptr<SimpleState> NextState() override { return std::exchange(next, nullptr); }
    void Enter() override { trace_ += name_ + ".Enter "; }
    void FixedTick() override { trace_ += name_ + ".FixedTick "; }
    std::shared_ptr<SimpleState> next;

private:
    std::string name_;
    // Held by reference, so the string has to outlive the states.
    std::string& trace_;
};

TEST_F(UtilitiesTest, StateMachineSwitchesInsteadOfTickingWhenAsked) {
    std::string trace;
    auto machine = GameObject::Create("Machine")->AddComponent<SimpleStateMachine>();
    Step();  // no state: nothing is called
    auto a = std::make_shared<RecordingState>("A", trace);
    auto b = std::make_shared<RecordingState>("B", trace);
    machine->SetState(a);
    EXPECT_EQ(a->owner, machine);
    machine->Update();
    a->next = b;
    // A names B as its successor, so this update runs A.Exit and B.Enter and ticks neither.
    machine->Update();
    EXPECT_EQ(machine->CurrentState(), b);
    EXPECT_EQ(b->owner, machine);
    machine->FixedUpdate();
    // Setting the current state again is not skipped: it gives B.Exit and B.Enter.
    machine->SetState(b);
    EXPECT_EQ(trace, "A.Enter A.Tick A.Exit B.Enter B.FixedTick B.Exit B.Enter ");
}

}  // namespace
