// A consent service for the framework tests: statuses set by the test, changes announced on
// request. Registered as "Tests.FakeConsentService".
#pragma once

#include <map>

#include "framework/privacy/IConsentService.h"

namespace frameworktests {

// The core creates the instance, so tests reach it through Current instead of constructing one.
// The maps and events are public, which lets a test also prepare statuses silently, without the
// announcement that Set makes.
class FakeConsentService : public Velloran::CoreService, public Velloran::Privacy::IConsentService {
public:
    using ConsentType = Velloran::Privacy::ConsentType;
    using ConsentStatus = Velloran::Privacy::ConsentStatus;

    // The running instance, or null when the core has not started this service. Do not keep the
    // pointer across a core stop.
    static FakeConsentService* Current();

    // The returned id is the only way to unsubscribe; pass it to the matching Remove method, since
    // each event keeps its own handlers.
    Velloran::HandlerId AddConsentChanged(std::function<void(ConsentType)> handler) override {
        return changed.Add(std::move(handler));
    }
    void RemoveConsentChanged(Velloran::HandlerId id) override { changed.Remove(id); }
    Velloran::HandlerId AddConsentStatusChanged(
        std::function<void(ConsentType, const std::string&, ConsentStatus)> handler) override {
        return statusChanged.Add(std::move(handler));
    }
    void RemoveConsentStatusChanged(Velloran::HandlerId id) override { statusChanged.Remove(id); }
    Velloran::HandlerId AddAskForConsentFailed(std::function<void(const std::string&)> handler) override {
        return askFailed.Add(std::move(handler));
    }
    void RemoveAskForConsentFailed(Velloran::HandlerId id) override { askFailed.Remove(id); }
    std::vector<Velloran::Privacy::Consent> GetConsents(ConsentType type) override;
    ConsentStatus GetConsentStatus(const std::string& serviceId) override;
    // Consent always counts as already asked for, whatever statuses are stored.
    bool DidAskForConsent(ConsentType) override { return true; }
    engine::Task<Velloran::Privacy::ConsentViewResult> AskForConsentAsync(ConsentType) override;
    engine::Task<Velloran::Privacy::ConsentViewResult> OpenConsentManagementAsync() override;

    // Sets a status and announces the change of its type.
    void Set(ConsentType type, const std::string& serviceId, ConsentStatus status);

    // Separate from byType: a status set for a service does not show up in GetConsents, nor one
    // set for a type in GetConsentStatus.
    std::map<std::string, ConsentStatus> byService;
    std::map<ConsentType, ConsentStatus> byType;
    Velloran::MulticastEvent<ConsentType> changed;
    // Set raises only changed, so a test that needs this event or askFailed must invoke it
    // directly.
    Velloran::MulticastEvent<ConsentType, const std::string&, ConsentStatus> statusChanged;
    Velloran::MulticastEvent<const std::string&> askFailed;

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;
};

}  // namespace frameworktests
