// EngineFixture: a gtest fixture that starts the engine for each test (stored settings in memory,
// no log echo) and shuts it down afterwards, so every test begins with no objects and no scenes.
// Step advances frames with an explicit delta; nothing waits on the machine's clock.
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

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs `frames` frames of `dt` real seconds each.
    static void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Frames of `dt` until `done` holds (at most `maxFrames`); true when it did.
    static bool StepUntil(const std::function<bool()>& done, int maxFrames, float dt = 1.0f / 60.0f);
};

}  // namespace engine::testing
