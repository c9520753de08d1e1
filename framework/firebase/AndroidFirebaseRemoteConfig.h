// AndroidFirebaseRemoteConfig: the remote-configuration wrapper over the maker's Android
// plug-in, reached through the platform bridge. The plug-in reports initialisation and fetch
// results to a listener on its own threads; they are moved to the main thread before any state
// changes. Main thread; held for the process by FirebaseRemoteConfigWrapper.
#pragma once

#include <atomic>
#include <memory>

#include "engine/platform/AndroidBridge.h"
#include "framework/firebase/FirebaseWrappers.h"

namespace Velloran {

class AndroidFirebaseRemoteConfig : public IFirebaseRemoteConfig,
                                    public std::enable_shared_from_this<AndroidFirebaseRemoteConfig> {
public:
    static constexpr const char* WrapperClass =
        "com.velloran.firebase.remoteconfig.FirebaseRemoteConfigWrapper";
    static constexpr const char* ListenerInterface =
        "com.velloran.firebase.remoteconfig.RemoteConfigListener";
    static constexpr int64_t MinimumFetchInterval = 3600;  // seconds

    HandlerId AddFirebaseRemoteConfigInitializedSuccessful(std::function<void()> handler) override {
        return FirebaseRemoteConfigInitializedSuccessful.Add(std::move(handler));
    }
    void RemoveFirebaseRemoteConfigInitializedSuccessful(HandlerId id) override {
        FirebaseRemoteConfigInitializedSuccessful.Remove(id);
    }
    HandlerId AddRemoteConfigLoadingSucceeded(std::function<void(const RemoteConfigMap&)> handler) override {
        return RemoteConfigLoadingSucceeded.Add(std::move(handler));
    }
    void RemoveRemoteConfigLoadingSucceeded(HandlerId id) override {
        RemoteConfigLoadingSucceeded.Remove(id);
    }
    HandlerId AddRemoteConfigLoadingFailed(std::function<void()> handler) override {
        return RemoteConfigLoadingFailed.Add(std::move(handler));
    }
    void RemoveRemoteConfigLoadingFailed(HandlerId id) override { RemoteConfigLoadingFailed.Remove(id); }

    bool IsRemoteConfigInitialized() const override { return isRemoteConfigInitialized_; }
    bool IsRemoteConfigLoaded() const override { return !remoteConfig_.empty(); }
    bool IsInitialized() const override { return isInitialized_; }
    RemoteConfigMap RemoteConfig() const override { return remoteConfig_; }
    void FetchRemoteConfig() override;
    void Initialize() override;
    void Deinitialize() override;

    // The plug-in's reports (main thread).
    void OnFirebaseRemoteConfigInitializedSuccessful();
    void OnFetchSucceeded();
    void OnFetchFailed();

private:
    void ReportFetchFailed();

    bool isRemoteConfigInitialized_ = false;
    bool isInitialized_ = false;
    bool recentlyInitialized = false;
    engine::AndroidJavaObject platformObject_;
    std::shared_ptr<engine::AndroidJavaProxy> listener_;
    RemoteConfigMap remoteConfig_;
    MulticastEvent<> FirebaseRemoteConfigInitializedSuccessful;
    MulticastEvent<const RemoteConfigMap&> RemoteConfigLoadingSucceeded;
    MulticastEvent<> RemoteConfigLoadingFailed;
};

}  // namespace Velloran
