#include "sims/AndroidSims.h"
#include "SimInternal.h"

namespace engine::sim {

namespace {
// Answers a request's proxy with the scripted result text.
AndroidMethod Respond(SocialSdkSim* sim, size_t proxyIndex) {
    return [sim, proxyIndex](const AndroidArgs& a) {
        if (a.size() > proxyIndex)
            if (auto proxy = a[proxyIndex].AsProxy()) proxy->Invoke("onResult", {sim->resultJson});
        return AndroidValue();
    };
}
}  // namespace

SocialSdkSim& SocialSdkSim::Get() {
    static SocialSdkSim* sim = new SocialSdkSim();
    return *sim;
}

void SocialSdkSim::ShowOrHideView(bool shown, bool fromOtherThread) {
    std::shared_ptr<AndroidJavaProxy> l;
    {
        std::lock_guard<std::mutex> guard(lock);
        l = listener;
    }
    if (!l) return;
    RunMaybeOnThread(fromOtherThread, [l, shown] { l->Invoke("onHideUnity", {shown}); });
}

void SocialSdkSim::Reset() {
    {
        std::lock_guard<std::mutex> guard(lock);
        init = {};
        initialized = false;
        loggedIn = false;
        resultJson = "{}";
        appEvents.clear();
        purchases.clear();
        activations = 0;
        dataProcessingCalls = 0;
        autoLogAppEvents.clear();
        advertiserTracking.clear();
        initArguments.clear();
        listener.reset();
    }
    late.Clear();

    auto cls = std::make_shared<AndroidNativeClass>(ClassName);
    cls->Method("init", [this](const AndroidArgs& a) {
        {
            std::lock_guard<std::mutex> guard(lock);
            initArguments.clear();
            for (size_t i = 0; i + 1 < a.size(); ++i) initArguments.push_back(a[i].Describe());
            listener = a.empty() ? nullptr : a.back().AsProxy();
        }
        Answer(
            init, late,
            [this] {
                std::shared_ptr<AndroidJavaProxy> l;
                {
                    std::lock_guard<std::mutex> guard(lock);
                    initialized = true;
                    l = listener;
                }
                if (l) l->Invoke("onInitComplete", {});
            },
            nullptr);
        return AndroidValue();
    });
    cls->Method("isInitialized", [this](const AndroidArgs&) {
        std::lock_guard<std::mutex> guard(lock);
        return AndroidValue(initialized);
    });
    cls->Method("isLoggedIn", [this](const AndroidArgs&) {
        std::lock_guard<std::mutex> guard(lock);
        return AndroidValue(loggedIn);
    });
    cls->Method("activateApp", [this](const AndroidArgs&) {
        std::lock_guard<std::mutex> guard(lock);
        ++activations;
        return AndroidValue();
    });
    cls->Method("logAppEvent", [this](const AndroidArgs& a) {
        AppEvent e;
        e.name = a.empty() ? "" : a[0].AsString();
        if (a.size() > 1 && !a[1].IsNull()) {
            e.hasValue = true;
            e.value = a[1].AsDouble();
        }
        if (a.size() > 2) e.parameters = BundleEntries(a[2]);
        std::lock_guard<std::mutex> guard(lock);
        appEvents.push_back(std::move(e));
        return AndroidValue();
    });
    cls->Method("logPurchase", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        purchases.emplace_back(a.empty() ? 0.0 : a[0].AsDouble(), a.size() > 1 ? a[1].AsString() : "");
        return AndroidValue();
    });
    cls->Method("setDataProcessingOptions", [this](const AndroidArgs&) {
        std::lock_guard<std::mutex> guard(lock);
        ++dataProcessingCalls;
        return AndroidValue();
    });
    cls->Method("setAutoLogAppEventsEnabled", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        autoLogAppEvents.push_back(!a.empty() && a[0].AsBool());
        return AndroidValue();
    });
    cls->Method("setAdvertiserTrackingEnabled", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        advertiserTracking.push_back(!a.empty() && a[0].AsBool());
        return AndroidValue();
    });
    cls->Method("logIn", Respond(this, 2));
    cls->Method("logOut", [this](const AndroidArgs&) {
        std::lock_guard<std::mutex> guard(lock);
        loggedIn = false;
        return AndroidValue();
    });
    cls->Method("graph", Respond(this, 3));
    cls->Method("share", Respond(this, 1));
    cls->Method("appRequest", Respond(this, 1));
    AndroidBridge::RegisterClass(cls);
}

}  // namespace engine::sim
