// AppsFlyerService: the framework service over the attribution SDK. It initialises the SDK from
// the configuration node "appsFlyer" (the developer key is a deployment setting, never part of
// the configuration), holds its start back until the consent service has asked for every consent
// type and knows the advertising-identifier consent, passes the consents on at the start and at
// every change, turns the conversion data (how the install was acquired) into analytics user
// properties, and offers in-app events, ad revenue and extra data. The SDK's callbacks arrive at
// AppsFlyerListener, a scene object kept across scene loads. Main thread; created by the core.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/AndroidBridge.h"
#include "framework/config/ConfigNode.h"
#include "framework/core/CoreService.h"
#include "framework/privacy/IConsentService.h"

namespace Velloran::Attribution::AppsFlyer {

enum class ConversionStatus : int { Unspecified = 0, Received = 1, Failed = 2 };
enum class AdRevenueMediation : int { LevelPlay = 0, AppLovinMax = 1, Custom = 2, Direct = 3, Other = 4 };

// The parsed conversion data: keys of the attribution SDK and their values.
using ConversionDataMap = std::map<std::string, engine::Json>;
using TextMap = std::map<std::string, std::string>;

class IAttributionService : public virtual ICoreServiceBase {
public:
    virtual HandlerId AddConversionDataReceived(std::function<void(const std::optional<ConversionDataMap>&)> handler) = 0;
    virtual void RemoveConversionDataReceived(HandlerId id) = 0;
    virtual HandlerId AddConversionDataFailed(std::function<void(const std::string&)> handler) = 0;
    virtual void RemoveConversionDataFailed(HandlerId id) = 0;
    virtual HandlerId AddAttributionProviderStarted(std::function<void()> handler) = 0;
    virtual void RemoveAttributionProviderStarted(HandlerId id) = 0;
    virtual ConversionStatus ConversionDataStatus() const = 0;
    virtual bool IsAttributionProviderStarted() const = 0;
    virtual std::string UniqueDeviceId() const = 0;
    virtual const std::optional<ConversionDataMap>& ConversionData() const = 0;
    virtual void StartAttributionProvider() = 0;
    virtual void SetCustomUserId(const std::string& customUserId) = 0;
    virtual void SendEvent(const std::string& eventName) = 0;
    virtual void SendEvent(const std::string& eventName, const TextMap& parameters) = 0;
    virtual void LogAdRevenue(const std::string& monetizationNetwork, AdRevenueMediation mediation, double revenue,
                              const std::string& revenueCurrency, const TextMap& revenueParameters) = 0;
    virtual void SetAdditionalData(const TextMap& data) = 0;
};

class AppsFlyerConfigNode : public ConfigNode {
public:
    static constexpr const char* ConfigKey = "appsFlyer";
    static constexpr const char* DefaultNodeFileName = "AppsFlyer Config Node";
    std::string Key() const override { return ConfigKey; }

    std::string devKey;  // ignored: the key is the deployment setting DevKeyVariable
    bool startAutomatically = true;
    bool startRequiresCustomUserId = false;
    bool useAdRevenueConnector = true;
    bool debugMode = false;
    bool adRevenueConnectorSandbox = false;
};

// The scene object the SDK reports to.
class AppsFlyerListener : public engine::MonoBehaviour {
public:
    void onConversionDataSuccess(const std::string& conversionData) { ConversionDataSuccess.Invoke(conversionData); }
    void onConversionDataFail(const std::string& error) { ConversionDataFail.Invoke(error); }
    void onAppOpenAttribution(const std::string& data) { AppOpenAttribution.Invoke(data); }
    void onAppOpenAttributionFailure(const std::string& error) { AppOpenAttributionFailure.Invoke(error); }

    MulticastEvent<const std::string&> ConversionDataSuccess;
    MulticastEvent<const std::string&> ConversionDataFail;
    MulticastEvent<const std::string&> AppOpenAttribution;
    MulticastEvent<const std::string&> AppOpenAttributionFailure;
};

class AppsFlyerService : public CoreService, public IAttributionService {
public:
    static constexpr const char* SdkClass = "com.velloran.attribution.AttributionSdk";
    static constexpr const char* ConnectorClass = "com.velloran.attribution.AdRevenueConnector";
    static constexpr const char* ListenerInterface = "com.velloran.attribution.ConversionListener";
    // The deployment setting holding the SDK's developer key.
    static constexpr const char* DevKeyVariable = "APPSFLYER_DEV_KEY";
    // The consent platform's id of the attribution SDK's data-processing service.
    static constexpr const char* UsercentricsServiceId = "p3iYzBo4Tm9Jqa";

    HandlerId AddConversionDataReceived(std::function<void(const std::optional<ConversionDataMap>&)> handler) override {
        return ConversionDataReceived.Add(std::move(handler));
    }
    void RemoveConversionDataReceived(HandlerId id) override { ConversionDataReceived.Remove(id); }
    HandlerId AddConversionDataFailed(std::function<void(const std::string&)> handler) override {
        return ConversionDataFailed.Add(std::move(handler));
    }
    void RemoveConversionDataFailed(HandlerId id) override { ConversionDataFailed.Remove(id); }
    HandlerId AddAttributionProviderStarted(std::function<void()> handler) override {
        return AttributionProviderStarted.Add(std::move(handler));
    }
    void RemoveAttributionProviderStarted(HandlerId id) override { AttributionProviderStarted.Remove(id); }

    ConversionStatus ConversionDataStatus() const override { return conversionDataStatus_; }
    bool IsAttributionProviderStarted() const override { return isAttributionProviderStarted_; }
    std::string UniqueDeviceId() const override;
    const std::optional<ConversionDataMap>& ConversionData() const override;
    void StartAttributionProvider() override;
    void SetCustomUserId(const std::string& customUserId) override;
    void SendEvent(const std::string& eventName) override;
    void SendEvent(const std::string& eventName, const TextMap& parameters) override;
    void LogAdRevenue(const std::string& monetizationNetwork, AdRevenueMediation mediation, double revenue,
                      const std::string& revenueCurrency, const TextMap& revenueParameters) override;
    void SetAdditionalData(const TextMap& data) override;

    // The SDK's value for a mediation platform; none for Other.
    static std::optional<int> MediationNetworkValue(AdRevenueMediation mediation);
    // The listener object (made once per run), or none.
    static AppsFlyerListener* Listener();

    void OnConversionDataSuccess(const std::string& conversionData);
    void OnConversionDataFail(const std::string& error);

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    bool HasRequiredConsents();
    void ConsentChanged(Privacy::ConsentType consentType);
    void ApplyConsent();
    engine::AndroidValue CallSdk(const char* operation, const std::string& method, engine::AndroidArgs args) const;

    std::shared_ptr<AppsFlyerConfigNode> configNode;
    std::shared_ptr<Privacy::IConsentService> consentService_;
    HandlerId consentChanged_ = 0;
    HandlerId conversionSuccess_ = 0;
    HandlerId conversionFail_ = 0;
    HandlerId tokenReceived_ = 0;
    bool hasCustomUserId = false;
    ConversionStatus conversionDataStatus_ = ConversionStatus::Unspecified;
    bool isAttributionProviderStarted_ = false;
    MulticastEvent<const std::optional<ConversionDataMap>&> ConversionDataReceived;
    MulticastEvent<const std::string&> ConversionDataFailed;
    MulticastEvent<> AttributionProviderStarted;
};

}  // namespace Velloran::Attribution::AppsFlyer

namespace Velloran::Attribution {
// The attribution interface and its records, as other parts name them.
using AppsFlyer::AdRevenueMediation;
using AppsFlyer::ConversionDataMap;
using AppsFlyer::ConversionStatus;
using AppsFlyer::IAttributionService;
}  // namespace Velloran::Attribution
