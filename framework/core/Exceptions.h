// Exceptions: the framework's diagnostics switch. Throw(error) throws when the configuration's
// "diagnostics/throwExceptions" is on (the default) and otherwise raises WouldThrow and logs the
// error to the engine's error log. The switch follows later updates of that property.
// Any thread; process-wide.
#pragma once

#include <exception>
#include <memory>

#include "framework/utility/MulticastEvent.h"

namespace Velloran {

class PropertyTree;
class JsonProperty;

class Exceptions {
public:
    template <class E>
    static void Throw(const E& error) {
        if (ThrowExceptions()) throw error;
        Report(error);
    }

    static bool ThrowExceptions();
    // Binds the switch to "throwExceptions" of the given diagnostics sub-tree (nullptr: default).
    static void ApplyDiagnostics(const std::shared_ptr<PropertyTree>& diagnostics);

    static MulticastEvent<const std::exception&> WouldThrow;

private:
    static void Report(const std::exception& error);
};

}  // namespace Velloran
