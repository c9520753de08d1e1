/*
 * Carries attribution results into analytics and the stored ad source, and carries version facts
 * out to the crash reports and the attribution SDK. AppsFlyerProvider follows the core's life: it
 * subscribes when the attribution service is there, lets go when the core shuts down or the
 * component is destroyed, and catches up on a result that came before it subscribed. Success and
 * failure both end in OnConversionDataFinished, so a listener hears of either outcome.
 * ModuleVersionTable is built once on first use and feeds both version reports.
 */
#include "ads/attribution/AttributionGlue.h"

#include "engine/diag/Debug.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/core/Core.h"
#include "framework/firebase/AnalyticsServices.h"
#include "framework/logging/Log.h"
#include "framework/utility/ReflectionUtility.h"

namespace Fernwick::Brisklite {

using Velloran::Attribution::AppsFlyer::ConversionDataMap;
using Velloran::Attribution::AppsFlyer::ConversionStatus;
using Velloran::Attribution::AppsFlyer::IAttributionService;

ENGINE_REGISTER(AppsFlyerProvider, "Fernwick.Brisklite.AppsFlyerProvider", engine::MonoBehaviour) {}
VELLORAN_REGISTER(LumkitService, "Fernwick.Brisklite.LumkitService", Velloran::CoreService) {
    // SendAdditionalData runs during this service's initialisation and needs a running attribution
    // service. Without this ordering the lookup could come back empty and the extra data would not
    // be sent.
    Velloran::Declare(type).InitializeAfterServices({"Velloran.Attribution.IAttributionService"});
}

namespace {

const Velloran::LogChannel kAttributionGlueLog("Fernwick.Brisklite.LumkitService");

// The in-house modules of this build and their versions (the build's module list).
constexpr const char* kModules[][2] = {
    {"velloran_core", "3.12.0.4/beta"},
    {"velloran_config", "3.12.0.4/beta"},
    {"velloran_logger", "2.8.1.0/beta"},
    {"velloran_threading", "1.4.2.1/beta"},
    {"velloran_json", "2.3.0.7/beta"},
    {"velloran_reflection", "1.9.3.0/beta"},
    {"velloran_object_pool", "1.2.0.3/beta"},
    {"velloran_smart_properties", "1.5.1.0/beta"},
    {"velloran_deep_links", "2.0.4.2/beta"},
    {"velloran_host", "1.7.0.0/beta"},
    {"velloran_remote_config", "2.6.2.1/beta"},
    {"velloran_firebase_analytics", "4.1.0.2/beta"},
    {"velloran_firebase_crashlytics", "4.1.0.2/beta"},
    {"velloran_firebase_messaging", "4.1.0.2/beta"},
    {"velloran_application_metadata", "1.3.1.0/beta"},
    {"velloran_locale", "1.0.3.0/beta"},
    {"velloran_assets", "2.2.0.5/beta"},
    {"velloran_temporary_downloads", "1.1.0.1/beta"},
    {"velloran_social_facebook", "3.4.0.0/beta"},
    {"velloran_game_services", "2.5.1.3/beta"},
    {"velloran_privacy_consent", "2.9.0.1/beta"},
    {"velloran_privacy_usercentrics", "2.9.0.1/beta"},
    {"velloran_advertising_id", "1.6.0.0/beta"},
    {"velloran_attribution_appsflyer", "6.15.2.0/beta"},
    {"velloran_cross_promo", "5.3.0.2/beta"},
    {"velloran_cross_promo_waterfall", "5.3.0.2/beta"},
    {"velloran_cross_promo_more_games", "5.3.0.2/beta"},
    {"velloran_cross_promo_icons", "5.3.0.2/beta"},
    {"velloran_cross_promo_video", "5.3.0.2/beta"},
    {"velloran_tester_gui", "3.0.1.4/beta"},
    {"velloran_tester_gui_console", "3.0.1.4/beta"},
    {"velloran_tester_gui_recording", "3.0.1.4/beta"},
    {"velloran_tester_gui_parameters", "3.0.1.4/beta"},
    {"velloran_ui_toolkit", "1.8.2.0/beta"},
    {"velloran_extensions", "2.1.0.0/beta"},
    {"velloran_coroutines", "1.3.0.2/beta"},
    {"velloran_networking", "2.4.1.1/beta"},
    {"velloran_plugins", "1.2.2.0/beta"},
    {"velloran_state", "1.1.0.4/beta"},
    {"velloran_data", "1.6.3.0/beta"},
    {"velloran_input", "1.0.5.0/beta"},
    {"velloran_audio", "1.4.0.1/beta"},
    {"velloran_localization", "2.2.4.0/beta"},
    {"velloran_adverts", "1.9.0.3/beta"},
    {"velloran_activity", "1.0.2.0/beta"},
};

}  // namespace

// The table is a function-local static, built on the first call and unchanged afterwards, so the
// returned reference stays valid. The three application facts are read at that first call, so
// later changes to them would not show.
const ModuleVersionTable::Table& ModuleVersionTable::Entries() {
    static const Table table = [] {
        Table out;
        for (const auto& module : kModules) out.emplace_back(module[0], module[1]);
        out.emplace_back("Bundle Version", engine::Application::version());
        out.emplace_back("Product Name", engine::Application::productName());
        out.emplace_back("Application Identifier", engine::Application::identifier());
        return out;
    }();
    return table;
}

// A linear search in table order: if a key were listed twice, the first entry would win.
std::string ModuleVersionTable::Get(const std::string& key) {
    for (const auto& [k, v] : Entries())
        if (k == key) return v;
    return {};
}

std::string ModuleVersionTable::VersionPart(const std::string& module) {
    const std::string value = Get(module);
    return value.substr(0, value.find('/'));
}

// Sets 49 keys with the present table: the kit's version and the 48 entries.
void ModuleVersionTable::SendCrashReportKeys(Velloran::IFirebaseCrashlyticsService& crashReports) {
    crashReports.SetCustomKey("Lumkit Version", std::string(SdkValueHolder::Version));
    for (const auto& [key, value] : Entries()) crashReports.SetCustomKey(key, value);
}

// ---- conversion data --------------------------------------------------------------------------

void AppsFlyerProvider::Initialize() {
    // When the core is already up, the result may have arrived before this component existed, and
    // its event will not come again for us. So the handlers are attached first, then the stored
    // status is checked and replayed by hand. A status that is neither received nor failed is left
    // to the handlers.
    if (Velloran::Core::IsInitialized()) {
        if (auto service = Velloran::Core::GetService<IAttributionService>()) {
            SubscribeAttributionEvents();
            if (service->ConversionDataStatus() == ConversionStatus::Received)
                onConversionDataSuccess(service->ConversionData());
            else if (service->ConversionDataStatus() == ConversionStatus::Failed)
                onConversionDataFail("");
        }
    }
    // The core and the service hold these callbacks, so they capture a Ref that reads as none once
    // the component is gone, and test it before each use.
    engine::Ref<AppsFlyerProvider> self(this);
    // Registered even when the core is already up. A later call for the same service does nothing,
    // because SubscribeAttributionEvents returns early for the service it already follows.
    coreInitialized_ = Velloran::Core::AddInitializedCallback([self] {
        if (self) self->SubscribeAttributionEvents();
    });
    // Letting go here also drops the shared pointer to the service, so a core that is initialised
    // again gets a fresh subscription.
    deinitializing_ = Velloran::Core::AddDeinitializationStartedCallback([self] {
        if (self) self->UnsubscribeAttributionEvents();
    });
}

void AppsFlyerProvider::OnDestroy() {
    UnsubscribeAttributionEvents();
    Velloran::Core::RemoveInitializedCallback(coreInitialized_);
    Velloran::Core::RemoveDeinitializationStartedCallback(deinitializing_);
}

void AppsFlyerProvider::SubscribeAttributionEvents() {
    auto service = Velloran::Core::GetService<IAttributionService>();
    // Attaching twice to one service would handle each result twice and tell the kit twice that it
    // has finished.
    if (!service || subscribedTo_ == service) return;
    // Handler ids belong to the service that issued them, so the old service is left before its
    // ids are overwritten below.
    UnsubscribeAttributionEvents();
    engine::Ref<AppsFlyerProvider> self(this);
    received_ = service->AddConversionDataReceived([self](const std::optional<ConversionDataMap>& data) {
        if (self) self->onConversionDataSuccess(data);
    });
    failed_ = service->AddConversionDataFailed([self](const std::string& message) {
        if (self) self->onConversionDataFail(message);
    });
    // Holding the service keeps it alive until UnsubscribeAttributionEvents has taken the handlers
    // off the same object they were added to.
    subscribedTo_ = service;
}

void AppsFlyerProvider::UnsubscribeAttributionEvents() {
    // Makes repeated calls harmless: shutdown of the core and OnDestroy may both come here.
    if (!subscribedTo_) return;
    subscribedTo_->RemoveConversionDataReceived(received_);
    subscribedTo_->RemoveConversionDataFailed(failed_);
    subscribedTo_.reset();
    received_ = failed_ = 0;
}

// Data that is absent still counts as an answer: the user properties and any earlier
// conversionData stay as they are, but the flag is set and the listeners are told.
void AppsFlyerProvider::onConversionDataSuccess(const std::optional<ConversionDataMap>& data) {
    if (data) {
        conversionData = data;
        auto analytics = Velloran::Core::GetService<Velloran::IFirebaseService>();
        // Treats a missing key and a JSON null alike. The returned pointer points into the map in
        // `data`, so it must not outlive this call.
        auto present = [&](const char* key) -> const engine::Json* {
            auto it = data->find(key);
            return it == data->end() || it->second.is_null() ? nullptr : &it->second;
        };
        // A field of an unexpected type can throw while it is read as text. Catching it here lets
        // the method still reach the flag and the finished event, so code waiting for attribution
        // is not left waiting. The ad source is handled before the campaign, so a bad campaign
        // does not undo it.
        try {
            if (const engine::Json* status = present("af_status")) {
                const engine::Json* source = present("media_source");
                // The comparison is exact, including case. "Non-organic" with a media source gives
                // that source; "Non-organic" without one, or another status, gives "organic".
                const std::string adSource = status->get<std::string>() == "Non-organic" && source
                                                 ? source->get<std::string>()
                                                 : "organic";
                if (analytics) analytics->SetUserPropertyString("ad_network", adSource);
                // Stored even when no analytics service is running, unlike the user properties.
                engine::PlayerPrefs::SetString(AdSourceKey, adSource);
            }
            if (const engine::Json* campaign = present("campaign"); campaign && analytics)
                analytics->SetUserPropertyString("campaign", campaign->get<std::string>());
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(std::string("AppsFlyerProvider :: onConversionDataSuccess :: ") + e.what());
        }
    }
    // Set before the event is raised, so a listener that asks IsConversionDataReceived gets true.
    isConversionDataReceived = true;
    OnConversionDataFinished();
}

// The stored ad source is left untouched, so a value from an earlier success survives a failure.
// The flag becomes true here as well: it means that an answer came, and ConversionData() tells
// whether there is data.
void AppsFlyerProvider::onConversionDataFail(const std::string&) {
    if (auto analytics = Velloran::Core::GetService<Velloran::IFirebaseService>())
        analytics->SetUserPropertyString("ad_network", "unknown");
    isConversionDataReceived = true;
    OnConversionDataFinished();
}

// ---- extra data for the attribution SDK ---------------------------------------------------------

void LumkitService::SendAdditionalData() {
    kAttributionGlueLog.InfoFormat("LumkitService :: SendAdditionalData");
    // The missing service is thrown as an exception so that it shares one logging path with errors
    // from the call below. Neither leaves this method, so the service's initialisation goes on.
    try {
        auto attribution = Velloran::Core::GetService<IAttributionService>();
        if (!attribution) throw std::runtime_error("no attribution service is running");
        attribution->SetAdditionalData({
            {"lumkit", std::string(SdkValueHolder::Version) + " IS"},
            {"ads", ModuleVersionTable::VersionPart(ModuleVersionTable::AdvertisementsModule)},
            {"af", ModuleVersionTable::VersionPart(ModuleVersionTable::AttributionModule)},
        });
    } catch (const std::exception& e) {
        kAttributionGlueLog.ErrorFormat("LumkitService :: SendAdditionalData Problem with ");
        kAttributionGlueLog.ErrorFormat("Error while sending AppsFlyer Additional Metadata.\n{0}\n{1}", e.what(), "");
    }
}

}  // namespace Fernwick::Brisklite
