/*
 * Drives coroutine tasks with a clock that moves when a test calls AsyncRuntime::Tick, whose
 * argument is the time reached and not the time passed. The helper coroutines start running when
 * called, wait on a task or delay, and write what they saw through pointers into variables of the
 * test, which reads them between ticks. A completion on the main thread resumes awaiters inside
 * the completing call, while one from another thread leaves them for the next tick. ReportCapture
 * shows which faults were reported because nobody looked at them.
 */
#include "engine/async/Task.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AsyncTestSupport.h"
#include "engine/async/Async.h"

namespace engine {
namespace {

using TaskTest = testing::AsyncTest;

// Counts how many coroutine frames holding one have been torn down.
struct FrameProbe {
    // Points at a counter of the test, which has to outlive the coroutine.
    int* destroyed;
    ~FrameProbe() { ++*destroyed; }
};

struct Resumption {
    // Stays empty until the awaiter has gone on with a value, so it also tells whether it resumed
    // at all.
    std::optional<int> value;
    std::string error;
    std::thread::id thread;
};

// The task is taken by value, so the coroutine holds its own handle while suspended. After a
// caught fault it returns -1 and completes normally.
Task<int> AwaitAndRecord(Task<int> task, Resumption* out) {
    try {
        out->value = co_await task;
    } catch (const std::exception& e) {
        out->error = e.what();
    }
    // Stands after the try block, so the thread is recorded for a value and for a fault alike.
    out->thread = std::this_thread::get_id();
    co_return out->value.value_or(-1);
}

// The name is copied into the coroutine, because a reference to the caller's temporary would
// dangle after the delay.
Task<void> WaitThenRun(double seconds, std::vector<std::string>* log, std::string name) {
    co_await Delay(seconds);
    log->push_back(name);
}

Task<int> Fail(std::string message) {
    // The delay makes the fault arrive at a later tick, so tests can see the task unfinished
    // first.
    co_await Delay(1);
    throw std::runtime_error(message);
}

Task<void> WaitProbed(Task<void> task, int* destroyed, bool* finished, std::string* error) {
    // A local of the coroutine body, so the count rises when the body is left, whether it finished
    // or caught a cancellation.
    FrameProbe probe{destroyed};
    try {
        co_await task;
        *finished = true;
    } catch (const TaskCanceledException& e) {
        *error = e.what();
    }
}

TEST_F(TaskTest, CompletionFromAWorkerThreadResumesOnTheMainThreadAtTheNextTick) {
    TaskCompletionSource<int> source;
    Resumption resumed;
    Task<int> awaiting = AwaitAndRecord(source.Task(), &resumed);
    std::optional<int> continued;
    std::thread::id continuedOn;
    source.Task().ContinueWith([&](Task<int>& done) {
        continued = done.Result();
        continuedOn = std::this_thread::get_id();
    });

    // join returns after the result is set, so the checks below see a completed source whose
    // awaiters have not run yet.
    std::thread([source] { source.SetResult(7); }).join();
    EXPECT_TRUE(source.Task().IsCompleted());
    EXPECT_FALSE(resumed.value.has_value()) << "resumed on the worker thread";
    EXPECT_FALSE(continued.has_value());

    AsyncRuntime::Tick(0.016);
    EXPECT_EQ(resumed.value, 7);
    EXPECT_EQ(resumed.thread, std::this_thread::get_id());
    EXPECT_EQ(continued, 7);
    EXPECT_EQ(continuedOn, std::this_thread::get_id());
    ASSERT_TRUE(awaiting.IsCompleted());
    EXPECT_EQ(awaiting.Result(), 7);
}

TEST_F(TaskTest, CompletionOnTheMainThreadResumesInlineAndOnlyTheFirstSetCounts) {
    TaskCompletionSource<int> source;
    Resumption resumed;
    Task<int> awaiting = AwaitAndRecord(source.Task(), &resumed);
    EXPECT_FALSE(awaiting.IsCompleted());

    EXPECT_TRUE(source.SetResult(3));
    EXPECT_EQ(resumed.value, 3);
    EXPECT_TRUE(awaiting.IsCompleted());
    // A later attempt returns false and leaves the 3 in place, and so does cancelling.
    EXPECT_FALSE(source.SetResult(4));
    EXPECT_FALSE(source.SetCanceled());
    EXPECT_EQ(source.Task().Result(), 3);

    Resumption late;
    AwaitAndRecord(source.Task(), &late);  // already complete: goes on without suspending
    EXPECT_EQ(late.value, 3);
}

TEST_F(TaskTest, FaultsTravelToAwaitersAndResult) {
    testing::ReportCapture reports;
    Task<int> failing = Fail("no save file");
    Resumption resumed;
    Task<int> awaiting = AwaitAndRecord(failing, &resumed);
    EXPECT_FALSE(failing.IsCompleted());
    // Reading too early throws at once instead of waiting for the result.
    EXPECT_THROW(failing.Result(), std::logic_error) << "read before completion";

    AsyncRuntime::Tick(1);
    EXPECT_TRUE(failing.IsCompleted());
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
    ASSERT_TRUE(failing.Exception());
    EXPECT_EQ(resumed.error, "no save file");
    EXPECT_FALSE(awaiting.IsFaulted()) << "the awaiter caught it";

    EXPECT_EQ(Task<int>::FromResult(5).Result(), 5);
    Task<void>::FromResult().Result();
    auto stored = Task<std::string>::FromException(std::make_exception_ptr(std::out_of_range("x")));
    EXPECT_THROW(stored.Result(), std::out_of_range);
    // A Task made without a source or coroutine never completes, and reading it is the same error
    // as reading too early.
    EXPECT_THROW(Task<int>().Result(), std::logic_error);
    EXPECT_FALSE(Task<int>().IsCompleted());

    // Letting go of the last handles is the moment an unseen fault would be reported. These were
    // awaited or read, so the report stays empty.
    failing = {};
    stored = {};
    EXPECT_EQ(reports.Text(), "") << "observed faults are not reported";
}

TEST_F(TaskTest, AFireAndForgetFaultIsReportedOnceAndStopsOnlyThatTask) {
    testing::ReportCapture reports;
    std::vector<std::string> log;
    Fail("spawner lost its prefab");
    // Due at the same tick as the failing task but started after it, so its entry shows that the
    // fault did not cut the tick short.
    WaitThenRun(1, &log, "sibling");
    AsyncRuntime::Tick(1);

    EXPECT_EQ(log, std::vector<std::string>{"sibling"});
    EXPECT_EQ(reports.Count("spawner lost its prefab"), 1);

    // A faulted task still held is reported once its last handle goes, unless someone looked.
    Task<int> kept = Fail("kept but ignored");
    // The clock already stands at 1, so the one-second delay inside this task is due at 2.
    AsyncRuntime::Tick(2);
    EXPECT_EQ(reports.Count("kept but ignored"), 0);
    kept = {};
    EXPECT_EQ(reports.Count("kept but ignored"), 1);
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndKeepsOrder) {
    std::vector<TaskCompletionSource<int>> sources(3);
    std::vector<Task<int>> tasks;
    for (auto& source : sources) tasks.push_back(source.Task());
    Task<std::vector<int>> all = WhenAll(tasks);

    // The sources complete in the order 2, 0, 1, yet the results follow the list.
    sources[2].SetResult(30);
    sources[0].SetResult(10);
    EXPECT_FALSE(all.IsCompleted());
    sources[1].SetResult(20);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.Result(), (std::vector<int>{10, 20, 30}));

    // With nothing to wait for, the combined task is complete from the start; otherwise an awaiter
    // would hang.
    EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).IsCompleted());
    EXPECT_TRUE(WhenAll(std::vector<Task<void>>{}).IsCompleted());
}

TEST_F(TaskTest, WhenAllFaultsWithTheFirstFaultInOrderOnlyAfterAllFinish) {
    TaskCompletionSource<void> first, second, third;
    Task<void> all = WhenAll(std::vector<Task<void>>{first.Task(), second.Task(), third.Task()});
    // The third task fails before the second, but the second stands earlier in the list, so its
    // fault is the one passed on.
    third.SetException(std::make_exception_ptr(std::runtime_error("third")));
    second.SetException(std::make_exception_ptr(std::runtime_error("second")));
    EXPECT_FALSE(all.IsCompleted()) << "one task is still running";
    first.SetResult();
    ASSERT_TRUE(all.IsFaulted());
    try {
        all.Result();
        // Reached if Result does not throw, which would otherwise pass unnoticed.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "second");
    }

    TaskCompletionSource<std::string> text;
    // Tasks of different types can be combined, with no values returned. One is already done, one
    // is set by hand and one waits for the clock.
    Task<void> mixed = WhenAll(Task<int>::FromResult(1), text.Task(), Delay(0.5));
    text.SetResult("ready");
    EXPECT_FALSE(mixed.IsCompleted());
    AsyncRuntime::Tick(0.5);
    EXPECT_TRUE(mixed.IsCompleted());
    EXPECT_FALSE(mixed.IsFaulted());
}

TEST_F(TaskTest, DelaysFireOnTheSteppedRealtimeClock) {
    std::vector<std::string> log;
    WaitThenRun(1.0, &log, "one second");
    WaitThenRun(0.5, &log, "half second");
    WaitThenRun(1.0, &log, "one second, later start");
    // Zero and negative delays are complete at once, without a tick.
    EXPECT_TRUE(Delay(0).IsCompleted());
    EXPECT_TRUE(Delay(-1).IsCompleted());

    AsyncRuntime::Tick(0.49);
    EXPECT_TRUE(log.empty());
    AsyncRuntime::Tick(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"half second"});
    AsyncRuntime::Tick(0.2);  // the clock never runs backwards
    EXPECT_DOUBLE_EQ(AsyncRuntime::Now(), 0.5);
    // Starts at 0.5 and is due at 1.0, together with the two tasks started at time 0.
    WaitThenRun(0.5, &log, "started at 0.5");
    AsyncRuntime::Tick(1.0);
    // Tasks due at the same time run in the order in which they were started.
    EXPECT_EQ(log, (std::vector<std::string>{"half second", "one second", "one second, later start",
                                             "started at 0.5"}));
}

TEST_F(TaskTest, CancellingADelayFaultsItWithTaskCanceled) {
    testing::ReportCapture reports;
    CancellationTokenSource cancel;
    int destroyed = 0;
    bool finished = false;
    std::string error;
    WaitProbed(Delay(5, cancel.Token()), &destroyed, &finished, &error);
    Task<void> unobserved = Delay(5, cancel.Token());

    cancel.Cancel();  // on the main thread: the awaiter goes on inline
    EXPECT_FALSE(finished);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(unobserved.IsFaulted());
    // A delay asked for with a cancelled token is faulted from the start and does not wait for the
    // clock.
    EXPECT_THROW(Delay(1, cancel.Token()).Result(), TaskCanceledException) << "already cancelled";
    EXPECT_THROW(cancel.Token().ThrowIfCancellationRequested(), TaskCanceledException);

    // Cancelled from another thread, the awaiter resumes at the next tick on the main thread.
    CancellationTokenSource fromWorker;
    Resumption resumed;
    Task<void> pending = Delay(5, fromWorker.Token());
    pending.ContinueWith([&](Task<void>& done) {
        resumed.error = done.IsFaulted() ? "faulted" : "";
        resumed.thread = std::this_thread::get_id();
    });
    // The continuation must not run on the worker, so the error is still empty after join.
    std::thread([&] { fromWorker.Cancel(); }).join();
    EXPECT_TRUE(resumed.error.empty());
    // The clock is far from the 5 s delay, so what completes the task is the cancellation.
    AsyncRuntime::Tick(0.1);
    EXPECT_EQ(resumed.error, "faulted");
    EXPECT_EQ(resumed.thread, std::this_thread::get_id());

    unobserved = {};
    EXPECT_EQ(reports.Text(), "") << "cancellation is not a fault to report";
}

TEST_F(TaskTest, AbandonedTasksStillFinishAndFreeTheirFrames) {
    int destroyed = 0;
    bool finished = false;
    std::string error;

    // Nobody keeps the task: the coroutine still runs to the end, then its frame goes.
    WaitProbed(Delay(1), &destroyed, &finished, &error);
    EXPECT_EQ(destroyed, 0);
    AsyncRuntime::Tick(1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(destroyed, 1);

    // The only completion source goes away unset: the awaiter resumes with TaskCanceledException.
    std::optional<TaskCompletionSource<void>> source(std::in_place);
    WaitProbed(source->Task(), &destroyed, &finished, &error);
    // The coroutine still waits on the source's task. Without this cancellation it would never
    // resume and its frame would stay.
    source.reset();
    EXPECT_NE(error.find("completion source was destroyed"), std::string::npos);
    EXPECT_EQ(destroyed, 2);

    // Shutting the runtime down cancels what still waits on the clock.
    error.clear();
    // The error still held the text of the previous case, so it is cleared first; otherwise the
    // check after Reset would pass on the old text.
    WaitProbed(Delay(100), &destroyed, &finished, &error);
    // The awaiter has resumed by the time Reset returns, with no tick after it.
    AsyncRuntime::Reset();
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(destroyed, 3);
}

}  // namespace
}  // namespace engine
