// Cross-promotion in the authored game against the fake cross-promotion server: the heads-up
// screen's icon slots show the maker's other games, a tap opens one, the more-games button opens
// the downloaded page, and the event log tells each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FakeCrossPromoServer.h"
#include "LogCapture.h"
#include "PlayUntil.h"
#include "TempDir.h"
#include "app/host/GameHost.h"
#include "crosspromo/icons/InteractiveIconsUi.h"
#include "crosspromo/moregames/MoreGamesController.h"
#include "crosspromo/service/CrossPromoService.h"
#include "engine/core/ObjectFind.h"
#include "sims/CrossPromoSims.h"
#include "world/hud/UIHUDScreen.h"

namespace {

using Velloran::CrossPromo::InteractiveIconsUiSingleDisplay;
using Velloran::CrossPromo::testing::FakeCrossPromoServer;

// Matches a whole event text, not a part of one, so callers must spell out the full line.
bool HasLine(GameHost& host, const std::string& text) {
    const auto texts = host.events().texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Names the fake server as the deployment's cross-promotion server while it lives.
class DeploymentServer {
public:
    // The variables have to be set before the host starts. The temporary stream closes at the end
    // of its statement, so the certificate file is complete before its path is published.
    DeploymentServer(const FakeCrossPromoServer& server, const engine::testing::TempDir& dir) {
        const std::string caFile = (dir / "crosspromo-ca.pem").string();
        std::ofstream(caFile) << FakeCrossPromoServer::AuthorityPem();
        ::setenv("CROSSPROMO_URL", server.BaseUrl().c_str(), 1);
        ::setenv("CROSSPROMO_CA_FILE", caFile.c_str(), 1);
    }
    // Removes the variables so that later tests in the same process do not inherit this server's
    // address.
    ~DeploymentServer() {
        ::unsetenv("CROSSPROMO_URL");
        ::unsetenv("CROSSPROMO_CA_FILE");
    }
};

// Locals are destroyed in reverse order, so the host goes before the variables, the directory
// holding the certificate and the server it depends on.
TEST(CrossPromoGame, TheHudShowsTheIconsAndMoreGamesAndTheStoryTellsThem) {
    engine::testing::LogCapture log;
    FakeCrossPromoServer server;
    engine::testing::TempDir data;
    DeploymentServer deployment(server, data);
    // The simulated web view is shared by the whole process, and the end of this test reads the
    // first call it recorded.
    engine::sim::WebViewSim::Get().Reset();
    GameHostOptions options;
    options.echoEngineLog = false;
    options.echoEvents = false;
    GameHost host(options);
    ASSERT_TRUE(host.Start());

    ASSERT_TRUE(PlayUntil(host, [&] { return HasLine(host, "cross-promotion filled: InteractiveIcon (2 ads)"); }, 30));
    auto slots = engine::Object::FindObjectsOfType<InteractiveIconsUiSingleDisplay>();
    // The exact count also guards the indexing of slots[0] and slots[1] below.
    ASSERT_EQ(slots.size(), 2u);
    auto anyVisible = [&] { return std::any_of(slots.begin(), slots.end(), [](auto* slot) { return slot->IsVisible(); }); };
    ASSERT_TRUE(PlayUntil(host, anyVisible, 30));
    // A slot that found no game ready when the slots started takes one when shown again, once
    // the second game's picture is in.
    auto* icons = dynamic_cast<Velloran::CrossPromo::AdUnitControllerBase*>(
        Velloran::CrossPromo::CrossPromoService::Instance()->GetAdUnitController(Velloran::CrossPromo::AdUnit::InteractiveIcon));
    // The cast gives null for a missing controller as well as for one of another type, so this
    // check covers both.
    ASSERT_NE(icons, nullptr);
    // False while the "default" queue does not exist. Otherwise each queued ad needs both its
    // content asset and its host asset.
    auto allReady = [&] {
        const auto* queue = icons->QueueFor("default");
        return queue && std::all_of(queue->queue.begin(), queue->queue.end(),
                                    [](const auto& ad) { return ad->ContentAssetReady() && ad->HostAssetReady(); });
    };
    ASSERT_TRUE(PlayUntil(host, allReady, 30));
    // Only hidden slots are shown again, and only after the wait above, so that an ad with its
    // pictures ready is there to take.
    for (auto* slot : slots)
        if (!slot->IsVisible()) slot->Show();
    auto allVisible = [&] {
        return std::all_of(slots.begin(), slots.end(), [](auto* slot) { return slot->IsVisible(); });
    };
    ASSERT_TRUE(PlayUntil(host, allVisible, 30));
    // Two visible slots could still show the same game, so the promoted ids are compared too.
    // Which slot gets which game is left open.
    EXPECT_NE(slots[0]->ad()->adInfo.promotedAppId, slots[1]->ad()->adInfo.promotedAppId);
    for (const char* game : {"com.velloran.interactiveIcons0", "com.velloran.interactiveIcons1"})
        EXPECT_TRUE(HasLine(host, std::string("cross-promotion shown: InteractiveIcon ") + game)) << game;

    // The id is copied before the tap, so the expected lines name the game that was tapped even if
    // the slot changes its ad afterwards.
    const std::string tapped = slots[0]->ad()->adInfo.promotedAppId;
    engine::PointerEventData tap;
    slots[0]->OnPointerClick(tap);
    // Opening is waited for while frames run. The click line is then checked without a wait, so it
    // must have been told by the time the page opens.
    ASSERT_TRUE(PlayUntil(host, [&] { return HasLine(host, "cross-promotion opened: https://velloran.example/games/" + tapped); }));
    EXPECT_TRUE(HasLine(host, "cross-promotion click: " + tapped));

    auto* moreGames = dynamic_cast<Velloran::CrossPromo::MoreGamesController*>(
        Velloran::CrossPromo::CrossPromoService::Instance()->GetAdUnitController(Velloran::CrossPromo::AdUnit::MoreGames));
    ASSERT_NE(moreGames, nullptr);
    // The download has to finish before the button is pressed, since the test expects the web view
    // to be given the local path of the downloaded page.
    ASSERT_TRUE(PlayUntil(host, [&] { return moreGames->pageDownloaded; }));
    ASSERT_TRUE(UIHUDScreen::Instance);
    UIHUDScreen::Instance->OnClickMoreGames();
    const auto shows = engine::sim::WebViewSim::Get().CallsOf(engine::sim::WebViewSim::MoreGamesClass);
    // Stops the test here when nothing was recorded, as front() on an empty list is undefined.
    ASSERT_FALSE(shows.empty());
    EXPECT_EQ(shows.front().method, "ShowMoreGames");
    EXPECT_EQ(shows.front().args[1], moreGames->hostHtmlLocalPath);
    // The host shuts down while the server is still running, so the game never faces a stopped
    // server during its shutdown.
    host.Shutdown();
    server.Stop();
}

}  // namespace
