// EngineFixture: a gtest fixture that starts the engine for each test (stored settings in memory,
// no log echo) and shuts it down afterwards, so every test begins with no objects and no scenes.
// Step advances frames with an explicit delta; nothing waits on the machine's clock. PumpUntil
// runs frames of no time while other threads (an HTTP worker, a test server) do real work.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"

namespace engine::testing {

// Runs `stepOneFrame` until `done` holds, at most `maxFrames` times; the frames it ran. Every
// test that waits for a state in frames goes through here (or the fixture's StepUntil below).
int StepFramesUntil(const std::function<bool()>& done, int maxFrames, const std::function<void()>& stepOneFrame);
// As above; true when `done` holds at the end.
bool StepUntil(const std::function<bool()>& done, int maxFrames, const std::function<void()>& stepOneFrame);

// How PumpFramesUntil paces its frames.
struct PumpPace {
    // Machine time after which it gives up: a bound only a hung test reaches.
    double maxSeconds = 20;
    // The longest wait for main-thread work (an answer from another thread) between frames; it
    // returns as soon as such work is queued.
    double waitSeconds = 0.01;
    // Frames run between two such waits.
    int framesPerWait = 1;
};

// Runs `stepOneFrame`, then looks at `done`, waiting for main-thread work between frames, until
// `done` holds (true) or a bound of `pace` is reached (false). Every test that waits on work of
// another thread goes through here (or the fixture's PumpUntil below).
bool PumpFramesUntil(const std::function<bool()>& done, const std::function<void()>& stepOneFrame,
                     const PumpPace& pace = {});

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs `frames` frames of `dt` real seconds each.
    static void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Frames of `dt` until `done` holds (at most `maxFrames`); true when it did.
    static bool StepUntil(const std::function<bool()>& done, int maxFrames, float dt = 1.0f / 60.0f);
    // Frames of no time until `done` holds, waiting on the HTTP worker between them; false when
    // `maxSeconds` of machine time (a bound only a hung test reaches) passed first.
    static bool PumpUntil(const std::function<bool()>& done, double maxSeconds = 20);
    // Pumps (no frame when there is nothing to wait for) until neither the test server nor the
    // HTTP client has a request in flight: all sent so far are answered and their answers taken
    // in. What a test shows did not happen is then sure not to happen later. False when a request
    // stays in flight (one left hanging).
    template <class Server, class Client>
    static bool PumpUntilIdle(const Server& server, const Client& client) {
        auto idle = [&] { return server.InFlight() == 0 && client.InFlight() == 0; };
        return idle() || PumpUntil(idle);
    }
};

}  // namespace engine::testing
