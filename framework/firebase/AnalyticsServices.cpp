/*
 * Forwards analytics events, user properties, consent and crash reports to Java plug-in classes,
 * logging exceptions from those calls instead of passing them on. Analytics keeps one Java
 * instance between Initialize and Deinitialize, while crash reporting uses static Java methods.
 * Both take the player's decision from the consent service, apply it once at the start and again
 * whenever a change is announced. Analytics may start before the core is ready, so it postpones
 * the consent lookup until the core has initialised; the crash service does the lookup in its own
 * start hook.
 */
#include "framework/firebase/AnalyticsServices.h"

#include "engine/storage/PlayerPrefs.h"
#include "framework/core/Core.h"
#include "framework/logging/Log.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/ThreadUtility.h"

namespace Velloran {

VELLORAN_REGISTER(IFirebase, "Velloran.IFirebase") {
    Declare(type).Interface();
}
VELLORAN_REGISTER(AndroidFirebase, "Velloran.AndroidFirebase", IFirebase) {}
VELLORAN_REGISTER(IFirebaseService, "Velloran.IFirebaseService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType();
}
VELLORAN_REGISTER(FirebaseService, "Velloran.FirebaseService", CoreService, IFirebaseService) {}
VELLORAN_REGISTER(IFirebaseCrashlyticsService, "Velloran.IFirebaseCrashlyticsService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType();
}
VELLORAN_REGISTER(AndroidFirebaseCrashlyticsService, "Velloran.AndroidFirebaseCrashlyticsService",
                  CoreService, IFirebaseCrashlyticsService) {}
VELLORAN_REGISTER(IFirebaseMessagingService, "Velloran.IFirebaseMessagingService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType();
}

using Privacy::ConsentStatus;

namespace {

const LogChannel kAnalyticsLog("Velloran.AndroidFirebase");
const LogChannel kCrashLog("Velloran.AndroidFirebaseCrashlyticsService");

// The plug-in's answers, moved to the main thread.
class AnalyticsListener : public engine::AndroidJavaProxy {
public:
    // The proxy holds its owner weakly: the owner keeps the listener in listener_, so a strong
    // pointer here would form a cycle and neither would be released.
    explicit AnalyticsListener(std::weak_ptr<AndroidFirebase> owner)
        : AndroidJavaProxy(AndroidFirebase::ListenerInterface) {
        Handle("onAppInstanceId", [owner](const engine::AndroidArgs& a) {
            // The text is copied out before the hop, because the arguments are only borrowed for
            // this call. An answer without arguments becomes an empty id.
            std::string id = a.empty() ? "" : a[0].AsString();
            ThreadUtility::ExecuteOnMainThread([owner, id] {
                // The owner may be gone by the time the main thread gets here; the answer is then
                // dropped.
                if (auto o = owner.lock()) o->set_AppInstanceId(id);
            });
            return engine::AndroidValue();
        });
    }
};

}  // namespace

// ---- analytics --------------------------------------------------------------------------------

engine::AndroidJavaObject ToAndroidBundle(const AnalyticsParameters& parameters) {
    engine::AndroidJavaObject bundle("android.os.Bundle");
    for (const auto& [key, value] : parameters) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The type must match exactly, and whatever no earlier branch takes goes to
                // putBoolean. A new alternative in the parameter variant therefore needs its own
                // branch. For example, an int64_t 5 is stored with putLong and a float 0.5 with
                // putFloat.
                if constexpr (std::is_same_v<V, std::string>)
                    bundle.Call("putString", key, v);
                else if constexpr (std::is_same_v<V, int32_t>)
                    bundle.Call("putInt", key, v);
                else if constexpr (std::is_same_v<V, int64_t>)
                    bundle.Call("putLong", key, v);
                else if constexpr (std::is_same_v<V, float>)
                    bundle.Call("putFloat", key, v);
                else if constexpr (std::is_same_v<V, double>)
                    bundle.Call("putDouble", key, v);
                else
                    bundle.Call("putBoolean", key, v);
            },
            value);
    }
    return bundle;
}

void AndroidFirebase::CallNative(const std::string& method, engine::AndroidArgs args) {
    // Calls made before Initialize or after Deinitialize end here with a warning; they are not
    // queued for later.
    if (!instance_) {
        kAnalyticsLog.WarningFormat("{0} :: {1} :: Analytics is not initialized.", "AndroidFirebase", method);
        return;
    }
    try {
        instance_.CallValue(method, std::move(args));
    } catch (const std::exception& e) {
        kAnalyticsLog.ErrorFormat("{0} :: {1} :: {2}", "AndroidFirebase", method, e.what());
    }
}

void AndroidFirebase::Initialize() {
    if (isInitialized_) return;
    try {
        instance_ = engine::AndroidJavaClass(NativeClass).CallStaticObject("getInstance");
        // weak_from_this() gives an empty pointer unless a shared_ptr owns this object, and the
        // listener and the callbacks below would then do nothing.
        listener_ = std::make_shared<AnalyticsListener>(weak_from_this());
        // The listener is set before the id is requested, so that the answer has a receiver.
        instance_.Call("setListener", listener_);
        instance_.Call("getAppInstanceId");
        // Reached only when all the Java calls above succeeded; after a failure the flag stays
        // false and Initialize can be called again.
        isInitialized_ = true;
    } catch (const std::exception& e) {
        kAnalyticsLog.ErrorFormat("{0} :: {1} :: {2}", "AndroidFirebase", "Initialize", e.what());
        return;
    }
    // The consent service is obtained from the core, so the lookup waits for the core's
    // initialisation when that is not finished yet.
    if (Core::IsInitialized()) {
        CheckConsent();
    } else {
        coreInitialized_ = Core::AddInitializedCallback([weak = weak_from_this()] {
            if (auto self = weak.lock()) {
                // The callback removes itself on its first run, so a later start of the core does
                // not subscribe to consent changes a second time.
                Core::RemoveInitializedCallback(self->coreInitialized_);
                self->coreInitialized_ = 0;
                self->CheckConsent();
            }
        });
    }
}

void AndroidFirebase::Deinitialize() {
    // Drops a callback that is still pending when the stop comes before the core has finished
    // starting.
    Core::RemoveInitializedCallback(coreInitialized_);
    coreInitialized_ = 0;
    // Unsubscribing needs the service, so it comes before the pointer is released.
    if (consentService_) consentService_->RemoveConsentChanged(consentChanged_);
    consentChanged_ = 0;
    consentService_.reset();
    consentLookedUp_ = false;
    instance_.Dispose();
    listener_.reset();
    isInitialized_ = false;
}

void AndroidFirebase::CheckConsent() {
    // The flag also remembers that no service was found, which a null pointer alone could not tell
    // from a lookup not yet made. Deinitialize clears it.
    if (!consentLookedUp_) {
        consentService_ = Core::GetService<Privacy::IConsentService>();
        consentLookedUp_ = true;
    }
    if (!consentService_) return;
    ApplyConsent();
    // The changed consent type is ignored: both statuses are read again and sent, whichever one
    // changed.
    consentChanged_ = consentService_->AddConsentChanged([weak = weak_from_this()](Privacy::ConsentType) {
        if (auto self = weak.lock()) {
            self->ApplyConsent();
            self->ApplyPersonalizedAdsFlag();
        }
    });
    ApplyPersonalizedAdsFlag();
}

ConsentStatus AndroidFirebase::AnalyticsConsent() const {
    return consentService_ ? consentService_->GetConsentStatus(AnalyticsConsentIds::Analytics)
                           : ConsentStatus::Unknown;
}

void AndroidFirebase::ApplyConsent() {
    const ConsentStatus status = AnalyticsConsent();
    // Unknown leaves the plug-in's setting untouched. Any other status is sent as a boolean, so
    // Granted gives true while Denied and Unavailable give false.
    if (status == ConsentStatus::Unknown) return;
    SetConsent(status == ConsentStatus::Granted);
}

void AndroidFirebase::ApplyPersonalizedAdsFlag() {
    if (!consentService_) return;
    // The property is written for a clear decision only. With Unavailable or Unknown the plug-in
    // keeps the value it had.
    switch (consentService_->GetConsentStatus(AnalyticsConsentIds::PersonalizedAds)) {
        case ConsentStatus::Granted:
            SetUserPropertyString("allow_personalized_ads", "true");
            kAnalyticsLog.Info("Google Analytics for Firebase consent status granted.");
            break;
        case ConsentStatus::Denied:
            SetUserPropertyString("allow_personalized_ads", "false");
            kAnalyticsLog.Info("Google Analytics for Firebase consent status denied.");
            break;
        case ConsentStatus::Unavailable:
            kAnalyticsLog.Warning("Google Analytics for Firebase consent status is unavailable.");
            break;
        case ConsentStatus::Unknown:
            break;
    }
}

void AndroidFirebase::LogEvent(const std::string& eventName) {
    const ConsentStatus status = AnalyticsConsent();
    if (status != ConsentStatus::Granted)
        kAnalyticsLog.WarningFormat("Firebase Consent Status is '{0}'. Won't log Firebase events.", status);
    CallNative("logEvent", {eventName});
}

void AndroidFirebase::LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    const ConsentStatus status = AnalyticsConsent();
    if (status != ConsentStatus::Granted)
        kAnalyticsLog.WarningFormat("Firebase Consent Status is '{0}'. Won't log Firebase events.", status);
    try {
        // Building the bundle makes Java calls outside CallNative, so its exceptions are caught
        // here rather than there.
        engine::AndroidJavaObject bundle = ToAndroidBundle(parameters);
        CallNative("logEvent", {eventName, bundle});
    } catch (const std::exception& e) {
        kAnalyticsLog.ErrorFormat("{0} :: {1} :: {2}", "AndroidFirebase", "LogEvent", e.what());
    }
}

void AndroidFirebase::LogEventOnce(const std::string& eventName) {
    // The mark is kept in the player preferences and thus survives a restart. For the event
    // "level_1" the key is "event_level_1_tracked"; any value but 0 means it was already tracked.
    const std::string key = "event_" + eventName + "_tracked";
    if (engine::PlayerPrefs::GetInt(key, 0) != 0) return;
    engine::PlayerPrefs::SetInt(key, 1);
    LogEvent(eventName);
}

void AndroidFirebase::SetConsent(bool hasConsent) {
    // Goes through CallNative like the setters below, so the Java instance must exist for the
    // value to arrive.
    CallNative("setConsent", {hasConsent});
}
void AndroidFirebase::SetUserId(const std::string& userID) {
    CallNative("setUserId", {userID});
}
void AndroidFirebase::SetUserPropertyString(const std::string& name, const std::string& propertyString) {
    CallNative("setUserProperty", {name, propertyString});
}
void AndroidFirebase::SetSessionTimeoutDuration(int64_t seconds) {
    CallNative("setSessionTimeoutDuration", {seconds});
}

FirebaseService::FirebaseService() : firebase_(FirebaseWrapper::Firebase()) {}

// ---- crash reports ----------------------------------------------------------------------------

void AndroidFirebaseCrashlyticsService::CallStatic(const std::string& method, engine::AndroidArgs args) {
    try {
        // The class is looked up for every call and no instance is kept, so these methods do not
        // depend on OnInitialize having run.
        engine::AndroidJavaClass(NativeClass).CallStaticValue(method, std::move(args));
    } catch (const std::exception& e) {
        kCrashLog.ErrorFormat("{0} :: {1} :: {2}", "AndroidFirebaseCrashlyticsService", method, e.what());
    }
}

void AndroidFirebaseCrashlyticsService::OnInitialize() {
    consentService_ = Core::GetService<Privacy::IConsentService>();
    // True asks for the subscription as well. The change handler passes false, as it only has to
    // apply the new status.
    ApplyConsent(true);
}

void AndroidFirebaseCrashlyticsService::OnDeinitialize() {
    // The handler captures a plain this pointer, so it has to be removed before the service object
    // is destroyed.
    if (consentService_) consentService_->RemoveConsentChanged(consentChanged_);
    consentChanged_ = 0;
    consentService_.reset();
}

void AndroidFirebaseCrashlyticsService::ApplyConsent(bool subscribe) {
    if (!consentService_) return;
    // Every later change is applied too, so a withdrawn consent stops the collection.
    if (subscribe && !consentChanged_)
        consentChanged_ = consentService_->AddConsentChanged([this](Privacy::ConsentType) { ApplyConsent(false); });
    switch (consentService_->GetConsentStatus(AnalyticsConsentIds::Analytics)) {
        case ConsentStatus::Granted:
            SetCrashlyticsCollectionEnabled(true);
            break;
        case ConsentStatus::Denied:
            SetCrashlyticsCollectionEnabled(false);
            break;
        // Unknown and Unavailable leave the collection setting as it is, unlike analytics, where
        // Unavailable is sent as a refusal.
        default:
            break;
    }
}

void AndroidFirebaseCrashlyticsService::SetCustomKey(const std::string& key, const std::string& value) {
    CallStatic("setCustomKey", {key, value});
}
void AndroidFirebaseCrashlyticsService::SetCustomKey(const std::string& key, int value) {
    CallStatic("setCustomKey", {key, static_cast<int32_t>(value)});
}
void AndroidFirebaseCrashlyticsService::SetCustomKey(const std::string& key, float value) {
    CallStatic("setCustomKey", {key, value});
}
void AndroidFirebaseCrashlyticsService::SetCustomKey(const std::string& key, bool value) {
    CallStatic("setCustomKey", {key, value});
}
void AndroidFirebaseCrashlyticsService::LogMessage(const std::string& text) {
    CallStatic("log", {text});
}
void AndroidFirebaseCrashlyticsService::SetUserId(const std::string& id) {
    CallStatic("setUserId", {id});
}
void AndroidFirebaseCrashlyticsService::LogException(const std::exception& error) {
    // Only the what() text crosses to Java; the C++ type of the exception is not passed along.
    CallStatic("recordException", {std::string(error.what())});
}
void AndroidFirebaseCrashlyticsService::SetCrashlyticsCollectionEnabled(bool enabled) {
    CallStatic("setCrashlyticsCollectionEnabled", {enabled});
}

}  // namespace Velloran
