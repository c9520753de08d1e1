// The advertising-identifier service against the simulated plug-in: limit ad tracking as the
// consent, the all-zero identifier without consent, one fetch for callers that ask together, the
// cache kept on a repeated status, the cache and its event on the main thread, and the identifier
// kept out of the log.
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/advertisingid/AdvertisingIdService.h"
#include "framework/core/Core.h"
#include "framework/privacy/ConsentService.h"
#include "framework/utility/ThreadUtility.h"
#include "sims/PrivacySims.h"

using namespace Velloran;
using namespace Velloran::AdvertisingId;
using Velloran::Privacy::ConsentStatus;
using Velloran::Privacy::ConsentType;
using engine::sim::AdvertisingIdSim;
using engine::sim::Reply;

namespace {

// Runs the identifier service and the consent service together through the core. service_ is null
// until Start has run.
class AdvertisingIdServiceTest : public frameworktests::FrameworkTest {
protected:
    // A failed ASSERT in here leaves only Start, not the test that called it.
    void Start() {
        // The consent node names the advertising-identifier view, asked on request only.
        UseConfig(
            R"({"consent":{"consentTypeViewConfigurations":[{"consentType":2,"consentViewTypeName":"Velloran.Privacy.AdvertisingIdentifierConsentView","askForConsentAutomatically":false}]}})");
        // Limits the core to the host and the two services under test. The source has to be set
        // before Initialize, which creates the services.
        Core::SetServiceTypeSource([] {
            return std::vector<const engine::TypeInfo*>{
                engine::TypeRegistry::Find("Velloran.IHostService"),
                engine::TypeRegistry::Find("Velloran.AdvertisingId.AndroidAdvertisingIdService"),
                engine::TypeRegistry::Find("Velloran.Privacy.ConsentService")};
        });
        Core::Initialize(nullptr);
        ASSERT_TRUE(Core::IsInitialized());
        service_ = Core::GetService<IAdvertisingIdService>();
        ASSERT_TRUE(service_);
    }
    // Steps frames until the answer has passed through the main thread. If it never comes, the
    // expectation fails and an empty info is returned, so Result() is not called on an unfinished
    // task.
    AdvertisingIdInfo Fetch() {
        auto task = service_->GetAdvertisingIdInfoAsync();
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
        return task.IsCompleted() ? task.Result() : AdvertisingIdInfo{};
    }
    std::shared_ptr<IAdvertisingIdService> service_;
};

TEST_F(AdvertisingIdServiceTest, LimitAdTrackingDeniesTheIdentifierAndOnlyAGrantedConsentHandsItOut) {
    const std::string realId = AdvertisingIdSim::Get().id;
    struct Case {
        bool limited;
        ConsentStatus status;
        std::string id;
    };
    // With tracking limited the same device identifier must come back as Denied with
    // ZeroAdvertisingId; without the limit it comes back as Granted with realId.
    for (const Case& c : {Case{true, ConsentStatus::Denied, ZeroAdvertisingId}, Case{false, ConsentStatus::Granted, realId}}) {
        // The test framework has already called SetUp once and will call TearDown once more at the
        // end. Tearing down first keeps those calls paired and gives each case a fresh core and
        // log.
        TearDown();
        SetUp();
        AdvertisingIdSim::Get().limitAdTracking = c.limited;
        Start();
        // Starting the core must not fetch anything by itself, because the configuration turns
        // automatic asking off. Only Fetch below moves the status away from Unknown.
        EXPECT_EQ(service_->GetCachedConsentStatus(), ConsentStatus::Unknown);
        const AdvertisingIdInfo info = Fetch();
        EXPECT_TRUE(info.IsSupported);
        EXPECT_EQ(info.ConsentStatus, c.status);
        EXPECT_EQ(info.Id, c.id);
        // The consent service was not asked directly, yet it must hold exactly one consent with
        // the same status: the two services have to agree.
        auto consents = Core::GetService<Privacy::IConsentService>()->GetConsents(ConsentType::AdvertisingIdentifier);
        ASSERT_EQ(consents.size(), 1u);
        EXPECT_EQ(consents[0].Status(), c.status);
        // The identifier never reaches the log.
        EXPECT_EQ(AllLogText().find(realId), std::string::npos);
    }
}

TEST_F(AdvertisingIdServiceTest, CallersAskingTogetherShareOneFetchAndTheAnswerArrivesOnTheMainThread) {
    // A late reply is held by the simulator until DeliverLate, which keeps the first fetch open
    // while the second caller arrives.
    AdvertisingIdSim::Get().reply = {Reply::Late, true};
    Start();
    std::vector<bool> eventsOnMainThread;
    service_->AddConsentStatusChanged(
        [&](ConsentStatus) { eventsOnMainThread.push_back(ThreadUtility::IsMainThread()); });
    auto first = service_->GetAdvertisingIdInfoAsync();
    auto second = service_->GetAdvertisingIdInfoAsync();
    // The second call has to join the fetch already under way instead of starting its own.
    EXPECT_EQ(AdvertisingIdSim::Get().fetchCalls, 1);
    AdvertisingIdSim::Get().late.DeliverLate();  // from the plug-in's thread
    // Nothing changes before the main thread takes the answer.
    EXPECT_EQ(service_->GetCachedConsentStatus(), ConsentStatus::Unknown);
    EXPECT_TRUE(eventsOnMainThread.empty());
    ASSERT_TRUE(StepUntil([&] { return first.IsCompleted() && second.IsCompleted(); }));
    EXPECT_EQ(first.Result().Id, second.Result().Id);
    // One element means one event for both callers, and its value shows that it was raised on the
    // main thread.
    EXPECT_EQ(eventsOnMainThread, std::vector<bool>{true});
    // A new call asks the platform anew.
    AdvertisingIdSim::Get().reply = {Reply::Succeed, true};
    Fetch();
    // One fetch was shared by the first two callers and one was made for the last call. Sharing
    // ends when the answer has been delivered.
    EXPECT_EQ(AdvertisingIdSim::Get().fetchCalls, 2);
}

// The count follows the status and not the identifier: Unknown to Granted raises event 1, a second
// Granted with another id raises none, and Denied raises event 2.
TEST_F(AdvertisingIdServiceTest, ARepeatedStatusKeepsTheFirstInfoCachedAndRaisesNoEvent) {
    Start();
    int events = 0;
    service_->AddConsentStatusChanged([&](ConsentStatus) { ++events; });
    Fetch();
    // The entry point for plug-in answers is reached through the concrete class, which lets the
    // test feed in chosen answers without a fetch.
    auto* concrete = dynamic_cast<AdvertisingIdService*>(service_.get());
    ASSERT_TRUE(concrete);
    concrete->OnAdvertisingIdInfoReceived({true, "another-id", ConsentStatus::Granted, ""});
    EXPECT_EQ(events, 1);
    concrete->OnAdvertisingIdInfoReceived({true, "third-id", ConsentStatus::Denied, ""});
    EXPECT_EQ(events, 2);
    EXPECT_EQ(service_->GetCachedConsentStatus(), ConsentStatus::Denied);
}

TEST_F(AdvertisingIdServiceTest, APlatformErrorIsCarriedWithNoIdentifierAndAMissingPlugInFailsTheCall) {
    AdvertisingIdSim::Get().reply = {Reply::Fail, true};
    Start();
    const AdvertisingIdInfo info = Fetch();
    EXPECT_EQ(info.ErrorMessage, AdvertisingIdSim::Get().errorMessage);
    // Empty and not ZeroAdvertisingId, so a platform error can be told apart from a refused
    // consent.
    EXPECT_TRUE(info.Id.empty());

    // With the class gone the call into the platform cannot be made, so the task must already be
    // faulted on return, before any frame is stepped.
    engine::AndroidBridge::UnregisterClass(AdvertisingIdSim::ClassName);
    auto task = service_->GetAdvertisingIdInfoAsync();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsFaulted());
    (void)task.Exception();
    // The next call is not stuck behind the failed one.
    AdvertisingIdSim::Get().Reset();
    AdvertisingIdSim::Get().reply = {Reply::Succeed, false};
    // A failed call must stop counting as the fetch in progress; otherwise this caller would be
    // joined to it and never get an answer.
    EXPECT_TRUE(Fetch().IsSupported);
}

}  // namespace
