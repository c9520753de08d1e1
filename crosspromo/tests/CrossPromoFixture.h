// The cross-promotion tests' fixture: the test thread as main thread, a captured log, the fake
// cross-promotion server and an HTTP client trusting its authority for every network handler, and
// a driver that runs a task to its end on the engine's realtime clock: time moves (in steps of a
// quarter second) only while no request is in flight, so retry waits are exact and no test sleeps.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AsyncTestSupport.h"
#include "FakeCrossPromoServer.h"
#include "LogCapture.h"
#include "crosspromo/network/NetworkHandler.h"
#include "engine/async/Async.h"
#include "engine/diag/Debug.h"

namespace Velloran::CrossPromo::testing {

class CrossPromoTest : public engine::testing::AsyncTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs until `task` completes or the realtime clock passes `limitSeconds` from now.
    template <class T>
    bool Drive(const engine::Task<T>& task, double limitSeconds = 10000) {
        return DriveUntil([&] { return task.IsCompleted(); }, limitSeconds);
    }
    bool DriveUntil(const std::function<bool()>& done, double limitSeconds = 10000);
    // Advances the realtime clock by `seconds` in quarter-second steps (requests in flight are
    // answered first).
    void Advance(double seconds);

    size_t Logged(engine::LogType type, std::string_view text) const { return log_->Count(type, text); }

    std::unique_ptr<FakeCrossPromoServer> server_;
    std::unique_ptr<engine::testing::LogCapture> log_;
};

}  // namespace Velloran::CrossPromo::testing
