// Simulated platform side of cross-promotion: the package manager's launch intents (which apps
// are installed) and the maker's store plug-in "com.fernwick.crosspromotion.Store" (static
// Open(vendorBundleId, link) and OpenAppDirectly(bundleId), recorded). The activity of IntentSim
// answers getPackageManager(); its getLaunchIntentForPackage(name) answers an intent for an
// installed package, null otherwise, and raises a platform error for an empty name or when
// failing is asked for. Any thread.
#pragma once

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

}  // namespace engine::sim
