// LogCapture: a test's view of the engine log. While alive it records every message handed to
// Debug::onLogMessage and keeps standard error quiet; it restores the echo setting when it ends.
// Thread-safe: the log may be written from any thread. One per test (or fixture).
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diag/Debug.h"

namespace engine::testing {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogMessage> messages() const;
    // Messages of that type whose text contains `text`.
    size_t Count(LogType type, std::string_view text = {}) const;
    bool Contains(LogType type, std::string_view text) const { return Count(type, text) > 0; }
    // Errors, exceptions and failed assertions, less the tolerated ones.
    size_t ErrorCount() const;
    // Errors whose text contains `text` are still recorded but no longer counted by ErrorCount: for
    // a failure the test's setting causes on purpose (no network, say) beside the ones it checks.
    void Tolerate(std::string text);
    bool Tolerated(const LogMessage& message) const;
    void Clear();

private:
    mutable std::mutex lock_;
    std::vector<LogMessage> messages_;
    std::vector<std::string> tolerated_;
    SubscriptionId subscription_ = 0;
    bool echoWas_ = true;
};

}  // namespace engine::testing
