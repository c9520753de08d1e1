// Helpers for tests of asynchronous code: a fixture that owns the main thread and leaves no task
// pending, ticking until a condition holds while other threads (an HTTP worker, a loopback server)
// do real work, and capturing what the async layer reports.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LogCapture.h"

namespace engine::testing {

// Makes the test thread the main thread; on tear-down cancels pending delays and drains queued
// work, so no coroutine outlives the test.
class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Ticks AsyncRuntime (without advancing its clock) until `done` holds, blocking between ticks until
// main-thread work is queued. `maxSeconds` of machine time is a bound only a hung test reaches.
bool PumpUntil(const std::function<bool()>& done, double maxSeconds = 30);

// Collects what the async layer reports (swallowed exceptions and errors, as they reach the
// engine log) while it lives.
class ReportCapture {
public:
    // The reports, one a line.
    std::string Text() const;
    // How many times `fragment` occurs in the reports.
    int Count(const std::string& fragment) const;

private:
    LogCapture log_;
};

}  // namespace engine::testing
