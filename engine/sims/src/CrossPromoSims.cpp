/*
 * Simulates what cross promotion touches on a device: a package manager that knows which apps are
 * installed, a store opener, and the web view ad classes. Calls are recorded under each sim's own
 * mutex, and Emit plays the web view's part by sending ad events to the listener registered for a
 * class. The package manager is handed out as an object by NewPackageManager, while the store and
 * web views are registered with the bridge by their Reset. The three are reset together during
 * static initialization and again through the run reset hook.
 */
#include "sims/CrossPromoSims.h"

#include <thread>

#include "engine/core/Engine.h"

namespace engine::sim {

PackageManagerSim& PackageManagerSim::Get() {
    static PackageManagerSim* sim = new PackageManagerSim();
    return *sim;
}

void PackageManagerSim::Reset() {
    std::lock_guard guard(lock);
    installed.clear();
    fail = false;
    launchIntentQueries = 0;
}

std::shared_ptr<AndroidNativeObject> PackageManagerSim::NewPackageManager() {
    auto manager = std::make_shared<AndroidNativeObject>(ClassName);
    manager->Method("getLaunchIntentForPackage", [this](const AndroidArgs& args) {
        const std::string name = args.empty() ? std::string() : args[0].AsString();
        std::lock_guard guard(lock);
        // Counted before the failure check, so queries that throw are included.
        ++launchIntentQueries;
        if (fail || name.empty()) throw AndroidJavaException("java.lang.NullPointerException: packageName");
        // A package that isn't installed yields an empty value, not an exception; only an empty
        // name or the fail switch throws.
        if (!installed.count(name)) return AndroidValue();
        return AndroidValue(std::make_shared<AndroidNativeObject>("android.content.Intent"));
    });
    return manager;
}

CrossPromoStoreSim& CrossPromoStoreSim::Get() {
    static CrossPromoStoreSim* sim = new CrossPromoStoreSim();
    return *sim;
}

void CrossPromoStoreSim::Reset() {
    {
        std::lock_guard guard(lock);
        opened.clear();
        appsOpened.clear();
    }
    auto store = std::make_shared<AndroidNativeClass>(ClassName);
    store->Method("Open", [this](const AndroidArgs& args) {
        std::lock_guard guard(lock);
        // Missing arguments become empty strings, so Open("x") is stored as the pair "x" and "".
        opened.emplace_back(args.size() > 0 ? args[0].AsString() : "", args.size() > 1 ? args[1].AsString() : "");
        return AndroidValue();
    });
    store->Method("OpenAppDirectly", [this](const AndroidArgs& args) {
        std::lock_guard guard(lock);
        appsOpened.push_back(args.empty() ? std::string() : args[0].AsString());
        return AndroidValue();
    });
    AndroidBridge::RegisterClass(store);
}

WebViewSim& WebViewSim::Get() {
    static WebViewSim* sim = new WebViewSim();
    return *sim;
}

void WebViewSim::Reset() {
    {
        std::lock_guard guard(lock);
        calls.clear();
        listeners.clear();
    }
    const std::pair<const char*, std::vector<const char*>> classes[] = {
        {InterstitialClass, {"ShowInterstitial"}},
        {RewardedClass, {"ShowRewarded"}},
        {BannerClass, {"Initialize", "ShowBanner", "HideBanner", "UnloadBanner"}},
        {MoreGamesClass, {"ShowMoreGames"}},
    };
    for (const auto& [name, methods] : classes) {
        auto nativeClass = std::make_shared<AndroidNativeClass>(name);
        // Copied into a string of its own because the handlers below outlive this loop, and
        // lambdas can't portably capture a structured binding before C++20.
        const std::string className = name;
        for (const char* method : methods) {
            const std::string methodName = method;
            nativeClass->Method(methodName, [this, className, methodName](const AndroidArgs& args) {
                Call call{className, methodName, {}};
                for (const auto& arg : args) call.args.push_back(arg.AsString());
                std::lock_guard guard(lock);
                calls.push_back(std::move(call));
                return AndroidValue();
            });
        }
        nativeClass->Method("SetAdEventListener", [this, className](const AndroidArgs& args) {
            std::lock_guard guard(lock);
            // Registering a listener is logged as a call too, without its argument, so CallsOf
            // includes it next to the show calls.
            calls.push_back({className, "SetAdEventListener", {}});
            // One listener per class: a later registration replaces the earlier one.
            listeners[className] = args.empty() ? nullptr : args[0].AsProxy();
            return AndroidValue();
        });
        AndroidBridge::RegisterClass(nativeClass);
    }
}

std::vector<WebViewSim::Call> WebViewSim::CallsOf(const std::string& className) const {
    std::lock_guard guard(lock);
    std::vector<Call> of;
    for (const auto& call : calls)
        if (call.className == className) of.push_back(call);
    return of;
}

bool WebViewSim::Emit(const std::string& className, const std::string& adId, const std::string& eventId,
                      const std::string& data, bool fromOtherThread) {
    std::shared_ptr<AndroidJavaProxy> listener;
    {
        std::lock_guard guard(lock);
        auto it = listeners.find(className);
        if (it != listeners.end()) listener = it->second;
    }
    // False means that nobody was listening and the event was dropped; events aren't queued for a
    // later listener.
    if (!listener) return false;
    auto send = [listener, adId, eventId, data] { listener->Invoke("OnAdEventReceived", {adId, eventId, data}); };
    if (fromOtherThread) {
        // Joined at once, so Emit returns only after the listener has run on either path. The flag
        // changes just the thread the listener sees. The mutex is already free here, so the
        // listener may call the sim again.
        std::thread(send).join();
    } else {
        send();
    }
    return true;
}

namespace {
void InstallCrossPromoSims() {
    PackageManagerSim::Get().Reset();
    CrossPromoStoreSim::Get().Reset();
    WebViewSim::Get().Reset();
}
// The initializer exists for its side effect. Get builds each singleton on first use, so the sims
// themselves don't depend on the order of static initialization.
const bool installed = [] {
    InstallCrossPromoSims();
    return true;
}();
ENGINE_RUN_RESET(&InstallCrossPromoSims);
}  // namespace

}  // namespace engine::sim
