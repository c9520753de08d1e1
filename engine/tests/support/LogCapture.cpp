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
    Debug::onLogMessage.Unsubscribe(subscription_);
    Debug::set_echoToStderr(echoWas_);
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
    std::lock_guard lock(lock_);
    for (const auto& m : messages_)
        if (m.type == type && m.text.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogType type) const {
    std::lock_guard lock(lock_);
    size_t n = 0;
    for (const auto& m : messages_) n += m.type == type ? 1 : 0;
    return n;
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
