/*
 * Runs the AppsFlyer SDK through calls into its Java classes and starts it only once the user has
 * answered the consent questions. OnInitialize hooks up the listener, initializes the SDK and may
 * start it; if consents are still open, StartAttributionProvider subscribes and ConsentChanged
 * tries again. Conversion data comes back through ConversionListenerProxy, which passes it to the
 * listener object on the main thread, and from there to this service, which sets analytics
 * properties and raises its own events. The listener, the last conversion data and the started
 * flag are shared by the whole process, not held per service.
 */
#include "framework/attribution/AppsFlyerService.h"

#include "ads/native/NativeBridges.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"
#include "framework/firebase/AnalyticsServices.h"
#include "framework/logging/Log.h"
#include "framework/metadata/MetadataServices.h"
#include "framework/utility/Redaction.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/ThreadUtility.h"
#include "platform_client/settings/DeploymentSetting.h"

namespace Velloran::Attribution::AppsFlyer {

using Privacy::ConsentStatus;
using Privacy::ConsentType;

VELLORAN_REGISTER(AppsFlyerConfigNode, "Velloran.Attribution.AppsFlyer.AppsFlyerConfigNode", ConfigNode) {
    type.Field("devKey", &AppsFlyerConfigNode::devKey)
        .Field("startAutomatically", &AppsFlyerConfigNode::startAutomatically)
        .Field("startRequiresCustomUserId", &AppsFlyerConfigNode::startRequiresCustomUserId)
        .Field("useAdRevenueConnector", &AppsFlyerConfigNode::useAdRevenueConnector)
        .Field("debugMode", &AppsFlyerConfigNode::debugMode)
        .Field("adRevenueConnectorSandbox", &AppsFlyerConfigNode::adRevenueConnectorSandbox);
}
ENGINE_REGISTER(AppsFlyerListener, "Velloran.Attribution.AppsFlyer.AppsFlyerListener", engine::MonoBehaviour) {}
VELLORAN_REGISTER(IAttributionService, "Velloran.Attribution.IAttributionService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType();
}
// The consent service gates the start; the analytics and metadata services are read by it.
VELLORAN_REGISTER(AppsFlyerService, "Velloran.Attribution.AppsFlyer.AppsFlyerService", CoreService,
                  IAttributionService) {
    Declare(type).InitializeAfterServices({"Velloran.Privacy.IConsentService", "Velloran.IFirebaseService",
                                           "Velloran.IApplicationMetadataService"});
}

namespace {

const LogChannel kAppsFlyerServiceLog("Velloran.Attribution.AppsFlyer.AppsFlyerService");
constexpr const char* kService = "AppsFlyerService";

// Class-wide: one SDK per process.
struct Shared {
    engine::Ref<AppsFlyerListener> listener;
    // Stays empty until a JSON object has been read; OnConversionDataSuccess uses that to tell a
    // total failure from a partial one.
    std::optional<ConversionDataMap> conversionData;
    bool appsFlyerStarted = false;
};
Shared& State() {
    static Shared state;
    return state;
}

KorrinSDK::DeploymentSetting& DevKey() {
    static auto* setting = new KorrinSDK::DeploymentSetting(AppsFlyerService::DevKeyVariable);
    return *setting;
}

// The SDK's listener: its calls are handed to the listener object on the main thread.
class ConversionListenerProxy : public engine::AndroidJavaProxy {
public:
    ConversionListenerProxy() : AndroidJavaProxy(AppsFlyerService::ListenerInterface) {
        Forward("onConversionDataSuccess", &AppsFlyerListener::onConversionDataSuccess);
        Forward("onConversionDataFail", &AppsFlyerListener::onConversionDataFail);
        Forward("onAppOpenAttribution", &AppsFlyerListener::onAppOpenAttribution);
        Forward("onAppOpenAttributionFailure", &AppsFlyerListener::onAppOpenAttributionFailure);
    }

private:
    void Forward(const char* method, void (AppsFlyerListener::*handler)(const std::string&)) {
        Handle(method, [handler](const engine::AndroidArgs& args) {
            // The text is copied out before the hop, because args is only a reference into this
            // call and the main-thread work may run after the call has returned. A call without
            // arguments passes empty text.
            const std::string text = args.empty() ? "" : args[0].AsString();
            ThreadUtility::ExecuteOnMainThread([handler, text] {
                // The listener is looked up when the work runs, not when it was queued, so a call
                // that finds no listener by then is dropped.
                if (AppsFlyerListener* listener = AppsFlyerService::Listener()) (listener->*handler)(text);
            });
            return engine::AndroidValue();
        });
    }
};

std::string TextOf(const engine::Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// A value is there when it is neither missing, null nor empty text.
const engine::Json* Present(const ConversionDataMap& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end() || it->second.is_null() || (it->second.is_string() && it->second.get<std::string>().empty()))
        return nullptr;
    return &it->second;
}

// A reading failure in words that quote nothing of the conversion data (the parser's own message
// shows the text it read).
std::string FailureText(const std::exception& e) {
    if (dynamic_cast<const engine::Json::parse_error*>(&e)) return "the conversion data is not JSON text";
    if (dynamic_cast<const engine::Json::type_error*>(&e)) return "a conversion data value is not text";
    return e.what();
}

ENGINE_RUN_RESET([] { State() = Shared{}; });

}  // namespace

AppsFlyerListener* AppsFlyerService::Listener() {
    return State().listener.get();
}

const std::optional<ConversionDataMap>& AppsFlyerService::ConversionData() const {
    return State().conversionData;
}

std::optional<int> AppsFlyerService::MediationNetworkValue(AdRevenueMediation mediation) {
    switch (mediation) {
        case AdRevenueMediation::LevelPlay:
            return 2;
        case AdRevenueMediation::AppLovinMax:
            return 3;
        case AdRevenueMediation::Custom:
            return 12;
        case AdRevenueMediation::Direct:
            return 13;
        // No number exists for this case, and LogAdRevenue skips the event when it gets none.
        case AdRevenueMediation::Other:
            break;
    }
    return std::nullopt;
}

// An exception from the SDK is logged under operation and replaced by an empty value, so a failed
// call does not stop the caller's remaining steps. Arguments are built before the try begins, so
// an exception from building them reaches the caller.
engine::AndroidValue AppsFlyerService::CallSdk(const char* operation, const std::string& method,
                                               engine::AndroidArgs args) const {
    try {
        return engine::AndroidJavaClass(SdkClass).CallStaticValue(method, std::move(args));
    } catch (const std::exception& e) {
        kAppsFlyerServiceLog.ErrorFormat("{0} :: {1} :: {2}", kService, operation, e.what());
        return {};
    }
}

void AppsFlyerService::OnInitialize() {
    configNode = ConfigTools::Current()->GetConfigNode<AppsFlyerConfigNode>();
    consentService_ = Core::GetService<Privacy::IConsentService>();
    Shared& state = State();
    // One listener object serves the process and is reused by a later service, so it is created
    // once and kept across scene loads.
    if (!state.listener) {
        engine::GameObject* object = engine::GameObject::Create("AppsFlyerListener");
        state.listener = object->AddComponent<AppsFlyerListener>();
        engine::Object::DontDestroyOnLoad(object);
    }
    // Subscribing comes before initSDK, so conversion data that arrives right after it finds a
    // handler. The ids are kept for OnDeinitialize.
    conversionSuccess_ = state.listener->ConversionDataSuccess.Add(
        [this](const std::string& text) { OnConversionDataSuccess(text); });
    conversionFail_ =
        state.listener->ConversionDataFail.Add([this](const std::string& error) { OnConversionDataFail(error); });

    if (!configNode->devKey.empty())
        kAppsFlyerServiceLog.WarningFormat(
            "{0} :: {1} :: The developer key of the configuration is not used; it is the deployment setting {2}.",
            kService, "Initialize", DevKeyVariable);
    if (DevKey().Get().empty())
        kAppsFlyerServiceLog.WarningFormat("{0} :: {1} :: No developer key is set ({2}).", kService, "Initialize", DevKeyVariable);
    auto metadata = Core::GetService<IApplicationMetadataService>();
    const std::string appId = metadata ? metadata->StoreApplicationIdentifier() : "";
    CallSdk("Initialize", "initSDK", {DevKey().Get(), appId, std::make_shared<ConversionListenerProxy>()});
    CallSdk("Initialize", "setIsDebug", {configNode->debugMode});
    CallSdk("Initialize", "enableTCFDataCollection", {true});

    // When a custom user id is required, the automatic start is left to SetCustomUserId, so the
    // SDK does not start before it has the id.
    if (configNode->startAutomatically && !configNode->startRequiresCustomUserId) StartAttributionProvider();
}

void AppsFlyerService::OnDeinitialize() {
    if (AppsFlyerListener* listener = Listener()) {
        // The handlers capture this, so they must go before the service does; the shared listener
        // object outlives it.
        listener->ConversionDataSuccess.Remove(conversionSuccess_);
        listener->ConversionDataFail.Remove(conversionFail_);
    }
    if (consentService_) consentService_->RemoveConsentChanged(consentChanged_);
    if (auto messaging = Core::GetService<IFirebaseMessagingService>()) messaging->RemoveTokenReceived(tokenReceived_);
    // Zero stands for no subscription, which is what StartAttributionProvider tests before adding
    // a consent handler.
    conversionSuccess_ = conversionFail_ = consentChanged_ = tokenReceived_ = 0;
}

// Asks whether the questions were answered, not whether consent was granted. An advertising
// consent that is missing or Unknown holds the start back; any other status passes, Unavailable
// with a warning. What the user chose is sent on by ApplyConsent.
bool AppsFlyerService::HasRequiredConsents() {
    if (!consentService_ || !consentService_->DidAskForConsent(ConsentType::All)) return false;
    const auto consents = consentService_->GetConsents(ConsentType::AdvertisingIdentifier);
    if (consents.empty() || consents.front().Status() == ConsentStatus::Unknown) return false;
    if (consents.front().Status() == ConsentStatus::Unavailable)
        kAppsFlyerServiceLog.WarningFormat(
            "{0} :: {1} :: Advertising ID Consent Status Unavailable. Check Consent Service configuration AppsFlyer "
            "required Advertising Id consent for proper working.",
            kService, "HasRequiredConsents");
    return true;
}

void AppsFlyerService::ApplyConsent() {
    if (!consentService_) return;
    // Only Granted counts as yes; any other status, or an empty advertising list, sends false. The
    // SDK call takes data usage first and personalization second.
    const bool dataUsage = consentService_->GetConsentStatus(UsercentricsServiceId) == ConsentStatus::Granted;
    const auto advertising = consentService_->GetConsents(ConsentType::AdvertisingIdentifier);
    const bool personalization = !advertising.empty() && advertising.front().Status() == ConsentStatus::Granted;
    CallSdk("ApplyConsent", "setConsentData", {dataUsage, personalization});
}

// May be called repeatedly: the process-wide flag lets one start through, and a call before the
// consents are answered only leaves a subscription that leads back here through ConsentChanged.
void AppsFlyerService::StartAttributionProvider() {
    Shared& state = State();
    if (state.appsFlyerStarted) return;
    if (!HasRequiredConsents()) {
        if (consentService_ && !consentChanged_)
            consentChanged_ = consentService_->AddConsentChanged([this](ConsentType type) { ConsentChanged(type); });
        return;
    }
    kAppsFlyerServiceLog.InfoFormat("{0} :: {1}", kService, "StartAttributionProvider");
    // The flag goes up before the SDK calls, so a nested start or consent change during them
    // cannot begin a second start.
    state.appsFlyerStarted = true;
    // The analytics instance id stands in as the user id only if none was set and none is
    // required; otherwise it would overwrite the caller's id. It goes to the SDK ahead of
    // startSDK.
    if (!hasCustomUserId && !configNode->startRequiresCustomUserId)
        if (auto analytics = Core::GetService<IFirebaseService>(); analytics && !analytics->AppInstanceId().empty())
            CallSdk("StartAttributionProvider", "setCustomerUserId", {analytics->AppInstanceId()});
    isAttributionProviderStarted_ = true;
    // The SDK hears the consents before it starts, and again at every change.
    ApplyConsent();
    if (consentService_ && !consentChanged_)
        consentChanged_ = consentService_->AddConsentChanged([this](ConsentType type) { ConsentChanged(type); });
    CallSdk("StartAttributionProvider", "startSDK", {});

    // A push token that is already known is sent now; otherwise the handler sends it when it
    // arrives.
    if (auto messaging = Core::GetService<IFirebaseMessagingService>()) {
        if (!messaging->PushToken().empty())
            CallSdk("StartAttributionProvider", "updateServerUninstallToken", {messaging->PushToken()});
        else
            tokenReceived_ = messaging->AddTokenReceived([this](const std::string& token) {
                CallSdk("TokenReceived", "updateServerUninstallToken", {token});
            });
    }
    if (configNode->useAdRevenueConnector) {
        // These calls bypass CallSdk and need their own catch; a failing connector is logged and
        // the start still completes.
        try {
            engine::AndroidJavaClass connector(ConnectorClass);
            connector.CallStatic("setIsDebug", configNode->adRevenueConnectorSandbox);
            connector.CallStatic("start");
        } catch (const std::exception& e) {
            kAppsFlyerServiceLog.ErrorFormat("{0} :: {1} :: {2}", kService, "InitAppsFlyerAdRevenueConnector", e.what());
        }
    } else {
        kAppsFlyerServiceLog.WarningFormat(
            "{0} :: {1} :: Ad Revenue Connector will not be initialized, because Ad Revenue Connector is turned off "
            "in Config Node.",
            kService, "InitAppsFlyerAdRevenueConnector");
    }
    AttributionProviderStarted.Invoke();
}

void AppsFlyerService::ConsentChanged(ConsentType) {
    // Once started, the SDK is kept up to date: a withdrawn consent reaches it too.
    if (State().appsFlyerStarted) {
        // appsFlyerStarted is shared by the process, whereas isAttributionProviderStarted_ is this
        // service's own; only the service that did the start sends consents on.
        if (isAttributionProviderStarted_) ApplyConsent();
        return;
    }
    if (HasRequiredConsents()) StartAttributionProvider();
}

void AppsFlyerService::SetCustomUserId(const std::string& customUserId) {
    // Remembered so that a later start does not replace this id with the analytics instance id.
    hasCustomUserId = true;
    CallSdk("SetCustomUserId", "setCustomerUserId", {customUserId});
    // configNode is empty before OnInitialize; then only the id is passed on. The start is made
    // here only in the configuration where OnInitialize held it back; with startAutomatically off,
    // setting the id starts nothing.
    if (configNode && configNode->startAutomatically && configNode->startRequiresCustomUserId)
        StartAttributionProvider();
}

std::string AppsFlyerService::UniqueDeviceId() const {
    return CallSdk("UniqueDeviceId", "getAppsFlyerId", {}).AsString();
}

void AppsFlyerService::SendEvent(const std::string& eventName) {
    CallSdk("SendEvent", "sendEvent", {eventName, engine::AndroidValue()});
}

void AppsFlyerService::SendEvent(const std::string& eventName, const TextMap& parameters) {
    // ToNativeMap runs while the arguments are built, before CallSdk's own try, so its exceptions
    // have to be caught here.
    try {
        CallSdk("SendEvent", "sendEvent", {eventName, Fernwick::Brisklite::NativeMapConverter::ToNativeMap(parameters)});
    } catch (const std::exception& e) {
        kAppsFlyerServiceLog.ErrorFormat("{0} :: {1} :: {2}", kService, "SendEvent", e.what());
    }
}

void AppsFlyerService::SetAdditionalData(const TextMap& data) {
    try {
        CallSdk("SetAdditionalData", "setAdditionalData", {Fernwick::Brisklite::NativeMapConverter::ToNativeMap(data)});
    } catch (const std::exception& e) {
        kAppsFlyerServiceLog.ErrorFormat("{0} :: {1} :: {2}", kService, "SetAdditionalData", e.what());
    }
}

void AppsFlyerService::LogAdRevenue(const std::string& monetizationNetwork, AdRevenueMediation mediation,
                                    double revenue, const std::string& revenueCurrency,
                                    const TextMap& revenueParameters) {
    // Two conditions drop the event with a warning before the connector is touched: the connector
    // is off (or there is no configuration yet), or the mediation has no number.
    if (!configNode || !configNode->useAdRevenueConnector) {
        kAppsFlyerServiceLog.WarningFormat(
            "{0} :: {1} :: AppsFlyer will not log ad revenue, because Ad Revenue Connector is turned off in Config "
            "Node.",
            kService, "LogAdRevenue");
        return;
    }
    const std::optional<int> network = MediationNetworkValue(mediation);
    if (!network) {
        kAppsFlyerServiceLog.WarningFormat("{0} :: {1} :: AppsFlyer will not log ad revenue for mediation type other.", kService,
                           "LogAdRevenue");
        return;
    }
    try {
        engine::AndroidJavaClass(ConnectorClass)
            .CallStatic("logAdRevenue", monetizationNetwork, static_cast<int32_t>(*network), revenue, revenueCurrency,
                        Fernwick::Brisklite::NativeMapConverter::ToNativeMap(revenueParameters));
    } catch (const std::exception& e) {
        kAppsFlyerServiceLog.ErrorFormat("{0} :: {1} :: {2}", kService, "LogAdRevenue", e.what());
    }
}

// Stores the data, then derives the analytics properties, then reports. Storing first means a
// value that fails to convert does not lose the data: with {"af_status": 5} get throws, the map
// stays stored and subscribers still get it as Received.
void AppsFlyerService::OnConversionDataSuccess(const std::string& conversionData) {
    // How the install was acquired stays out of the log.
    kAppsFlyerServiceLog.InfoFormat("{0} :: {1} :: conversionData={2}", kService, "OnConversionDataSuccess", MaskForLog(conversionData));
    Shared& state = State();
    auto analytics = Core::GetService<IFirebaseService>();
    try {
        const engine::Json parsed = engine::Json::parse(conversionData);
        if (parsed.is_object()) {
            ConversionDataMap map;
            for (auto it = parsed.begin(); it != parsed.end(); ++it) map[it.key()] = it.value();
            state.conversionData = std::move(map);
        } else {
            // JSON that is not an object, such as [1], clears earlier data; the result is still
            // Received, with no map.
            state.conversionData.reset();
        }
        if (state.conversionData) {
            const ConversionDataMap& map = *state.conversionData;
            if (const engine::Json* status = Present(map, "af_status")) {
                const engine::Json* source = Present(map, "media_source");
                // "Non-organic" with media_source "x" gives "x". Any other status, or a missing
                // source, gives "organic"; with no af_status the property is left as it was.
                const std::string network = status->get<std::string>() == "Non-organic" && source
                                                ? source->get<std::string>()
                                                : "organic";
                if (analytics) analytics->SetUserPropertyString("ad_network", network);
            }
            if (const engine::Json* campaign = Present(map, "campaign"); campaign && analytics)
                analytics->SetUserPropertyString("campaign", TextOf(*campaign));
        }
    } catch (const std::exception& e) {
        const std::string message = FailureText(e);
        kAppsFlyerServiceLog.WarningFormat("{0} :: {1} :: Exception while parsing conversion data={2}", kService,
                           "OnConversionDataSuccess", message);
        // Failed is reported only when nothing is stored. With data from this call or an earlier
        // one, the flow goes on to Received.
        if (!state.conversionData) {
            conversionDataStatus_ = ConversionStatus::Failed;
            ConversionDataFailed.Invoke(message);
            return;
        }
    }
    conversionDataStatus_ = ConversionStatus::Received;
    ConversionDataReceived.Invoke(state.conversionData);
}

void AppsFlyerService::OnConversionDataFail(const std::string& error) {
    kAppsFlyerServiceLog.InfoFormat("{0} :: {1} :: error={2}", kService, "OnConversionDataFail", error);
    // "unknown" sets a failed lookup apart from "organic". Conversion data stored earlier is left
    // in place.
    if (auto analytics = Core::GetService<IFirebaseService>()) analytics->SetUserPropertyString("ad_network", "unknown");
    conversionDataStatus_ = ConversionStatus::Failed;
    ConversionDataFailed.Invoke(error);
}

}  // namespace Velloran::Attribution::AppsFlyer
