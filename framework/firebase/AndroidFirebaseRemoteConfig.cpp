/*
 * Drives a Java remote-configuration object and turns its answers into events. Initialize must
 * come first, as it obtains the object and registers the listener; FetchRemoteConfig then only
 * starts a fetch. The answer comes back through the listener, which moves it to the main thread
 * and calls one of the On methods. A successful fetch is read entry by entry into remoteConfig_
 * before the success event, while failures meet in ReportFetchFailed.
 */
#include "framework/firebase/AndroidFirebaseRemoteConfig.h"

#include "engine/async/MainThreadDispatcher.h"
#include "framework/logging/Log.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran {

VELLORAN_REGISTER(IFirebaseRemoteConfig, "Velloran.IFirebaseRemoteConfig") {
    Declare(type).Interface();
}
// Naming IFirebaseRemoteConfig as the base is what lets the lookup by inheriting type find this
// class; without it the accessor has nothing to create and throws.
VELLORAN_REGISTER(AndroidFirebaseRemoteConfig, "Velloran.AndroidFirebaseRemoteConfig",
                  IFirebaseRemoteConfig) {}

namespace {

const LogChannel kAndroidFirebaseRemoteConfigLog("Velloran.AndroidFirebaseRemoteConfig");
constexpr const char* kTypeName = "AndroidFirebaseRemoteConfig";

// Receives the plug-in's reports on the plug-in's threads and hands them to the main thread
// through the engine's own dispatcher: a core that waits for remote configuration has not
// created the host service yet, so the framework's queue would never run.
class RemoteConfigListener : public engine::AndroidJavaProxy {
public:
    // The owner holds this listener through a shared pointer, so a strong pointer back would form
    // a cycle and neither would be freed.
    explicit RemoteConfigListener(std::weak_ptr<AndroidFirebaseRemoteConfig> owner)
        : AndroidJavaProxy(AndroidFirebaseRemoteConfig::ListenerInterface), owner_(std::move(owner)) {
        Forward("InitializeSucceeded",
                &AndroidFirebaseRemoteConfig::OnFirebaseRemoteConfigInitializedSuccessful);
        Forward("FetchSucceeded", &AndroidFirebaseRemoteConfig::OnFetchSucceeded);
        Forward("FetchFailed", &AndroidFirebaseRemoteConfig::OnFetchFailed);
    }

private:
    void Forward(const char* callback, void (AndroidFirebaseRemoteConfig::*report)()) {
        Handle(callback, [owner = owner_, report](const engine::AndroidArgs&) {
            // The weak pointer is locked when the report is delivered, not when it arrives, so a
            // report still queued when the owner dies is dropped.
            auto deliver = [owner, report] {
                if (auto o = owner.lock()) ((*o).*report)();
            };
            // On the main thread the report runs at once, possibly before the platform call that
            // caused it has returned.
            if (engine::MainThreadDispatcher::IsMainThread())
                deliver();
            else
                engine::MainThreadDispatcher::Enqueue(std::move(deliver));
            return engine::AndroidValue();
        });
    }
    std::weak_ptr<AndroidFirebaseRemoteConfig> owner_;
};

}  // namespace

void AndroidFirebaseRemoteConfig::Initialize() {
    // The flag is set by the plug-in's success report, not by this method, so the early return
    // applies only once that report has been delivered.
    if (isInitialized_) return;
    try {
        platformObject_ = engine::AndroidJavaClass(WrapperClass).CallStaticObject("getInstance");
        listener_ = std::make_shared<RemoteConfigListener>(weak_from_this());
        // The listener goes in before initialize, so that a quick answer already has a receiver.
        platformObject_.Call("setListener", listener_);
        platformObject_.Call("initialize", MinimumFetchInterval);
        recentlyInitialized = true;
    } catch (const std::exception& e) {
        kAndroidFirebaseRemoteConfigLog.ErrorFormat("{0} {1}. Error: {2}", kTypeName, "Initialize", e.what());
    }
}

void AndroidFirebaseRemoteConfig::OnFirebaseRemoteConfigInitializedSuccessful() {
    // Both flags are set before the event, so a handler sees the wrapper as initialised and can
    // start a fetch from inside it.
    isRemoteConfigInitialized_ = true;
    isInitialized_ = true;
    kAndroidFirebaseRemoteConfigLog.InfoFormat("{0} {1}.", kTypeName, "OnFirebaseRemoteConfigInitializedSuccessful");
    FirebaseRemoteConfigInitializedSuccessful.Invoke();
}

void AndroidFirebaseRemoteConfig::FetchRemoteConfig() {
    kAndroidFirebaseRemoteConfigLog.InfoFormat("{0} {1}.", kTypeName, "FetchRemoteConfig");
    try {
        platformObject_.Call("fetch");
    } catch (const std::exception& e) {
        kAndroidFirebaseRemoteConfigLog.ErrorFormat("{0} {1}. Error: {2}", kTypeName, "FetchRemoteConfig", e.what());
        // A call that throws gets no answer from the plug-in, so the failure is raised here and
        // waiting callers still hear an outcome.
        ReportFetchFailed();
    }
}

void AndroidFirebaseRemoteConfig::OnFetchSucceeded() {
    kAndroidFirebaseRemoteConfigLog.InfoFormat("{0} {1}.", kTypeName, "OnFetchSucceeded");
    try {
        kAndroidFirebaseRemoteConfigLog.InfoFormat("{0} {1}.", kTypeName, "GetRemoteConfigData");
        engine::AndroidJavaObject list = platformObject_.CallObject("getConfigEntries");
        const int64_t size = list.Call("size").AsLong();
        // Emptied before filling, so keys missing from the new answer do not survive from an
        // earlier fetch.
        remoteConfig_.clear();
        for (int32_t position = 0; position < size; ++position) {
            engine::AndroidJavaObject entry = list.CallObject("get", position);
            remoteConfig_[entry.Get("key").AsString()] = entry.Get("value").AsString();
            entry.Dispose();
        }
        list.Dispose();
    } catch (const std::exception& e) {
        kAndroidFirebaseRemoteConfigLog.WarningFormat("Firebase Remote Config was reinitialized while fetching. Error: {0}", e.what());
        // Drops a half-read map, so IsRemoteConfigLoaded answers false after a failed read.
        remoteConfig_.clear();
        // The first failed read after Initialize raises no event. For example, Initialize sets the
        // flag, a read throws and clears it silently, and a second read that throws reaches
        // ReportFetchFailed.
        if (recentlyInitialized) {
            recentlyInitialized = false;
            return;
        }
        ReportFetchFailed();
        return;
    }
    recentlyInitialized = false;
    kAndroidFirebaseRemoteConfigLog.InfoFormat("{0} {1}.", kTypeName, "OnFirebaseRemoteConfigFetchedSuccessful");
    // Handlers get a reference to the live map, which the next fetch rewrites, so they must copy
    // what they keep. An empty answer also counts as success here, though IsRemoteConfigLoaded
    // stays false.
    RemoteConfigLoadingSucceeded.Invoke(remoteConfig_);
}

void AndroidFirebaseRemoteConfig::OnFetchFailed() {
    kAndroidFirebaseRemoteConfigLog.InfoFormat("{0} {1}.", kTypeName, "OnFetchFailed");
    // remoteConfig_ is left alone, so values from an earlier successful fetch remain readable.
    ReportFetchFailed();
}

void AndroidFirebaseRemoteConfig::ReportFetchFailed() {
    kAndroidFirebaseRemoteConfigLog.InfoFormat("{0} {1}.", kTypeName, "OnFirebaseRemoteConfigFetchFailed");
    RemoteConfigLoadingFailed.Invoke();
}

// Fetched values and event handlers are kept, so IsRemoteConfigLoaded can still be true
// afterwards.
void AndroidFirebaseRemoteConfig::Deinitialize() {
    isRemoteConfigInitialized_ = false;
    isInitialized_ = false;
    recentlyInitialized = false;
    platformObject_.Dispose();
    listener_.reset();
}

}  // namespace Velloran
