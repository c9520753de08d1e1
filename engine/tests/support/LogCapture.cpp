/*
 * Collects log messages in arrival order through a subscription held for the object's lifetime,
 * and answers queries by scanning that list. The callback and the queries share one mutex, so
 * messages may arrive while a test is counting.
 */
#include "LogCapture.h"

namespace engine::testing {

LogCapture::LogCapture() : echoWas_(Debug::echoToStderr()) {
    Debug::set_echoToStderr(false);
    subscription_ = Debug::onLogMessage.Subscribe([this](const LogMessage& m) {
        std::lock_guard lock(lock_);
        messages_.push_back(m);
    });
}

LogCapture::~LogCapture() {
    // Unsubscribes first, because the callback writes to members of this object.
    Debug::onLogMessage.Unsubscribe(subscription_);
    Debug::set_echoToStderr(echoWas_);
}

size_t LogCapture::Count(LogType type, std::string_view text) const {
    std::lock_guard lock(lock_);
    size_t n = 0;
    for (const auto& m : messages_)
        if (m.type == type && m.text.find(text) != std::string::npos) ++n;
    return n;
}

size_t LogCapture::ErrorCount() const {
    std::lock_guard lock(lock_);
    size_t n = 0;
    for (const auto& m : messages_)
        if ((m.type == LogType::Error || m.type == LogType::Exception || m.type == LogType::Assert) &&
            !Tolerated(m))
            ++n;
    return n;
}

void LogCapture::Tolerate(std::string text) {
    std::lock_guard lock(lock_);
    tolerated_.push_back(std::move(text));
}

// Takes no lock itself: ErrorCount calls it with lock_ held, and a std::mutex must not be locked
// twice by one thread.
bool LogCapture::Tolerated(const LogMessage& message) const {
    for (const std::string& text : tolerated_)
        if (message.text.find(text) != std::string::npos) return true;
    return false;
}

std::vector<LogMessage> LogCapture::messages() const {
    std::lock_guard lock(lock_);
    return messages_;
}

void LogCapture::Clear() {
    std::lock_guard lock(lock_);
    messages_.clear();
}

}  // namespace engine::testing
