#include "sims/CrossPromoSims.h"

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
        ++launchIntentQueries;
        if (fail || name.empty()) throw AndroidJavaException("java.lang.NullPointerException: packageName");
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

namespace {
void InstallCrossPromoSims() {
    PackageManagerSim::Get().Reset();
    CrossPromoStoreSim::Get().Reset();
}
const bool installed = [] {
    InstallCrossPromoSims();
    return true;
}();
[[maybe_unused]] const bool kRunReset = engine::AddRunReset(&InstallCrossPromoSims);
}  // namespace

}  // namespace engine::sim
