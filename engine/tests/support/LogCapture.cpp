#include "LogCapture.h"

namespace engine::testing {

LogCapture::LogCapture() {
    subscription_ = Debug::onLogMessage.Subscribe([this](const LogMessage& m) {
        std::lock_guard lock(mutex_);
        messages_.push_back(m);
    });
}

LogCapture::~LogCapture() {
    Debug::onLogMessage.Unsubscribe(subscription_);
}

std::vector<LogMessage> LogCapture::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

size_t LogCapture::Count(LogType type, std::string_view text) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const LogMessage& m : messages_)
        if (m.type == type && m.text.find(text) != std::string::npos) ++n;
    return n;
}

size_t LogCapture::ErrorCount() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const LogMessage& m : messages_)
        if (m.type == LogType::Error || m.type == LogType::Exception || m.type == LogType::Assert) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

}  // namespace engine::testing
