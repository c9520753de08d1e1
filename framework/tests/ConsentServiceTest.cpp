// The consent service over its two views and the simulated consent-management and
// advertising-identifier plug-ins: the order in which views are asked and the events of what they
// return, each way the consent plug-in can answer, the configuration errors, consent management,
// and a withdrawal reaching every service that reads consent.
#include <gtest/gtest.h>

#include <algorithm>

#include "FrameworkFixture.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/advertisingid/AdvertisingIdService.h"
#include "framework/attribution/AppsFlyerService.h"
#include "framework/core/Core.h"
#include "framework/firebase/AnalyticsServices.h"
#include "framework/privacy/ConsentService.h"
#include "framework/privacy/usercentrics/UsercentricsConsentView.h"
#include "framework/social/SocialServices.h"
#include "sims/AndroidSims.h"
#include "sims/PrivacySims.h"

using namespace Velloran;
using namespace Velloran::Privacy;
using engine::LogType;
using engine::sim::AdvertisingIdSim;
using engine::sim::ConsentPlatformSim;
using engine::sim::Reply;

namespace {

constexpr const char* kLegalView = "Velloran.Privacy.UsercentricsConsentView";
constexpr const char* kAdIdView = "Velloran.Privacy.AdvertisingIdentifierConsentView";

std::string Entry(int type, const std::string& view, bool automatic = true) {
    return R"({"consentType":)" + std::to_string(type) + R"(,"consentViewTypeName":")" + view +
           R"(","askForConsentAutomatically":)" + (automatic ? "true" : "false") + "}";
}

std::string ConsentNode(const std::vector<std::string>& entries) {
    std::string list;
    for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
    return R"("consent":{"consentTypeViewConfigurations":[)" + list + "]}";
}

// The legal view listed after the advertising-identifier view: priority puts it first.
const std::string kBothViews = ConsentNode({Entry(2, kAdIdView), Entry(1, kLegalView)});

class ConsentServiceTest : public frameworktests::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ConsentPlatformSim::Get().services = {"serviceA", "serviceB"};
    }

    // Starts the core over the host (it runs what plug-ins hand to the main thread), the two
    // consent services and `more`.
    void Start(const std::vector<std::string>& entries, std::vector<std::string> more = {}) {
        UseConfig(frameworktests::ConfigWith(entries));
        std::vector<std::string> services = {"Velloran.IHostService",
                                             "Velloran.AdvertisingId.AndroidAdvertisingIdService",
                                             "Velloran.Privacy.ConsentService"};
        services.insert(services.end(), more.begin(), more.end());
        Core::SetServiceTypeSource([services] {
            std::vector<const engine::TypeInfo*> types;
            for (const auto& n : services) types.push_back(engine::TypeRegistry::Find(n));
            return types;
        });
        Core::Initialize(nullptr);
        ASSERT_TRUE(Core::IsInitialized());
        consent_ = Core::GetService<IConsentService>();
        ASSERT_TRUE(consent_);
    }
    void Record() {
        consent_->AddConsentStatusChanged([this](ConsentType type, const std::string& id, ConsentStatus status) {
            events_.push_back("status " + ToString(type) + " " + id + " " + ToString(status));
        });
        consent_->AddConsentChanged([this](ConsentType type) { events_.push_back("changed " + ToString(type)); });
        consent_->AddAskForConsentFailed([this](const std::string& m) { events_.push_back("failed " + m); });
    }
    // Index of the first bridge call of the method, or -1.
    static int CallIndex(const std::string& method) {
        const auto calls = engine::AndroidBridge::Calls();
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].method == method) return static_cast<int>(i);
        return -1;
    }

    std::shared_ptr<IConsentService> consent_;
    std::vector<std::string> events_;
};

TEST_F(ConsentServiceTest, AtStartTheLegalViewIsAskedFirstThenTheAdvertisingIdViewAndEveryAnswerIsAnnounced) {
    ConsentPlatformSim::Get().answerJson =
        R"({"consents":[{"templateId":"serviceA","status":true},{"templateId":"serviceB","status":false}],"shouldCollectConsent":true})";
    AdvertisingIdSim::Get().limitAdTracking = true;
    engine::AndroidBridge::ClearCalls();
    Start({kBothViews});
    Record();
    EXPECT_TRUE(consent_->DidAskForConsent(ConsentType::Legal));
    // The plug-ins answer from their own threads: the answers are taken on the main thread.
    ASSERT_TRUE(StepUntil([&] { return !events_.empty(); }));

    const int legal = CallIndex("showFirstLayerIfNeeded"), advertising = CallIndex("fetchAdvertisingIdInfo");
    ASSERT_GE(legal, 0);
    EXPECT_GT(advertising, legal);
    EXPECT_EQ(events_, (std::vector<std::string>{"status Legal serviceA Granted", "status Legal serviceB Denied",
                                                 "status AdvertisingIdentifier  Denied", "changed Legal",
                                                 "changed AdvertisingIdentifier"}));
    EXPECT_TRUE(consent_->DidAskForConsent(ConsentType::All));
    EXPECT_EQ(consent_->GetConsentStatus("serviceA"), ConsentStatus::Granted);
    EXPECT_EQ(consent_->GetConsentStatus("serviceB"), ConsentStatus::Denied);
    // A consent without a service identifier is announced but not stored.
    EXPECT_EQ(consent_->GetConsentStatus(""), ConsentStatus::Unknown);
    ASSERT_EQ(consent_->GetConsents(ConsentType::AdvertisingIdentifier).size(), 1u);
    EXPECT_EQ(consent_->GetConsents(ConsentType::AdvertisingIdentifier)[0].Status(), ConsentStatus::Denied);
    const auto legalConsents = consent_->GetConsents(ConsentType::Legal);
    ASSERT_EQ(legalConsents.size(), 2u);
    EXPECT_EQ(legalConsents[0].ServiceIdentifier(), "serviceA");
    EXPECT_EQ(legalConsents[1].ServiceIdentifier(), "serviceB");
}

// Each way the consent plug-in can answer the banner.
struct PlatformAnswer {
    const char* name;
    Reply reply;
    bool fromOtherThread;
    std::optional<std::string> json;
    std::vector<std::string> expected;  // events once the frames ran (after a late delivery)
    bool late = false;
};

TEST_F(ConsentServiceTest, EveryAnswerOfTheConsentPlugInEndsTheAskAsItShould) {
    const std::vector<PlatformAnswer> cases = {
        {"json at once", Reply::Succeed, false, std::nullopt,
         {"status Legal serviceA Granted", "status Legal serviceB Granted", "status AdvertisingIdentifier  Granted",
          "changed Legal", "changed AdvertisingIdentifier"}},
        {"empty list", Reply::Succeed, true, R"({"consents":[],"shouldCollectConsent":false})",
         {"status AdvertisingIdentifier  Granted", "changed AdvertisingIdentifier"}},
        // The advertising-identifier answer is applied although the banner failed.
        {"failure", Reply::Fail, true, std::nullopt,
         {"failed Consent platform is not available", "status AdvertisingIdentifier  Granted",
          "changed AdvertisingIdentifier"}},
        {"malformed", Reply::Succeed, true, "{not json",
         {"failed The consent platform's answer could not be read.", "status AdvertisingIdentifier  Granted",
          "changed AdvertisingIdentifier"}},
        {"silence", Reply::Never, false, std::nullopt, {}},
        {"late", Reply::Late, true, std::nullopt,
         {"status Legal serviceA Granted", "status Legal serviceB Granted", "status AdvertisingIdentifier  Granted",
          "changed Legal", "changed AdvertisingIdentifier"},
         true},
    };
    for (const PlatformAnswer& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        events_.clear();
        ConsentPlatformSim::Get().firstLayer = {c.reply, c.fromOtherThread};
        ConsentPlatformSim::Get().answerJson = c.json;
        Start({kBothViews});
        Record();
        StepFrames(5);
        EXPECT_TRUE(consent_->DidAskForConsent(ConsentType::Legal));
        if (c.late) {
            EXPECT_TRUE(events_.empty());
            EXPECT_FALSE(consent_->DidAskForConsent(ConsentType::All));  // still waiting for the banner
            ConsentPlatformSim::Get().late.DeliverLate();
            StepFrames(5);
        }
        EXPECT_EQ(events_, c.expected);
    }
}

TEST_F(ConsentServiceTest, AFailedViewGivesTheSummaryErrorAndItsErrorByType) {
    ConsentPlatformSim::Get().firstLayer = {Reply::Fail, false};
    Start({ConsentNode({Entry(1, kLegalView, false), Entry(2, kAdIdView, false)})});
    auto ask = consent_->AskForConsentAsync(ConsentType::All);
    ASSERT_TRUE(StepUntil([&] { return ask.IsCompleted(); }));
    const ConsentViewResult& result = ask.Result();
    EXPECT_EQ(result.Error(), "Error while showing consents in at least one consent view.");
    EXPECT_EQ(result.ConsentErrors().at(ConsentType::Legal), "Consent platform is not available");
    ASSERT_EQ(result.Consents().size(), 1u);
    EXPECT_EQ(result.Consents()[0].Type(), ConsentType::AdvertisingIdentifier);
}

TEST_F(ConsentServiceTest, ConfigurationErrorsFailTheAskButKeepWhatEarlierViewsCollected) {
    // One view configured for both types, which it cannot collect: one view info of type All.
    Start({ConsentNode({Entry(1, kLegalView, false), Entry(2, kLegalView, false)})});
    Record();
    auto merged = consent_->AskForConsentAsync(ConsentType::All);
    ASSERT_TRUE(merged.IsCompleted());
    EXPECT_EQ(merged.Result().Error(), "Configuration error. Invalid consent type for view.");
    EXPECT_EQ(events_, std::vector<std::string>{"failed Configuration error. Invalid consent type for view."});
    TearDown();
    SetUp();
    events_.clear();

    // The legal view answers; the next view cannot collect the legal type it is configured for.
    Start({ConsentNode({Entry(1, kLegalView, false), Entry(3, kAdIdView, false)})});
    Record();
    auto partial = consent_->AskForConsentAsync(ConsentType::All);
    ASSERT_TRUE(StepUntil([&] { return partial.IsCompleted(); }));
    EXPECT_EQ(partial.Result().Error(), "Configuration error. Invalid consent type for view.");
    EXPECT_EQ(events_, (std::vector<std::string>{"failed Configuration error. Invalid consent type for view.",
                                                 "status Legal serviceA Granted", "status Legal serviceB Granted",
                                                 "changed Legal"}));
    EXPECT_EQ(consent_->GetConsentStatus("serviceA"), ConsentStatus::Granted);
}

TEST_F(ConsentServiceTest, UnsupportedTypesMissingViewsAndBitmasksAreRefusedWithTheirMessages) {
    Start({ConsentNode({Entry(1, kLegalView, false), Entry(2, "", false), Entry(1, "No.Such.View", false)})});
    EXPECT_EQ(Logged(LogType::Error, "ConsentService consent view type 'No.Such.View' not found. Check 'ConsentConfigNode'."),
              1u);
    Record();
    auto ask = consent_->AskForConsentAsync(ConsentType::AdvertisingIdentifier);
    ASSERT_TRUE(ask.IsCompleted());
    EXPECT_EQ(ask.Result().Error(), "Unable to ask for consent. Unsupported consent type.");
    EXPECT_EQ(events_, std::vector<std::string>{"failed Unable to ask for consent. Unsupported consent type."});

    // Configured without a view: unavailable, without asking the advertising-identifier service.
    const auto advertising = consent_->GetConsents(ConsentType::AdvertisingIdentifier);
    ASSERT_EQ(advertising.size(), 1u);
    EXPECT_EQ(advertising[0].Status(), ConsentStatus::Unavailable);
    EXPECT_EQ(AdvertisingIdSim::Get().fetchCalls, 0);
    for (ConsentType bitmask : {ConsentType::All, ConsentType::None}) EXPECT_TRUE(consent_->GetConsents(bitmask).empty());
    EXPECT_EQ(Logged(LogType::Warning, "ConsentService GetConsents invalid 'consentType'. GetConsents method does not "
                                       "support 'consentType' parameter in form of bitmask."),
              2u);
    EXPECT_FALSE(consent_->DidAskForConsent(ConsentType::None));
}

TEST_F(ConsentServiceTest, WithoutItsNodeTheServiceAsksNothingAndManagementIsNotConfigured) {
    Start({});
    EXPECT_EQ(Logged(LogType::Error, "'ConsentConfigNode' is not set up. This is required for ConsentService to work."), 1u);
    auto manage = consent_->OpenConsentManagementAsync();
    ASSERT_TRUE(manage.IsCompleted());
    EXPECT_EQ(manage.Result().Error(), "Unable to open consent management: legal consent view is not configured.");
    EXPECT_TRUE(ConsentPlatformSim::Get().requests.empty());
}

TEST_F(ConsentServiceTest, ABusyViewRefusesASecondRequestAndAStrayAnswerIsOnlyLogged) {
    Start({kBothViews});
    ConsentPlatformSim::Get().firstLayer = {Reply::Never, false};
    UsercentricsConsentView view;
    auto first = view.Show();
    auto second = view.Show();
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_TRUE(second.Result().Succeeded());
    EXPECT_TRUE(second.Result().Consents().empty());
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_EQ(Logged(LogType::Error, "UsercentricsConsentView is unable to show consent view, this instance is already "
                                     "busy showing another view."),
              1u);

    AndroidUsercentricsNativeProxy stray;
    stray.OnResponseReceived(R"({"consents":[{"templateId":"serviceA","status":true}]})");
    EXPECT_EQ(Logged(LogType::Log, "shouldCollectConsent: False count: 1"), 1u);
}

TEST_F(ConsentServiceTest, ALaterStartIsNotAskedAgainAndManagementShowsTheSecondLayer) {
    Start({kBothViews});
    StepFrames(3);
    EXPECT_EQ(ConsentPlatformSim::Get().layersShown, 1);
    // The platform kept the answer: the next run's banner is not needed.
    TearDown();
    SetUp();
    engine::PlayerPrefs::SetString(ConsentPlatformSim::StoreKey, R"([{"templateId":"serviceA","status":true}])");
    Start({kBothViews});
    Record();
    StepFrames(3);
    EXPECT_EQ(ConsentPlatformSim::Get().layersShown, 0);
    EXPECT_EQ(consent_->GetConsentStatus("serviceA"), ConsentStatus::Granted);

    ConsentPlatformSim::Get().userAccepts = false;
    events_.clear();
    auto manage = consent_->OpenConsentManagementAsync();
    ASSERT_TRUE(StepUntil([&] { return manage.IsCompleted(); }));
    EXPECT_EQ(ConsentPlatformSim::Get().layersShown, 1);
    EXPECT_EQ(ConsentPlatformSim::Get().requests.back().layer, ConsentPlatformSim::Layer::Second);
    EXPECT_EQ(events_, (std::vector<std::string>{"status Legal serviceA Denied", "status Legal serviceB Denied",
                                                 "changed Legal"}));
}

TEST_F(ConsentServiceTest, AWithdrawalReachesEveryServiceThatReadsConsent) {
    using engine::sim::AnalyticsSim;
    using engine::sim::AttributionSdkSim;
    using engine::sim::SocialSdkSim;
    ConsentPlatformSim::Get().services = {AnalyticsConsentIds::Analytics, FacebookService::UsercentricsServiceId,
                                          Attribution::AppsFlyer::AppsFlyerService::UsercentricsServiceId};
    Start({kBothViews, R"("facebook":{"appId":"1","initializeAutomatically":true})"},
          {"Velloran.FirebaseService", "Velloran.AndroidFirebaseCrashlyticsService", "Velloran.FacebookService",
           "Velloran.Attribution.AppsFlyer.AppsFlyerService"});
    auto attribution = Core::GetService<Attribution::AppsFlyer::IAttributionService>();
    ASSERT_TRUE(StepUntil([&] { return attribution->IsAttributionProviderStarted(); }));
    StepFrames(3);
    EXPECT_EQ(AttributionSdkSim::Get().consentData.back(), std::make_pair(true, true));
    EXPECT_EQ(AnalyticsSim::Get().consents.back(), true);
    EXPECT_EQ(AnalyticsSim::Get().collectionEnabled.back(), true);
    EXPECT_EQ(SocialSdkSim::Get().autoLogAppEvents.back(), true);

    ConsentPlatformSim::Get().userAccepts = false;
    auto manage = consent_->OpenConsentManagementAsync();
    ASSERT_TRUE(StepUntil([&] { return manage.IsCompleted(); }));
    EXPECT_EQ(AttributionSdkSim::Get().consentData.back(), std::make_pair(false, true));
    EXPECT_EQ(AnalyticsSim::Get().consents.back(), false);
    EXPECT_EQ(AnalyticsSim::Get().collectionEnabled.back(), false);
    EXPECT_EQ(SocialSdkSim::Get().autoLogAppEvents.back(), false);
}

}  // namespace
