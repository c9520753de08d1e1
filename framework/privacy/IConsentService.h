// The consent service's interface as the framework's own services read it: the user's privacy
// consents by type and by data-processing service, and their change events. The service itself
// (ConsentService) is a framework service of the advertising and consent layer. Main thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "framework/core/CoreService.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran::Privacy {

// Bit flags that can be combined: All is 1 | 2 = 3. A new type needs a bit of its own and has to
// be added to All.
enum class ConsentType : int { None = 0, Legal = 1, AdvertisingIdentifier = 2, All = 3 };
// Plain alternatives, not flags; they must not be combined.
enum class ConsentStatus : int { Unknown = 0, Granted = 1, Denied = 2, Unavailable = 3 };

inline ConsentType operator|(ConsentType a, ConsentType b) {
    return static_cast<ConsentType>(static_cast<int>(a) | static_cast<int>(b));
}
// True on any shared bit, not only when the whole type is contained: All against Legal is 3 & 1 =
// 1. None matches nothing, not even itself.
inline bool HasConsentType(ConsentType set, ConsentType type) {
    return (static_cast<int>(set) & static_cast<int>(type)) != 0;
}
std::string ToString(ConsentStatus status);
std::string ToString(ConsentType type);

// One applied consent: for one consent type, about one data-processing service (or none).
class Consent {
public:
    Consent(ConsentType type, std::string serviceIdentifier, ConsentStatus status)
        : type_(type), serviceIdentifier_(std::move(serviceIdentifier)), status_(status) {}
    // For a consent that concerns no particular service; the empty identifier keeps it out of the
    // consent service's store.
    Consent(ConsentType type, ConsentStatus status) : Consent(type, "", status) {}
    ConsentType Type() const { return type_; }
    const std::string& ServiceIdentifier() const { return serviceIdentifier_; }
    ConsentStatus Status() const { return status_; }

private:
    ConsentType type_;
    std::string serviceIdentifier_;
    ConsentStatus status_;
};

// The outcome of one view or of a whole request. The error text alone decides between success and
// failure, so consents may be present in both cases.
class ConsentViewResult {
public:
    // Success, even with an empty list.
    explicit ConsentViewResult(std::vector<Consent> consents) : consents_(std::move(consents)) {}
    // Partial failure: the consents that were obtained, a summary text, and the single errors by
    // type.
    ConsentViewResult(std::vector<Consent> consents, std::string error,
                      std::map<ConsentType, std::string> errors)
        : consents_(std::move(consents)), consentErrors_(std::move(errors)), error_(std::move(error)) {}
    // The text must not be empty, or the result would read as a success without consents.
    explicit ConsentViewResult(std::string error) : error_(std::move(error)) {}
    const std::vector<Consent>& Consents() const { return consents_; }
    const std::map<ConsentType, std::string>& ConsentErrors() const { return consentErrors_; }
    const std::string& Error() const { return error_; }
    bool Succeeded() const { return error_.empty(); }

private:
    std::vector<Consent> consents_;
    // Filled for requests over several views; a key may be a combination when one view covers
    // several types.
    std::map<ConsentType, std::string> consentErrors_;
    std::string error_;
};

class IConsentService : public virtual ICoreServiceBase {
public:
    // The returned id is what the matching Remove method needs, so a listener has to keep it.
    virtual HandlerId AddConsentChanged(std::function<void(ConsentType)> handler) = 0;
    virtual void RemoveConsentChanged(HandlerId id) = 0;
    virtual HandlerId AddConsentStatusChanged(
        std::function<void(ConsentType, const std::string&, ConsentStatus)> handler) = 0;
    virtual void RemoveConsentStatusChanged(HandlerId id) = 0;
    virtual HandlerId AddAskForConsentFailed(std::function<void(const std::string&)> handler) = 0;
    virtual void RemoveAskForConsentFailed(HandlerId id) = 0;
    // Takes one single type; a combination yields an empty list.
    virtual std::vector<Consent> GetConsents(ConsentType consentType) = 0;
    virtual ConsentStatus GetConsentStatus(const std::string& serviceId) = 0;
    // For a combination, true only if each of its types was asked.
    virtual bool DidAskForConsent(ConsentType consentType) = 0;
    virtual engine::Task<ConsentViewResult> AskForConsentAsync(ConsentType consentType) = 0;
    virtual engine::Task<ConsentViewResult> OpenConsentManagementAsync() = 0;
};

}  // namespace Velloran::Privacy
