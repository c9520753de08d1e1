/*
 * Checks that work queued from any thread runs on the main thread, and only when that thread
 * pumps. Each test enqueues lambdas that write to locals captured by reference, then pumps and
 * inspects those locals. The count returned by Pump shows which items belonged to that pass.
 */
#include "engine/async/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AsyncTestSupport.h"

namespace engine {
namespace {

using DispatcherTest = testing::AsyncTest;

TEST_F(DispatcherTest, RunsInOrderAndLeavesWorkQueuedDuringAPumpForTheNext) {
    std::vector<std::string> ran;
    MainThreadDispatcher::Enqueue([&] { ran.push_back("a"); });
    MainThreadDispatcher::Enqueue([&] {
        ran.push_back("b");
        // Enqueued while the pump is running, so it waits: the three passes return 3, 1 and 0.
        MainThreadDispatcher::Enqueue([&] { ran.push_back("queued by b"); });
    });
    MainThreadDispatcher::Enqueue([&] { ran.push_back("c"); });

    EXPECT_EQ(MainThreadDispatcher::Pump(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(MainThreadDispatcher::Pump(), 1u);
    EXPECT_EQ(ran.back(), "queued by b");
    EXPECT_EQ(MainThreadDispatcher::Pump(), 0u);
}

TEST_F(DispatcherTest, AnEscapingExceptionIsReportedAndTheRestStillRuns) {
    testing::ReportCapture reports;
    bool laterRan = false;
    MainThreadDispatcher::Enqueue([] { throw std::runtime_error("queued work failed"); });
    // An int carries no message as a std::exception does, so it is reported as an unknown
    // exception.
    MainThreadDispatcher::Enqueue([] { throw 42; });
    MainThreadDispatcher::Enqueue([&] { laterRan = true; });

    // Items that throw still count as run.
    EXPECT_EQ(MainThreadDispatcher::Pump(), 3u);
    EXPECT_TRUE(laterRan);
    EXPECT_EQ(reports.Count("queued work failed"), 1);
    EXPECT_EQ(reports.Count("unknown exception"), 1);
}

TEST_F(DispatcherTest, WorkFromOtherThreadsRunsOnTheMainThreadInEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread::id> ranOn;
    bool workerSawMain = true;
    // Starts at a nonzero value so that a later 0 proves the worker's Pump call returned it.
    std::size_t pumpedOffMain = 99;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            if (t == 0) {
                workerSawMain = MainThreadDispatcher::IsMainThread();
                testing::ReportCapture quiet;
                pumpedOffMain = MainThreadDispatcher::Pump();
            }
            for (int i = 0; i < kEach; ++i) {
                // The loop values t and i are copied because the lambda runs after the loop has
                // moved on. The shared vectors need no lock, as they are touched only during the
                // main thread's pump.
                MainThreadDispatcher::Enqueue([&, t, i] {
                    seen[t].push_back(i);
                    ranOn.push_back(std::this_thread::get_id());
                });
            }
        });
    }
    // Joining first guarantees all 800 items are queued before the counted pump.
    for (auto& thread : threads) thread.join();

    EXPECT_FALSE(workerSawMain);
    EXPECT_EQ(pumpedOffMain, 0u);
    EXPECT_TRUE(MainThreadDispatcher::IsMainThread());
    EXPECT_EQ(MainThreadDispatcher::Pump(), std::size_t{kThreads * kEach});
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), std::size_t{kEach});
        // Order is checked within each thread only; how the threads interleave is left open.
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i);
    }
    for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
}  // namespace engine
