#include "framework/core/Exceptions.h"

#include <atomic>

#include "engine/diag/Debug.h"
#include "framework/config/PropertyTree.h"

namespace Velloran {

namespace {
std::atomic<std::shared_ptr<JsonProperty>> boundSwitch;

bool IsTrue(const std::string& text) {
    if (text.size() != 4) return false;
    static const char lower[] = "true";
    for (size_t i = 0; i < 4; ++i)
        if (static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))) != lower[i]) return false;
    return true;
}
}  // namespace

MulticastEvent<const std::exception&> Exceptions::WouldThrow;

bool Exceptions::ThrowExceptions() {
    const auto property = boundSwitch.load();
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
