// The platform's rewards in the authored game, each step told by the event log: a won roll places
// a treasure chest on GrassLand's spot, the player walks into it and the chest screen opens and
// fetches the prizes; the dashboard's spin button opens the daily spin wheel, which spins and pays
// its prize.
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
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/startup/GameTimeTracker.h"
#include "platform_features/dashboard/PlatformDashboard.h"
#include "platform_features/piggy/PiggyBankScreens.h"
#include "platform_features/quests/EventQuestCards.h"
#include "platform_features/spin/UIDailySpinWheel.h"
#include "platform_features/treasure/TreasureScreens.h"
#include "progression/economy/Currency.h"
#include "world/game/GameManager.h"
#include "engine/ui/Button.h"
#include "platform_features/treasure/TreasureSettings.h"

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

// Starts the host on the fake platform and plays until the player is signed in.
bool StartSignedIn(GameHost& host, const KorrinSDK::testing::FakePlatformServer& server) {
    if (!host.Start()) return false;
    KorrinSDK::KorrinSettings::SetDeploymentUrls(server.BaseUrl(), server.BaseUrl(), server.BaseUrl());
    KorrinSDK::GameTimeTracker::InitializePlatform();
    return PlayUntil(host, [&] { return TreasureHasLine(host, "signed in to the player platform"); });
}

// The authored button of that name, loaded or not; null when there is none.
engine::Button* ButtonNamed(const std::string& name) {
    for (engine::Button* candidate : engine::Object::FindObjectsOfType<engine::Button>(true))
        if (candidate->gameObject()->name() == name) return candidate;
    return nullptr;
}

TEST(PlatformTreasure, AWonRollPlacesTheChestOnGrassLandAndWalkingIntoItOpensIt) {
    engine::testing::LogCapture log;
    KorrinSDK::testing::FakePlatformServer server;
    server.Script("POST", "treasure", {200, R"({"msg":"You won a treasure"})"});
    server.Script("GET", "treasure", {200, R"({"msg":"","prizes":[{"id":"p1","displayName":"Gold coin"}]})"});
    engine::testing::TempDir data;
    GameHost host(TrustingHost(server, data));
    ASSERT_TRUE(host.Start());
    KorrinSDK::KorrinSettings::SetDeploymentUrls(server.BaseUrl(), server.BaseUrl(), server.BaseUrl());

    host.StepFrames(59 * 60);
    EXPECT_EQ(server.CountOf("POST", "treasure"), 0u) << "the first roll waits a minute";
    ASSERT_TRUE(PlayUntil(host, [&] { return TreasureHasLine(host, "treasure chest placed"); }, 30));
    auto chests = engine::Object::FindObjectsOfType<PlatformTreasureChest>();
    ASSERT_EQ(chests.size(), 1u);
    PlatformTreasureChest* chest = chests.front();
    EXPECT_EQ(chest->transform()->parent()->gameObject()->name(), "TreasureSpot");

    PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    ASSERT_NE(player, nullptr);
    // The chest's volume stands where the chest does: the player at the island's start, away from
    // the spot, has not walked into it.
    host.StepFrames(30);
    EXPECT_FALSE(chest->collected) << "collected from the island's start";
    player->transform()->set_position(chest->transform()->position());
    ASSERT_TRUE(PlayUntil(host, [&] { return TreasureHasLine(host, "treasure chest collected"); }, 10));
    EXPECT_TRUE(PlayUntil(host, [&] { return TreasureHasLine(host, "claim answered: treasure chest -> 200"); }, 20));
    EXPECT_TRUE(TreasureHasLine(host, "platform screen shown: treasure chest"));
    ASSERT_TRUE(TreasureChestScreen::instance);
    EXPECT_TRUE(TreasureChestScreen::instance->isReady);
    host.Shutdown();
    server.Stop();
}

TEST(PlatformTreasure, TheDashboardsSpinButtonOpensTheWheelAndASpinIsTold) {
    engine::testing::LogCapture log;
    KorrinSDK::testing::FakePlatformServer server;
    server.Script("GET", "dailySpinRewards/game/glimmora",
                  {200, R"({"list":[{"id":"r1","rewardId":"card-1","type":"shardCard","chance":1}]})"});
    engine::testing::TempDir data;
    GameHost host(TrustingHost(server, data));
    ASSERT_TRUE(StartSignedIn(host, server));
    GameManager::isFirstPlay = false;  // the wheel waits out the first minutes of a first run

    engine::Button* button = ButtonNamed("DashboardSpinButton");
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    UIDailySpinWheel* wheel = engine::Object::FindObjectsOfType<UIDailySpinWheel>().front();
    ASSERT_TRUE(PlayUntil(host, [&] { return wheel->IsShowing() && wheel->spinButton->interactable(); }, 20));
    wheel->spinButton->onClick.Invoke();
    ASSERT_TRUE(PlayUntil(host, [&] { return TreasureHasLine(host, "daily spin: card-1"); }, 20));
    // The fake platform's card is bronze: after the turn and the pause the prize is one shard.
    host.StepFrames(8 * 60);
    EXPECT_FALSE(wheel->spinning);
    ASSERT_TRUE(PlayUntil(host, [&] { return TreasureHasLine(host, "spin prize: BronzeShard x1"); }, 20));
    auto bronze = CurrencyReference("BronzeShard").GetPlayerStack();
    ASSERT_TRUE(bronze);
    EXPECT_EQ(bronze->Amount(), 1);
    host.Shutdown();
    server.Stop();
}

TEST(PlatformTreasure, TheDashboardsPiggyButtonOpensTheBankWhoseClaimIsTold) {
    engine::testing::LogCapture log;
    KorrinSDK::testing::FakePlatformServer server;
    engine::testing::TempDir data;
    GameHost host(TrustingHost(server, data));
    ASSERT_TRUE(StartSignedIn(host, server));

    engine::Button* button = ButtonNamed("DashboardPiggyButton");
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    PiggyBankScreen* screen = PiggyBankScreen::instance.get();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->PanelObject()->activeInHierarchy());
    EXPECT_TRUE(TreasureHasLine(host, "platform screen shown: piggy bank"));
    screen->startButton->onClick.Invoke();
    for (int tap = 0; tap <= screen->breaker->numTapsRequiredToBreak; ++tap) screen->breaker->Tap();
    ASSERT_TRUE(PlayUntil(host, [&] { return TreasureHasLine(host, "claim answered: piggy bank -> 200"); }, 20));
    EXPECT_TRUE(TreasureHasLine(host, "claim sent: piggy bank"));
    host.StepFrames(3 * 60);
    EXPECT_EQ(screen->title->text(), "Your Rewards!");
    EXPECT_EQ(screen->rewardViews.size(), 2u);
    host.Shutdown();
    server.Stop();
}

TEST(PlatformTreasure, TheSignedInPanelsQuestsTabListsThePlayersQuests) {
    engine::testing::LogCapture log;
    KorrinSDK::testing::FakePlatformServer server;
    server.Script("GET", "userEvents/sparks",
                  {200, R"([{"id":"q1","name":"Tame three","type":"SPARK","progress":1,
                             "parameters":{"goal":3,"startDate":"2020-01-01T00:00:00Z","endDate":"2999-01-01T00:00:00Z"},
                             "categoryParameters":{"sparks":5}}])"});
    engine::testing::TempDir data;
    GameHost host(TrustingHost(server, data));
    ASSERT_TRUE(StartSignedIn(host, server));

    ASSERT_TRUE(SignedInPanel::instance);
    SignedInPanel::instance->Show(true);
    // The panel's tabs wake on its first frame and open the last tab chosen; the player taps the
    // quests tab after that.
    host.StepFrames(2);
    auto tabs = engine::Object::FindObjectsOfType<PlatformTabController>(true);
    ASSERT_FALSE(tabs.empty());
    tabs.front()->SelectQuestsTab();
    ASSERT_TRUE(PlayUntil(host, [&] { return EventQuestList::instance && EventQuestList::instance->cards.size() == 1; }));
    EventQuestCard* card = EventQuestList::instance->cards.front().get();
    EXPECT_EQ(card->titleText->text(), "Tame three");
    EXPECT_EQ(card->progressText->text(), "33% Completed");
    host.Shutdown();
    server.Stop();
}

}  // namespace
