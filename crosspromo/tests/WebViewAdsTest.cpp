/*
 * Drives the interstitial, rewarded and banner controllers against a simulated web view plug-in
 * and checks both sides: the calls sent to the plug-in, and the events it sends back. The fixture
 * gives the controllers one waterfall entry with preset local files. A test takes the ad for
 * placement "default", shows it, and feeds plug-in events in through Emit. WebViewSim and
 * Application hold process-wide state, so SetUp resets both before a controller is initialized.
 */
#include <gtest/gtest.h>

#include "CrossPromoFixture.h"
#include "crosspromo/service/CrossPromoService.h"
#include "crosspromo/webview/WebViewAds.h"
#include "engine/platform/Application.h"
#include "sims/CrossPromoSims.h"

namespace Velloran::CrossPromo::testing {
namespace {

using engine::LogType;
using engine::sim::WebViewSim;

class WebViewAdsTest : public CrossPromoTest {
protected:
    void SetUp() override {
        CrossPromoTest::SetUp();
        // The tests compare exact call lists and counts, so calls recorded by an earlier test must
        // not be left in the simulation.
        WebViewSim::Get().Reset();
        engine::Application::Reset();
        controller_.Initialize();
        rewardedController_.Initialize();
        WaterfallEntry entry;
        entry.targetPlacement = "default";
        entry.internalId = "com.velloran.other";
        auto html = std::make_shared<Asset>(server_->Url("/assets/page.html"));
        auto video = std::make_shared<Asset>(server_->Url("/assets/video.mp4"));
        html->LocalUri = "/cache/page";
        video->LocalUri = "/cache/video";
        entry.contents.emplace_back(html, video);
        controller_.SetWaterfallsData({entry});
        rewardedController_.SetWaterfallsData({entry});
        bannerController_.Initialize();
        // Banners show images (their ".mp4" videos are dropped).
        entry.contents[0].VideoAsset()->RemoteUri = server_->Url("/assets/icon.png");
        // Only the remote address was changed for banners. The local path is still "/cache/video",
        // which is what the banner test finds in its ShowBanner call.
        bannerController_.SetWaterfallsData({entry});
    }
    void TearDown() override {
        // One test deinitializes controller_ itself, so this call has to tolerate being the second
        // one.
        controller_.Deinitialize();
        rewardedController_.Deinitialize();
        bannerController_.Deinitialize();
        engine::Application::Reset();
        CrossPromoTest::TearDown();
    }
    // Delivers one plug-in event and runs the main-thread work it queues. The tick uses the
    // current time, so the clock does not advance and work meant for a later frame stays pending.
    // A failed ASSERT in this void helper leaves only the helper, not the calling test.
    void Emit(const char* className, const std::string& id, const std::string& event, const std::string& data) {
        ASSERT_TRUE(WebViewSim::Get().Emit(className, id, event, data, true));
        engine::AsyncRuntime::Tick(engine::AsyncRuntime::Now());  // the event reaches the main thread
    }
    // Moves the clock on by 16 ms, about one frame at 60 frames per second, to release what an
    // event put off to the next frame.
    void NextFrame() { engine::AsyncRuntime::Tick(engine::AsyncRuntime::Now() + 0.016); }

    // Declared before the controllers because they take its address. Members are destroyed in
    // reverse order, so the service also outlives them.
    CrossPromoService service_;
    InterstitialController controller_{&service_};
    RewardedController rewardedController_{&service_};
    BannerController bannerController_{&service_};
};

TEST_F(WebViewAdsTest, AnInterstitialShowsItsPageAndIsImpressedOnce) {
    auto ad = std::dynamic_pointer_cast<InterstitialAd>(controller_.GetAdForPlacement("default"));
    ASSERT_NE(ad, nullptr);
    int shown = 0, hidden = 0;
    ad->Shown.Add([&] { ++shown; });
    ad->Hidden.Add([&] { ++hidden; });
    ad->Show();
    const auto calls = WebViewSim::Get().CallsOf(WebViewSim::InterstitialClass);
    // An interstitial is shown first and gets its listener second. Banners do it the other way
    // round, as their test shows.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "ShowInterstitial");
    EXPECT_EQ(calls[0].args[0], ad->Id());
    EXPECT_EQ(calls[0].args[1], "/cache/page");
    // The third argument is a JSON object that pairs the asset placeholder with the local video as
    // a file URL, and the page's pause statement with an empty string.
    EXPECT_EQ(calls[0].args[2],
              R"({"$asset_path_0$":"file:///cache/video","document.getElementById('main_video').pause();":""})");
    EXPECT_EQ(calls[1].method, "SetAdEventListener");

    Emit(WebViewSim::InterstitialClass, ad->Id(), "shown", "true");
    // A repeated "shown" event raises Shown again, hence the count of 2 below.
    Emit(WebViewSim::InterstitialClass, ad->Id(), "shown", "true");
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(ad->ImpressionTracked());
    EXPECT_TRUE(controller_.IsCurrentlyDisplayingFullscreenAd());

    Emit(WebViewSim::InterstitialClass, ad->Id(), "hidden", "");
    // Hidden is put off to the next frame: the event has been handled by now, but the handlers
    // have not run yet.
    EXPECT_EQ(hidden, 0);
    NextFrame();
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(controller_.IsCurrentlyDisplayingFullscreenAd());
    // A full-screen ad is good for one showing. Once hidden it refuses Show, and a late click no
    // longer finds it and is only logged.
    EXPECT_THROW(ad->Show(), std::logic_error);
    Emit(WebViewSim::InterstitialClass, ad->Id(), "click", "");
    EXPECT_EQ(Logged(LogType::Warning, "Received a 'clicked' event for interstitial which is no longer available."), 1u);
}

TEST_F(WebViewAdsTest, ARewardedHideCarriesTheRewardDecision) {
    struct Case {
        std::string data;
        // Data that is not a recognizable "true" must not grant a reward, and must not stop the
        // hide from being reported either.
        bool granted;
    } cases[] = {{"true", true}, {"nonsense", false}};
    for (const auto& c : cases) {
        // A hidden ad cannot be shown again, so each case asks the controller for a new one.
        auto ad = std::dynamic_pointer_cast<RewardedAd>(rewardedController_.GetAdForPlacement("default"));
        ASSERT_NE(ad, nullptr);
        std::vector<std::string> order;
        // Both handlers write to one list, which proves that the reward decision arrives before
        // the plain Hidden event.
        ad->HiddenWithResult.Add([&](bool grant) { order.push_back(grant ? "granted" : "not granted"); });
        ad->Hidden.Add([&] { order.push_back("hidden"); });
        ad->Show();
        Emit(WebViewSim::RewardedClass, ad->Id(), "OnAdHidden", c.data);
        NextFrame();
        EXPECT_EQ(order, (std::vector<std::string>{c.granted ? "granted" : "not granted", "hidden"})) << c.data;
        EXPECT_EQ(ad->GrantReward, c.granted);
    }
}

TEST_F(WebViewAdsTest, EventsWithoutAControllerOrOfUnknownKindsAreLogged) {
    auto ad = controller_.GetAdForPlacement("default");
    ad->Show();
    // The event's data is empty, which is why the expected message ends in "data: .".
    Emit(WebViewSim::InterstitialClass, "x", "dance", "");
    EXPECT_EQ(Logged(LogType::Error, "[CP] Unrecognized ad event dance for interstitial with id x and data: ."), 1u);
    controller_.Deinitialize();
    // With the controller gone, Emit still asserts that the simulation accepted the event. It must
    // then end in the log instead of reaching an ad.
    Emit(WebViewSim::InterstitialClass, "x", "shown", "true");
    EXPECT_EQ(Logged(LogType::Error, "[CP] Interstitial event received, but the controller is not set!"), 1u);
}

TEST_F(WebViewAdsTest, BannersShowAgainAfterHidingAndUnloadWhenTheyFail) {
    auto banner = std::dynamic_pointer_cast<BannerAd>(bannerController_.GetAdForPlacement("default"));
    ASSERT_NE(banner, nullptr);
    banner->Show();
    // Unlike a full-screen ad, the same banner object can be shown again after Hide, and it keeps
    // its id.
    banner->Hide();
    banner->Show();
    // The banner plug-in is initialised once per process, before its first banner.
    std::vector<std::string> methods;
    std::vector<WebViewSim::Call> shows;
    for (const auto& call : WebViewSim::Get().CallsOf(WebViewSim::BannerClass)) {
        // Whether this call appears depends on the tests that ran earlier in the process, so
        // keeping it would make the expected list depend on test order.
        if (call.method == "Initialize") continue;
        methods.push_back(call.method);
        if (call.method == "ShowBanner") shows.push_back(call);
    }
    // The listener is registered before each ShowBanner, so the second showing repeats the pair.
    EXPECT_EQ(methods, (std::vector<std::string>{"SetAdEventListener", "ShowBanner", "HideBanner", "SetAdEventListener",
                                                 "ShowBanner"}));
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0].args.at(0), banner->Id());
    EXPECT_EQ(shows[1].args.at(0), banner->Id());
    EXPECT_EQ(shows[0].args.at(2), R"({"$asset_path_0$":"file:///cache/video"})");

    int failed = 0;
    banner->ShowFailed.Add([&] { ++failed; });
    // "shown" with "false" means the banner failed to load: ShowFailed is raised, the banner is
    // destroyed, and UnloadBanner is the last call sent.
    Emit(WebViewSim::BannerClass, banner->Id(), "shown", "false");
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(banner->IsDestroyed());
    EXPECT_EQ(WebViewSim::Get().CallsOf(WebViewSim::BannerClass).back().method, "UnloadBanner");
    Emit(WebViewSim::BannerClass, banner->Id(), "unloaded", "");
    // After "unloaded" the id no longer matches a banner, so the click is logged and dropped.
    Emit(WebViewSim::BannerClass, banner->Id(), "click", "");
    EXPECT_EQ(Logged(LogType::Warning, "[CP] Couldn't match banner on click event! Id: " + banner->Id()), 1u);
}

TEST_F(WebViewAdsTest, ABannerTheWebViewOverrodeIsDestroyedWithoutAnUnload) {
    auto banner = std::dynamic_pointer_cast<BannerAd>(bannerController_.GetAdForPlacement("default"));
    ASSERT_NE(banner, nullptr);
    banner->Show();
    Emit(WebViewSim::BannerClass, banner->Id(), "shown", "true");
    ASSERT_FALSE(banner->IsDestroyed());
    // Taken after the successful showing, so that any later call to the plug-in shows up as a
    // difference.
    const std::size_t calls = WebViewSim::Get().CallsOf(WebViewSim::BannerClass).size();

    Emit(WebViewSim::BannerClass, banner->Id(), "override", "");
    EXPECT_EQ(Logged(LogType::Warning, "[CP] You've shown another banner w/o properly destroying previous banner."), 1u);
    EXPECT_TRUE(banner->IsDestroyed());
    // The web view already holds another banner: nothing is sent to it for this one.
    banner->Destroy();
    EXPECT_EQ(WebViewSim::Get().CallsOf(WebViewSim::BannerClass).size(), calls);
    EXPECT_THROW(banner->Show(), std::logic_error);

    // An override for an unknown id logs the general warning again, which brings its count to 2,
    // and also says that no banner matched.
    Emit(WebViewSim::BannerClass, "gone", "override", "");
    EXPECT_EQ(Logged(LogType::Warning, "[CP] You've shown another banner w/o properly destroying previous banner."), 2u);
    EXPECT_EQ(Logged(LogType::Warning, "[CP] Couldn't match banner on overriden event! Id: gone."), 1u);
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing
