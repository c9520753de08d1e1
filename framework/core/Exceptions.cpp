/*
 * Holds the bound property rather than a copy of its value, so every check reads the current text;
 * the pointer is atomic because threads may rebind and read it concurrently.
 */
#include "framework/core/Exceptions.h"

#include <atomic>

#include "engine/diag/Debug.h"
#include "engine/text/StringUtil.h"
#include "framework/config/PropertyTree.h"

namespace Velloran {

namespace {
std::atomic<std::shared_ptr<JsonProperty>> boundSwitch;

bool IsTrue(const std::string& text) {
    return engine::StringUtil::EqualsIgnoreCase(text, "true");
}
}  // namespace

MulticastEvent<const std::exception&> Exceptions::WouldThrow;

bool Exceptions::ThrowExceptions() {
    const auto property = boundSwitch.load();
    // Without a bound property errors are thrown. Otherwise "true" or "TRUE" throws, while "1" or
    // an empty text only reports.
    return !property || IsTrue(property->Value());
}

void Exceptions::ApplyDiagnostics(const std::shared_ptr<PropertyTree>& diagnostics) {
    boundSwitch.store(diagnostics ? diagnostics->GetProperty("throwExceptions") : nullptr);
}

void Exceptions::Report(const std::exception& error) {
    WouldThrow.Invoke(error);
    engine::Debug::LogError(std::string("Exception has not been thrown! ") + error.what());
}

}  // namespace Velloran
