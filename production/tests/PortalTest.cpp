/*
 * Checks a portal from its first deposit to the player walking through it, with the current time
 * served by a local HTTP server. A deposit goes through the station into the portal's inventory;
 * once all inputs are in, the portal opens at once or, with a build time, fetches and stores a
 * start time and counts down. Tests script the server's answer, then pump until requests have been
 * answered, since those results arrive asynchronously. Stored starts carry over when a portal is
 * destroyed and made again, which stands for a restart of the game.
 */
#include "production/portals/Portal.h"

#include <functional>

#include "LoopbackServer.h"
#include "ProductionFixture.h"
#include "ads/analytics/AnalyticsLogger.h"
#include "engine/net/Http.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Application.h"
#include "engine/storage/Resources.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_features/popup/MessagePopup.h"
#include "platform_features/tests/MessagePopupRig.h"
#include "progression/balance/GlimmoraSettings.h"
#include "world/interaction/ActionStation.h"
#include "world/islands/IslandSceneManager.h"

using engine::testing::LoopbackServer;
using engine::testing::ScriptedResponse;

namespace {
// Wraps the text in the one field the portal reads. It is inserted without escaping, so it must
// not contain quotes or backslashes.
std::string TimeBody(const std::string& text) { return R"({"utc_datetime":")" + text + R"("})"; }
// The start of a build in these tests; the later service times are this plus one hour, and plus
// two hours and one second.
constexpr const char* kStart = "2026-12-30T10:00:00.000000+00:00";
}  // namespace

// A world-time service on the loopback interface that the portals read through the platform
// client, a signed-in platform (whose token must not travel to the time service), the message
// popup, and a player carrying resources.
class PortalTest : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        server_ = std::make_unique<LoopbackServer>(LoopbackServer::Transport::Plain,
                                                   LoopbackServer::Connections::CloseAfterEachAnswer);
        client_ = std::make_shared<engine::HttpClient>();
        // The platform client sends through the fixture's own HTTP client, so Settle can watch
        // that client and the server until both are idle.
        KorrinSDK::KorrinRequestRunner::UseHttpClient(client_);
        engine::Resources::Inject(KorrinSDK::KorrinSettings::kResourcePath, std::make_unique<KorrinSDK::KorrinSettings>());
        auto settings = std::make_unique<WorldTimeSettings>();
        // The port is known only after the server exists, so the address is filled in here, before
        // a portal is made.
        settings->serviceAddress = server_->Url("");
        engine::Resources::Inject("WorldTimeSettings", std::move(settings));
        KorrinSDK::PlatformAuthManager::SetAccessToken("access-1");
        // The multiplier is static and one test changes it, so it is put back to 1 before each
        // test.
        GlimmoraSettings::portalResourcesMutliplier = 1;
        ServeTime(kStart);

        popup = popuprig::MakeMessagePopup();
        player = SpawnPlayer();
    }
    void TearDown() override {
        // The base fixture's teardown comes first, while the client and the server still exist.
        ProductionFixture::TearDown();
        KorrinSDK::KorrinRequestRunner::UseHttpClient(nullptr);  // the client goes before the server stops
        client_.reset();
        server_->Stop();
        server_.reset();
    }
    void ServeTime(const std::string& text) { server_->Script("/api/ip", ScriptedResponse{200, {}, TimeBody(text)}); }
    // Counts requests to the time path alone, so other traffic cannot disturb the retry counts.
    size_t TimeRequests() const {
        size_t count = 0;
        for (const auto& request : server_->Requests()) count += request.path == "/api/ip";
        return count;
    }
    template <class T>
    T Await(engine::Task<T> task) {
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns one.
        EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    // Real and game seconds in frames of a quarter second; after each, what the frame sent is
    // answered and taken in before time moves on.
    void Advance(double seconds) {
        // Runs one step for each quarter second, so Advance(2.75) is 11 steps. A remainder up to
        // 1e-6 starts no further step.
        for (; seconds > 1e-6; seconds -= 0.25) {
            Step(1, 0.25f);
            Settle();
        }
    }
    static double Seconds(engine::TimeSpan span) { return span.TotalSeconds(); }
    bool Settle() { return PumpUntilIdle(*server_, *client_); }

    // Builds a portal that has been through its first frame. Everything is set while the object is
    // inactive, because the portal handles its requirements and any stored start as it wakes.
    Portal* MakePortal(std::vector<ResourceInventoryItem> requirements, float buildHours = 0,
                       const std::string& name = "EndPortal") {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        Portal* portal = object->AddComponent<Portal>();
        portal->inputResources = std::move(requirements);
        portal->PortalBuildTime = buildHours;
        portal->collider = object->AddComponent<engine::BoxCollider>();
        // Switched off by hand, so that an enabled collider later means the portal has opened;
        // IsOpen relies on this.
        portal->collider->set_enabled(false);
        portal->canvas = engine::GameObject::Create("Canvas");
        portal->buildTimeUI = engine::GameObject::Create("BuildTime");
        portal->timeLeftText = engine::GameObject::Create("TimeLeft")->AddComponent<engine::Text>();
        object->SetActive(true);
        Frames(1);
        return portal;
    }
    // Deposits the way a player does, through the station. The tests call EndUse before using the
    // same station again.
    bool Deposit(Portal* portal) { return portal->station->TryBegin(player); }
    bool IsOpen(Portal* portal) const { return portal->collider->enabled(); }
    // Empty as long as no start has been stored, which is how the tests tell a failed start.
    std::string StoredStart(Portal* portal) const { return SecurePrefs::GetString(portal->UnlockTimeKey()); }

    std::unique_ptr<LoopbackServer> server_;
    std::shared_ptr<engine::HttpClient> client_;
    MessagePopup* popup = nullptr;
    PlayerCharacterBase* player = nullptr;
};

TEST_F(PortalTest, DepositsKeepTheSurplusAndTheLastOneCompletesThePortalOnce) {
    Portal* portal = MakePortal({{woodRef, 5}, {stoneRef, 3}});
    int completed = 0;
    // The event is shared by all portals, so the handler counts only the one under test.
    Portal::onCompletedPortal.Subscribe([&](Portal* done) { completed += done == portal; });
    EXPECT_FALSE(IsOpen(portal));
    EXPECT_FALSE(portal->CanDeposit(player)) << "the player carries nothing required";

    player->inventory->Add(woodRef, 7);
    player->inventory->Add(stoneRef, 2);
    ASSERT_TRUE(Deposit(portal));
    portal->station->EndUse(player);
    EXPECT_EQ(portal->inventory->GetAmount(woodRef), 7) << "nothing caps a deposit at what is needed";
    // The surplus shows as a negative remainder: 5 - 7 = -2 wood, while 3 - 2 = 1 stone is still
    // missing.
    EXPECT_EQ(portal->GetRemaining(woodRef), -2);
    EXPECT_EQ(portal->GetRemaining(stoneRef), 1);
    EXPECT_EQ(completed, 0);

    player->inventory->Add(stoneRef, 1);
    ASSERT_TRUE(Deposit(portal));
    Settle();
    EXPECT_TRUE(portal->HasAllInputs());
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(IsOpen(portal)) << "without a build time the portal opens at once";
    EXPECT_EQ(AnalyticsLogger::CountSent("PORTAL_COMPLETED_NONE"), 1);
    EXPECT_EQ(TimeRequests(), 0u) << "no build time, no world time";

    // The completion event is sent once per island, even when the portal is completed again.
    portal->inventory->Clear();
    // With the inventory emptied, the full 5 and 3 are needed again. The second completion is
    // announced to listeners, but the analytics count stays at 1.
    player->inventory->Add(woodRef, 5);
    player->inventory->Add(stoneRef, 3);
    portal->station->EndUse(player);
    ASSERT_TRUE(Deposit(portal));
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(AnalyticsLogger::CountSent("PORTAL_COMPLETED_NONE"), 1);
}

TEST_F(PortalTest, RequirementsAreScaledByTheMultiplierHalvesToEven) {
    // Set before the portal is made, because the amounts are already scaled when MakePortal
    // returns.
    GlimmoraSettings::portalResourcesMutliplier = 1.5f;
    Portal* portal = MakePortal({{woodRef, 5}, {stoneRef, 3}});
    // 5 x 1.5 = 7.5 goes to 8 and 3 x 1.5 = 4.5 goes to 4, the even neighbour each time. Rounding
    // halves up would give 5 for the second.
    EXPECT_EQ(portal->inputResources[0].amount, 8);
    EXPECT_EQ(portal->inputResources[1].amount, 4);
    EXPECT_EQ(portal->inventory->GetItems().size(), 2u) << "every requirement is listed at 0";
    // A portal without requirements counts as having all its inputs.
    EXPECT_TRUE(MakePortal({}, 0, "Empty")->HasAllInputs());

    // Authored requirements read from data.
    Portal* authored = MakePortal({}, 0, "Authored");
    engine::TypeRegistry::FromJson(*engine::TypeRegistry::Find<Portal>(), authored,
                                   engine::Json::parse(R"({"inputResources": [{"resource": {"type": "stone"}, "amount": 6}]})"));
    ASSERT_EQ(authored->inputResources.size(), 1u);
    EXPECT_EQ(authored->inputResources[0].resource.type, "stone");
    // Still 6 and not 9, although the multiplier is 1.5: these requirements arrive after the
    // portal has woken and are not scaled.
    EXPECT_EQ(authored->inputResources[0].amount, 6);
}

TEST_F(PortalTest, ATimedBuildStoresItsStartAndCountsDownFromTheServiceTimeAcrossARestart) {
    Portal* portal = MakePortal({{woodRef, 1}}, 2);
    player->inventory->Add(woodRef, 1);
    ASSERT_TRUE(Deposit(portal));
    // The start is stored first and the remaining time follows from a later answer, so the two are
    // awaited one after the other.
    ASSERT_TRUE(PumpUntil([&] { return !StoredStart(portal).empty(); }));
    EXPECT_EQ(StoredStart(portal), kStart) << "the service's text, as received";
    ASSERT_TRUE(PumpUntil([&] { return portal->timeLeft != engine::TimeSpan::Zero; }));
    EXPECT_NEAR(Seconds(portal->timeLeft), 7200, 1) << "the countdown's first tick may have passed";
    EXPECT_FALSE(IsOpen(portal));
    EXPECT_TRUE(portal->buildTimeUI->activeSelf());
    for (const auto& request : server_->Requests())
        EXPECT_EQ(request.Header("Authorization"), "") << "the platform's token stays with the platform";

    const double before = Seconds(portal->timeLeft);
    // Twelve quarter-second steps take exactly 3 seconds off. Comparing with the earlier reading
    // keeps the check independent of a tick that had already passed.
    Advance(3);
    EXPECT_EQ(Seconds(portal->timeLeft), before - 3) << "one second a second of real time";
    EXPECT_EQ(portal->timeLeftText->text(), Portal::FormatTimeLeft(portal->timeLeft));
    // Some 7197 seconds are left, 01:59:57 or a second less, so only hours and minutes are
    // compared.
    EXPECT_EQ(portal->timeLeftText->text().substr(0, 5), "01:59");

    // A new run an hour later: the start is read back and the remaining time comes from the service.
    engine::Object::DestroyImmediate(portal->gameObject());
    // The new time is served before the portal is made, because it asks for the time as it starts.
    // No second deposit is made: the stored start alone resumes the build, with 2 h - 1 h = 3600 s
    // left.
    ServeTime("2026-12-30T11:00:00.000000+00:00");
    portal = MakePortal({{woodRef, 1}}, 2);
    ASSERT_TRUE(PumpUntil([&] { return portal->timeLeft != engine::TimeSpan::Zero; }));
    EXPECT_NEAR(Seconds(portal->timeLeft), 3600, 1);
    EXPECT_FALSE(IsOpen(portal));

    // One second past the two hours, so the remaining time is negative and the portal opens
    // without a countdown.
    ServeTime("2026-12-30T12:00:01.000000+00:00");
    engine::Object::DestroyImmediate(portal->gameObject());
    portal = MakePortal({{woodRef, 1}}, 2);
    ASSERT_TRUE(PumpUntil([&] { return IsOpen(portal); }));
    EXPECT_FALSE(portal->canvas->activeSelf());
}

TEST_F(PortalTest, AFailedStartIsRetriedEveryThreeSecondsBehindOneErrorPopup) {
    server_->Script("/api/ip", ScriptedResponse{503, {}, R"({"message":"down"})"});
    Portal* portal = MakePortal({{woodRef, 1}}, 1);
    player->inventory->Add(woodRef, 1);
    ASSERT_TRUE(Deposit(portal));
    ASSERT_TRUE(PumpUntil([&] { return popuprig::IsShown(popup); }));
    EXPECT_EQ(popuprig::ShownKind(popup), "ERROR");
    EXPECT_EQ(popuprig::ShownDescription(popup), PortalWifiNoticeContent().Description());
    // Hidden here so that a popup raised by one of the retries would be noticed below.
    popup->Hide(true);

    // 2.75 s is short of the three-second interval, so there is still one request. The next 0.5 s
    // makes 3.25 s and brings the second; 6 s more makes 9.25 s, past the marks at 6 and 9, for
    // four in all.
    Advance(2.75);
    EXPECT_EQ(TimeRequests(), 1u);
    Advance(0.5);
    EXPECT_TRUE(PumpUntil([&] { return TimeRequests() == 2u; }, 5));
    Advance(6);
    EXPECT_TRUE(PumpUntil([&] { return TimeRequests() == 4u; }, 5));
    EXPECT_FALSE(popuprig::IsShown(popup)) << "one popup however many retries";
    EXPECT_TRUE(StoredStart(portal).empty());

    // The retries are still running, so once the service answers, the next one stores the start
    // without a new deposit.
    ServeTime(kStart);
    Advance(3.25);
    ASSERT_TRUE(PumpUntil([&] { return !StoredStart(portal).empty(); }));
    EXPECT_FALSE(popuprig::IsShown(popup));
}

TEST_F(PortalTest, AnswersWithoutAUsableTimeFailTheStart) {
    // Shortened for the hanging answer, which can only end by running into the timeout.
    KorrinSDK::KorrinRequestRunner::timeoutSeconds = 0.5;
    struct Case {
        const char* name;
        ScriptedResponse reply;
    };
    const Case cases[] = {
        {"an empty text", ScriptedResponse{200, {}, TimeBody("")}},
        {"a text that does not parse", ScriptedResponse{200, {}, TimeBody("half past ten")}},
        {"no time field", ScriptedResponse{200, {}, R"({"unixtime":1})"}},
        {"a hang", ScriptedResponse{200, {}, "", 0, true}},
    };
    for (const Case& c : cases) {
        server_->Script("/api/ip", c.reply);
        // Each case has a portal name of its own, and the portal has no requirements because
        // GetTime is called directly.
        Portal* portal = MakePortal({}, 1, std::string("Portal ") + c.name);
        // Clears the popup left by the case before, so that the one awaited below belongs to this
        // case.
        popup->Hide(true);
        portal->GetTime();
        EXPECT_TRUE(PumpUntil([&] { return popuprig::IsShown(popup); })) << c.name;
        EXPECT_TRUE(StoredStart(portal).empty()) << c.name;
        EXPECT_TRUE(portal->errorShown) << c.name;
        // Destroyed at once, so that its retries do not run on into the next case.
        engine::Object::DestroyImmediate(portal->gameObject());
    }
}

TEST_F(PortalTest, AServerErrorIsNoCurrentTimeEvenWithAnOlderAnswerCached) {
    Portal* portal = MakePortal({}, 2);
    portal->onUnlockTimeStored = nullptr;  // no refresh and no countdown: only these calls move timeLeft
    Await(portal->GetTime());
    ASSERT_EQ(StoredStart(portal), kStart);
    // The service still gives the same time as the stored start, so nothing has elapsed and the
    // full two hours come back exactly.
    auto fresh = Await(portal->portalTimeLeft());
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(*fresh, engine::TimeSpan::FromHours(2));

    server_->Script("/api/ip", ScriptedResponse{500, {}, R"({"message":"down"})"});
    // Read before the failing call, to show that the call returns no value and leaves the field as
    // it was.
    const engine::TimeSpan known = portal->timeLeft;
    EXPECT_FALSE(Await(portal->portalTimeLeft()).has_value()) << "the cached older time is not now";
    EXPECT_EQ(portal->timeLeft, known) << "the last known time stays";
}

TEST_F(PortalTest, TheCountdownShowsTotalHours) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Hours are not carried over into days, so 100 hours reads "100:00:00", and each part has at
    // least two digits.
    for (Case c : {Case{29 * 3600 + 59 * 60 + 59, "29:59:59"}, Case{5, "00:00:05"}, Case{100 * 3600, "100:00:00"}})
        EXPECT_EQ(Portal::FormatTimeLeft(engine::TimeSpan::FromSeconds(c.seconds)), c.text) << c.seconds;
}

TEST_F(PortalTest, TheRequirementScreenListsWhatIsGatheredOrTheBuildProgress) {
    engine::GameObject* screenObject = engine::GameObject::Create("Requirements");
    screenObject->SetActive(false);
    auto* screen = screenObject->AddComponent<UIPortalRequirementsScreen>();
    screen->listParent = engine::GameObject::Create("List")->transform();
    engine::GameObject* row = engine::GameObject::Create("Row");
    row->SetActive(false);
    auto* slot = row->AddComponent<UIBuildRequirementSlot>();
    slot->desc = row->AddComponent<engine::Text>();
    slot->progressSlider = engine::GameObject::Create("Bar")->AddComponent<engine::Slider>();
    screen->slotTemplate = slot;
    screen->panel = engine::GameObject::Create("Panel");
    screen->panel->SetActive(false);
    screenObject->SetActive(true);
    // Reads the description and progress back from the rows under the list parent, in the order
    // shown.
    auto rows = [&] {
        std::vector<std::pair<std::string, float>> shown;
        for (int i = 0; i < screen->listParent->childCount(); ++i) {
            auto* view = screen->listParent->GetChild(i)->gameObject()->GetComponent<UIBuildRequirementSlot>();
            shown.emplace_back(view->data.desc, view->data.progress);
        }
        return shown;
    };

    Portal* portal = MakePortal({{woodRef, 4}, {stoneRef, 2}}, 2);
    player->inventory->Add(woodRef, 6);
    ASSERT_TRUE(Deposit(portal));
    // The portal is never given the screen, so it has to find it by itself.
    portal->ShowRequirements();
    using Rows = std::vector<std::pair<std::string, float>>;
    // Progress is held over needed and is not capped in the data: 6 / 4 = 1.5 for wood and 0 / 2 =
    // 0 for stone. The slider does the capping.
    EXPECT_EQ(rows(), (Rows{{"Gather wood", 1.5f}, {"Gather stone", 0.0f}}));

    screen->Refresh({{{}, "Full", 3.0f}});
    auto* only = screen->listParent->GetChild(0)->gameObject()->GetComponent<UIBuildRequirementSlot>();
    EXPECT_EQ(only->progressSlider->value(), 1.0f) << "above 1 shows a full bar";
    // Refresh replaces the rows, and the old ones have to leave the parent at once, since the
    // children are counted without a frame in between.
    screen->Refresh({});
    EXPECT_EQ(screen->listParent->childCount(), 0);

    // With none of the requirements carried, a deposit opens the list instead.
    portal->station->EndUse(player);
    // Called directly and not through the station. All 6 wood went in with the first deposit, so
    // the player carries nothing the portal asks for.
    portal->DepositResources(player);
    EXPECT_TRUE(screen->IsShowing());

    player->inventory->Add(stoneRef, 2);
    ASSERT_TRUE(Deposit(portal));
    ASSERT_TRUE(PumpUntil([&] { return portal->timeLeft != engine::TimeSpan::Zero; }));
    // Set by hand, with no frame before the read, so the countdown cannot alter it. With 1.5 of 2
    // hours left, (2 - 1.5) / 2 = 0.25 is done.
    portal->timeLeft = engine::TimeSpan::FromHours(1.5);
    portal->ShowRequirements();
    EXPECT_EQ(rows(), (Rows{{"Waiting for portal", 0.25f}}));
}

TEST_F(PortalTest, OnlyTheCollectorEntersTheOpenPortalAndUnlocksTheIsland) {
    // No requirements and no build time, so nothing has to be delivered or waited for before
    // entering.
    Portal* portal = MakePortal({}, 0);
    portal->tranisitionScene = IslandScene::SandLand;
    portal->unlocksIsland = true;
    portal->islandUnlockKey = IslandScene::SandLand;
    int entered = 0;
    portal->onPortalEntered.Subscribe([&] { ++entered; });
    // Both are box colliders on objects that differ in name alone, so the name is what the portal
    // has to go by.
    auto* other = engine::GameObject::Create("Rock")->AddComponent<engine::BoxCollider>();
    auto* collector = engine::GameObject::Create("Collector")->AddComponent<engine::BoxCollider>();
    portal->OnTriggerEnter(other);
    EXPECT_EQ(entered, 0);
    portal->OnTriggerEnter(collector);
    // The repeated call stands for a second contact during the transition; the event must not fire
    // again.
    portal->OnTriggerEnter(collector);
    EXPECT_EQ(entered, 1) << "entries after the transition started are ignored";
    EXPECT_TRUE(portal->transitionStarted);
    EXPECT_TRUE(IslandSceneManager::IsIslandUnlocked(IslandScene::SandLand));
}
