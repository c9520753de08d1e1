// AdvertisingIdService: the framework service that obtains the device's advertising identifier
// and whether the user allows its use. AndroidAdvertisingIdService asks the maker's native
// advertising-identifier plug-in, which answers on AndroidAdvertisingIdNativeProxy from a thread of
// its own; the answer is moved to the main thread, where the cache and its event are updated and
// waiting callers resume. One request at a time: callers asking while one is in flight share it.
// The identifier is the all-zero one unless the user allows its use. Main thread; made by the core.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/AndroidBridge.h"
#include "framework/advertisingid/IAdvertisingIdService.h"
#include "framework/config/ConfigNode.h"

namespace Velloran::AdvertisingId {

class AdvertisingIdConfigNode : public ConfigNode {
public:
    static constexpr const char* ConfigKey = "advertising_id";
    static constexpr const char* DefaultAssetName = "Advertising ID Config Node";
    AdvertisingIdConfigNode();
    std::string Key() const override { return ConfigKey; }

    bool maskAdvertisingIdConsentValueWhenNotRequired = true;
    Privacy::ConsentStatus editorAdvertisingIdConsentStatus = Privacy::ConsentStatus::Granted;
    std::string editorAdvertisingId;
};

class AdvertisingIdService : public CoreService, public IAdvertisingIdService {
public:
    HandlerId AddConsentStatusChanged(std::function<void(Privacy::ConsentStatus)> handler) override {
        return ConsentStatusChanged.Add(std::move(handler));
    }
    void RemoveConsentStatusChanged(HandlerId id) override { ConsentStatusChanged.Remove(id); }
    engine::Task<AdvertisingIdInfo> GetAdvertisingIdInfoAsync() override;
    Privacy::ConsentStatus GetCachedConsentStatus() override;

    // The platform's answer (main thread): caches it when its status is new (raising
    // ConsentStatusChanged) and completes the request in flight.
    void OnAdvertisingIdInfoReceived(AdvertisingIdInfo info);

protected:
    // Asks the platform; the answer comes through OnAdvertisingIdInfoReceived.
    virtual void FetchAdvertisingIdInfo() = 0;
    std::string ShortName() const;

private:
    bool awaitingNativeResponse = false;
    std::optional<engine::TaskCompletionSource<AdvertisingIdInfo>> taskCompletionSource;
    std::optional<AdvertisingIdInfo> cachedAdvertisingIdInfo;
    MulticastEvent<Privacy::ConsentStatus> ConsentStatusChanged;
};

class AndroidAdvertisingIdService : public AdvertisingIdService {
public:
    static constexpr const char* PluginClass = "com.velloran.gaid.GoogleAdvertisingId";

protected:
    void FetchAdvertisingIdInfo() override;
};

// The plug-in's listener: AdvertisingIdInfoReceived(isLimitAdTrackingEnabled, id, errorMessage).
class AndroidAdvertisingIdNativeProxy : public engine::AndroidJavaProxy {
public:
    static constexpr const char* ListenerInterface = "com.velloran.gaid.proxy.ProxyListener";
    AndroidAdvertisingIdNativeProxy();
    // On the main thread.
    void AdvertisingIdInfoReceived(bool isLimitAdTrackingEnabled, const std::string& id,
                                   const std::string& errorMessage);
};

}  // namespace Velloran::AdvertisingId
