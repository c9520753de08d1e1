// ConsentService: the framework service that holds the user's privacy consents and asks for them
// through consent views, pluggable classes named by type in the configuration node "consent".
// Views are asked one after another, every view collecting the legal consent before those that
// collect only the advertising-identifier consent; what they return is applied (stored by
// data-processing service, announced by event). The consents live in memory only. Main thread;
// created by the core.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "framework/config/ConfigNode.h"
#include "framework/core/CoreService.h"
#include "framework/privacy/IConsentService.h"
#include "framework/utility/JsonRecord.h"

namespace engine {
struct TypeInfo;
}

namespace Velloran::Privacy {

// A consent view: collects one or more consent types. The service makes a new instance for every
// request (public constructor without arguments, registered by type name).
class IConsentView {
public:
    virtual ~IConsentView() = default;
    virtual ConsentType SupportedConsentTypes() const = 0;
    virtual engine::Task<ConsentViewResult> Show() = 0;
    virtual engine::Task<ConsentViewResult> ShowLegalConsentManagement() = 0;
};

struct ConsentTypeViewConfiguration {
    ConsentType consentType = ConsentType::None;
    std::string consentViewTypeName;  // empty: no view
    bool askForConsentAutomatically = false;
};
VELLORAN_JSON_RECORD(ConsentTypeViewConfiguration, consentType, consentViewTypeName, askForConsentAutomatically)

class ConsentConfigNode : public ConfigNode {
public:
    static constexpr const char* ConfigKey = "consent";
    static constexpr const char* DefaultNodeFileName = "Consent Config Node";
    std::string Key() const override { return ConfigKey; }

    std::vector<ConsentTypeViewConfiguration> consentTypeViewConfigurations;
};

ConsentType operator&(ConsentType a, ConsentType b);
ConsentType operator~(ConsentType a);

class ConsentService : public CoreService, public IConsentService {
public:
    // The order in which consent types are asked.
    static const std::vector<ConsentType>& ConsentPriority();

    ConsentService();

    HandlerId AddConsentChanged(std::function<void(ConsentType)> handler) override {
        return ConsentChanged.Add(std::move(handler));
    }
    void RemoveConsentChanged(HandlerId id) override { ConsentChanged.Remove(id); }
    HandlerId AddConsentStatusChanged(
        std::function<void(ConsentType, const std::string&, ConsentStatus)> handler) override {
        return ConsentStatusChanged.Add(std::move(handler));
    }
    void RemoveConsentStatusChanged(HandlerId id) override { ConsentStatusChanged.Remove(id); }
    HandlerId AddAskForConsentFailed(std::function<void(const std::string&)> handler) override {
        return AskForConsentFailed.Add(std::move(handler));
    }
    void RemoveAskForConsentFailed(HandlerId id) override { AskForConsentFailed.Remove(id); }

    std::vector<Consent> GetConsents(ConsentType consentType) override;
    ConsentStatus GetConsentStatus(const std::string& serviceId) override;
    bool DidAskForConsent(ConsentType consentType) override;
    engine::Task<ConsentViewResult> AskForConsentAsync(ConsentType consentType) override;
    engine::Task<ConsentViewResult> OpenConsentManagementAsync() override;

    struct ConsentViewInfo {
        const engine::TypeInfo* consentViewType = nullptr;
        ConsentType consentType = ConsentType::None;
        std::shared_ptr<IConsentView> CreateInstance() const;
    };

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    void BuildViewList();
    engine::Task<void> AskForConsentAutomatically();
    void ApplyConsents(const std::vector<Consent>& received);

    std::vector<ConsentType> consentTypeValues;
    std::shared_ptr<ConsentConfigNode> configNode;
    std::map<std::string, Consent> consents;
    std::vector<std::string> consentOrder;  // service identifiers in the order first stored
    std::vector<ConsentViewInfo> consentViewInfos;
    ConsentType supportedConsentTypes = ConsentType::None;
    std::map<ConsentType, bool> didAskForConsent;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    MulticastEvent<ConsentType> ConsentChanged;
    MulticastEvent<ConsentType, const std::string&, ConsentStatus> ConsentStatusChanged;
    MulticastEvent<const std::string&> AskForConsentFailed;
};

}  // namespace Velloran::Privacy
