// The application metadata service (store identifier, privacy-policy and terms links, localised
// by the system language) and the system locale provider (read once from the platform locale).
// Main thread; the service is created by the core, the provider is process-wide.
#pragma once

#include <string>
#include <vector>

#include "framework/config/ConfigNode.h"
#include "framework/core/CoreService.h"
#include "framework/utility/JsonRecord.h"

namespace Velloran {

struct LocalizedPrivacyPolicyUrls {
    std::string isoLanguageCode;
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;
};
VELLORAN_JSON_RECORD(LocalizedPrivacyPolicyUrls, isoLanguageCode, privacyPolicyUrl, termsOfServiceUrl)

class ApplicationMetadataConfigNode : public ConfigNode {
public:
    static constexpr const char* ConfigKey = "core_applicationMetadata";
    std::string Key() const override { return ConfigKey; }

    int companyIndex = 0;
    bool useCustomUrls = false;
    std::string termsOfServiceUrl;
    std::string privacyPolicyUrl;
    std::vector<LocalizedPrivacyPolicyUrls> localizedUrls;
    std::string advertisingAttributionReportEndpoint;
    std::string appStoreId;
};

class IApplicationMetadataService : public virtual ICoreServiceBase {
public:
    virtual std::string StoreApplicationIdentifier() const = 0;
    virtual std::string GetPrivacyPolicyUrl() const = 0;
    virtual std::string GetPrivacyPolicyUrl(bool shouldGetMobileView) const = 0;
    virtual std::string GetTermsOfServiceUrl() const = 0;
    virtual std::string GetTermsOfServiceUrl(bool shouldGetMobileView) const = 0;
};

class ApplicationMetadataService : public CoreService, public IApplicationMetadataService {
public:
    std::string StoreApplicationIdentifier() const override { return applicationIdentifier_; }
    std::string GetPrivacyPolicyUrl() const override { return GetPrivacyPolicyUrl(false); }
    std::string GetPrivacyPolicyUrl(bool shouldGetMobileView) const override;
    std::string GetTermsOfServiceUrl() const override { return GetTermsOfServiceUrl(false); }
    std::string GetTermsOfServiceUrl(bool shouldGetMobileView) const override;

protected:
    void OnInitialize() override;

private:
    const LocalizedPrivacyPolicyUrls* LocalizedEntry() const;
    std::shared_ptr<ApplicationMetadataConfigNode> node_;
    std::string applicationIdentifier_;
};

struct CultureInfo {
    std::string Name;                      // "en-US"; "" for the invariant culture
    std::string TwoLetterISOLanguageName;  // "en"; "iv" for the invariant culture
    static CultureInfo InvariantCulture() { return {"", "iv"}; }
};

struct RegionInfo {
    std::string Name;  // "US"
};

class SystemLocaleProvider {
public:
    static const Velloran::CultureInfo& CultureInfo();
    static const Velloran::RegionInfo& RegionInfo();
    // Reads the platform locale again (tests, and after the device's language changed).
    static void Refresh();
};

}  // namespace Velloran
