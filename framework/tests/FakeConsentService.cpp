/*
 * Keeps consent statuses in two maps that a test fills through Set, and answers the framework's
 * queries from them without any user interface.
 */
#include "FakeConsentService.h"

#include "framework/utility/ReflectionUtility.h"

namespace frameworktests {

using namespace Velloran;
using namespace Velloran::Privacy;

VELLORAN_REGISTER(FakeConsentService, "Tests.FakeConsentService", CoreService, IConsentService) {}

namespace {
// Set only while the service runs, so Current gives null before the start and after the stop.
FakeConsentService* current = nullptr;
}

FakeConsentService* FakeConsentService::Current() {
    return current;
}
void FakeConsentService::OnInitialize() {
    current = this;
}
void FakeConsentService::OnDeinitialize() {
    current = nullptr;
}

std::vector<Consent> FakeConsentService::GetConsents(ConsentType type) {
    auto it = byType.find(type);
    // A type never set gives an empty list, not an entry with an unknown status.
    if (it == byType.end()) return {};
    return {Consent(type, it->second)};
}

ConsentStatus FakeConsentService::GetConsentStatus(const std::string& serviceId) {
    auto it = byService.find(serviceId);
    return it == byService.end() ? ConsentStatus::Unknown : it->second;
}

engine::Task<ConsentViewResult> FakeConsentService::AskForConsentAsync(ConsentType) {
    // Already completed and empty, so awaiting it changes no status.
    return engine::Task<ConsentViewResult>::FromResult(ConsentViewResult(std::vector<Consent>{}));
}

engine::Task<ConsentViewResult> FakeConsentService::OpenConsentManagementAsync() {
    return engine::Task<ConsentViewResult>::FromResult(ConsentViewResult(std::vector<Consent>{}));
}

void FakeConsentService::Set(ConsentType type, const std::string& serviceId, ConsentStatus status) {
    if (serviceId.empty())
        byType[type] = status;
    else
        byService[serviceId] = status;
    // Raised after the status is stored, so handlers that query the service see the new value.
    changed.Invoke(type);
}

}  // namespace frameworktests
