// The kit's ties to the framework's attribution service and to the crash reports:
// AppsFlyerProvider (a component the kit makes on its host object) turns the conversion data into
// analytics user properties and the stored ad source, and tells the kit when the conversion data
// has arrived or failed; ModuleVersionTable lists the in-house modules built into the app with
// their versions, plus three facts of the app, each sent as a crash-report key; LumkitService
// sends the kit's and two modules' versions to the attribution SDK as extra data. Main thread.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "framework/attribution/AppsFlyerService.h"
#include "framework/core/CoreService.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran {
class IFirebaseCrashlyticsService;
}

namespace Fernwick::Brisklite {

class SdkValueHolder {
public:
    static constexpr const char* Version = "1.60.1";
};

class ModuleVersionTable {
public:
    using Table = std::vector<std::pair<std::string, std::string>>;
    static constexpr const char* AttributionModule = "velloran_attribution_appsflyer";
    static constexpr const char* AdvertisementsModule = "advertisements";

    // The 48 entries in table order: 45 modules ("<version>/<channel>"), then "Bundle Version",
    // "Product Name" and "Application Identifier".
    static const Table& Entries();
    // The entry's value, or "" when the table lacks the key.
    static std::string Get(const std::string& key);
    // The text of a module's value before the first "/" ("" for a module the table lacks).
    static std::string VersionPart(const std::string& module);
    // "Lumkit Version", then every entry, as crash-report custom keys.
    static void SendCrashReportKeys(Velloran::IFirebaseCrashlyticsService& crashReports);
};

class AppsFlyerProvider : public engine::MonoBehaviour {
public:
    static constexpr const char* AdSourceKey = "Lumkit_ad_source";

    // Called once by the kit right after it made the component.
    void Initialize();
    void OnDestroy() override;

    bool IsConversionDataReceived() const { return isConversionDataReceived; }
    const std::optional<Velloran::Attribution::AppsFlyer::ConversionDataMap>& ConversionData() const {
        return conversionData;
    }
    Velloran::HandlerId AddConversionDataFinished(std::function<void()> handler) {
        return ConversionDataFinished.Add(std::move(handler));
    }
    void RemoveConversionDataFinished(Velloran::HandlerId id) { ConversionDataFinished.Remove(id); }

    void onConversionDataSuccess(const std::optional<Velloran::Attribution::AppsFlyer::ConversionDataMap>& data);
    void onConversionDataFail(const std::string& message);

protected:
    virtual void OnConversionDataFinished() { ConversionDataFinished.Invoke(); }

private:
    void SubscribeAttributionEvents();
    void UnsubscribeAttributionEvents();

    bool isConversionDataReceived = false;
    std::optional<Velloran::Attribution::AppsFlyer::ConversionDataMap> conversionData;
    Velloran::MulticastEvent<> ConversionDataFinished;
    std::shared_ptr<Velloran::Attribution::AppsFlyer::IAttributionService> subscribedTo_;
    Velloran::HandlerId received_ = 0, failed_ = 0, coreInitialized_ = 0, deinitializing_ = 0;
};

class LumkitService : public Velloran::CoreService {
public:
    // The kit's version with the code of its network ads provider, and two modules' versions.
    static void SendAdditionalData();

protected:
    void OnInitialize() override { SendAdditionalData(); }
};

}  // namespace Fernwick::Brisklite
