// The remote-configuration handlers the core can create before its services (named by
// "servicesFacade/remoteConfigHandlerTypeName"): FirebaseRemoteConfigHandler fetches the patch
// under "core_firebaseRemoteConfig/coreDiffKey" and applies it (the core may wait for it);
// PluginsRemoteConfigHandler reads it from the plugins service, which this program does not have.
// Main thread; owned by the core.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/config/ConfigNode.h"
#include "framework/core/CoreService.h"
#include "framework/firebase/FirebaseWrappers.h"

namespace Velloran {

class FirebaseRemoteConfigConfigNode : public ConfigNode {
public:
    static constexpr const char* ConfigKey = "core_firebaseRemoteConfig";
    std::string Key() const override { return ConfigKey; }
    std::string coreDiffKey = "CORE_CONFIG_DIFF";
};

class PluginsRemoteHandlerConfig : public ConfigNode {
public:
    static constexpr const char* ConfigKey = "PluginsRemoteHandlerConfig";
    std::string Key() const override { return ConfigKey; }
    std::string coreDiffKey = "CORE_CONFIG_DIFF";
};

class FirebaseRemoteConfigHandler : public IRemoteConfigHandler {
public:
    FirebaseRemoteConfigHandler();
    ~FirebaseRemoteConfigHandler() override;

    bool IsAwaitable() const override { return true; }
    // Throws when the core waits for the patch but no remote key is configured.
    void Initialize(std::function<void()> onFinished) override;
    void Deinitialize(std::function<void()> onDone) override;
    void ApplyPatchFromRemoteConfig(const std::string& diff);

private:
    void FetchStep();
    void OnLoadingSucceeded(const RemoteConfigMap& values);
    void OnLoadingFailed();
    void Unsubscribe();
    void Finish();

    std::shared_ptr<IFirebase> firebase_;
    std::shared_ptr<IFirebaseRemoteConfig> remoteConfig_;
    std::function<void()> onFinished_;
    std::string coreDiffKey_;
    HandlerId coreInitialized_ = 0;
    HandlerId wrapperInitialized_ = 0;
    HandlerId succeeded_ = 0;
    HandlerId failed_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class PluginsRemoteConfigHandler : public IRemoteConfigHandler {
public:
    ~PluginsRemoteConfigHandler() override;
    bool IsAwaitable() const override { return false; }
    void Initialize(std::function<void()> onFinished) override;
    void Deinitialize(std::function<void()> onDone) override;

private:
    std::string coreDiffKey_;
    HandlerId coreInitialized_ = 0;
};

}  // namespace Velloran
