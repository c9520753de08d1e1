// The platform's rewards in the authored game, each step told by the event log: a won roll places
// a treasure chest on GrassLand's spot, the player walks into it and the chest screen opens and
// fetches the prizes; the dashboard's spin button opens the daily spin wheel, which spins and pays
// its prize; the first balance above zero starts the platform tour.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "FakePlatformServer.h"
#include "LogCapture.h"
#include "PlayUntil.h"
#include "TempDir.h"
#include "app/host/GameHost.h"
#include "characters/character/PlayerCharacter.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/startup/GameTimeTracker.h"
#include "platform_features/dashboard/PlatformDashboard.h"
#include "platform_features/onboarding/PlatformOnboarding.h"
#include "platform_features/piggy/PiggyBankScreens.h"
#include "platform_features/quests/EventQuestCards.h"
#include "platform_features/spin/UIDailySpinWheel.h"
#include "platform_features/treasure/TreasureScreens.h"
#include "platform_features/treasure/TreasureSettings.h"
#include "progression/economy/Currency.h"
#include "world/game/GameManager.h"

namespace {

bool TreasureHasLine(GameHost& host, const std::string& text) {
    const auto texts = host.events().texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A quiet host of a new process that trusts the fake platform's authority.
GameHostOptions TrustingHost(const KorrinSDK::testing::FakePlatformServer& server, const engine::testing::TempDir& data) {
    const std::string caFile = (data / "platform-ca.pem").string();
    std::ofstream(caFile) << server.CertificateAuthorityPem();
    GameHostOptions options;
    options.echoEngineLog = false;
    options.echoEvents = false;
    options.trustedAuthoritiesFile = caFile;
    return options;
}

// The authored button of that name, loaded or not; null when there is none.
engine::Button* ButtonNamed(const std::string& name) {
    for (engine::Button* candidate : engine::Object::FindObjectsOfType<engine::Button>(true))
        if (candidate->gameObject()->name() == name) return candidate;
    return nullptr;
}

// Each test's quiet host of a new process on its own fake platform, trusting the platform's
// authority; a test scripts the platform and then starts the host.
class PlatformTreasure : public ::testing::Test {
protected:
    // Starts the host on the fake platform and plays until the player is signed in.
    bool StartSignedIn() {
        if (!host_.Start()) return false;
        KorrinSDK::KorrinSettings::SetDeploymentUrls(server_.BaseUrl(), server_.BaseUrl(), server_.BaseUrl());
        KorrinSDK::GameTimeTracker::InitializePlatform();
        return PlayUntil(host_, [&] { return TreasureHasLine(host_, "signed in to the player platform"); });
    }

    engine::testing::LogCapture log_;
    KorrinSDK::testing::FakePlatformServer server_;
    engine::testing::TempDir data_;
    GameHost host_{TrustingHost(server_, data_)};
};

TEST_F(PlatformTreasure, AWonRollPlacesTheChestOnGrassLandAndWalkingIntoItOpensIt) {
    server_.Script("POST", "treasure", {200, R"({"msg":"You won a treasure"})"});
    server_.Script("GET", "treasure", {200, R"({"msg":"","prizes":[{"id":"p1","displayName":"Gold coin"}]})"});
    ASSERT_TRUE(host_.Start());
    KorrinSDK::KorrinSettings::SetDeploymentUrls(server_.BaseUrl(), server_.BaseUrl(), server_.BaseUrl());

    host_.StepFrames(59 * 60);
    EXPECT_EQ(server_.CountOf("POST", "treasure"), 0u) << "the first roll waits a minute";
    ASSERT_TRUE(PlayUntil(host_, [&] { return TreasureHasLine(host_, "treasure chest placed"); }, 30));
    auto chests = engine::Object::FindObjectsOfType<PlatformTreasureChest>();
    ASSERT_EQ(chests.size(), 1u);
    PlatformTreasureChest* chest = chests.front();
    EXPECT_EQ(chest->transform()->parent()->gameObject()->name(), "TreasureSpot");

    PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    ASSERT_NE(player, nullptr);
    // The chest's volume stands where the chest does: the player at the island's start, away from
    // the spot, has not walked into it.
    host_.StepFrames(30);
    EXPECT_FALSE(chest->collected) << "collected from the island's start";
    player->transform()->set_position(chest->transform()->position());
    ASSERT_TRUE(PlayUntil(host_, [&] { return TreasureHasLine(host_, "treasure chest collected"); }, 10));
    EXPECT_TRUE(PlayUntil(host_, [&] { return TreasureHasLine(host_, "claim answered: treasure chest -> 200"); }, 20));
    EXPECT_TRUE(TreasureHasLine(host_, "platform screen shown: treasure chest"));
    ASSERT_TRUE(TreasureChestScreen::instance);
    EXPECT_TRUE(TreasureChestScreen::instance->isReady);
    host_.Shutdown();
    server_.Stop();
}

TEST_F(PlatformTreasure, TheDashboardsSpinButtonOpensTheWheelAndASpinIsTold) {
    server_.Script("GET", "dailySpinRewards/game/glimmora",
                  {200, R"({"list":[{"id":"r1","rewardId":"card-1","type":"shardCard","chance":1}]})"});
    ASSERT_TRUE(StartSignedIn());
    GameManager::isFirstPlay = false;  // the wheel waits out the first minutes of a first run

    engine::Button* button = ButtonNamed("DashboardSpinButton");
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    UIDailySpinWheel* wheel = engine::Object::FindObjectsOfType<UIDailySpinWheel>().front();
    ASSERT_TRUE(PlayUntil(host_, [&] { return wheel->IsShowing() && wheel->spinButton->interactable(); }, 20));
    wheel->spinButton->onClick.Invoke();
    ASSERT_TRUE(PlayUntil(host_, [&] { return TreasureHasLine(host_, "daily spin: card-1"); }, 20));
    // The fake platform's card is bronze: after the turn and the pause the prize is one shard.
    host_.StepFrames(8 * 60);
    EXPECT_FALSE(wheel->spinning);
    ASSERT_TRUE(PlayUntil(host_, [&] { return TreasureHasLine(host_, "spin prize: BronzeShard x1"); }, 20));
    auto bronze = CurrencyReference("BronzeShard").GetPlayerStack();
    ASSERT_TRUE(bronze);
    EXPECT_EQ(bronze->Amount(), 1);
    host_.Shutdown();
    server_.Stop();
}

TEST_F(PlatformTreasure, TheDashboardsPiggyButtonOpensTheBankWhoseClaimIsTold) {
    ASSERT_TRUE(StartSignedIn());

    engine::Button* button = ButtonNamed("DashboardPiggyButton");
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    PiggyBankScreen* screen = PiggyBankScreen::instance.get();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->PanelObject()->activeInHierarchy());
    EXPECT_TRUE(TreasureHasLine(host_, "platform screen shown: piggy bank"));
    screen->startButton->onClick.Invoke();
    for (int tap = 0; tap <= screen->breaker->numTapsRequiredToBreak; ++tap) screen->breaker->Tap();
    ASSERT_TRUE(PlayUntil(host_, [&] { return TreasureHasLine(host_, "claim answered: piggy bank -> 200"); }, 20));
    EXPECT_TRUE(TreasureHasLine(host_, "claim sent: piggy bank"));
    host_.StepFrames(3 * 60);
    EXPECT_EQ(screen->title->text(), "Your Rewards!");
    EXPECT_EQ(screen->rewardViews.size(), 2u);
    host_.Shutdown();
    server_.Stop();
}

TEST_F(PlatformTreasure, TheSignedInPanelsQuestsTabListsThePlayersQuests) {
    server_.Script("GET", "userEvents/sparks",
                  {200, R"([{"id":"q1","name":"Tame three","type":"SPARK","progress":1,
                             "parameters":{"goal":3,"startDate":"2020-01-01T00:00:00Z","endDate":"2999-01-01T00:00:00Z"},
                             "categoryParameters":{"sparks":5}}])"});
    ASSERT_TRUE(StartSignedIn());

    ASSERT_TRUE(SignedInPanel::instance);
    SignedInPanel::instance->Show(true);
    // The panel's tabs wake on its first frame and open the last tab chosen; the player taps the
    // quests tab after that.
    host_.StepFrames(2);
    auto tabs = engine::Object::FindObjectsOfType<PlatformTabController>(true);
    ASSERT_FALSE(tabs.empty());
    tabs.front()->SelectQuestsTab();
    ASSERT_TRUE(PlayUntil(host_, [&] { return EventQuestList::instance && EventQuestList::instance->cards.size() == 1; }));
    EventQuestCard* card = EventQuestList::instance->cards.front().get();
    EXPECT_EQ(card->titleText->text(), "Tame three");
    EXPECT_EQ(card->progressText->text(), "33% Completed");
    host_.Shutdown();
    server_.Stop();
}

TEST_F(PlatformTreasure, ASignedInPlayersFirstBalanceStartsTheAuthoredTourWhichIsTold) {
    ASSERT_TRUE(StartSignedIn());
    host_.StepFrames(6 * 60);
    EXPECT_FALSE(TreasureHasLine(host_, "platform screen shown: platform tour")) << "the platform's balance is 0";

    ASSERT_TRUE(KorrinSDK::PlatformAuthManager::currentUser);
    KorrinSDK::Data::User user = *KorrinSDK::PlatformAuthManager::currentUser;
    user.balance = 25;
    KorrinSDK::PlatformApiClient::PutCached("GET_users/me", user);
    host_.StepFrames(4 * 60);
    EXPECT_FALSE(TreasureHasLine(host_, "platform screen shown: platform tour")) << "the tour waits 5 seconds";
    ASSERT_TRUE(PlayUntil(host_, [&] { return TreasureHasLine(host_, "platform screen shown: platform tour"); }, 20));
    auto steps = engine::Object::FindObjectsOfType<ClickOnboardingStep>();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_TRUE(steps.front()->isActive) << "the authored first step, the signed-in panel being closed";
    host_.Shutdown();
    server_.Stop();
}

}  // namespace
