// The kit's attribution glue: conversion data turned into the stored ad source and user
// properties, the provider finishing whatever the data holds, the crash-report keys and the extra
// data sent to the attribution SDK.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/attribution/AttributionGlue.h"
#include "engine/core/GameObject.h"
#include "framework/firebase/AnalyticsServices.h"
#include "sims/AndroidSims.h"
#include "sims/PrivacySims.h"

using namespace Fernwick::Brisklite;
using Velloran::Attribution::AppsFlyer::ConversionDataMap;
using engine::sim::AnalyticsSim;
using engine::sim::AttributionSdkSim;

namespace {

// Both consent types are asked for automatically, so stepping frames is enough to get past consent
// and a test need not open the views itself.
const std::string kConfig =
    R"({"consent":{"consentTypeViewConfigurations":[{"consentType":1,"consentViewTypeName":"Velloran.Privacy.UsercentricsConsentView","askForConsentAutomatically":true},{"consentType":2,"consentViewTypeName":"Velloran.Privacy.AdvertisingIdentifierConsentView","askForConsentAutomatically":true}]}})";

// Start is kept out of SetUp so that a test can first script the simulated attribution SDK, whose
// answer has to be in place when the services come up.
class AttributionGlueTest : public adstests::AdsTest {
protected:
    void Start() {
        StartCore(kConfig, {"Velloran.IHostService", "Velloran.FirebaseService", "Velloran.AndroidFirebaseCrashlyticsService",
                            "Velloran.AdvertisingId.AndroidAdvertisingIdService", "Velloran.Privacy.ConsentService",
                            "Velloran.Attribution.AppsFlyer.AppsFlyerService", "Fernwick.Brisklite.LumkitService"});
    }
    // The finished handler is added before Initialize because the provider can finish inside that
    // call when the data is already there; added afterwards, it would miss that.
    AppsFlyerProvider* MakeProvider() {
        auto* provider = engine::GameObject::Create("AppsFlyerProvider")->AddComponent<AppsFlyerProvider>();
        provider->AddConversionDataFinished([this] { ++finished_; });
        provider->Initialize();
        return provider;
    }
    int finished_ = 0;
};

// A non-organic status stores the media source, or "organic" when none is given. A missing status,
// or one that is the number 5 and not text, stores nothing and sets no network, yet a campaign
// such as "c2" still becomes a user property. Each case must finish exactly once, since others
// wait for the provider.
TEST_F(AttributionGlueTest, ConversionDataGivesTheAdSourceAndTheProviderAlwaysFinishes) {
    struct Case {
        const char* name;
        ConversionDataMap data;
        std::string adSource;  // stored, "" when none
        std::string adNetwork, campaign;
    };
    const std::vector<Case> cases = {
        {"non-organic", {{"af_status", "Non-organic"}, {"media_source", "net_a"}, {"campaign", "c1"}}, "net_a", "net_a", "c1"},
        {"no source", {{"af_status", "Non-organic"}}, "organic", "organic", ""},
        {"no status", {{"campaign", "c2"}}, "", "", "c2"},
        {"status not text", {{"af_status", 5}}, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored preferences and user properties would carry over from case to case, so the engine
        // and framework start afresh. The fixture object itself stays the same, which is why
        // finished_ is set back by hand.
        TearDown();
        SetUp();
        finished_ = 0;
        Start();
        AppsFlyerProvider* provider = MakeProvider();
        provider->onConversionDataSuccess(c.data);
        EXPECT_EQ(finished_, 1);
        EXPECT_TRUE(provider->IsConversionDataReceived());
        EXPECT_EQ(engine::PlayerPrefs::GetString(AppsFlyerProvider::AdSourceKey, ""), c.adSource);
        const auto& properties = AnalyticsSim::Get().userProperties;
        EXPECT_EQ(properties.contains("ad_network") ? properties.at("ad_network") : "", c.adNetwork);
        EXPECT_EQ(properties.contains("campaign") ? properties.at("campaign") : "", c.campaign);
    }
    // The last case left ad_network unset, so "unknown" can only come from this failure.
    MakeProvider()->onConversionDataFail("no data");
    EXPECT_EQ(AnalyticsSim::Get().userProperties.at("ad_network"), "unknown");
}

// The SDK answers within the five frames, before any provider exists. The provider then finds the
// data waiting and finishes without another frame.
TEST_F(AttributionGlueTest, AProviderMadeAfterTheDataArrivedFinishesInsideInitialize) {
    AttributionSdkSim::Get().conversionJson = R"({"af_status":"Non-organic","media_source":"net_b"})";
    Start();
    StepFrames(5);  // consent asked, the SDK started and answered
    AppsFlyerProvider* provider = MakeProvider();
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(AppsFlyerProvider::AdSourceKey, ""), "net_b");
    EXPECT_TRUE(provider->ConversionData().has_value());
}

TEST_F(AttributionGlueTest, TheKitSendsItsVersionsAsExtraDataAndAsCrashReportKeys) {
    Start();
    ASSERT_EQ(AttributionSdkSim::Get().additionalData.size(), 1u);
    const auto& data = AttributionSdkSim::Get().additionalData[0];
    EXPECT_EQ(data.at("lumkit"), "1.60.1 IS");
    EXPECT_EQ(data.at("ads"), "");
    // The SDK gets the bare version part of the table's entry, with no '/' in it, whereas the
    // entries checked below keep their "/beta" suffix.
    EXPECT_EQ(data.at("af"), ModuleVersionTable::VersionPart(ModuleVersionTable::AttributionModule));
    EXPECT_FALSE(data.at("af").empty());
    EXPECT_EQ(data.at("af").find('/'), std::string::npos);

    ModuleVersionTable::SendCrashReportKeys(*Velloran::Core::GetService<Velloran::IFirebaseCrashlyticsService>());
    const auto& keys = AnalyticsSim::Get().customKeys;
    // The counts hang together: 48 table entries give 49 keys, and the first 45 entries come
    // before "Bundle Version" at index 45. Adding an entry ahead of it means raising 45, 48 and 49
    // alike.
    EXPECT_EQ(keys.size(), 49u);
    EXPECT_EQ(keys.at("Lumkit Version"), "1.60.1");
    EXPECT_EQ(ModuleVersionTable::Entries().size(), 48u);
    for (size_t i = 0; i < 45; ++i) EXPECT_NE(ModuleVersionTable::Entries()[i].second.find("/beta"), std::string::npos);
    EXPECT_EQ(ModuleVersionTable::Entries()[45].first, "Bundle Version");
}

}  // namespace
