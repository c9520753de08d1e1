#include "AsyncTestSupport.h"

#include <chrono>
#include <iostream>

#include "engine/Async.h"
#include "engine/MainThreadDispatcher.h"

namespace engine::testing {

void AsyncTest::SetUp() {
    MainThreadDispatcher::SetMainThread();
}

void AsyncTest::TearDown() {
    AsyncRuntime::Reset();
}

bool PumpUntil(const std::function<bool()>& done, double maxSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    for (;;) {
        AsyncRuntime::Tick(AsyncRuntime::Now());
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Conditions on other threads (what a server received) are not signalled here; look again soon.
        MainThreadDispatcher::WaitForWork(0.01);
    }
}

// Reports go to std::cerr until the engine's logger takes them over.
ReportCapture::ReportCapture() : previous_(std::cerr.rdbuf(captured_.rdbuf())) {}

ReportCapture::~ReportCapture() {
    std::cerr.rdbuf(previous_);
}

int ReportCapture::Count(const std::string& fragment) const {
    std::string text = Text();
    int count = 0;
    for (auto at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + fragment.size())) {
        ++count;
    }
    return count;
}

}  // namespace engine::testing
