// Scheduling rules of coroutines and delayed calls, driven through the scheduler directly with
// bare behaviours (no game object); the lifecycle side (deactivate, destroy) is tested at the
// end, with behaviours on game objects.
#include "engine/async/Coroutine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "LogCapture.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/src/async/CoroutineScheduler.h"

namespace {

using namespace engine;
using engine::testing::LogCapture;
using Trace = std::vector<std::string>;

// Owner for the routines and the delayed calls. Invoke finds its target by the registered name, so
// the strings here must match those the tests pass; Fail throws each time so that the repeat logic
// can be checked after an error.
class Probe : public MonoBehaviour {
public:
    int ticks = 0;
    Probe() {
        RegisterMessage("Tick", [this] { ++ticks; });
        RegisterMessage("Fail", [] { throw std::runtime_error("tick failed"); });
    }
};

// Pushes name1 to name<count> with a yield between entries. The name is taken by value because it
// must live in the coroutine frame across yields; a reference to the caller's temporary would
// dangle after the first one. The trace pointer has to outlive the routine.
Routine Steps(Trace* trace, std::string name, int count) {
    for (int i = 1; i <= count; ++i) {
        trace->push_back(name + std::to_string(i));
        // No yield follows the last entry, so the routine ends in the same resume that pushes it.
        // A count of 3 needs two resumes after the start, and a count of 1 ends inside Start.
        if (i < count) co_yield nullptr;
    }
}

template <class W>
Routine WaitThen(Trace* trace, std::string name, W wait) {
    // The wait object is a parameter held in the frame and is moved into the yield, so one
    // template serves time waits and predicate waits alike.
    co_yield std::move(wait);
    trace->push_back(name);
}

Routine Parent(Trace* trace) {
    trace->push_back("p1");
    // Yielding a Routine runs it nested in this one: c1 is pushed during the same call that pushed
    // p1, and p2 has to wait until the child has run to its end.
    co_yield Steps(trace, "c", 3);
    trace->push_back("p2");
    co_yield Steps(trace, "quick", 1);  // ends at once: the parent goes straight on
    trace->push_back("p3");
}

Routine Spawner(Trace* trace, MonoBehaviour* owner) {
    co_yield nullptr;
    trace->push_back("spawn");
    // Reached from inside RunUpdate, so the scheduler gains a routine while it is working through
    // its update pass.
    CoroutineScheduler::Start(owner, Steps(trace, "late", 2));
}

Routine Throws(Trace* trace) {
    trace->push_back("before");
    co_yield nullptr;
    throw std::runtime_error("routine broke");
}

// Held as a local of a coroutine, it reports when the frame is destroyed. That makes the release
// of a suspended routine's locals visible, even though the body never runs to its end.
struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

Routine Guarded(int* destroyed, int* resumed) {
    // Lives in the frame from the start, since the body runs up to the first yield at once. Both
    // pointers must stay valid until the frame is gone.
    Guard g{destroyed};
    for (;;) {
        co_yield nullptr;
        ++*resumed;
    }
}

// Counts its live copies: a copy destroyed twice drives the count below zero.
struct Counted {
    static int live;
    Counted() { ++live; }
    // Declaring the copy constructor suppresses the implicit move, so moving a lambda that holds a
    // Counted comes through here as well and the tally stays exact.
    Counted(const Counted&) { ++live; }
    ~Counted() { --live; }
};
int Counted::live = 0;

Routine WaitsOnOwnedState(Trace* trace, bool* ready) {
    // The predicates below capture this shared_ptr, a string and a Counted, which all need their
    // destructors run exactly once. A predicate copy that is dropped twice or leaked would show in
    // Counted::live.
    auto shared = std::make_shared<std::string>("shared");
    const std::string text = "text";
    const Counted counted;
    // Named before the yield: the documented way to wait on a condition that owns state.
    auto isReady = [ready, shared, text, counted] { return *ready && *shared == "shared" && text == "text"; };
    // Passes the named lambda as an lvalue. Its original stays a local of this frame while the
    // wait is pending, and is destroyed with the frame.
    co_yield WaitUntil(isReady);
    trace->push_back("until");
    auto notReady = [ready, counted] { return !*ready; };
    co_yield WaitWhile(notReady);
    trace->push_back("while");
}

// A predicate that owns state may not be a temporary of the yield (this compiler destroys such a
// temporary twice); one that only refers to state may.
struct OwningPredicate {
    // The string gives the predicate a destructor with real work to do, which is what sets it
    // apart from a lambda that captures references.
    std::string state;
    bool operator()() const { return state.empty(); }
};
// is_constructible with a plain type asks about an rvalue, that is, a temporary; with a reference
// type, as in the later checks, it asks about a named object. The same predicate type is therefore
// refused here and accepted as OwningPredicate&.
static_assert(!std::is_constructible_v<WaitUntil, OwningPredicate>);
static_assert(!std::is_constructible_v<WaitWhile, OwningPredicate>);
// A std::function may hold a callable that owns state, so a temporary one is refused whatever it
// wraps, while a named one is accepted.
static_assert(!std::is_constructible_v<WaitUntil, std::function<bool()>>);
static_assert(std::is_constructible_v<WaitUntil, OwningPredicate&>);
static_assert(std::is_constructible_v<WaitUntil, const std::function<bool()>&>);
static_assert(std::is_constructible_v<WaitUntil, decltype([] { return true; })>);
static_assert(std::is_constructible_v<WaitWhile, bool (*)()>);

// Starts Steps as a routine of its own and hands its handle out through inner, then waits on that
// handle. Unlike the nested form in Parent, the two routines have separate lifetimes, and stopping
// this one does not stop the other.
Routine AwaitsStarted(Trace* trace, MonoBehaviour* owner, CoroutineHandle* inner, int steps) {
    trace->push_back("outer");
    *inner = CoroutineScheduler::Start(owner, Steps(trace, "inner", steps));
    co_yield *inner;
    trace->push_back("outer done");
}

Routine StopsItself(Trace* trace, CoroutineHandle* self) {
    // Gives the caller time to store the handle that Start returns. Start runs the body up to here
    // before it returns, so *self is still empty until then.
    co_yield nullptr;
    // The routine is executing at this moment, so its frame cannot be torn down yet. Control comes
    // back from Stop, the next entry is pushed, and the following yield is where it ends.
    CoroutineScheduler::Stop(*self);
    trace->push_back("after stop, until the yield");
    co_yield nullptr;
    trace->push_back("never");
}

// Keeps the task by value in the frame so that Result can be read after the wait. The line after
// the yield is reached only when the task succeeded: a failed or empty task ends the routine at
// the yield.
Routine AwaitTask(Trace* trace, Task<int> task) {
    co_yield task;
    trace->push_back("got " + std::to_string(task.Result()));
}

Routine CountFixed(int* count, int steps) {
    for (int i = 0; i < steps; ++i) {
        co_yield WaitForFixedUpdate();
        ++*count;
    }
}

Routine CountEndOfFrame(int* count) {
    for (;;) {
        co_yield WaitForEndOfFrame();
        ++*count;
    }
}

// Drives Time and the scheduler by hand instead of through Engine. Both are reached through static
// calls, so their state would carry over from one test to the next without the resets here.
class CoroutineTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override {
        // Runs before the fixture's members are destroyed. Endless routines such as
        // CountEndOfFrame are dropped while owner_ and trace_, which routines may point to, still
        // exist.
        CoroutineScheduler::Clear();
        Time::Reset();
    }
    // One frame in the engine's order.
    void Frame(float delta = 0.125f) {
        Time::BeginFrame(delta);
        // One frame may hold no fixed step or several, depending on the time built up, and the
        // fixed waits are resumed once per step. The default delta of 0.125 is exact in binary, so
        // sums such as four frames making 0.5 carry no rounding error.
        while (Time::FixedStepDue()) {
            Time::BeginFixedStep();
            CoroutineScheduler::RunFixed();
            Time::EndFixedStep();
        }
        CoroutineScheduler::RunUpdate();
        CoroutineScheduler::RunEndOfFrame();
    }
    LogCapture log_;
    Probe owner_;
    Trace trace_;
};

TEST_F(CoroutineTest, RunsAtOnceThenOneStepPerFrame) {
    CoroutineHandle h = CoroutineScheduler::Start(&owner_, Steps(&trace_, "s", 3));
    EXPECT_EQ(trace_, (Trace{"s1"}));
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->IsRunning());
    EXPECT_EQ(h->owner(), &owner_);
    // Called without BeginFrame, so no new frame has begun and the routine must stay at its first
    // yield.
    CoroutineScheduler::RunUpdate();  // same frame as the start: not resumed
    EXPECT_EQ(trace_.size(), 1u);
    Frame();
    EXPECT_EQ(trace_, (Trace{"s1", "s2"}));
    Frame();
    EXPECT_EQ(trace_, (Trace{"s1", "s2", "s3"}));
    EXPECT_FALSE(h->IsRunning());
    EXPECT_EQ(CoroutineScheduler::RunningCount(), 0u);
}

TEST_F(CoroutineTest, StartedDuringUpdateWaitsForTheNextFrame) {
    // The spawn happens in the update pass of the first frame. late1 is pushed at once by Start,
    // but late2 has to wait for the second frame even though that pass is still going on.
    CoroutineScheduler::Start(&owner_, Spawner(&trace_, &owner_));
    Frame();
    EXPECT_EQ(trace_, (Trace{"spawn", "late1"}));
    Frame();
    EXPECT_EQ(trace_, (Trace{"spawn", "late1", "late2"}));
}

TEST_F(CoroutineTest, NestedRoutinesRunToTheirEndBeforeTheParent) {
    CoroutineScheduler::Start(&owner_, Parent(&trace_));
    EXPECT_EQ(trace_, (Trace{"p1", "c1"}));
    Frame();
    EXPECT_EQ(trace_, (Trace{"p1", "c1", "c2"}));
    Frame();
    // The last child step, the end of the child, the whole of quick and the end of the parent fall
    // into one resume: returning from a nested routine costs no extra frame.
    EXPECT_EQ(trace_, (Trace{"p1", "c1", "c2", "c3", "p2", "quick1", "p3"}));
    EXPECT_EQ(CoroutineScheduler::RunningCount(), 0u);
}

TEST_F(CoroutineTest, SecondsOnScaledOrRealTimeAndConditions) {
    bool ready = false;
    Time::set_timeScale(0.5f);
    CoroutineScheduler::Start(&owner_, WaitThen(&trace_, "scaled", WaitForSeconds(0.5f)));
    CoroutineScheduler::Start(&owner_, WaitThen(&trace_, "real", WaitForSecondsRealtime(0.5f)));
    // The lambda refers to ready by reference, so it may be a temporary of the call, and later
    // changes to ready are seen by the wait.
    CoroutineScheduler::Start(&owner_, WaitThen(&trace_, "until", WaitUntil([&] { return ready; })));
    CoroutineScheduler::Start(&owner_, WaitThen(&trace_, "while", WaitWhile([&] { return !ready; })));
    for (int i = 0; i < 4; ++i) Frame(0.125f);  // 0.5 s real, 0.25 s scaled
    EXPECT_EQ(trace_, (Trace{"real"}));
    Time::set_timeScale(0.0f);
    for (int i = 0; i < 8; ++i) Frame(0.125f);  // scaled time stands still
    EXPECT_EQ(trace_, (Trace{"real"}));
    // 0.25 s of scaled time has passed so far. The next frame brings it to 0.375, still short of
    // 0.5, and the one after reaches 0.5 and releases the wait.
    Time::set_timeScale(1.0f);
    Frame(0.125f);
    EXPECT_EQ(trace_, (Trace{"real"}));
    Frame(0.125f);  // 0.5 s of scaled time
    EXPECT_EQ(trace_, (Trace{"real", "scaled"}));
    ready = true;
    Frame();
    EXPECT_EQ(trace_, (Trace{"real", "scaled", "until", "while"}));
}

TEST_F(CoroutineTest, ConditionsThatOwnStateKeepItUntilTheRoutineEnds) {
    bool ready = false;
    CoroutineScheduler::Start(&owner_, WaitsOnOwnedState(&trace_, &ready));
    Frame();
    EXPECT_TRUE(trace_.empty());
    ready = true;
    // With ready set, the first wait is released and notReady is already false, so two frames are
    // enough to take the routine through both waits to its end.
    Frame();
    Frame();
    EXPECT_EQ(trace_, (Trace{"until", "while"}));
    EXPECT_EQ(CoroutineScheduler::RunningCount(), 0u);
    EXPECT_EQ(Counted::live, 0) << "every copy destroyed exactly once";
}

TEST_F(CoroutineTest, YieldingAStartedRoutineWaitsForItsEnd) {
    CoroutineHandle inner;
    CoroutineScheduler::Start(&owner_, AwaitsStarted(&trace_, &owner_, &inner, 3));
    EXPECT_EQ(trace_, (Trace{"outer", "inner1"}));
    Frame();
    Frame();
    EXPECT_EQ(trace_, (Trace{"outer", "inner1", "inner2", "inner3"}));
    EXPECT_FALSE(inner->IsRunning());
    // inner3 was pushed in the second frame and ended the inner routine, yet the outer one goes on
    // only in this third frame. That differs from a nested child, whose parent continues in the
    // same resume.
    Frame();
    EXPECT_EQ(trace_, (Trace{"outer", "inner1", "inner2", "inner3", "outer done"}));

    trace_.clear();
    // With one step the inner routine ends inside Start, so the handle that is yielded already
    // belongs to a finished routine. The wait must still complete, here after one frame.
    CoroutineScheduler::Start(&owner_, AwaitsStarted(&trace_, &owner_, &inner, 1));
    Frame();
    EXPECT_EQ(trace_, (Trace{"outer", "inner1", "outer done"})) << "an ended routine holds nothing up";
    EXPECT_EQ(CoroutineScheduler::RunningCount(), 0u);
}

TEST_F(CoroutineTest, StoppingTheWaitingRoutineLeavesTheOneItStartedRunning) {
    CoroutineHandle inner;
    CoroutineHandle outer = CoroutineScheduler::Start(&owner_, AwaitsStarted(&trace_, &owner_, &inner, 3));
    // The outer routine is suspended on the inner handle at this point. Stopping it removes the
    // waiter alone, and the inner one goes on to push its remaining two entries.
    CoroutineScheduler::Stop(outer);
    Frame();
    Frame();
    EXPECT_EQ(trace_, (Trace{"outer", "inner1", "inner2", "inner3"}));
    EXPECT_FALSE(outer->IsRunning());
}

TEST_F(CoroutineTest, FixedStepAndEndOfFrameWaitsResumeOncePerPhase) {
    int fixed = 0, endOfFrame = 0;
    CoroutineScheduler::Start(&owner_, CountFixed(&fixed, 4));
    CoroutineScheduler::Start(&owner_, CountEndOfFrame(&endOfFrame));
    Frame(0.06f);  // three fixed steps
    EXPECT_EQ(fixed, 3);
    EXPECT_EQ(endOfFrame, 1);
    Frame(0.01f);  // no fixed step this frame
    EXPECT_EQ(fixed, 3);
    EXPECT_EQ(endOfFrame, 2);
    // Long enough for several fixed steps, but the routine counts its fourth and ends, so the
    // total stops at 4.
    Frame(0.1f);
    EXPECT_EQ(fixed, 4);
}

TEST_F(CoroutineTest, StoppingReleasesTheRoutineAndItsLocals) {
    int destroyed = 0, resumed = 0;
    Probe other;
    CoroutineHandle a = CoroutineScheduler::Start(&owner_, Guarded(&destroyed, &resumed));
    CoroutineHandle b = CoroutineScheduler::Start(&owner_, Guarded(&destroyed, &resumed));
    CoroutineHandle c = CoroutineScheduler::Start(&other, Guarded(&destroyed, &resumed));
    Frame();
    EXPECT_EQ(resumed, 3);
    other.StopCoroutine(a);  // not its routine: nothing happens
    EXPECT_TRUE(a->IsRunning());
    // The frame is released within the call: destroyed is 1 straight away, without a Frame in
    // between.
    owner_.StopCoroutine(a);
    EXPECT_FALSE(a->IsRunning());
    EXPECT_EQ(destroyed, 1);
    // Takes b, the last routine of owner_, and leaves c, which belongs to other. The next frame
    // therefore raises resumed by one, from 3 to 4.
    CoroutineScheduler::StopAllFor(&owner_);
    EXPECT_FALSE(b->IsRunning());
    EXPECT_TRUE(c->IsRunning());
    EXPECT_EQ(destroyed, 2);
    Frame();
    EXPECT_EQ(resumed, 4);

    CoroutineHandle self;
    // The handle is declared first and assigned afterwards because the routine is given its
    // address. The second Frame below shows that the stopped routine is not resumed again.
    self = CoroutineScheduler::Start(&owner_, StopsItself(&trace_, &self));
    Frame();
    Frame();
    EXPECT_EQ(trace_, (Trace{"after stop, until the yield"}));
    EXPECT_FALSE(self->IsRunning());
}

TEST_F(CoroutineTest, OwnerGoneEndsItsRoutines) {
    int destroyed = 0, resumed = 0;
    auto* doomed = new Probe();
    CoroutineHandle h = CoroutineScheduler::Start(doomed, Guarded(&destroyed, &resumed));
    // Nothing stops the routine before its owner goes. After the next frame its locals must have
    // been released and its body must not have been resumed, since it could otherwise use the dead
    // owner.
    delete doomed;
    Frame();
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(h->IsRunning());
}

TEST_F(CoroutineTest, ExceptionEndsOnlyThatRoutine) {
    CoroutineHandle bad = CoroutineScheduler::Start(&owner_, Throws(&trace_));
    CoroutineHandle good = CoroutineScheduler::Start(&owner_, Steps(&trace_, "g", 3));
    // Resumes both: the first routine throws after its yield, and the second, started after it,
    // still gets its step in the same frame. The text logged is the exception's what().
    Frame();
    EXPECT_FALSE(bad->IsRunning());
    EXPECT_TRUE(good->IsRunning());
    EXPECT_EQ(trace_, (Trace{"before", "g1", "g2"}));
    auto messages = log_.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, LogType::Exception);
    EXPECT_EQ(messages[0].text, "routine broke");
}

TEST_F(CoroutineTest, WaitingOnATaskResumesInTheFrameAfterItCompletes) {
    TaskCompletionSource<int> ok, failed;
    CoroutineHandle waiting = CoroutineScheduler::Start(&owner_, AwaitTask(&trace_, ok.Task()));
    CoroutineHandle failing = CoroutineScheduler::Start(&owner_, AwaitTask(&trace_, failed.Task()));
    // The empty task is found at the yield inside Start, so the handle exists but its routine has
    // already ended, and its error becomes the first of the two messages.
    CoroutineHandle empty = CoroutineScheduler::Start(&owner_, AwaitTask(&trace_, Task<int>()));
    EXPECT_FALSE(empty->IsRunning());
    Frame();
    Frame();
    ok.SetResult(7);
    // Completion only marks the tasks. The waiting routines are resumed or ended by the next
    // Frame, where the stored exception is logged and Result is not read.
    failed.SetException(std::make_exception_ptr(std::runtime_error("request failed")));
    EXPECT_TRUE(trace_.empty()) << "a routine is never resumed from inside the completing call";
    EXPECT_TRUE(waiting->IsRunning());
    Frame();
    EXPECT_EQ(trace_, (Trace{"got 7"}));
    EXPECT_FALSE(waiting->IsRunning());
    EXPECT_FALSE(failing->IsRunning());
    auto messages = log_.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "a coroutine waited on an empty Task");
    EXPECT_EQ(messages[1].text, "request failed");
}

TEST_F(CoroutineTest, StartOnABehaviourWithoutAnActiveObjectIsRefused) {
    // Goes through the behaviour, which checks for an active game object, where the other tests
    // call the scheduler directly. The empty trace also shows that creating a Routine runs none of
    // its body.
    CoroutineHandle h = owner_.StartCoroutine(Steps(&trace_, "s", 2));
    EXPECT_FALSE(h);
    EXPECT_TRUE(trace_.empty());
    EXPECT_TRUE(log_.Contains(LogType::Error, "inactive"));
}

TEST_F(CoroutineTest, InvokeCallsTheMessageOnScaledTime) {
    owner_.Invoke("Tick", 0.25f);
    EXPECT_TRUE(owner_.IsInvoking("Tick"));
    Frame(0.125f);
    EXPECT_EQ(owner_.ticks, 0);
    Frame(0.125f);
    EXPECT_EQ(owner_.ticks, 1);
    EXPECT_FALSE(owner_.IsInvoking("Tick"));

    // Raises the cap on a frame's delta so that the 1.0 s frames below count in full.
    Time::set_maximumDeltaTime(10.0f);
    owner_.InvokeRepeating("Tick", 0.5f, 0.25f);
    Frame(0.25f);
    EXPECT_EQ(owner_.ticks, 1);
    Frame(0.25f);
    EXPECT_EQ(owner_.ticks, 2);
    // The first call came at 0.5 s after the request. This frame goes on to 1.5 s and so covers
    // the calls due at 0.75, 1.0, 1.25 and 1.5, which takes ticks from 2 to 6.
    Frame(1.0f);  // covers four periods
    EXPECT_EQ(owner_.ticks, 6);
    Time::set_timeScale(0.0f);
    Frame(1.0f);
    EXPECT_EQ(owner_.ticks, 6);
    Time::set_timeScale(1.0f);
    owner_.CancelInvoke("Tick");
    EXPECT_FALSE(owner_.IsInvoking("Tick"));
    Frame(1.0f);
    EXPECT_EQ(owner_.ticks, 6);
}

TEST_F(CoroutineTest, InvokeErrorsAreLoggedAndDoNotStopRepeating) {
    owner_.Invoke("Missing", 0.0f);
    owner_.InvokeRepeating("Fail", 0.0f, 0.125f);
    owner_.InvokeRepeating("Tick", 0.0f, 0.0f);  // refused
    // Ends at 0.125 s, so the calls due at 0 and at 0.125 both fall into it; the second frame adds
    // the one at 0.25. The exception thrown by one call does not cancel those after it.
    Frame(0.125f);
    Frame(0.125f);
    EXPECT_TRUE(log_.Contains(LogType::Error, "'Missing' is not a message"));
    EXPECT_TRUE(log_.Contains(LogType::Error, "repeat rate"));
    EXPECT_EQ(log_.Count(LogType::Exception), 3u);  // at 0, 0.125 and 0.25
    EXPECT_TRUE(owner_.IsInvoking("Fail"));
    EXPECT_FALSE(owner_.IsInvoking("Missing"));
    // Without a name it cancels what is still pending, here the repeating Fail. Tick was refused
    // for its zero rate, so ticks stays at 0.
    owner_.CancelInvoke();
    EXPECT_FALSE(owner_.IsInvoking("Fail"));
    EXPECT_EQ(owner_.ticks, 0);
}

// Coroutines as game code sees them: owned by a behaviour on a game object, stopped when the
// object is deactivated or destroyed, kept when only the behaviour is disabled.
class Ticker : public MonoBehaviour {
public:
    // Raised after the yield in Count, so it equals the number of resumes and stays 0 through the
    // start itself.
    int steps = 0;
    int ticks = 0;
    Ticker() {
        RegisterMessage("Tick", [this] { ++ticks; });
    }
    Routine Count() {
        for (;;) {
            co_yield nullptr;
            ++steps;
        }
    }
    Routine Fail() {
        co_yield nullptr;
        throw std::runtime_error("step failed");
    }
};

class CoroutineLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        options.logToStderr = false;
        // Must come before the object is created, and Shutdown in TearDown closes what it opened.
        // These tests go through Engine::Step, not the hand-driven Frame used above.
        Engine::Initialize(options);
        object_ = GameObject::Create("Hero");
        ticker_ = object_->AddComponent<Ticker>();
    }
    void TearDown() override { Engine::Shutdown(); }
    LogCapture log_;
    GameObject* object_ = nullptr;
    Ticker* ticker_ = nullptr;
};

TEST_F(CoroutineLifecycleTest, DisablingKeepsRoutinesDeactivatingStopsThem) {
    CoroutineHandle h = ticker_->StartCoroutine(ticker_->Count());
    ASSERT_TRUE(h);
    Engine::Step(0.1f);
    EXPECT_EQ(ticker_->steps, 1);
    ticker_->set_enabled(false);
    // The behaviour is disabled but its object is still active, so the routine gets its second
    // step.
    Engine::Step(0.1f);
    EXPECT_EQ(ticker_->steps, 2);
    EXPECT_TRUE(h->IsRunning());

    object_->SetActive(false);
    EXPECT_FALSE(h->IsRunning());
    object_->SetActive(true);
    Engine::Step(0.1f);
    EXPECT_EQ(ticker_->steps, 2);

    EXPECT_TRUE(ticker_->StartCoroutine(ticker_->Count()));
    // Stops the routine started just before. The start that follows is refused with a null handle
    // and an error naming the object.
    object_->SetActive(false);
    EXPECT_EQ(ticker_->StartCoroutine(ticker_->Count()), nullptr);
    EXPECT_TRUE(log_.Contains(LogType::Error, "'Hero' is inactive"));
}

TEST_F(CoroutineLifecycleTest, DestroyingTheObjectStopsRoutinesAndCalls) {
    CoroutineHandle h = ticker_->StartCoroutine(ticker_->Count());
    ticker_->InvokeRepeating("Tick", 0.0f, 0.1f);
    Engine::Step(0.1f);
    EXPECT_EQ(ticker_->steps, 1);
    Ref<Ticker> ref(ticker_);
    // Only requests the destruction; the object goes at the end of the next step. ref was made
    // beforehand because ticker_ is dangling from then on.
    Object::Destroy(object_);
    Engine::Step(0.1f);  // destroyed at the end of this frame
    EXPECT_FALSE(ref);
    EXPECT_FALSE(h->IsRunning());
    Engine::Step(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(CoroutineLifecycleTest, ExceptionIsLoggedWithTheObjectName) {
    ticker_->StartCoroutine(ticker_->Fail());
    CoroutineHandle other = ticker_->StartCoroutine(ticker_->Count());
    // Fail was started first and throws in this step, but Count stays running. The log entry
    // carries the object's name as its context.
    Engine::Step(0.1f);
    ASSERT_EQ(log_.Count(LogType::Exception), 1u);
    EXPECT_EQ(log_.messages().back().context, "Hero");
    EXPECT_TRUE(other->IsRunning());
}

}  // namespace
