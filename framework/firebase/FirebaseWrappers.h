// Wrappers of the remote-configuration, analytics and crash-report SDK. IFirebaseRemoteConfig
// and IFirebase are the SDK-facing wrappers (one implementation each, found by type and held for
// the process through the static accessors); IFirebaseRemoteConfigService is the framework
// service other code reads remote values from. Platform answers reach these on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "framework/core/CoreService.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran {

using RemoteConfigMap = std::map<std::string, std::string>;
// A parameter value of an analytics event.
using AnalyticsValue = std::variant<std::string, int32_t, int64_t, float, double, bool>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

// What the remote-configuration wrapper and the service over it both offer.
class IRemoteConfigSource {
public:
    virtual ~IRemoteConfigSource() = default;
    virtual HandlerId AddFirebaseRemoteConfigInitializedSuccessful(std::function<void()> handler) = 0;
    virtual void RemoveFirebaseRemoteConfigInitializedSuccessful(HandlerId id) = 0;
    virtual HandlerId AddRemoteConfigLoadingSucceeded(
        std::function<void(const RemoteConfigMap&)> handler) = 0;
    virtual void RemoveRemoteConfigLoadingSucceeded(HandlerId id) = 0;
    virtual HandlerId AddRemoteConfigLoadingFailed(std::function<void()> handler) = 0;
    virtual void RemoveRemoteConfigLoadingFailed(HandlerId id) = 0;
    virtual bool IsRemoteConfigInitialized() const = 0;
    virtual bool IsRemoteConfigLoaded() const = 0;
    virtual RemoteConfigMap RemoteConfig() const = 0;
    virtual void FetchRemoteConfig() = 0;
};

class IFirebaseRemoteConfig : public IRemoteConfigSource {
public:
    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
};

class IFirebaseRemoteConfigService : public virtual ICoreServiceBase, public IRemoteConfigSource {};

class IFirebase {
public:
    virtual ~IFirebase() = default;
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
    virtual void LogEventOnce(const std::string& eventName) = 0;
    virtual void SetConsent(bool hasConsent) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserPropertyString(const std::string& name, const std::string& propertyString) = 0;
    virtual void SetSessionTimeoutDuration(int64_t seconds) = 0;
    virtual std::string AppInstanceId() const = 0;
    virtual void set_AppInstanceId(std::string id) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
};

struct FirebaseRemoteConfigWrapper {
    // The process's remote-configuration wrapper; throws when the program has none.
    static std::shared_ptr<IFirebaseRemoteConfig> FirebaseRemoteConfig();
};

struct FirebaseWrapper {
    // The process's analytics wrapper; throws when the program has none.
    static std::shared_ptr<IFirebase> Firebase();
};

class FirebaseRemoteConfigService : public CoreService, public IFirebaseRemoteConfigService {
public:
    FirebaseRemoteConfigService();
    HandlerId AddFirebaseRemoteConfigInitializedSuccessful(std::function<void()> handler) override;
    void RemoveFirebaseRemoteConfigInitializedSuccessful(HandlerId id) override;
    HandlerId AddRemoteConfigLoadingSucceeded(std::function<void(const RemoteConfigMap&)> handler) override;
    void RemoveRemoteConfigLoadingSucceeded(HandlerId id) override;
    HandlerId AddRemoteConfigLoadingFailed(std::function<void()> handler) override;
    void RemoveRemoteConfigLoadingFailed(HandlerId id) override;
    bool IsRemoteConfigInitialized() const override;
    bool IsRemoteConfigLoaded() const override;
    RemoteConfigMap RemoteConfig() const override;
    void FetchRemoteConfig() override;

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    std::shared_ptr<IFirebaseRemoteConfig> wrapper_;
};

}  // namespace Velloran
