/*
 * Runs the more-games controller inside a CrossPromoService whose queue request goes to a local
 * fake server, while asset downloads are recorded and the web view and package manager are
 * simulated. Fetch starts the service and waits for the reply; the page download then stays open
 * until FinishPage completes it. After that a test shows the ad, reads the recorded ShowMoreGames
 * calls through Shows, and plays the page's part by sending events through Emit. The reply caches,
 * the simulators and the source's config node are static state, so SetUp puts them in a known
 * condition before each test.
 */
#include <gtest/gtest.h>

#include "CrossPromoFixture.h"
#include "crosspromo/moregames/MoreGamesController.h"
#include "crosspromo/service/CrossPromoService.h"
#include "crosspromo/waterfall/CrossPromoWaterfallSource.h"
#include "engine/platform/Application.h"
#include "sims/CrossPromoSims.h"

namespace Velloran::CrossPromo::testing {
namespace {

using engine::LogType;
using engine::sim::PackageManagerSim;
using engine::sim::WebViewSim;

constexpr const char* kGame0 = "com.velloran.interstitial0";
constexpr const char* kGame1 = "com.velloran.interstitial1";

class MoreGamesControllerTest : public CrossPromoTest {
protected:
    void SetUp() override {
        CrossPromoTest::SetUp();
        WebViewSim::Get().Reset();
        PackageManagerSim::Get().Reset();
        engine::Application::Reset();
        ResetCaches();
        // The config names its source only by the string in waterfallsSource, so the settings for
        // it travel through the static FakeServerWaterfallSource::node. Both have to be in place
        // before Fetch calls Initialize.
        auto sourceNode = std::make_shared<WaterfallSource::CrossPromoWaterfallSourceConfigNode>();
        sourceNode->useProductionServer = false;
        sourceNode->customServerUrl = server_->BaseUrl();
        sourceNode->queryForMoreGames = true;
        FakeServerWaterfallSource::node = sourceNode;
        node_->waterfallsSource = "Velloran.CrossPromo.Tests.FakeServerWaterfallSource";
        service_.UseConfigNode(node_);
        // Downloads land in assets_ and stay pending until a test calls Finish or Fail, which lets
        // a test look at the time before the page has arrived.
        service_.Downloads().UseAssetsService([this] { return assets_; });
    }
    void TearDown() override {
        // The service is shut down first, while the config node and caches it was started with
        // still exist.
        service_.Deinitialize();
        FakeServerWaterfallSource::node.reset();
        ResetCaches();
        engine::Application::Reset();
        CrossPromoTest::TearDown();
    }
    // Both cached replies are static and outlive a fixture. Without this reset a reply from an
    // earlier test could stand in for the request the next one expects to see.
    static void ResetCaches() {
        WaterfallSource::CrossPromoWaterfallSource::cachedWaterfallsResponse().reset();
        WaterfallSource::MoreGamesWaterfallSource::cachedWaterfallsResponse().reset();
    }
    // The service started against the fake server, the more-games page downloaded when asked.
    void Fetch(bool download = true) {
        // The controller turns available once the reply has given it a page address, before the
        // page itself is downloaded; Fetch(false) stops at that point. A failing ASSERT here
        // returns from this helper only, and the calling test carries on.
        service_.Initialize();
        controller_ = dynamic_cast<MoreGamesController*>(service_.GetAdUnitController(AdUnit::MoreGames));
        ASSERT_NE(controller_, nullptr);
        ASSERT_TRUE(DriveUntil([&] { return controller_->IsAvailable(); }));
        ASSERT_NE(PageDownload(), nullptr);
        if (download) FinishPage();
    }
    // Finds the first recorded request whose address holds the page's path and query, or null when
    // there is none. Icons and other assets share the same list, so the position alone would not
    // identify it.
    std::shared_ptr<AssetFileDownloadRequest> PageDownload() const {
        for (const auto& call : assets_->calls)
            if (call->FileUrl.find("page.html?more") != std::string::npos) return call;
        return nullptr;
    }
    // RecordingAssets completes a request by its index, so the page's place in the list is looked
    // up by comparing pointers.
    void FinishPage() {
        for (std::size_t i = 0; i < assets_->calls.size(); ++i)
            if (assets_->calls[i] == PageDownload()) assets_->Finish(i, 64);
    }
    // Null when the controller has no ad to give or the ad is of another type.
    std::shared_ptr<MoreGames> Ad() { return std::dynamic_pointer_cast<MoreGames>(controller_->GetAdForPlacement("")); }
    // Delivers one page event, then ticks the runtime at its present time so that work already due
    // runs before the caller's checks, without moving the clock.
    void Emit(const std::string& id, const std::string& event, const std::string& data) {
        ASSERT_TRUE(WebViewSim::Get().Emit(WebViewSim::MoreGamesClass, id, event, data, true));
        engine::AsyncRuntime::Tick(engine::AsyncRuntime::Now());
    }
    // Picks the show calls out of all recorded web view calls, in their order. Their arguments are
    // the ad's uid, the page's local path and the JSON of values to fill into the page.
    std::vector<WebViewSim::Call> Shows() const {
        std::vector<WebViewSim::Call> shows;
        for (const auto& call : WebViewSim::Get().CallsOf(WebViewSim::MoreGamesClass))
            if (call.method == "ShowMoreGames") shows.push_back(call);
        return shows;
    }

    std::shared_ptr<CrossPromoConfigNode> node_ = std::make_shared<CrossPromoConfigNode>();
    std::shared_ptr<RecordingAssets> assets_ = std::make_shared<RecordingAssets>();
    CrossPromoService service_;
    // Borrowed from service_ and set by Fetch; null until then.
    MoreGamesController* controller_ = nullptr;
};

TEST_F(MoreGamesControllerTest, ThePageIsShownFromItsDownloadedCopyWithTheInstalledGames) {
    PackageManagerSim::Get().installed = {kGame1};
    Fetch(false);
    EXPECT_EQ(PageDownload()->FileUrl, server_->Url("/assets/page.html?more"));
    EXPECT_EQ(controller_->adInfos.size(), 3u);

    // Available from the remote address on, but never shown from it.
    auto ad = Ad();
    ASSERT_NE(ad, nullptr);
    int failed = 0;
    ad->ShowFailed.Add([&] { ++failed; });
    ad->Show();
    EXPECT_TRUE(Shows().empty());
    // The refused show is reported through ShowFailed and leaves the ad usable: the same object is
    // shown again below, once the page is on disk.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Logged(LogType::Error, "[MoreGamesController]  Asset not downloaded, aborting"), 1u);

    FinishPage();
    EXPECT_EQ(controller_->hostHtmlLocalPath, PageDownload()->DestinationPath);
    ad->Show();
    const auto shows = Shows();
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].args[0], ad->uid);
    EXPECT_EQ(shows[0].args[1], PageDownload()->DestinationPath);
    // Of the three offered games only the installed one is listed.
    EXPECT_EQ(shows[0].args[2], R"({"$whitelist_0$":"com.velloran.interstitial1"})");
    // The listener is set after the show call, so it is the last call recorded.
    EXPECT_EQ(WebViewSim::Get().CallsOf(WebViewSim::MoreGamesClass).back().method, "SetAdEventListener");
}

TEST_F(MoreGamesControllerTest, ThePageEventsDriveTheAdAndItsTracking) {
    Fetch();
    auto ad = Ad();
    EXPECT_EQ(Ad(), ad);  // one ad at a time
    int shown = 0, hidden = 0, clicked = 0;
    ad->Shown.Add([&] { ++shown; });
    ad->Hidden.Add([&] { ++hidden; });
    ad->Clicked.Add([&] { ++clicked; });
    ad->Show();
    EXPECT_EQ(Shows()[0].args[2], R"({"$whitelist_0$":""})");

    Emit(ad->uid, "shown", "true");
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(controller_->IsCurrentlyDisplayingFullscreenAd());
    ad->Show();  // already on screen
    EXPECT_EQ(Shows().size(), 1u);

    // The same game seen twice is impressed once; an unknown id is logged and skipped.
    Emit(ad->uid, "impression", std::string(R"({"type":"impression","platformIds":[")") + kGame0 + "\",\"" + kGame0 +
                                    R"(","com.velloran.unknown"]})");
    ASSERT_TRUE(DriveUntil([&] { return server_->CountOf("/track/ok") >= 1; }));
    // One more second gives a second tracking request time to arrive, so the count of 1 means that
    // the repeated id sent nothing.
    Advance(1);
    EXPECT_EQ(server_->CountOf("/track/ok"), 1);
    EXPECT_TRUE(server_->Requests().back().query.find("e=impression") != std::string::npos);
    EXPECT_TRUE(controller_->adInfos.at(kGame0).alreadyImpressed);
    EXPECT_EQ(Logged(LogType::Error, "Could not find analytics data for com.velloran.unknown."), 1u);

    Emit(ad->uid, "click", std::string(R"({"type":"click","platformId":")") + kGame0 + "\"}");
    EXPECT_EQ(clicked, 1);
    // The event raises Clicked at once, but the flag is set only after asynchronous work, so the
    // runtime has to be driven. The two requests are then one impression and one click.
    ASSERT_TRUE(DriveUntil([&] { return controller_->adInfos.at(kGame0).alreadyClicked; }));
    EXPECT_EQ(server_->CountOf("/track/ok"), 2);
    EXPECT_EQ(engine::Application::openedUrls().size(), 1u);

    Emit(ad->uid, "hidden", "");
    EXPECT_EQ(hidden, 1);
    // Hiding ends an ad's life: showing it again throws, and the controller hands out a new ad
    // with a new uid.
    EXPECT_TRUE(ad->isDestroyed);
    EXPECT_FALSE(controller_->IsCurrentlyDisplayingFullscreenAd());
    EXPECT_THROW(ad->Show(), std::runtime_error);
    auto next = Ad();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->uid, ad->uid);
}

TEST_F(MoreGamesControllerTest, AFailedShowAllowsShowingAgain) {
    Fetch();
    auto ad = Ad();
    int failed = 0;
    ad->ShowFailed.Add([&] { ++failed; });
    ad->Show();
    Emit(ad->uid, "shown", "false");
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(controller_->IsCurrentlyDisplayingFullscreenAd());
    // A page that reports "false" did not appear, yet the ad is not destroyed, so the second Show
    // reaches the web view again.
    ad->Show();
    EXPECT_EQ(Shows().size(), 2u);
}

TEST_F(MoreGamesControllerTest, ThePageCannotSpeakForAnotherAdOrOutsideItsEvents) {
    Fetch();
    auto ad = Ad();
    int shown = 0, clicked = 0;
    ad->Shown.Add([&] { ++shown; });
    ad->Clicked.Add([&] { ++clicked; });
    ad->Show();
    // The logged text is matched as a part of a message. The log is not cleared between cases, so
    // each text must pick out one message on its own.
    struct Case {
        std::string id, event, data, logged;
        LogType type;
    };
    const std::vector<Case> cases = {
        {"someone-else", "shown", "true", "which is not on screen", LogType::Warning},
        {ad->uid, "reward", "true", "Unrecognized event reward", LogType::Error},
        {ad->uid, "shown", "maybe", "Shown error parsing parameter maybe.", LogType::Error},
        {ad->uid, "click", "{not json", "error deserializing callback data {not json.", LogType::Error},
        {ad->uid, "impression", R"({"platformIds":"one"})", "Encountered error deserializing callback data",
         LogType::Error},
    };
    for (const Case& c : cases) {
        Emit(c.id, c.event, c.data);
        EXPECT_EQ(Logged(c.type, c.logged), 1u) << c.event << " " << c.data;
    }
    // The ad was asked to show but its page never confirmed it with a valid event, so neither the
    // counters nor the on-screen state may have moved.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(clicked, 0);
    EXPECT_FALSE(controller_->IsCurrentlyDisplayingFullscreenAd());
}

TEST_F(MoreGamesControllerTest, APageOutsideTheAllowedHttpsHostsIsNeverFetched) {
    Fetch();
    const std::size_t before = assets_->calls.size();
    // The first address has a host that is not allowed, the second an allowed host with the wrong
    // scheme. Both leave the controller available but add no download.
    for (const std::string address : {"https://pages.example.com/more.html", "ftp://127.0.0.1/more.html"}) {
        controller_->SetMoreGamesData(address, {});
        EXPECT_TRUE(controller_->IsAvailable());
        EXPECT_EQ(assets_->calls.size(), before) << address;
    }
    // A plain http address of an allowed host is fetched over https; a failed fetch leaves the
    // remote address, which is never shown.
    controller_->SetMoreGamesData("http://127.0.0.1:1/more.html", {});
    ASSERT_EQ(assets_->calls.size(), before + 1);
    EXPECT_EQ(assets_->calls.back()->FileUrl, "https://127.0.0.1:1/more.html");
    // The new request sits at the index equal to the old count, which is why before serves as its
    // index.
    assets_->Fail(before);
    // The address kept after a failure is the one that was passed in, with http, not the https
    // form used for the fetch.
    EXPECT_EQ(controller_->hostHtmlLocalPath, "http://127.0.0.1:1/more.html");
    Ad()->Show();
    EXPECT_TRUE(Shows().empty());
}

TEST_F(MoreGamesControllerTest, TheRepliesGamesAndBytesStayWithinTheirBudgets) {
    struct Case {
        int games;
        std::size_t kept;  // 0: the reply is refused
    } cases[] = {
        {static_cast<int>(MoreGamesController::kMaxGames) + 50, MoreGamesController::kMaxGames},
        // About 600 bytes a game: past the reply budget.
        {static_cast<int>(WaterfallSource::NetworkHandler::kMaxReplyBytes / 500), 0},
    };
    for (const Case& c : cases) {
        // Cleared per case, so that the second service asks the server itself rather than reusing
        // the first case's reply.
        ResetCaches();
        server_->SetMoreGames(c.games);
        // The server's count runs on across cases, so each case compares against the count taken
        // before it.
        const int asked = server_->CountOf("/api/runtime/MoreGamesQueue");
        CrossPromoService service;
        service.UseConfigNode(node_);
        service.Downloads().UseAssetsService([this] { return assets_; });
        service.Initialize();
        auto* controller = dynamic_cast<MoreGamesController*>(service.GetAdUnitController(AdUnit::MoreGames));
        ASSERT_NE(controller, nullptr);
        // Either outcome ends the wait: an accepted reply makes the controller available, a
        // refused one logs the warning.
        ASSERT_TRUE(DriveUntil([&] {
            return controller->IsAvailable() || Logged(LogType::Warning, "larger than the limit") > 0;
        })) << c.games;
        // Thirty seconds leave room for a retry to show up in the request count.
        Advance(30);
        EXPECT_EQ(controller->adInfos.size(), c.kept) << c.games;
        EXPECT_EQ(controller->IsAvailable(), c.kept > 0) << c.games;
        EXPECT_EQ(server_->CountOf("/api/runtime/MoreGamesQueue"), asked + 1) << c.games;  // never asked again
        service.Deinitialize();
    }
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing
