/*
 * Runs the host service alone in the core and steps engine frames by hand, so timers, routines,
 * frame events and the main-thread queue can be checked frame by frame. SetUp starts the core
 * before each test, and the fixture's TearDown stops it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "FrameworkFixture.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "framework/core/Core.h"
#include "framework/host/HostService.h"
#include "framework/utility/ThreadUtility.h"

using namespace Velloran;
using engine::LogType;

namespace {

class HostServiceTest : public frameworktests::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Core::SetServiceTypeSource([] {
            return std::vector<const engine::TypeInfo*>{engine::TypeRegistry::Find("Velloran.IHostService")};
        });
        Core::Initialize(nullptr);
        host_ = Core::HostService();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests use
        // host_ without checking it.
        ASSERT_TRUE(host_);
    }
    std::shared_ptr<IHostService> host_;
};

TEST_F(HostServiceTest, TimedCallbackAtAFixedFrameRate) {
    int frame = 0, calledAt = 0;
    host_->AddFrame([&] { ++frame; });
    host_->InvokeAfter([&] { calledAt = frame; }, 0.5f);
    // Fourteen frames of 1/30 s make about 0.467 s, short of the 0.5 s delay; the fifteenth
    // reaches it.
    StepFrames(14, 1.0f / 30.0f);
    EXPECT_EQ(calledAt, 0);
    StepFrames(1, 1.0f / 30.0f);
    EXPECT_EQ(calledAt, 15);
    StepFrames(30, 1.0f / 30.0f);
    EXPECT_EQ(calledAt, 15);  // once
}

TEST_F(HostServiceTest, ScaledTimeStoppedHoldsTheCallbackButRealTimeDoesNot) {
    engine::Time::set_timeScale(0.0f);
    bool scaled = false, real = false;
    host_->InvokeAfter([&] { scaled = true; }, 0.1f);
    host_->InvokeAfterRealtime([&] { real = true; }, 0.1f);
    // Sixty frames make one second of real time, well past 0.1 s, while scaled time stays at zero.
    StepFrames(60);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
}

TEST_F(HostServiceTest, CancellingTwiceWarnsTheSecondTime) {
    bool called = false;
    HostHandle handle = host_->InvokeAfter([&] { called = true; }, 0.1f);
    host_->CancelInvokeAfter(handle);
    EXPECT_EQ(Logged(LogType::Warning, "Could not find delegate. Impossible to cancel invokation."), 0u);
    // The first cancel already removed the entry, so this one finds nothing and only warns.
    host_->CancelInvokeAfter(handle);
    EXPECT_EQ(Logged(LogType::Warning, "Could not find delegate. Impossible to cancel invokation."), 1u);
    StepFrames(30);
    EXPECT_FALSE(called);
}

// Three steps parted by two yields: the counter shows how far the routine has come.
engine::Routine TwoFrames(int* steps) {
    ++*steps;
    co_yield nullptr;
    ++*steps;
    co_yield nullptr;
    ++*steps;
}

TEST_F(HostServiceTest, RoutinesRunOnTheHostAndReportTheirEnd) {
    int steps = 0, finished = 0, stoppedSteps = 0;
    host_->StartRoutine(TwoFrames(&steps), [&] { ++finished; });
    HostHandle stopped = host_->StartRoutine(TwoFrames(&stoppedSteps), [&] { ++finished; });
    host_->StopRoutine(stopped);
    StepFrames(3);
    EXPECT_EQ(steps, 3);
    // A routine runs up to its first yield inside StartRoutine, so one step is counted before the
    // stop. A stopped routine does not report its end, hence a single finish.
    EXPECT_EQ(stoppedSteps, 1);
    EXPECT_EQ(finished, 1);
}

TEST_F(HostServiceTest, EventsAndTheMainThreadQueue) {
    std::vector<std::string> seen;
    host_->AddFrame([&] { seen.push_back("frame"); });
    host_->AddLateFrame([&] { seen.push_back("late"); });
    host_->AddApplicationPause([&](bool paused) { seen.push_back(paused ? "paused" : "resumed"); });
    // Joining ensures the callback is queued before the frame is stepped; it then runs after the
    // frame handlers and before the late ones.
    std::thread([&] { ThreadUtility::ExecuteOnMainThread([&] { seen.push_back("queued"); }); }).join();
    StepFrames(1);
    engine::Engine::SetPaused(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"frame", "queued", "late", "paused"}));
}

TEST_F(HostServiceTest, TheMainThreadQueueRunsOncePerFrame) {
    std::vector<std::string> seen;
    host_->AddFrame([&] { seen.push_back("frame"); });
    auto queueFromAnotherThread = [](std::function<void()> callback) {
        std::thread([&] { ThreadUtility::ExecuteOnMainThread(std::move(callback)); }).join();
    };
    queueFromAnotherThread([&] {
        seen.push_back("first");
        // Queued from inside a running callback, so it waits for the next frame. The join here
        // would never return if the queue stayed locked while running its callbacks.
        queueFromAnotherThread([&] { seen.push_back("queued while running"); });
    });
    StepFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"frame", "first"}));
    StepFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"frame", "first", "frame", "queued while running"}));
}

TEST_F(HostServiceTest, ACallbackQueuedBeforeTheHostExistsRunsWhenItIsCreated) {
    // SetUp has already started the core, so it is stopped first to get a time without a host.
    Core::Deinitialize(nullptr);
    bool ran = false;
    std::thread([&] { ThreadUtility::ExecuteOnMainThread([&] { ran = true; }); }).join();
    StepFrames(2);
    EXPECT_FALSE(ran) << "only the host service runs the queue";
    // The waiting callback runs during the start itself, with no frame stepped.
    Core::Initialize(nullptr);
    EXPECT_TRUE(ran);
}

TEST_F(HostServiceTest, StoppingTheCoreRemovesTheHostObject) {
    auto* host = static_cast<HostService*>(host_.get());
    engine::Ref<HostBehaviour> behaviour = host->Host();
    ASSERT_TRUE(behaviour);
    Core::Deinitialize(nullptr);
    // host_ still holds the service object, but the engine reference tests false because the
    // behaviour it points to has been destroyed.
    EXPECT_FALSE(behaviour);
    EXPECT_FALSE(Core::HostService());
}

}  // namespace
