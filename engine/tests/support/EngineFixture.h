// EngineFixture: a gtest fixture that starts the engine for each test (stored settings in memory,
// no log echo) and shuts it down afterwards, so every test begins with no objects and no scenes.
// Step advances frames with an explicit delta; nothing waits on the machine's clock.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine::testing {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs `frames` frames of `dt` real seconds each.
    static void Step(int frames = 1, float dt = 1.0f / 60.0f);
};

}  // namespace engine::testing
