/*
 * Answers two questions: which locale the device runs in, and which legal links and identifier
 * belong to this application. The locale is fetched from Java on first use, kept in one
 * mutex-guarded static and handed out by reference; Refresh() fetches it again. The metadata
 * service takes its node and identifier in OnInitialize(), so before that its links are empty.
 * Each link request asks the locale provider for the language, prefers a localised entry for it
 * and otherwise uses the node's general link.
 */
#include "framework/metadata/MetadataServices.h"

#include <mutex>

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Application.h"
#include "engine/text/StringUtil.h"
#include "framework/config/Config.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"
#include "framework/logging/Log.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran {

VELLORAN_REGISTER(ApplicationMetadataConfigNode, "Velloran.ApplicationMetadataConfigNode", ConfigNode) {
    type.Field("companyIndex", &ApplicationMetadataConfigNode::companyIndex)
        .Field("useCustomUrls", &ApplicationMetadataConfigNode::useCustomUrls)
        .Field("termsOfServiceUrl", &ApplicationMetadataConfigNode::termsOfServiceUrl)
        .Field("privacyPolicyUrl", &ApplicationMetadataConfigNode::privacyPolicyUrl)
        .Field("localizedUrls", &ApplicationMetadataConfigNode::localizedUrls)
        .Field("advertisingAttributionReportEndpoint",
               &ApplicationMetadataConfigNode::advertisingAttributionReportEndpoint)
        .Field("appStoreId", &ApplicationMetadataConfigNode::appStoreId);
}
VELLORAN_REGISTER(IApplicationMetadataService, "Velloran.IApplicationMetadataService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType();
}
VELLORAN_REGISTER(ApplicationMetadataService, "Velloran.ApplicationMetadataService", CoreService,
                  IApplicationMetadataService) {}

namespace {

const LogChannel kMetadataServicesLog("Velloran.SystemLocaleProvider");

// The process-wide cache. The flag tells a finished read from the initial values here, and the
// lock covers the check and the fill together, so two first callers do not both ask Java.
struct Locale {
    std::mutex lock;
    bool read = false;
    Velloran::CultureInfo culture = Velloran::CultureInfo::InvariantCulture();
    Velloran::RegionInfo region{"US"};
};
Locale& LocaleState() {
    static Locale locale;
    return locale;
}

// Callers hold state.lock. Language "de" with country "AT" gives the culture name "de-AT", the
// two-letter name "de" and the region "AT".
void ReadPlatformLocale(Locale& state) {
    try {
        engine::AndroidJavaObject locale =
            engine::AndroidJavaClass("java.util.Locale").CallStaticObject("getDefault");
        const std::string country = locale.Call("getCountry").AsString();
        const std::string language = locale.Call("getLanguage").AsString();
        state.region = Velloran::RegionInfo{country};
        state.culture =
            Velloran::CultureInfo{language + "-" + country, engine::StringUtil::ToLowerInvariant(language)};
    } catch (const std::exception& e) {
        // The process's own culture and region: the engine's language facts.
        kMetadataServicesLog.WarningFormat("Could not read the platform locale: {0}", e.what());
        // Both values are set again, because the failure may have come after the region was
        // already assigned.
        state.culture = Velloran::CultureInfo{"en-US", "en"};
        state.region = Velloran::RegionInfo{"US"};
    }
    // Set after a failure too: the fallback then stays until Refresh() instead of every call
    // trying Java again.
    state.read = true;
}

Locale& ReadState() {
    Locale& state = LocaleState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.read) ReadPlatformLocale(state);
    return state;
}

}  // namespace

const Velloran::CultureInfo& SystemLocaleProvider::CultureInfo() {
    return ReadState().culture;
}
const Velloran::RegionInfo& SystemLocaleProvider::RegionInfo() {
    return ReadState().region;
}
void SystemLocaleProvider::Refresh() {
    Locale& state = LocaleState();
    std::lock_guard<std::mutex> guard(state.lock);
    ReadPlatformLocale(state);
}

void ApplicationMetadataService::OnInitialize() {
    auto config = Core::Config();
    // Uses the core's configuration when there is one and loads it otherwise. The getters test
    // node_ for null and answer with an empty link.
    node_ = (config ? config : ConfigTools::LoadConfig())->GetConfigNode<ApplicationMetadataConfigNode>();
    applicationIdentifier_ = engine::Application::identifier();
}

// The result points into node_'s list, so it must not be kept beyond a change of that list. Null
// tells the caller to use the general link.
const LocalizedPrivacyPolicyUrls* ApplicationMetadataService::LocalizedEntry() const {
    if (!node_) return nullptr;
    const std::string language =
        engine::StringUtil::ToLowerInvariant(SystemLocaleProvider::CultureInfo().TwoLetterISOLanguageName);
    // Only the system's language is lowered, so an entry matches only with a lower-case code: "de"
    // is found, "DE" is not. The first match wins.
    for (const auto& entry : node_->localizedUrls)
        if (entry.isoLanguageCode == language) return &entry;
    return nullptr;
}

std::string ApplicationMetadataService::GetPrivacyPolicyUrl(bool shouldGetMobileView) const {
    if (!node_) return "";
    const LocalizedPrivacyPolicyUrls* entry = LocalizedEntry();
    // A matching entry decides alone: when its own link is empty, the general link does not step
    // in.
    std::string url = entry ? entry->privacyPolicyUrl : node_->privacyPolicyUrl;
    return shouldGetMobileView ? url + "?layout=mobile" : url;
}

std::string ApplicationMetadataService::GetTermsOfServiceUrl(bool shouldGetMobileView) const {
    if (!node_) return "";
    const LocalizedPrivacyPolicyUrls* entry = LocalizedEntry();
    // Chosen by the same rule as the privacy link, so one entry supplies both links for a
    // language.
    std::string url = entry ? entry->termsOfServiceUrl : node_->termsOfServiceUrl;
    return shouldGetMobileView ? url + "?layout=mobile" : url;
}

}  // namespace Velloran
