// Debug: the engine's log. Every message goes to the onLogMessage listeners (a console, the
// framework's logger, a test's capture) and, unless switched off, to standard error.
// Main thread or any thread: listeners are called on the logging thread, under a lock.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

enum class LogType { Log, Warning, Error, Exception, Assert };

struct LogMessage {
    LogType type;
    std::string text;
    std::string context;  // name of the object the message is about, if any
};

class Debug {
public:
    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void LogException(const std::exception& e, const Object* context = nullptr);
    static void LogException(std::string_view what, const Object* context = nullptr);
    static void Assert(bool condition, std::string_view message = "Assertion failed");

    // Echo to standard error (on by default; tests and the quiet host switch it off).
    static void set_echoToStderr(bool on);
    static bool echoToStderr();

    static Event<const LogMessage&> onLogMessage;
};

}  // namespace engine
