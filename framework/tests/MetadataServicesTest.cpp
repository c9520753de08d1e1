#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "sims/AndroidSims.h"
#include "engine/platform/Application.h"
#include "framework/core/Core.h"
#include "framework/metadata/MetadataServices.h"

using namespace Velloran;
using engine::sim::LocaleSim;

namespace {

class MetadataServicesTest : public frameworktests::FrameworkTest {
protected:
    std::shared_ptr<IApplicationMetadataService> Start(const std::string& language) {
        LocaleSim::Get().language = language;
        LocaleSim::Get().country = "XX";
        SystemLocaleProvider::Refresh();
        UseConfig(
            R"({"core_applicationMetadata":{"privacyPolicyUrl":"https://p.example/privacy",)"
            R"("termsOfServiceUrl":"https://p.example/terms","localizedUrls":[)"
            R"({"isoLanguageCode":"de","privacyPolicyUrl":"https://p.example/de/privacy","termsOfServiceUrl":"https://p.example/de/terms"}]}})");
        Core::SetServiceTypeSource([] {
            return std::vector<const engine::TypeInfo*>{
                engine::TypeRegistry::Find("Velloran.ApplicationMetadataService")};
        });
        Core::Initialize(nullptr);
        return Core::GetService<IApplicationMetadataService>();
    }
};

TEST_F(MetadataServicesTest, LinksFollowTheSystemLanguage) {
    auto german = Start("DE");
    ASSERT_TRUE(german);
    EXPECT_EQ(SystemLocaleProvider::CultureInfo().Name, "DE-XX");
    EXPECT_EQ(SystemLocaleProvider::RegionInfo().Name, "XX");
    EXPECT_EQ(german->GetPrivacyPolicyUrl(), "https://p.example/de/privacy");
    EXPECT_EQ(german->GetTermsOfServiceUrl(true), "https://p.example/de/terms?layout=mobile");
    EXPECT_EQ(german->StoreApplicationIdentifier(), engine::Application::identifier());
    Core::Deinitialize(nullptr);

    auto other = Start("fr");
    EXPECT_EQ(other->GetPrivacyPolicyUrl(true), "https://p.example/privacy?layout=mobile");
    EXPECT_EQ(other->GetTermsOfServiceUrl(), "https://p.example/terms");
}

TEST_F(MetadataServicesTest, LocaleFallsBackWhenThePlatformFails) {
    LocaleSim::Get().fail = true;
    SystemLocaleProvider::Refresh();
    EXPECT_EQ(SystemLocaleProvider::CultureInfo().TwoLetterISOLanguageName, "en");
    EXPECT_EQ(Logged(engine::LogType::Warning, "Could not read the platform locale"), 1u);
}

}  // namespace
