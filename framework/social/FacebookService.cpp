/*
 * Connects the game to the Facebook SDK through static calls on a Java class, and holds automatic
 * start back until the advertising-identifier consent is settled. At start the service reads its
 * config node, subscribes to consent changes and may begin initialization; a later consent change
 * can begin it too. The SDK reports completion through a listener, whose handler passes on the
 * consents, activates the app and sends the events that LogEvent queued meanwhile. Logins, graph
 * calls, shares and invites use one request path, in which a listener proxy carries the result
 * text to the caller's callback.
 */
#include "framework/social/SocialServices.h"

#include "framework/applinks/HttpUtility.h"

#include "engine/platform/AndroidBridge.h"
#include "framework/config/Config.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"
#include "framework/firebase/AnalyticsServices.h"
#include "framework/logging/Log.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/ThreadUtility.h"
#include "framework/social/SocialSdkSupport.h"

namespace Velloran {

// Each string is the name the registry gives the field and is independent of the C++ member name,
// so renaming a member leaves the registered name as it was.
VELLORAN_REGISTER(FacebookConfigNode, "Velloran.FacebookConfigNode", ConfigNode) {
    type.Field("appId", &FacebookConfigNode::appId)
        .Field("displayName", &FacebookConfigNode::displayName)
        .Field("clientToken", &FacebookConfigNode::clientToken)
        .Field("initializeAutomatically", &FacebookConfigNode::initializeAutomatically)
        .Field("cookie", &FacebookConfigNode::cookie)
        .Field("status", &FacebookConfigNode::status)
        .Field("xfbml", &FacebookConfigNode::xfbml)
        .Field("enableContentProvider", &FacebookConfigNode::enableContentProvider);
}
VELLORAN_REGISTER(IFacebookService, "Velloran.IFacebookService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType();
}
// The consent service is read when the service starts.
VELLORAN_REGISTER(FacebookService, "Velloran.FacebookService", CoreService, IFacebookService) {
    Declare(type).InitializeAfterServices({"Velloran.IHostService", "Velloran.Privacy.IConsentService"});
}

using Privacy::ConsentStatus;
using Privacy::ConsentType;

namespace {

using SocialSdk::MainThreadProxy;

const LogChannel kFbLog("Velloran.FacebookService");
constexpr const char* kFb = "FacebookService";

// Builds the permission list for the login call: {"email", "user_friends"} becomes
// "email,user_friends". The comma is added only once out has text, so an empty list gives "" and
// an empty first item leaves no leading comma.
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : ",") + i;
    return out;
}

}  // namespace

// ---- social SDK -------------------------------------------------------------------------------

engine::AndroidValue FacebookService::CallSdk(const char* operation, const std::string& method,
                                              engine::AndroidArgs args) const {
    // Exceptions stop here: a failed call is logged under the operation name and yields an empty
    // value, so callers need no try block for the call itself. Arguments are built before this
    // function is entered, so an exception thrown while building them is not caught here.
    try {
        return engine::AndroidJavaClass(SdkClass).CallStaticValue(method, std::move(args));
    } catch (const std::exception& e) {
        kFbLog.ErrorFormat("{0} :: {1} :: {2}", kFb, operation, e.what());
        return {};
    }
}

bool FacebookService::IsSdkInitialized() const {
    return CallSdk("IsSdkInitialized", "isInitialized", {}).AsBool();
}
bool FacebookService::IsLoggedIn() const {
    return CallSdk("IsLoggedIn", "isLoggedIn", {}).AsBool();
}

void FacebookService::OnInitialize() {
    configNode = SocialSdk::CurrentConfig()->GetConfigNode<FacebookConfigNode>();
    consentService_ = Core::GetService<Privacy::IConsentService>();
    if (consentService_) {
        askFailed_ = consentService_->AddAskForConsentFailed([](const std::string& message) {
            kFbLog.WarningFormat("{0} :: {1} :: {2}", kFb, "AskForConsentFailed", message);
        });
        // The handler holds a bare this, so the subscription must be removed before the service is
        // destroyed; OnDeinitialize uses the handle kept here for that.
        consentChanged_ =
            consentService_->AddConsentChanged([this](ConsentType type) { ConsentChanged(type); });
    }
    // Without a consent service HasAdvertisingIdConsents returns false, so the SDK then starts
    // only through a direct InitializeSdk call. If the consent is still unknown at this point,
    // ConsentChanged makes the same check later, with the subscription above already in place.
    if (!IsSdkInitialized() && configNode->initializeAutomatically && HasAdvertisingIdConsents())
        InitializeSdk();
}

void FacebookService::OnDeinitialize() {
    if (consentService_) {
        consentService_->RemoveAskForConsentFailed(askFailed_);
        consentService_->RemoveConsentChanged(consentChanged_);
    }
    askFailed_ = consentChanged_ = 0;
}

// Tells whether the consent question is settled, not whether consent was given: Denied also
// returns true, and the refusal reaches the SDK later through ApplyAdvertisingIdConsent. The first
// entry of the list decides; a missing service, an empty list or Unknown returns false.
bool FacebookService::HasAdvertisingIdConsents() {
    if (!consentService_) return false;
    const auto consents = consentService_->GetConsents(ConsentType::AdvertisingIdentifier);
    if (consents.empty()) return false;
    switch (consents.front().Status()) {
        case ConsentStatus::Unknown:
            return false;
        case ConsentStatus::Unavailable:
            kFbLog.WarningFormat(
                "{0} :: {1} :: Advertising ID Consent Status Unavailable. Check Consent Service "
                "configuration, Facebook "
                "required Advertising Id consent for proper working.",
                kFb, "HasAdvertisingIdConsents");
            // Unavailable counts as settled, so a consent setup that cannot supply this status
            // does not hold the SDK back.
            return true;
        default:
            return true;
    }
}

void FacebookService::InitializeSdk() {
    // The two guards cover two periods: initStarted blocks a second call while the first still
    // waits for onInitComplete, and IsSdkInitialized blocks it afterwards, when OnInitComplete has
    // cleared the flag. Consent is not checked here; the automatic paths check it before they
    // call.
    if (IsSdkInitialized() || initStarted) return;
    initStarted = true;
    // Covers a call that arrives before OnInitialize has read the config.
    if (!configNode) configNode = SocialSdk::CurrentConfig()->GetConfigNode<FacebookConfigNode>();
    auto listener = std::make_shared<MainThreadProxy>(ListenerInterface);
    // The listener can outlive this service. Each handler therefore locks the alive_ token first
    // and drops the callback when it has expired, because this would then dangle.
    std::weak_ptr<bool> alive = alive_;
    listener->On("onInitComplete", [this, alive](const engine::AndroidArgs&) {
        if (alive.lock()) OnInitComplete();
    });
    listener->On("onHideUnity", [this, alive](const engine::AndroidArgs& a) {
        if (alive.lock()) OnHideUnity(!a.empty() && a[0].AsBool());
    });
    // The logging argument of init follows the framework's own log level, not a config field.
    const bool logging = Log::CanDisplayLog(Severity::Info);
    CallSdk("InitializeSdk", "init",
            {configNode->appId, configNode->clientToken, configNode->cookie, logging, configNode->status,
             configNode->xfbml, true, "en_US", listener});
}

void FacebookService::OnInitComplete() {
    kFbLog.InfoFormat("{0} :: {1}", kFb, "OnInitComplete");
    initStarted = false;
    // Consents go in before activateApp and before the queued events, so that the player's choices
    // are set when the first of them is sent. SdkInitialized fires last, so its subscribers run
    // after the queue has been worked off.
    ApplyLegalConsent();
    ApplyAdvertisingIdConsent();
    CallSdk("OnInitComplete", "activateApp", {});
    if (eventsQueue) {
        while (!eventsQueue->empty()) {
            // Taken from the front, so early events go out in the order they were logged.
            FbEvent event = std::move(eventsQueue->front());
            eventsQueue->pop_front();
            SendAppEvent(event);
        }
    }
    SdkInitialized.Invoke();
}

void FacebookService::OnHideUnity(bool isGameShown) {
    kFbLog.InfoFormat("{0} :: {1} :: {2}", kFb, "OnHideUnity", isGameShown);
    if (isGameShown)
        ViewWillShow.Invoke();
    else
        ViewClosed.Invoke();
}

// Runs on completion of initialization and again on each Legal change after it, so a withdrawn
// consent switches automatic event logging off again. Unknown, Unavailable and Denied all pass
// false; only Granted passes true.
void FacebookService::ApplyLegalConsent() {
    if (!consentService_) return;
    const ConsentStatus status = consentService_->GetConsentStatus(UsercentricsServiceId);
    kFbLog.InfoFormat("{0} :: {1} :: {2}", kFb, "SetLegalConsent", status);
    if (status == ConsentStatus::Granted) CallSdk("SetLegalConsent", "setDataProcessingOptions", {});
    CallSdk("SetLegalConsent", "setAutoLogAppEventsEnabled", {status == ConsentStatus::Granted});
}

void FacebookService::ApplyAdvertisingIdConsent() {
    if (!consentService_) return;
    const auto consents = consentService_->GetConsents(ConsentType::AdvertisingIdentifier);
    // An empty list is treated as Unknown. Unknown and Unavailable make no call below, which
    // leaves the SDK's tracking setting as it was; only a clear yes or no is passed on.
    const ConsentStatus status = consents.empty() ? ConsentStatus::Unknown : consents.front().Status();
    kFbLog.InfoFormat("{0} :: {1} :: {2}", kFb, "SetAdvertisingIdConsent", status);
    if (status == ConsentStatus::Granted)
        CallSdk("SetAdvertisingIdConsent", "setAdvertiserTrackingEnabled", {true});
    if (status == ConsentStatus::Denied)
        CallSdk("SetAdvertisingIdConsent", "setAdvertiserTrackingEnabled", {false});
}

// Before initialization a Legal change is ignored, since OnInitComplete reads the current status
// itself. An advertising-identifier change can start the SDK instead. For example, with automatic
// initialization on, a change from Unknown to Denied makes HasAdvertisingIdConsents return true,
// InitializeSdk runs, and OnInitComplete then passes the refusal as setAdvertiserTrackingEnabled
// with false.
void FacebookService::ConsentChanged(ConsentType type) {
    const bool initialized = IsSdkInitialized();
    if (initialized && type == ConsentType::Legal) {
        ApplyLegalConsent();
    } else if (initialized && type == ConsentType::AdvertisingIdentifier) {
        // A changed advertising-identifier consent reaches the running SDK as well.
        ApplyAdvertisingIdConsent();
    } else if (!initialized && type == ConsentType::AdvertisingIdentifier && configNode &&
               configNode->initializeAutomatically && HasAdvertisingIdConsents()) {
        InitializeSdk();
    }
}

// Asks the SDK on each call instead of keeping a flag. LogEvent passes through here too, so an
// event that is only queued still produces the warning.
bool FacebookService::Ready(const char* operation) {
    if (IsSdkInitialized()) return true;
    kFbLog.WarningFormat("{0} :: {1} :: {2}", kFb, operation, FacebookNotInitializedMessage);
    return false;
}

void FacebookService::SendAppEvent(const FbEvent& event) {
    // An absent sum stays an empty value, which keeps it distinct from a sum of 0.
    engine::AndroidValue value;
    if (event.eventValue) value = engine::AndroidValue(*event.eventValue);
    engine::AndroidValue parameters;
    if (event.parameters) {
        try {
            // A failed conversion costs the event its parameters, not the event: parameters stays
            // empty and the call below still goes out.
            parameters = ToAndroidBundle(*event.parameters);
        } catch (const std::exception& e) {
            kFbLog.ErrorFormat("{0} :: {1} :: {2}", kFb, "LogEvent", e.what());
        }
    }
    CallSdk("LogEvent", "logAppEvent", {event.eventName, value, parameters});
}

void FacebookService::LogEvent(const std::string& logEventName) {
    LogEvent(logEventName, std::nullopt, std::nullopt);
}

void FacebookService::LogEvent(const std::string& logEventName, std::optional<float> valueToSum,
                               const std::optional<AnalyticsParameters>& parameters) {
    // FbEvent takes the parameters before the value, the reverse of this method's own argument
    // order.
    FbEvent event{logEventName, parameters, valueToSum};
    if (Ready("LogEvent")) {
        SendAppEvent(event);
        return;
    }
    // Created with the first early event and emptied by OnInitComplete. Queuing belongs to
    // LogEvent alone: the purchase, level, tutorial and credits methods send nothing when Ready
    // fails.
    if (!eventsQueue) eventsQueue = std::make_unique<std::deque<FbEvent>>();
    eventsQueue->push_back(std::move(event));
}

void FacebookService::LogPurchase(float purchaseValue, const std::string& currency) {
    if (Ready("LogPurchase"))
        CallSdk("LogPurchase", "logPurchase", {purchaseValue, currency, engine::AndroidValue()});
}

void FacebookService::LogPurchase(float purchaseValue, const std::string& currency,
                                  const AnalyticsParameters& parameters) {
    if (!Ready("LogPurchase")) return;
    // ToAndroidBundle runs while the argument list is built, outside the try block in CallSdk, so
    // it needs this one. A purchase whose parameters cannot be converted is logged as an error and
    // not sent, unlike an event in SendAppEvent.
    try {
        CallSdk("LogPurchase", "logPurchase", {purchaseValue, currency, ToAndroidBundle(parameters)});
    } catch (const std::exception& e) {
        kFbLog.ErrorFormat("{0} :: {1} :: {2}", kFb, "LogPurchase", e.what());
    }
}

void FacebookService::LogLevelEvent(const std::string& level) {
    if (Ready("LogLevelEvent"))
        SendAppEvent(FbEvent{"fb_mobile_level_achieved", AnalyticsParameters{{"fb_level", level}}, {}});
}

// The success flag travels as the integer 1 or 0, not as a bool.
void FacebookService::LogCompletedTutorial(const std::string& contentId, bool success) {
    if (Ready("LogCompletedTutorial"))
        SendAppEvent(FbEvent{
            "fb_mobile_tutorial_completion",
            AnalyticsParameters{{"fb_content_id", contentId}, {"fb_success", int32_t{success ? 1 : 0}}},
            {}});
}

void FacebookService::LogSpentCreditsEvent(const std::string& contentId, const std::string& contentType,
                                           float totalValue) {
    if (Ready("LogSpentCreditsEvent"))
        SendAppEvent(FbEvent{
            "fb_mobile_spent_credits",
            AnalyticsParameters{{"fb_content_id", contentId}, {"fb_content_type", contentType}}, totalValue});
}

// The proxy is appended after the caller's arguments, so each Java method called this way must
// take its listener last: logIn gets the permissions, the read flag, then the proxy. The callback
// is captured by value because the answer can come after this function has returned; it may be
// empty.
void FacebookService::Request(const char* operation, const std::string& method, engine::AndroidArgs args,
                              std::function<void(SocialResult)> callback) {
    if (!Ready(operation)) return;
    auto proxy = std::make_shared<MainThreadProxy>(ListenerInterface);
    proxy->On("onResult", [callback](const engine::AndroidArgs& a) {
        if (callback) callback(SocialResult{a.empty() ? "" : a[0].AsString()});
    });
    args.emplace_back(proxy);
    CallSdk(operation, method, std::move(args));
}

void FacebookService::FacebookLogin(const std::vector<std::string>& permissions,
                                    std::function<void(LoginResult)> callback) {
    FacebookLogin(permissions, true, std::move(callback));
}

void FacebookService::FacebookLogin(const std::vector<std::string>& permissions, bool readPermission,
                                    std::function<void(LoginResult)> callback) {
    Request("FacebookLogin", "logIn", {Join(permissions), readPermission}, std::move(callback));
}

void FacebookService::FacebookLogout() {
    if (Ready("FacebookLogout")) CallSdk("FacebookLogout", "logOut", {});
}

void FacebookService::GraphApiCall(const std::string& query, const std::string& httpMethod,
                                   std::function<void(GraphApiResult)> callback) {
    // The empty value fills the place of the form body. The overload with formData passes a string
    // there, even for an empty map.
    Request("GraphApiCall", "graph", {query, httpMethod, engine::AndroidValue()}, std::move(callback));
}

void FacebookService::GraphApiCall(const std::string& query, const std::string& httpMethod,
                                   const std::map<std::string, std::string>& formData,
                                   std::function<void(GraphApiResult)> callback) {
    // The map iterates in key order, so equal data gives an equal body: {"b": "2", "a": "1&x"}
    // becomes "a=1%26x&b=2".
    std::string body;
    // Keys and values are encoded so that an "&" or "=" inside one cannot change the form.
    for (const auto& [k, v] : formData) {
        if (!body.empty()) body += '&';
        body += HttpUtility::UrlEncode(k);
        body += '=';
        body += HttpUtility::UrlEncode(v);
    }
    Request("GraphApiCall", "graph", {query, httpMethod, body}, std::move(callback));
}

void FacebookService::ShareLink(const std::string& link, std::function<void(ShareResult)> callback) {
    Request("ShareLink", "share", {link}, std::move(callback));
}

void FacebookService::Invite(const std::string& message, std::function<void(InviteResult)> callback) {
    Request("Invite", "appRequest", {message}, std::move(callback));
}

}  // namespace Velloran
