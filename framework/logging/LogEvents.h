// LogEvents: a scene component whose methods log through the framework's logger, so UI events
// can be wired to log lines. Main thread; owned by its game object.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Velloran {

class LogEvents : public engine::MonoBehaviour {
public:
    LogEvents();
    void Info(const std::string& text);
    void Warning(const std::string& text);
    void Error(const std::string& text);
};

}  // namespace Velloran
