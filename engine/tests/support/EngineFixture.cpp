/*
 * Starts and stops the engine around a test and drives its frames through two loops, one bounded
 * by a frame count, the other by machine time. The fixture's methods only supply the step to run;
 * the free functions own the looping.
 */
#include "EngineFixture.h"

#include <chrono>

#include "engine/async/MainThreadDispatcher.h"

namespace engine::testing {

void EngineFixture::SetUp() {
    EngineOptions options;
    options.persistentPrefs = false;
    options.logToStderr = false;
    Engine::Initialize(options);
}

void EngineFixture::TearDown() {
    Engine::Shutdown();
}

void EngineFixture::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Engine::Step(dt);
}

bool EngineFixture::StepUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    return testing::StepUntil(done, maxFrames, [dt] { Engine::Step(dt); });
}

bool EngineFixture::PumpUntil(const std::function<bool()>& done, double maxSeconds) {
    PumpPace pace;
    pace.maxSeconds = maxSeconds;
    return PumpFramesUntil(done, [] { Engine::Step(0.0f); }, pace);
}

bool PumpFramesUntil(const std::function<bool()>& done, const std::function<void()>& stepOneFrame,
                     const PumpPace& pace) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(pace.maxSeconds);
    // Zero or a negative value becomes 1, which keeps the modulo below from dividing by zero.
    const int framesPerWait = pace.framesPerWait > 0 ? pace.framesPerWait : 1;
    for (int frames = 1;; ++frames) {
        stepOneFrame();
        // Checked before the deadline, so a frame that meets the condition succeeds even if it ran
        // late.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        // What another thread does (a server receiving, an answer coming in) is not signalled here;
        // look again once work is queued or soon after.
        if (frames % framesPerWait == 0) MainThreadDispatcher::WaitForWork(pace.waitSeconds);
    }
}

int StepFramesUntil(const std::function<bool()>& done, int maxFrames, const std::function<void()>& stepOneFrame) {
    int frames = 0;
    // A condition that already holds costs no frame and returns 0.
    while (frames < maxFrames && !done()) {
        stepOneFrame();
        ++frames;
    }
    return frames;
}

bool StepUntil(const std::function<bool()>& done, int maxFrames, const std::function<void()>& stepOneFrame) {
    StepFramesUntil(done, maxFrames, stepOneFrame);
    // Asked again because a count equal to maxFrames does not tell whether the last frame met the
    // condition.
    return done();
}

}  // namespace engine::testing
