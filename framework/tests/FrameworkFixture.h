// The framework tests' fixture: a fresh engine (settings in memory, data and cache folders in a
// temporary folder), the simulated platform in its default state, a captured log, and helpers to
// give the configuration document and to step frames with an explicit delta.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/diag/Debug.h"

namespace frameworktests {

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The configuration document the next load reads (resource "Core/config").
    void UseConfig(const std::string& json);
    void StepFrames(int frames, float delta = 1.0f / 60.0f);
    // Steps frames until `done` holds (at most `maxFrames`); true when it did.
    static bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        return engine::testing::StepUntil(done, maxFrames, [] { engine::Engine::Step(1.0f / 60.0f); });
    }
    size_t Logged(engine::LogType type, std::string_view text) const { return log_->Count(type, text); }
    std::string AllLogText() const;

    std::unique_ptr<engine::testing::TempDir> dir_;
    std::unique_ptr<engine::testing::LogCapture> log_;
};

// A configuration document with the given extra top-level entries ("\"key\": {...}").
std::string ConfigWith(const std::vector<std::string>& entries);

}  // namespace frameworktests
