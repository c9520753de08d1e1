// A platform treasure chest in the authored game: a won roll places the chest on GrassLand's spot,
// the player walks into it and the chest screen opens and fetches the prizes, each step told by
// the event log.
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
#include "platform_features/treasure/TreasureScreens.h"
#include "platform_features/treasure/TreasureSettings.h"

namespace {

bool HasLine(GameHost& host, const std::string& text) {
    const auto texts = host.events().texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(PlatformTreasure, AWonRollPlacesTheChestOnGrassLandAndWalkingIntoItOpensIt) {
    engine::testing::LogCapture log;
    KorrinSDK::testing::FakePlatformServer server;
    server.Script("POST", "treasure", {200, R"({"msg":"You won a treasure"})"});
    server.Script("GET", "treasure", {200, R"({"msg":"","prizes":[{"id":"p1","displayName":"Gold coin"}]})"});
    engine::testing::TempDir data;
    const std::string caFile = (data / "platform-ca.pem").string();
    std::ofstream(caFile) << server.CertificateAuthorityPem();
    GameHostOptions options;
    options.echoEngineLog = false;
    options.echoEvents = false;
    options.trustedAuthoritiesFile = caFile;
    KorrinSDK::GameTimeTracker::ResetProcessState();
    GameHost host(options);
    ASSERT_TRUE(host.Start());
    KorrinSDK::KorrinSettings::SetDeploymentUrls(server.BaseUrl(), server.BaseUrl(), server.BaseUrl());

    host.StepFrames(59 * 60);
    EXPECT_EQ(server.CountOf("POST", "treasure"), 0u) << "the first roll waits a minute";
    ASSERT_TRUE(PlayUntil(host, [&] { return HasLine(host, "treasure chest placed"); }, 30));
    auto chests = engine::Object::FindObjectsOfType<PlatformTreasureChest>();
    ASSERT_EQ(chests.size(), 1u);
    PlatformTreasureChest* chest = chests.front();
    EXPECT_EQ(chest->transform()->parent()->gameObject()->name(), "TreasureSpot");

    PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    ASSERT_NE(player, nullptr);
    player->transform()->set_position(chest->transform()->position());
    ASSERT_TRUE(PlayUntil(host, [&] { return HasLine(host, "treasure chest collected"); }, 10));
    EXPECT_TRUE(PlayUntil(host, [&] { return HasLine(host, "claim answered: treasure chest -> 200"); }, 20));
    EXPECT_TRUE(HasLine(host, "platform screen shown: treasure chest"));
    ASSERT_TRUE(TreasureChestScreen::instance);
    EXPECT_TRUE(TreasureChestScreen::instance->isReady);
    host.Shutdown();
    server.Stop();
}

}  // namespace
