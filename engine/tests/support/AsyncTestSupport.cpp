#include "AsyncTestSupport.h"

#include <chrono>

#include "engine/async/Async.h"
#include "engine/async/MainThreadDispatcher.h"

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

std::string ReportCapture::Text() const {
    std::string text;
    for (const auto& m : log_.messages())
        if (m.type == LogType::Exception || m.type == LogType::Error) text += m.text + "\n";
    return text;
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
