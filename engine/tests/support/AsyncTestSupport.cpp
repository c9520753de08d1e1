/*
 * Routes waiting on asynchronous work through the shared paced frame loop, and joins the captured
 * errors and exceptions into one text for searching.
 */
#include "AsyncTestSupport.h"

#include "EngineFixture.h"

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
    PumpPace pace;
    pace.maxSeconds = maxSeconds;
    return PumpFramesUntil(done, [] { AsyncRuntime::Tick(AsyncRuntime::Now()); }, pace);
}

std::string ReportCapture::Text() const {
    std::string text;
    for (const auto& m : log_.messages())
        if (m.type == LogType::Exception || m.type == LogType::Error) text += m.text + "\n";
    return text;
}

// Matches do not overlap, because each search resumes behind the previous hit: "aa" counts once in
// "aaa".
int ReportCapture::Count(const std::string& fragment) const {
    std::string text = Text();
    int count = 0;
    // A fragment may span reports, since they are joined with newlines.
    for (auto at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + fragment.size())) {
        ++count;
    }
    return count;
}

}  // namespace engine::testing
