// The attribution service against the simulated attribution SDK and the real consent service: the
// start held back until consent has been asked for both types, the conversion data turned into
// user properties (and kept out of the log), the custom user id, ad revenue, and the developer key
// coming from the deployment setting alone.
#include <gtest/gtest.h>

#include <cstdlib>

#include "FrameworkFixture.h"
#include "framework/attribution/AppsFlyerService.h"
#include "framework/core/Core.h"
#include "framework/privacy/ConsentService.h"
#include "sims/AndroidSims.h"
#include "sims/PrivacySims.h"

using namespace Velloran;
using namespace Velloran::Attribution::AppsFlyer;
using Velloran::Privacy::ConsentType;
using engine::LogType;
using engine::sim::AdvertisingIdSim;
using engine::sim::AnalyticsSim;
using engine::sim::AttributionSdkSim;
using engine::sim::Reply;

namespace {

// The deployment's key, read once per process.
const bool kDevKeySet = [] {
    // Runs while the program's globals are initialised, before any test can make the service read
    // the variable. The last argument overwrites a value inherited from the environment, so the
    // test does not depend on the machine.
    setenv(AppsFlyerService::DevKeyVariable, "deployment-dev-key-8842", 1);
    return true;
}();

// This consent is asked as soon as the services are running, whereas the entry below is asked on
// request only. The tests can thus choose the moment when the second consent is settled.
const std::string kLegalEntry =
    R"({"consentType":1,"consentViewTypeName":"Velloran.Privacy.UsercentricsConsentView","askForConsentAutomatically":true})";
const std::string kAdIdEntry =
    R"({"consentType":2,"consentViewTypeName":"Velloran.Privacy.AdvertisingIdentifierConsentView","askForConsentAutomatically":false})";

// Runs the attribution service with the real consent, identifier and Firebase services, and counts
// in started_ how often the provider reports a start.
class AppsFlyerServiceTest : public frameworktests::FrameworkTest {
protected:
    // Both arguments are pasted into the configuration as raw JSON, so they must be valid there.
    // The advertising text may hold several entries separated by commas. Settings in the
    // simulators that affect the start belong before this call.
    void Start(const std::string& advertisingEntry, const std::string& appsFlyer = "{}") {
        ASSERT_TRUE(kDevKeySet);
        UseConfig(R"({"consent":{"consentTypeViewConfigurations":[)" + kLegalEntry + "," + advertisingEntry +
                  R"(]},"appsFlyer":)" + appsFlyer + "}");
        Core::SetServiceTypeSource([] {
            std::vector<const engine::TypeInfo*> types;
            for (const char* name : {"Velloran.IHostService", "Velloran.FirebaseService",
                                     "Velloran.AdvertisingId.AndroidAdvertisingIdService",
                                     "Velloran.Privacy.ConsentService", "Velloran.Attribution.AppsFlyer.AppsFlyerService"})
                types.push_back(engine::TypeRegistry::Find(name));
            return types;
        });
        Core::Initialize(nullptr);
        ASSERT_TRUE(Core::IsInitialized());
        service_ = Core::GetService<IAttributionService>();
        ASSERT_TRUE(service_);
        // The subscription is made after Initialize, so started_ counts the starts from here on.
        service_->AddAttributionProviderStarted([this] { ++started_; });
        // Gives the legal consent, which is asked automatically, time to be answered.
        StepFrames(3);
    }
    // Settles the second consent. Tests that look at the SDK right after this rely on the start
    // following from the answer without further frames.
    void AskAdvertisingId() {
        auto ask = Core::GetService<Privacy::IConsentService>()->AskForConsentAsync(ConsentType::AdvertisingIdentifier);
        ASSERT_TRUE(StepUntil([&] { return ask.IsCompleted(); }));
    }
    std::shared_ptr<IAttributionService> service_;
    int started_ = 0;
};

TEST_F(AppsFlyerServiceTest, TheSdkStartsOnlyOnceBothConsentTypesHaveBeenAsked) {
    // Makes the answer a refusal, which proves that the start waits for an answer and not for a
    // grant.
    AdvertisingIdSim::Get().limitAdTracking = true;
    Start(kAdIdEntry);
    EXPECT_EQ(AttributionSdkSim::Get().startCalls, 0);  // only the legal consent asked so far
    EXPECT_FALSE(service_->IsAttributionProviderStarted());
    AskAdvertisingId();  // answered Denied: enough to start
    EXPECT_EQ(AttributionSdkSim::Get().startCalls, 1);
    EXPECT_EQ(started_, 1);
    EXPECT_EQ(AttributionSdkSim::Get().devKey, "deployment-dev-key-8842");
    EXPECT_EQ(AttributionSdkSim::Get().tcfCollection, std::vector<bool>{true});
    // The analytics instance id is the customer user id; the consents reached the SDK first.
    EXPECT_EQ(AttributionSdkSim::Get().customerUserId, AnalyticsSim::Get().appInstanceId);
    EXPECT_EQ(AttributionSdkSim::Get().consentData.front(), std::make_pair(false, false));
    EXPECT_EQ(AttributionSdkSim::Get().connectorStarts, 1);
    // A second request for a start must be ignored: neither the event nor the SDK call may be
    // repeated.
    service_->StartAttributionProvider();
    EXPECT_EQ(started_, 1);
    EXPECT_EQ(AttributionSdkSim::Get().startCalls, 1);
    EXPECT_EQ(AllLogText().find("deployment-dev-key-8842"), std::string::npos);
}

TEST_F(AppsFlyerServiceTest, AnUnavailableAdvertisingIdConsentStartsTheSdkWithAWarning) {
    // An entry without a view makes the consent unavailable, though a view is asked for it.
    Start(R"({"consentType":2,"consentViewTypeName":"","askForConsentAutomatically":false},)" + kAdIdEntry);
    // Of the two entries for the same consent type, the first has no view and makes the status
    // unavailable; the second still provides a view, so this request can complete.
    AskAdvertisingId();
    StepFrames(3);
    EXPECT_EQ(AttributionSdkSim::Get().startCalls, 1);
    // The required consents can be checked more than once before the start, so the warning is
    // counted as at least one.
    EXPECT_GE(Logged(LogType::Warning, "AppsFlyerService :: HasRequiredConsents :: Advertising ID Consent Status "
                                       "Unavailable. Check Consent Service configuration AppsFlyer required "
                                       "Advertising Id consent for proper working."),
              1u);
}

TEST_F(AppsFlyerServiceTest, ACustomUserIdIsAwaitedWhenTheStartRequiresOne) {
    Start(kAdIdEntry, R"({"startRequiresCustomUserId":true})");
    AskAdvertisingId();
    // Both consents are settled at this point, so the missing user id is the only thing holding
    // the start back.
    EXPECT_EQ(AttributionSdkSim::Get().startCalls, 0);
    service_->SetCustomUserId("player-77");
    // Setting the id must start the SDK within the call itself; no frame is stepped in between.
    EXPECT_EQ(AttributionSdkSim::Get().startCalls, 1);
    // The id set by the game takes the place of the analytics instance id used when none is
    // required.
    EXPECT_EQ(AttributionSdkSim::Get().customerUserId, "player-77");
}

TEST_F(AppsFlyerServiceTest, ConversionDataBecomesUserPropertiesAndStaysOutOfTheLog) {
    struct Case {
        const char* name;
        Reply reply;
        std::string json;
        ConversionStatus status;
        std::string adNetwork;  // "" when not set
        std::string campaign;
    };
    // "Non-organic" without a media source is recorded as "organic". Without a status the network
    // stays unset but the campaign is still taken, and a status that is a number is ignored while
    // the data counts as received. Text that is not JSON fails and sets nothing, whereas a failure
    // reported by the SDK sets the network to "unknown".
    const std::vector<Case> cases = {
        {"non-organic", Reply::Succeed,
         R"({"af_status":"Non-organic","media_source":"secret_network_x","campaign":"winter_7"})",
         ConversionStatus::Received, "secret_network_x", "winter_7"},
        {"non-organic without source", Reply::Succeed, R"({"af_status":"Non-organic"})", ConversionStatus::Received,
         "organic", ""},
        {"no status", Reply::Succeed, R"({"campaign":"spring_3"})", ConversionStatus::Received, "", "spring_3"},
        {"status not text", Reply::Succeed, R"({"af_status":12})", ConversionStatus::Received, "", ""},
        {"not json", Reply::Succeed, "secret_network_x garbage", ConversionStatus::Failed, "", ""},
        {"failure", Reply::Fail, "", ConversionStatus::Failed, "unknown", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case keeps user properties and log lines of one case from
        // satisfying the next.
        TearDown();
        SetUp();
        AttributionSdkSim::Get().conversion = {c.reply, false};
        // The reply has to be in place before Start and the consent request, because the
        // conversion data is delivered as a result of the SDK starting.
        AttributionSdkSim::Get().conversionJson = c.json;
        Start(kAdIdEntry);
        AskAdvertisingId();
        StepFrames(2);
        EXPECT_EQ(service_->ConversionDataStatus(), c.status);
        const auto& properties = AnalyticsSim::Get().userProperties;
        // A property that was not set is compared as "", which is how the table marks it. The
        // contains test is needed because at() throws for a missing key.
        EXPECT_EQ(properties.contains("ad_network") ? properties.at("ad_network") : "", c.adNetwork);
        EXPECT_EQ(properties.contains("campaign") ? properties.at("campaign") : "", c.campaign);
        // The malformed text in the "not json" case also holds this name, so the parse error must
        // not quote its input either.
        EXPECT_EQ(AllLogText().find("secret_network_x"), std::string::npos);
    }
}

TEST_F(AppsFlyerServiceTest, AdRevenueGoesThroughTheConnectorExceptForOtherMediation) {
    Start(kAdIdEntry);
    // LevelPlay has a number in the SDK's connector and is passed on; the call for Other below has
    // to stop before the connector.
    service_->LogAdRevenue("ironSource", AdRevenueMediation::LevelPlay, 0.25, "USD", {{"placement", "I_WON"}});
    service_->LogAdRevenue("x", AdRevenueMediation::Other, 1.0, "USD", {});
    // Two calls were made and one record arrived, so the one for Other was dropped with a warning
    // and not sent under another network.
    ASSERT_EQ(AttributionSdkSim::Get().revenues.size(), 1u);
    // The connector receives the mediation type as a number, and LevelPlay must arrive as 2. A
    // change in the enum's order must not alter it.
    EXPECT_EQ(AttributionSdkSim::Get().revenues[0].mediationNetwork, 2);
    EXPECT_EQ(AttributionSdkSim::Get().revenues[0].parameters.at("placement"), "I_WON");
    EXPECT_EQ(Logged(LogType::Warning,
                     "AppsFlyerService :: LogAdRevenue :: AppsFlyer will not log ad revenue for mediation type other."),
              1u);
    // Ordinary events go into a list of their own in the simulator, apart from the revenue
    // records, and their parameters arrive as text.
    service_->SendEvent("level_up", {{"level", "3"}});
    ASSERT_EQ(AttributionSdkSim::Get().events.size(), 1u);
    EXPECT_EQ(AttributionSdkSim::Get().events[0].parameters.at("level"), "3");
}

}  // namespace
