// The log: one lock around the listeners (they may run on any thread), and a per-thread guard so
// that a listener which logs does not deadlock or recurse: what it logs is echoed to standard
// error but not handed to the listeners again.
#include "engine/diag/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/diag/Report.h"

namespace engine {

Event<const LogMessage&> Debug::onLogMessage;

namespace {

// Whether onLogMessage is alive: false during static initialisation before it is built and
// during teardown after it is gone, when messages still reach standard error. Defined after the
// event, so it is made after it and ends before it.
std::atomic<bool> gListenersAlive{false};
struct ListenersLifetime {
    ListenersLifetime() { gListenersAlive = true; }
    ~ListenersLifetime() { gListenersAlive = false; }
} gListenersLifetime;

std::mutex& listenerLock() {
    static std::mutex m;
    return m;
}
std::atomic<bool> gEcho{true};
thread_local bool tInListener = false;

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Log:
            return "";
        case LogType::Warning:
            return "Warning: ";
        case LogType::Error:
            return "Error: ";
        case LogType::Exception:
            return "Exception: ";
        case LogType::Assert:
            return "Assert: ";
    }
    return "";
}

std::string ContextName(const Object* context) {
    if (!context) return {};
    // A component goes by its game object's name.
    auto* c = dynamic_cast<const Component*>(context);
    if (c && c->gameObject()) return static_cast<const Object*>(c->gameObject())->name();
    return context->name();
}

void Emit(LogType type, std::string_view text, const Object* context) {
    LogMessage msg{type, std::string(text), ContextName(context)};
    if (gEcho.load(std::memory_order_relaxed)) {
        std::string line = Prefix(type) + msg.text;
        if (!msg.context.empty()) line += " [" + msg.context + "]";
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (tInListener || !gListenersAlive) return;
    std::lock_guard lock(listenerLock());
    tInListener = true;
    try {
        Debug::onLogMessage.Raise(msg);
    } catch (const std::exception& e) {
        // Logging never throws into the caller; a failing listener is reported where it can be.
        std::fprintf(stderr, "Debug: a log listener threw: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Debug: a log listener threw\n");
    }
    tInListener = false;
}

}  // namespace

void Debug::Log(std::string_view message, const Object* context) {
    Emit(LogType::Log, message, context);
}
void Debug::LogWarning(std::string_view message, const Object* context) {
    Emit(LogType::Warning, message, context);
}
void Debug::LogError(std::string_view message, const Object* context) {
    Emit(LogType::Error, message, context);
}
void Debug::LogException(const std::exception& e, const Object* context) {
    Emit(LogType::Exception, e.what(), context);
}
void Debug::LogException(std::string_view what, const Object* context) {
    Emit(LogType::Exception, what, context);
}
void Debug::Assert(bool condition, std::string_view message) {
    if (!condition) Emit(LogType::Assert, message, nullptr);
}

void Debug::set_echoToStderr(bool on) {
    gEcho.store(on, std::memory_order_relaxed);
}
bool Debug::echoToStderr() {
    return gEcho.load(std::memory_order_relaxed);
}

namespace detail {

void ReportException(const char* where, const std::exception& e) {
    std::string text = where && *where ? std::string(where) + ": " : std::string();
    Emit(LogType::Exception, text + e.what(), nullptr);
}

void ReportError(std::string_view message) {
    Emit(LogType::Error, message, nullptr);
}

}  // namespace detail

}  // namespace engine
