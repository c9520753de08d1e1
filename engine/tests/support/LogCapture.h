// LogCapture: records every engine log message while it lives (a listener on
// Debug::onLogMessage), for tests that check what was logged. Thread-safe: the log may be
// written from any thread.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Debug.h"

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
    // Errors, exceptions and failed assertions.
    size_t ErrorCount() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogMessage> messages_;
    SubscriptionId subscription_;
};

}  // namespace engine::testing
