// Simulated platform side of cross-promotion: the package manager's launch intents (which apps
// are installed) and the maker's store plug-in "com.fernwick.crosspromotion.Store" (static
// Open(vendorBundleId, link) and OpenAppDirectly(bundleId), recorded). The activity of IntentSim
// answers getPackageManager(); its getLaunchIntentForPackage(name) answers an intent for an
// installed package, null otherwise, and raises a platform error for an empty name or when
// failing is asked for. Any thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/AndroidBridge.h"

namespace engine::sim {

struct PackageManagerSim {
    static constexpr const char* ClassName = "android.content.pm.PackageManager";
    static PackageManagerSim& Get();
    void Reset();
    std::shared_ptr<AndroidNativeObject> NewPackageManager();

    std::set<std::string> installed;
    bool fail = false;
    int launchIntentQueries = 0;
    mutable std::mutex lock;
};

struct CrossPromoStoreSim {
    static constexpr const char* ClassName = "com.fernwick.crosspromotion.Store";
    static CrossPromoStoreSim& Get();
    void Reset();

    std::vector<std::pair<std::string, std::string>> opened;  // (vendor, link)
    std::vector<std::string> appsOpened;
    mutable std::mutex lock;
};

// The plug-in's web views: "com.fernwick.crosspromotion.WebViewInterstitial" (ShowInterstitial),
// "...WebViewRewarded" (ShowRewarded), "...WebViewBanner" (Initialize, ShowBanner, HideBanner,
// UnloadBanner) and "...WebViewMoreGames" (ShowMoreGames), each with SetAdEventListener(proxy).
// Every call is recorded; Emit sends an event to a class's listener, here or from another thread.
struct WebViewSim {
    static constexpr const char* InterstitialClass = "com.fernwick.crosspromotion.WebViewInterstitial";
    static constexpr const char* RewardedClass = "com.fernwick.crosspromotion.WebViewRewarded";
    static constexpr const char* BannerClass = "com.fernwick.crosspromotion.WebViewBanner";
    static constexpr const char* MoreGamesClass = "com.fernwick.crosspromotion.WebViewMoreGames";

    struct Call {
        std::string className, method;
        std::vector<std::string> args;
    };
    static WebViewSim& Get();
    void Reset();
    std::vector<Call> CallsOf(const std::string& className) const;
    // False when the class has no listener yet.
    bool Emit(const std::string& className, const std::string& adId, const std::string& eventId,
              const std::string& data, bool fromOtherThread);

    std::vector<Call> calls;
    std::map<std::string, std::shared_ptr<AndroidJavaProxy>> listeners;
    mutable std::mutex lock;
};

}  // namespace engine::sim
