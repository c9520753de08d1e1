// The kit's native bridges against the simulated platform: the country table, the audience SDK's
// data-processing options only under a granted consent, native hash maps and text splitting.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/native/NativeBridges.h"
#include "engine/core/GameObject.h"
#include "framework/privacy/IConsentService.h"
#include "sims/PrivacySims.h"

using namespace Fernwick::Brisklite;
using engine::sim::AdSdkSettingsSim;
using engine::sim::ConsentPlatformSim;
using engine::sim::CountrySim;

namespace {

class NativeBridgesTest : public adstests::AdsTest {};

// The table pins the edges of the lookup: "deu" in lower case still finds DE, while the empty
// text, "XYZ" and the two-letter "de" match no entry and give US.
TEST_F(NativeBridgesTest, ThreeLetterCountryCodesBecomeTwoLetterOnesAndUnknownOnesTheUnitedStates) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"deu", "DE"}, {"ISR", "IL"}, {"SRB", "RS"}, {"UKR", "UA"}, {"TAJ", "TJ"},
        {"SCG", "CS"}, {"TJK", "US"}, {"", "US"},   {"XYZ", "US"}, {"de", "US"}};
    // The streamed code names the failing row, which the line number alone would not.
    for (const auto& [code, alpha2] : cases) EXPECT_EQ(DeviceRegionMechanism::ToAlpha2(code), alpha2) << code;

    // The simulated platform reports FRA, and GetRegion gives it back as FR, so the component's
    // answer is in the two-letter form too.
    CountrySim::Get().isoCountry = "FRA";
    auto* region = engine::GameObject::Create("DeviceRegionMechanism")->AddComponent<DeviceRegionMechanism>();
    EXPECT_EQ(region->GetRegion(), "FR");
    // The second call is made on the same component and still throws, so the FR from before is not
    // reused: the region is asked of the platform again.
    CountrySim::Get().fail = true;
    EXPECT_THROW(region->GetRegion(), engine::AndroidJavaException);  // a native failure reaches the caller
}

TEST_F(NativeBridgesTest, DataProcessingOptionsAreSetOnlyWhenTheAudienceConsentIsGranted) {
    ConsentPlatformSim::Get().services = {FacebookDataProcessingConsent::ServiceId};
    // With askForConsentAutomatically false the test itself decides when the player is asked,
    // which keeps the consent unanswered until AskForConsentAsync.
    const std::string config =
        R"({"consent":{"consentTypeViewConfigurations":[{"consentType":1,"consentViewTypeName":"Velloran.Privacy.UsercentricsConsentView","askForConsentAutomatically":false}]}})";
    // No consent service, then an unknown consent, then refused: no native call at all.
    FacebookDataProcessingConsent::Apply();
    StartCore(config, {"Velloran.IHostService", "Velloran.Privacy.ConsentService"});
    auto consent = Velloran::Core::GetService<Velloran::Privacy::IConsentService>();
    FacebookDataProcessingConsent::Apply();
    // The simulated answer must be set before the question is asked, and the two frames after it
    // let the asynchronous reply arrive before Apply reads the consent.
    ConsentPlatformSim::Get().userAccepts = false;
    consent->AskForConsentAsync(Velloran::Privacy::ConsentType::Legal);
    StepFrames(2);
    FacebookDataProcessingConsent::Apply();
    // The count covers all three calls of Apply so far, one for each state without a granted
    // consent.
    EXPECT_EQ(engine::AndroidBridge::CountCalls(AdSdkSettingsSim::AudienceSettingsClass, "setDataProcessingOptions"), 0);

    ConsentPlatformSim::Get().userAccepts = true;  // accepted in the settings this time
    consent->OpenConsentManagementAsync();
    StepFrames(2);
    FacebookDataProcessingConsent::Apply();
    // One entry in total means that only the last Apply reached the SDK. The assert stops the test
    // here, so that the next line does not index an empty list.
    ASSERT_EQ(AdSdkSettingsSim::Get().dataProcessingOptions.size(), 1u);
    // Arguments are recorded as text, and an array shows only its class name, so this says nothing
    // about what the array holds.
    EXPECT_EQ(AdSdkSettingsSim::Get().dataProcessingOptions[0],
              (std::vector<std::string>{"<[java.lang.String>", "0", "0"}));
}

TEST_F(NativeBridgesTest, MapsBecomeNativeHashMapsAndAValueWithoutANativeClassFails) {
    EXPECT_EQ(NativeMapConverter::ToNativeMap(std::map<std::string, NativeValue>{}).Call("size").AsLong(), 0);
    // One value of each supported kind, with the types spelled out so that each picks its own
    // alternative. 1 << 40 is 1099511627776, which does not fit in 32 bits, so a narrowed number
    // would show up below.
    const auto map = NativeMapConverter::ToNativeMap(std::map<std::string, NativeValue>{
        {"name", std::string("x")}, {"on", true}, {"count", int32_t{3}}, {"big", int64_t{1} << 40}, {"rate", 0.5}});
    EXPECT_EQ(engine::sim::HashMapEntries(map),
              (std::map<std::string, std::string>{
                  {"big", "1099511627776"}, {"count", "3"}, {"name", "x"}, {"on", "true"}, {"rate", "0.5"}}));
    // An empty value has no Java class to be boxed in. The whole conversion throws; the entry is
    // not skipped.
    EXPECT_THROW(NativeMapConverter::ToNativeMap(std::map<std::string, NativeValue>{{"none", std::monostate{}}}),
                 engine::AndroidJavaException);
    EXPECT_EQ(NativeMapConverter::CurrentStore(), Store::GooglePlayStore);
}

TEST_F(NativeBridgesTest, TheAdQualitySdkStartsWithTheActivityAndTakesTheConsent) {
    AdQualityBridge::Initialize("quality-key");
    AdQualityBridge::SetUserConsent(false);
    // Whole lists are compared, so exactly one start and one consent value must have reached the
    // SDK.
    EXPECT_EQ(AdSdkSettingsSim::Get().adQualityKeys, std::vector<std::string>{"quality-key"});
    EXPECT_EQ(AdSdkSettingsSim::Get().adQualityConsents, std::vector<bool>{false});
}

TEST_F(NativeBridgesTest, TextSplitsKeepOrDropEmptyPieces) {
    // Leading, doubled and trailing separators all leave empty pieces, and every one of them is
    // dropped.
    EXPECT_EQ(StringSplitHelpers::SplitRemoveEmpty(",a,,b,", ','), (std::vector<std::string>{"a", "b"}));
    // The separator may be longer than one character. The text ends with one, so a third, empty
    // piece follows "b".
    EXPECT_EQ(StringSplitHelpers::SplitKeepEmpty("a::b::", "::"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(StringSplitHelpers::Split("a,,b", ',', SplitOptions::None), (std::vector<std::string>{"a", "", "b"}));
}

}  // namespace
