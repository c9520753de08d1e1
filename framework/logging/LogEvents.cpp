/*
 * Turns named messages sent to a scene component into log lines under the component's own
 * category. The constructor binds each message name to the method of that severity.
 */
#include "framework/logging/LogEvents.h"

#include "engine/core/TypeRegistry.h"
#include "framework/logging/Log.h"

namespace Velloran {

ENGINE_REGISTER(LogEvents, "Velloran.LogEvents", engine::MonoBehaviour) {}

namespace {
const LogChannel kLogEventsLog("Velloran.LogEvents");
// An argument that holds no string gives an empty text, so the line is still logged.
std::string TextOf(const engine::MessageArg& arg) {
    if (const auto* s = std::get_if<std::string>(&arg)) return *s;
    return "";
}
}  // namespace

LogEvents::LogEvents() {
    RegisterMessage("Info", [this](const engine::MessageArg& a) { Info(TextOf(a)); });
    RegisterMessage("Warning", [this](const engine::MessageArg& a) { Warning(TextOf(a)); });
    RegisterMessage("Error", [this](const engine::MessageArg& a) { Error(TextOf(a)); });
}

void LogEvents::Info(const std::string& text) {
    // Passing the component as context lets an output link the line to it.
    kLogEventsLog.Info(text, this);
}
void LogEvents::Warning(const std::string& text) {
    kLogEventsLog.Warning(text, this);
}
void LogEvents::Error(const std::string& text) {
    kLogEventsLog.Error(text, this);
}

}  // namespace Velloran
