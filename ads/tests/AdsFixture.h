// The kit tests' fixture: a fresh engine with its settings in memory and the simulated platform in
// its default state, a captured log, and the framework started over a chosen set of services with
// a given configuration document. Frames step with an explicit delta.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeConsentService.h"
#include "LogCapture.h"
#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"

namespace adstests {

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = std::make_unique<engine::testing::LogCapture>();
        engine::EngineOptions options;
        options.logToStderr = false;
        engine::Engine::Initialize(options);
        engine::PlayerPrefs::UseMemoryStore();
    }
    void TearDown() override {
        StopFrameworkCore();
        engine::Engine::Shutdown();
        engine::Resources::UnloadAll();
        log_.reset();
    }
    void StartCore(const std::string& config, std::vector<std::string> services) {
        StartFrameworkCore(config, std::move(services));
        ASSERT_TRUE(Velloran::Core::IsInitialized());
    }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine::Engine::Step(1.0f / 60.0f);
    }
    size_t Logged(engine::LogType type, std::string_view text) const { return log_->Count(type, text); }
    std::string AllLogText() const {
        std::string out;
        for (const auto& m : log_->messages()) out += m.text + "\n";
        return out;
    }

    std::unique_ptr<engine::testing::LogCapture> log_;
};

}  // namespace adstests
