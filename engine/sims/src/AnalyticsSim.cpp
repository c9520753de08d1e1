/*
 * Stands in for the Java analytics, bundle and crash-reporting classes, so native code that calls
 * them through the bridge has its calls recorded in memory. Reset restores the default state, then
 * registers the three classes again with handlers that capture the singleton. Calls arrive as
 * argument lists, are turned into text or flags and are stored under one mutex shared by the
 * analytics and crash handlers. The only call back to Java-side listeners is the app instance id,
 * which goes to whichever proxy setListener stored last.
 */
#include "sims/AndroidSims.h"
#include "SimInternal.h"

namespace engine::sim {

namespace {
// A bundle keeps its entries as text, keyed by name.
std::shared_ptr<AndroidNativeObject> MakeBundle() {
    auto bundle = std::make_shared<AndroidNativeObject>(AnalyticsSim::BundleClass);
    // The map is shared by the handlers below, which keep it alive for as long as the bundle can
    // be called.
    auto entries = std::make_shared<std::map<std::string, std::string>>();
    for (const char* put : {"putString", "putInt", "putLong", "putFloat", "putDouble", "putBoolean"}) {
        bundle->Method(put, [entries](const AndroidArgs& a) {
            // Calls with fewer than two arguments are ignored, and a repeated key overwrites
            // whatever its type was: putInt("level", 3) followed by putString("level", "4") leaves
            // "4".
            if (a.size() >= 2) (*entries)[a[0].AsString()] = a[1].AsString();
            return AndroidValue();
        });
    }
    bundle->Method("keySetText", [entries](const AndroidArgs&) {
        std::string out;
        // The map is sorted, so the order of the put calls doesn't matter: b=2 then a=1 comes out
        // as "a=1\nb=2\n".
        for (const auto& [k, v] : *entries) out += k + "=" + v + "\n";
        return AndroidValue(out);
    });
    return bundle;
}

}  // namespace

AnalyticsSim& AnalyticsSim::Get() {
    // Never deleted, because the registered handlers keep a raw pointer to it and may outlive
    // ordinary static objects.
    static AnalyticsSim* sim = new AnalyticsSim();
    return *sim;
}

void AnalyticsSim::Reset() {
    {
        std::lock_guard<std::mutex> guard(lock);
        appInstanceId = "sim-app-instance";
        appInstanceIdReply = {};
        events.clear();
        consents.clear();
        userProperties.clear();
        customKeys.clear();
        crashLogs.clear();
        collectionEnabled.clear();
        listener.reset();
    }
    late.Clear();

    auto instance = std::make_shared<AndroidNativeObject>(AnalyticsClass);
    instance->Method("setListener", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        listener = a.empty() ? nullptr : a[0].AsProxy();
        return AndroidValue();
    });
    instance->Method("getAppInstanceId", [this](const AndroidArgs&) {
        Answer(
            appInstanceIdReply, late,
            [this] {
                std::shared_ptr<AndroidJavaProxy> l;
                std::string id;
                {
                    // Listener and id are copied when the answer runs, not when it was requested.
                    // Invoke comes after the lock is released, since a listener that calls back
                    // into this sim would otherwise block on the non-recursive mutex.
                    std::lock_guard<std::mutex> guard(lock);
                    l = listener;
                    id = appInstanceId;
                }
                if (l) l->Invoke("onAppInstanceId", {id});
            },
            nullptr);
        return AndroidValue();
    });
    instance->Method("setConsent", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        // A call without an argument is recorded as consent refused.
        consents.push_back(!a.empty() && a[0].AsBool());
        return AndroidValue();
    });
    instance->Method("logEvent", [this](const AndroidArgs& a) {
        LoggedEvent e;
        e.name = a.empty() ? "" : a[0].AsString();
        // The bundle is read before the lock is taken, so only the append is guarded.
        if (a.size() > 1) e.parameters = BundleEntries(a[1]);
        std::lock_guard<std::mutex> guard(lock);
        events.push_back(std::move(e));
        return AndroidValue();
    });
    instance->Method("setUserProperty", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        if (a.size() >= 2) userProperties[a[0].AsString()] = a[1].AsString();
        return AndroidValue();
    });
    instance->Method("setUserId", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        // The user id shares the map with ordinary properties, under a reserved key.
        userProperties["$userId"] = a.empty() ? "" : a[0].AsString();
        return AndroidValue();
    });
    instance->Method("setSessionTimeoutDuration", [](const AndroidArgs&) { return AndroidValue(); });

    auto analytics = std::make_shared<AndroidNativeClass>(AnalyticsClass);
    // getInstance and the constructor hand out the same object, so both routes reach the same
    // handlers.
    analytics->Method("getInstance", [instance](const AndroidArgs&) { return AndroidValue(instance); });
    analytics->WithConstructor([instance](const AndroidArgs&) { return instance; });
    AndroidBridge::RegisterClass(analytics);

    auto bundle = std::make_shared<AndroidNativeClass>(BundleClass);
    bundle->WithConstructor([](const AndroidArgs&) { return MakeBundle(); });
    AndroidBridge::RegisterClass(bundle);

    auto crash = std::make_shared<AndroidNativeClass>(CrashlyticsClass);
    crash->Method("setCustomKey", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        if (a.size() >= 2) customKeys[a[0].AsString()] = a[1].AsString();
        return AndroidValue();
    });
    crash->Method("log", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        crashLogs.push_back(a.empty() ? "" : a[0].AsString());
        return AndroidValue();
    });
    crash->Method("setUserId", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        customKeys["$userId"] = a.empty() ? "" : a[0].AsString();
        return AndroidValue();
    });
    crash->Method("recordException", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        // Exceptions and plain log lines share one list, which keeps their relative order; the
        // prefix tells them apart.
        crashLogs.push_back("exception: " + (a.empty() ? std::string() : a[0].AsString()));
        return AndroidValue();
    });
    crash->Method("setCrashlyticsCollectionEnabled", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        collectionEnabled.push_back(!a.empty() && a[0].AsBool());
        return AndroidValue();
    });
    AndroidBridge::RegisterClass(crash);
}

}  // namespace engine::sim
