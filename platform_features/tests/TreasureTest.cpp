/*
 * Drives the treasure settings and the three treasure screens against a scripted server and a
 * clock the tests move by hand. The base fixture injects a settings asset and a chest template, so
 * tests can roll, place and collect chests; the derived one adds the chest, no-prize and reveal
 * screens, which reach each other through their static instances. Requests are counted over a
 * whole test, so a wait names the total expected by then. Advance passes the delays between
 * fetches, re-checks and rolls, while PumpUntil waits for an answer to be taken in.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RemoteConfigServing.h"
#include "PlatformFixture.h"
#include "ScreenParts.h"
#include "ads/core/RemoteConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Resources.h"
#include "platform_features/panels/PlatformScreenEvents.h"
#include "platform_features/treasure/TreasureScreens.h"
#include "platform_features/treasure/TreasureSettings.h"
#include "world/triggers/WorldTriggers.h"

namespace platformtests {
namespace {

using engine::GameObject;
using engine::Vector3;
using KorrinSDK::testing::FakeReply;
using screenparts::Child;
using screenparts::Part;

constexpr const char* kThreePrizes =
    R"({"msg":"","prizes":[{"id":"1","displayName":"Gem"},{"id":"2","displayName":"Hat"},{"id":"3","displayName":"Egg"}]})";

class TreasureTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        auto asset = std::make_unique<TreasureSettings>();
        // Taken before the move, since ownership passes to Resources and the tests change the
        // asset through this pointer.
        treasure_ = asset.get();
        treasure_->treasureSpawner.lastSelectedScriptName = "BasicTreasureSpawner";
        treasure_->treasureCollectType.lastSelectedScriptName = "TriggerPlatformChest";
        engine::Resources::Inject(TreasureSettings::kResourcePath, std::move(asset));
        // Both times are static and so outlive a test; setting them here undoes what an earlier
        // test wrote, such as the 0 roll time further down.
        TreasureSettings::treasreRollTime = 300;
        TreasureSettings::treasurePendingTime = 900;
        template_ = GameObject::Create("Chest");
        template_->AddComponent<engine::BoxCollider>()->set_isTrigger(true);
        template_->SetActive(false);
        treasure_->treasureTemplate = template_;
    }
    // A renderer under the template drawing a box of `size` around `center` (its own space).
    void AddRenderer(Vector3 size, Vector3 center) {
        auto mesh = std::make_unique<engine::Mesh>();
        mesh->set_bounds(engine::Bounds(center, size));
        GameObject* model = Child(template_, "Model");
        model->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh.get());
        model->AddComponent<engine::MeshRenderer>();
        meshes_.push_back(std::move(mesh));
    }
    SpawnerLocation* AddLocation(bool active) {
        GameObject* spot = GameObject::Create("Spot");
        spot->transform()->set_position({4, 0, 7});
        auto* location = spot->AddComponent<SpawnerLocation>();
        // Switched off only after the component is on it, so an inactive spot still holds a full
        // SpawnerLocation that the search has to pass over.
        spot->SetActive(active);
        return location;
    }
    static std::vector<PlatformTreasureChest*> Chests() {
        std::vector<PlatformTreasureChest*> live;
        // A destroyed chest can still be found until its removal is carried out, so pending ones
        // are left out along with inactive ones.
        for (auto* chest : engine::Object::FindObjectsOfType<PlatformTreasureChest>())
            if (!chest->IsDestroyPending() && chest->gameObject()->activeInHierarchy()) live.push_back(chest);
        return live;
    }
    // Settles a roll: the request answered and the frames after it run.
    void Roll() {
        // Earlier rolls of the same test stay in the count, so the wait is for one more than
        // before and not for the first.
        const std::size_t before = server_->CountOf("POST", "treasure");
        auto roll = treasure_->CheckCanGetTreasure();
        ASSERT_TRUE(ServerReceives("POST", "treasure", before + 1));
        Await(std::move(roll));
    }

    TreasureSettings* treasure_ = nullptr;
    GameObject* template_ = nullptr;
    std::vector<std::unique_ptr<engine::Mesh>> meshes_;
};

TEST_F(TreasureTest, ARollPlacesAChestOnlyForAWinOrAnAllowedEmptyOne) {
    AddRenderer(Vector3::one, Vector3::zero);
    AddLocation(true);
    // The first four rows keep the reply and vary the parameter: only the exact text "true" lets
    // an empty roll place a chest, so "TRUE" does not. The next two leave the parameter out and
    // still place one, as neither reply says "No prizes won". In the last row the request fails,
    // and allowing empty chests does not help.
    struct Case {
        int status;
        const char* body;
        const char* allowEmpty;  // nullptr: the parameter is missing
        bool placed;
    } cases[] = {
        {200, R"({"msg":"No prizes won"})", "true", true},
        {200, R"({"msg":"No prizes won"})", "TRUE", false},
        {200, R"({"msg":"No prizes won"})", "false", false},
        {200, R"({"msg":"No prizes won"})", nullptr, false},
        {200, R"({"found":true})", nullptr, true},
        {200, R"({"msg":"You won"})", nullptr, true},
        {500, R"({"message":"down"})", "true", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // A missing parameter is served as a config holding some other key, so the case tests an
        // absent entry and not an absent config.
        adstests::ServeRemoteConfig(
            c.allowEmpty ? std::map<std::string, std::string>{{"ALLOW_NO_TREASURE", c.allowEmpty}}
                         : std::map<std::string, std::string>{{"OTHER", "1"}});
        server_->Script("POST", "treasure", FakeReply{c.status, c.body});
        // Chests of earlier rows are still standing, so each row is judged by the difference: the
        // count runs 1, 1, 1, 1, 2, 3, 3.
        const std::size_t before = Chests().size();
        Roll();
        EXPECT_EQ(Chests().size(), before + (c.placed ? 1 : 0));
    }
    const engine::Json sent = engine::Json::parse(server_->Requests().back().body);
    EXPECT_EQ(sent, (engine::Json{{"gameId", "glimmora"}}));
}

// The first spot created is inactive and stands elsewhere, so the position shows which one was
// picked. The renderers are 1, 2 and 2 long; the centre (0, 1, 0) can only come from the second,
// which shows that a tie keeps the earlier one.
TEST_F(TreasureTest, TheChestStandsOnTheFirstActiveSpotSizedFromItsLargestRenderer) {
    AddRenderer(Vector3::one, {0, 5, 0});
    AddRenderer({2, 2, 2}, {0, 1, 0});
    AddRenderer({2, 2, 2}, {0, 9, 0});  // as long as the second: the earlier one stays
    AddLocation(false);
    SpawnerLocation* second = AddLocation(true);
    second->transform()->set_position({-3, 0, 2});

    treasure_->SpawnChest();

    auto chests = Chests();
    ASSERT_EQ(chests.size(), 1u);
    EXPECT_EQ(chests[0]->transform()->parent(), second->transform());
    EXPECT_EQ(chests[0]->transform()->position(), Vector3(-3, 0, 2));
    auto* box = chests[0]->GetComponent<engine::BoxCollider>();
    EXPECT_EQ(box->size(), Vector3(3, 3, 3)) << "(2, 2, 2) grown by half when the expiry starts";
    EXPECT_EQ(box->center(), Vector3(0, 1, 0));
    EXPECT_EQ(Logged(engine::LogType::Log, "got renderers: 3"), 1u);
}

// Each step mends the cause of the one before and brings in a single new one, so a chest that
// stays away has just one reason: first no spot, then the kind, then the template.
TEST_F(TreasureTest, NoSpotNoTemplateOrAnUnknownKindPlacesNothing) {
    AddRenderer(Vector3::one, Vector3::zero);
    treasure_->SpawnChest();
    EXPECT_TRUE(Chests().empty()) << "no spot";
    AddLocation(true);
    treasure_->treasureCollectType.lastSelectedScriptName = "NoSuchChest";
    treasure_->SpawnChest();
    EXPECT_TRUE(Chests().empty()) << "unknown chest kind";
    treasure_->treasureCollectType.lastSelectedScriptName = "TapPlatformChest";
    treasure_->treasureTemplate = {};
    treasure_->SpawnChest();
    EXPECT_TRUE(Chests().empty()) << "no template";
    EXPECT_GE(Logged(engine::LogType::Error, "no chest template assigned"), 1u);
}

TEST_F(TreasureTest, ACollectedChestOpensTheScreenOnceAndStillGoesAfterItsTime) {
    AddRenderer(Vector3::one, Vector3::zero);
    AddLocation(true);
    GameObject* screenObject = GameObject::Create("ChestScreen");
    auto* screen = screenObject->AddComponent<TreasureChestScreen>();
    screen->panel = Child(screenObject, "Panel");
    std::vector<std::string> shown;
    // Each opening adds its name to this list, so a second opening by the second Collect would
    // show as a second entry.
    PlatformScreenEvents::onScreenShown.Subscribe([&](const std::string& name) { shown.push_back(name); });
    treasure_->SpawnChest();
    PlatformTreasureChest* chest = Chests().front();

    chest->Collect();
    chest->Collect();
    EXPECT_EQ(shown, std::vector<std::string>{"treasure chest"});
    EXPECT_TRUE(screen->panel->activeSelf());
    EXPECT_TRUE(ServerReceives("GET", "treasure", 1));

    // SetUp gives a chest 900 s. At 899 it is still there although collected, so collecting does
    // not remove it; at 901 it is gone.
    Advance(899);
    EXPECT_EQ(Chests().size(), 1u);
    Advance(2);
    EXPECT_TRUE(Chests().empty()) << "removed 900 s after it was placed";
}

TEST_F(TreasureTest, RollsComeAfterTheFirstWaitAndThenEveryIntervalWithZeroReadAs500) {
    treasure_->timeUntilFirstRequest = 60;
    TreasureSettings::treasreRollTime = 0;
    treasure_->StartTreasureRolls();
    Advance(59);
    EXPECT_EQ(server_->CountOf("POST", "treasure"), 0u);
    Advance(2);
    EXPECT_TRUE(ServerReceives("POST", "treasure", 1));
    EXPECT_EQ(TreasureSettings::treasreRollTime, 500);
    // The first roll came at 60 s, so with the interval of 500 the second is due at 560: the clock
    // stands at 558 after this step and at 562 after the next.
    Advance(497);
    EXPECT_EQ(server_->CountOf("POST", "treasure"), 1u);
    Advance(4);
    EXPECT_TRUE(ServerReceives("POST", "treasure", 2));
}

// ---- The screens ----------------------------------------------------------------------------------

class TreasureScreensTest : public TreasureTest {
protected:
    void SetUp() override {
        TreasureTest::SetUp();
        GameObject* chestObject = GameObject::Create("ChestScreen");
        // Kept inactive while the fields are filled in, so that Awake runs at SetActive(true) and
        // finds the button it adds its click listener to. The other two screens are built in the
        // same order.
        chestObject->SetActive(false);
        chest_ = chestObject->AddComponent<TreasureChestScreen>();
        chest_->panel = Child(chestObject, "Panel");
        chest_->getRewardsButton = Part<engine::Button>(chest_->panel.get(), "Open");
        chest_->errorState = Child(chest_->panel.get(), "Error");
        chestObject->SetActive(true);

        GameObject* noneObject = GameObject::Create("NoPrize");
        noneObject->SetActive(false);
        none_ = noneObject->AddComponent<NoTreasurePrizeScreen>();
        none_->panel = Child(noneObject, "Panel");
        none_->gotItButton = Part<engine::Button>(none_->panel.get(), "GotIt");
        noneObject->SetActive(true);
        none_->panel->SetActive(false);

        GameObject* revealObject = GameObject::Create("Reveal");
        revealObject->SetActive(false);
        reveal_ = revealObject->AddComponent<TreasureRewardReveal>();
        reveal_->panel = Child(revealObject, "Panel");
        GameObject* strip = Child(reveal_->panel.get(), "Strip");
        reveal_->rewardContent = strip->AddComponent<engine::RectTransform>();
        GameObject* item = Child(strip, "Item");
        reveal_->templateReward = item->AddComponent<TreasureRewardView>();
        reveal_->templateReward->rewardTitle = Part<engine::Text>(item, "Title");
        reveal_->nextRewardButton = Part<engine::Button>(reveal_->panel.get(), "Next");
        reveal_->nextRewardText = Part<engine::Text>(reveal_->nextRewardButton->gameObject(), "Label");
        reveal_->nextRewardAnimCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        reveal_->nextRewardAnimTime = 0.5f;
        revealObject->SetActive(true);
        reveal_->panel->SetActive(false);
    }
    // Shows the chest screen and lets its fetch (and any retries) settle.
    void ShowChest(std::size_t fetches = 1) {
        const std::size_t before = server_->CountOf("GET", "treasure");
        chest_->Show(true);
        for (std::size_t i = 1; i <= fetches; ++i) {
            ASSERT_TRUE(ServerReceives("GET", "treasure", before + i));
            // One of three things marks the i-th answer as taken in: success sets isReady, a
            // failure that will be retried raises claimAttempts to i, and the last failure resets
            // claimAttempts to 0 but sets gaveUp.
            PumpUntil([&] { return chest_->isReady || chest_->claimAttempts >= static_cast<int>(i) || chest_->gaveUp; });
            // The retry is booked 1 s after a failure, so 1.1 lets it start; after the last
            // expected fetch the clock stays put.
            if (i < fetches) Advance(1.1);
        }
        PumpUntil([&] { return chest_->isReady || chest_->gaveUp; }, 5);
    }
    void Press(engine::Button* button) { button->onClick.Invoke(); }
    bool Interactable(const engine::Ref<engine::Button>& button) const { return button->interactable(); }

    TreasureChestScreen* chest_ = nullptr;
    NoTreasurePrizeScreen* none_ = nullptr;
    TreasureRewardReveal* reveal_ = nullptr;
};

TEST_F(TreasureScreensTest, NothingWonShowsItsScreenWhichItsButtonCloses) {
    // No reply is scripted, so the server's default answer to the fetch has to read as nothing
    // won.
    ShowChest();
    ASSERT_TRUE(chest_->isReady);
    EXPECT_TRUE(chest_->noRewards);
    Press(chest_->getRewardsButton.get());
    EXPECT_FALSE(chest_->panel->activeSelf());
    EXPECT_TRUE(none_->panel->activeSelf());
    Press(none_->gotItButton.get());
    EXPECT_FALSE(none_->panel->activeSelf());
}

TEST_F(TreasureScreensTest, ThreePrizesSlideTwiceThenTheLastPressCloses) {
    server_->Script("GET", "treasure", FakeReply{200, kThreePrizes});
    ShowChest();
    Press(chest_->getRewardsButton.get());
    ASSERT_TRUE(reveal_->panel->activeSelf());
    ASSERT_EQ(reveal_->rewardViews.size(), 3u);
    EXPECT_EQ(reveal_->rewardViews[1]->rewardTitle->text(), "Hat");
    EXPECT_EQ(reveal_->nextRewardText->text(), "Next Reward");

    // Of three prizes two are left after this press, so the label stays; the next press leaves one
    // and changes it at once, before the strip has moved.
    Press(reveal_->nextRewardButton.get());
    EXPECT_FALSE(Interactable(reveal_->nextRewardButton)) << "sliding";
    Advance(0.6, 1.0f / 30);
    EXPECT_NEAR(reveal_->rewardContent->anchoredPosition().x, -1109.1f, 1e-3);
    EXPECT_TRUE(Interactable(reveal_->nextRewardButton));
    Press(reveal_->nextRewardButton.get());
    EXPECT_EQ(reveal_->nextRewardText->text(), "Finish!");
    Advance(0.6, 1.0f / 30);
    EXPECT_NEAR(reveal_->rewardContent->anchoredPosition().x, -2218.2f, 1e-2);
    Press(reveal_->nextRewardButton.get());
    EXPECT_FALSE(reveal_->panel->activeSelf());
}

TEST_F(TreasureScreensTest, TwoFailedFetchesThenAnAnswerOpensTheChest) {
    // A scripted reply stays in force until another replaces it, so this one answers the second
    // fetch too.
    server_->Script("GET", "treasure", FakeReply{500, R"({"message":"down"})"});
    chest_->Show(true);
    ASSERT_TRUE(PumpUntil([&] { return chest_->claimAttempts == 1; }));
    Advance(1.1);
    ASSERT_TRUE(ServerReceives("GET", "treasure", 2));
    ASSERT_TRUE(PumpUntil([&] { return chest_->claimAttempts == 2; }));
    // The second failure has been counted but its retry is still 1 s away, so the new reply is in
    // place before the third fetch asks.
    server_->Script("GET", "treasure", FakeReply{200, kThreePrizes});
    Advance(1.1);
    ASSERT_TRUE(ServerReceives("GET", "treasure", 3));
    ASSERT_TRUE(PumpUntil([&] { return chest_->isReady; }));
    EXPECT_EQ(chest_->claimAttempts, 0);
    EXPECT_FALSE(chest_->errorState->activeSelf());
}

TEST_F(TreasureScreensTest, ThreeFailuresShowTheErrorAndTheButtonRetries) {
    server_->Script("GET", "treasure", FakeReply{503, R"({"message":"down"})"});
    ShowChest(3);
    ASSERT_TRUE(chest_->gaveUp);
    EXPECT_TRUE(chest_->errorState->activeSelf());
    EXPECT_TRUE(Interactable(chest_->getRewardsButton)) << "offered as a retry";
    Advance(5);
    EXPECT_EQ(server_->CountOf("GET", "treasure"), 3u) << "no fetch past the third";

    server_->Script("GET", "treasure", FakeReply{200, kThreePrizes});
    // With gaveUp set, a press hides the error and fetches anew; as no answer is in yet it also
    // books a re-check 3 s ahead, which the Advance(3.1) below reaches.
    Press(chest_->getRewardsButton.get());
    EXPECT_FALSE(chest_->errorState->activeSelf());
    ASSERT_TRUE(ServerReceives("GET", "treasure", 4));
    ASSERT_TRUE(PumpUntil([&] { return chest_->isReady; }));
    Advance(3.1);
    EXPECT_TRUE(reveal_->panel->activeSelf()) << "the re-check after the answer opens the chest";
}

// A screen that gave up is whole again when shown anew: no error, the button on, and a fresh count
// of three fetches before it gives up once more.
TEST_F(TreasureScreensTest, ShowingTheScreenAgainAfterItGaveUpStartsTheFetchesAfresh) {
    server_->Script("GET", "treasure", FakeReply{503, R"({"message":"down"})"});
    ShowChest(3);
    ASSERT_TRUE(chest_->gaveUp);
    chest_->Hide(true);

    chest_->Show(true);
    EXPECT_FALSE(chest_->gaveUp);
    EXPECT_FALSE(chest_->errorState->activeSelf());
    EXPECT_TRUE(Interactable(chest_->getRewardsButton));
    EXPECT_EQ(chest_->claimAttempts, 0);
    ASSERT_TRUE(ServerReceives("GET", "treasure", 4)) << "the fetch is tried at once";
    ASSERT_TRUE(PumpUntil([&] { return chest_->claimAttempts == 1; }));
    // Fetch 4 was the first of the new count, so 5 and 6 are its two retries and only the failure
    // of 6 may bring the error back.
    for (std::size_t fetch = 5; fetch <= 6; ++fetch) {
        EXPECT_FALSE(chest_->errorState->activeSelf()) << "still within the fresh count";
        Advance(1.1);
        ASSERT_TRUE(ServerReceives("GET", "treasure", fetch));
    }
    ASSERT_TRUE(PumpUntil([&] { return chest_->gaveUp; }));
    EXPECT_TRUE(chest_->errorState->activeSelf());
    Advance(5);
    EXPECT_EQ(server_->CountOf("GET", "treasure"), 6u);

    chest_->Hide(true);
    server_->Script("GET", "treasure", FakeReply{200, kThreePrizes});
    ShowChest();
    EXPECT_TRUE(chest_->isReady);
    EXPECT_FALSE(chest_->errorState->activeSelf());
}

// A prize code redeems the prize: the debug line of the fetched prizes keeps it masked, while the
// prize itself still carries it.
TEST_F(TreasureScreensTest, TheDebugLineOfTheFetchedPrizesNeverHoldsTheirCode) {
    settings().debugMode = true;
    server_->Script("GET", "treasure",
                    FakeReply{200, R"({"msg":"","prizes":[{"id":"1","displayName":"Gift card","prizeCode":"GLIM-7Q2X-REDEEM"}]})"});
    ShowChest();
    ASSERT_TRUE(chest_->isReady);
    ASSERT_TRUE(chest_->lastRewards);
    EXPECT_EQ(chest_->lastRewards->prizes.at(0).prizeCode, "GLIM-7Q2X-REDEEM");
    const std::string logged = AllLogText();
    // These two must be found first, or the absence of the code would also hold for a log in which
    // the line was never written.
    EXPECT_NE(logged.find("got treasure, success: True response: "), std::string::npos) << "the line is kept";
    EXPECT_NE(logged.find("Gift card"), std::string::npos);
    EXPECT_EQ(logged.find("GLIM-7Q2X"), std::string::npos);
}

TEST_F(TreasureScreensTest, AFetchStartedBeforeTheAnswerAdvancesOnTheNextRecheck) {
    // The reply is held back, so the press meets a screen that is not ready: the button goes off,
    // the panel stays, and a re-check is booked for 3 s later.
    server_->Script("GET", "treasure", FakeReply{200, R"({"msg":"No prizes won"})", 0.3});
    chest_->Show(true);
    Press(chest_->getRewardsButton.get());
    EXPECT_FALSE(Interactable(chest_->getRewardsButton));
    EXPECT_TRUE(chest_->panel->activeSelf());
    ASSERT_TRUE(PumpUntil([&] { return chest_->isReady; }));
    Advance(3.1);
    EXPECT_FALSE(chest_->panel->activeSelf());
    EXPECT_TRUE(none_->panel->activeSelf());
}

}  // namespace
}  // namespace platformtests
