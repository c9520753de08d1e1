/*
 * Runs an embedded video square on a CrossPromoService and checks its player, its events and the
 * recorded impressions, log lines and opened URLs. The base fixture starts the service on a queue
 * of two games; a test then gets a square, mostly through ShowSquare, and moves simulated time on
 * with Step. A derived fixture replaces StartService, so the same helpers work on videos fetched
 * from a fake server. Queue, impressions, URLs and installed packages are shared between tests,
 * which is why SetUp and TearDown reset them around the service's life.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CrossPromoFixture.h"
#include "EngineFixture.h"
#include "LogCapture.h"
#include "crosspromo/embedded/EmbeddedSquare.h"
#include "crosspromo/service/CrossPromoService.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "framework/assets/AssetsService.h"
#include "sims/CrossPromoSims.h"

namespace Velloran::CrossPromo::testing {
namespace {

using engine::sim::PackageManagerSim;

class EmbeddedSquareTest : public engine::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Application::Reset();
        PackageManagerSim::Get().Reset();
        // The capture begins before the service starts, so messages logged during the start are
        // counted too.
        log_ = std::make_unique<engine::testing::LogCapture>();
        RecordingImpressionTarget::impressed.clear();
        // The fixture is fully constructed by now, so this virtual call reaches a derived
        // fixture's StartService.
        StartService();
        host_ = engine::GameObject::Create("Square");
    }
    // Two games whose videos are in the cache already.
    virtual void StartService() {
        LocalQueueSource::unit = AdUnit::EmbeddedSquare;
        LocalQueueSource::entries.clear();
        // Game i is paired with clip i: for i = 1 the id is com.velloran.square1 and the video
        // /cache/clip1. No file is written at that path; the tests just compare it with the
        // player's url.
        for (int i = 0; i < 2; ++i) {
            WaterfallEntry entry;
            entry.targetPlacement = "default";
            entry.internalId = "com.velloran.square" + std::to_string(i);
            entry.webUrl = "https://velloran.example/games/" + entry.internalId;
            auto video = std::make_shared<Asset>("https://assets.velloran.example/clip" + std::to_string(i) + ".mp4");
            video->LocalUri = "/cache/clip" + std::to_string(i);
            entry.contents.emplace_back(nullptr, video);
            LocalQueueSource::entries.push_back(entry);
        }
        // The source is picked by a string, so the compiler does not notice if the class and this
        // name drift apart.
        node_->waterfallsSource = "Velloran.CrossPromo.Tests.LocalQueueSource";
        service_.UseConfigNode(node_);
        service_.Initialize();
    }
    void TearDown() override {
        // The service goes down first, while the queue, the texture and the log it may use still
        // exist.
        service_.Deinitialize();
        LocalQueueSource::entries.clear();
        // The unit is static and outlives this test; left at EmbeddedSquare, it would carry over
        // into later tests of the same process.
        LocalQueueSource::unit = AdUnit::InteractiveIcon;
        texture_.reset();
        log_.reset();
        engine::Application::Reset();
        EngineFixture::TearDown();
    }
    std::shared_ptr<EmbeddedSquare> ShowSquare(const std::function<void(EmbeddedSquare&)>& configure = {}) {
        auto square = service_.GetAd<EmbeddedSquare>();
        // A non-fatal check plus a null return, because gtest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_NE(square, nullptr);
        if (!square) return nullptr;
        // Options are set before Show, so they already hold for the first video.
        if (configure) configure(*square);
        square->Show(host_, [this](EmbeddedSquare*) { ++elementsHidden_; }, texture_.get());
        return square;
    }
    // Plays to the end of the current video.
    void PlayVideo() { Step(31, 0.1f); }
    using Impressed = std::vector<std::pair<AdUnit, std::string>>;

    std::shared_ptr<CrossPromoConfigNode> node_ = std::make_shared<CrossPromoConfigNode>();
    CrossPromoService service_;
    engine::GameObject* host_ = nullptr;
    std::unique_ptr<engine::RenderTexture> texture_ = std::make_unique<engine::RenderTexture>(64, 64, 0);
    std::unique_ptr<engine::testing::LogCapture> log_;
    int elementsHidden_ = 0;
};

TEST_F(EmbeddedSquareTest, ByDefaultEachVideoEndsInTheNextGameAndTheSquareHidesWhenNoneIsReady) {
    auto square = ShowSquare();
    engine::VideoPlayer* player = square->videoPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->isLooping);
    EXPECT_EQ(player->audioOutputMode, engine::VideoAudioOutputMode::None);
    EXPECT_EQ(player->targetTexture.get(), texture_.get());
    EXPECT_EQ(player->url, "/cache/clip0");
    EXPECT_EQ(RecordingImpressionTarget::impressed, (Impressed{{AdUnit::EmbeddedSquare, "com.velloran.square0"}}));

    // 31 steps of 0.1 s, 3.1 s in all, take the clip past its end. The next game then reuses the
    // same player object and just changes its url.
    PlayVideo();
    EXPECT_EQ(square->videoPlayer(), player);
    EXPECT_EQ(player->url, "/cache/clip1");
    EXPECT_EQ(square->currentlyDisplayedAdInfo().promotedAppId, "com.velloran.square1");

    int hidden = 0;
    square->Hidden.Add([&] { ++hidden; });
    // With both games installed there is nothing left to promote, so the end of clip1 hides the
    // square instead of starting another video.
    PackageManagerSim::Get().installed = {"com.velloran.square0", "com.velloran.square1"};
    PlayVideo();
    // Hiding is reported through two channels, the Hidden event and the handler given to Show, and
    // each fires once.
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(elementsHidden_, 1);
    // A hidden square is finished: it is destroyed, gives no player, and a further Hide throws.
    EXPECT_TRUE(square->IsDestroyed());
    EXPECT_EQ(square->videoPlayer(), nullptr);
    EXPECT_EQ(log_->Count(engine::LogType::Log, "[CP] No ad is available for embedded square."), 1u);
    EXPECT_THROW(square->Hide(), std::logic_error);
}

TEST_F(EmbeddedSquareTest, InManualModeTheSameVideoLoopsAndImpressesOnlyWhenAsked) {
    auto square = ShowSquare([](EmbeddedSquare& s) {
        s.AutoDisplayNextCreation = false;
        s.AutoExecuteImpression = false;
    });
    EXPECT_TRUE(square->videoPlayer()->isLooping);
    // Two rounds make 6.2 s, past the clip's end twice, so a switch to clip1 would show in the
    // url.
    PlayVideo();
    PlayVideo();
    EXPECT_EQ(square->videoPlayer()->url, "/cache/clip0");
    EXPECT_TRUE(square->videoPlayer()->isPlaying());
    EXPECT_TRUE(RecordingImpressionTarget::impressed.empty());
    // Each call records an impression of its own: two calls, two entries.
    square->Impress();
    square->Impress();
    EXPECT_EQ(RecordingImpressionTarget::impressed.size(), 2u);
}

TEST_F(EmbeddedSquareTest, AClickShowsTheNextGameHalfASecondAfterItCompletes) {
    auto square = ShowSquare();
    int clicked = 0;
    square->Clicked.Add([&] { ++clicked; });
    square->Click();
    // The URL is checked without any further wait, so it has to be open by the time Clicked fires.
    ASSERT_TRUE(PumpUntil([&] { return clicked == 1; }));
    EXPECT_EQ(engine::Application::openedUrls(),
              (std::vector<std::string>{"https://velloran.example/games/com.velloran.square0"}));
    // After 0.4 s the old clip is still there, and after 0.6 s the next one plays. Both points
    // keep clear of 0.5 s, where rounding of the summed steps could decide the result.
    Step(4, 0.1f);
    EXPECT_EQ(square->videoPlayer()->url, "/cache/clip0");
    Step(2, 0.1f);
    EXPECT_EQ(square->videoPlayer()->url, "/cache/clip1");
}

TEST_F(EmbeddedSquareTest, TheSquareNeedsAHostAHandlerAndATexture) {
    auto square = service_.GetAd<EmbeddedSquare>();
    ASSERT_NE(square, nullptr);
    // std::invalid_argument derives from std::logic_error, so this check would accept either,
    // while the three below demand the narrower type.
    EXPECT_THROW(square->Show(), std::logic_error);
    EXPECT_THROW(square->Show(nullptr, [](EmbeddedSquare*) {}, texture_.get()), std::invalid_argument);
    EXPECT_THROW(square->Show(host_, {}, texture_.get()), std::invalid_argument);
    EXPECT_THROW(square->Show(host_, [](EmbeddedSquare*) {}, nullptr), std::invalid_argument);
    // None of the refused calls has left a player behind.
    EXPECT_EQ(square->videoPlayer(), nullptr);
}

// The square on the fake server's reply, its videos downloaded from the server.
class EmbeddedSquareFromServerTest : public EmbeddedSquareTest {
protected:
    // The backend must exist before the service fetches from it. If the fetch fails, the fatal
    // failure makes gtest skip the test body.
    void StartService() override {
        backend_ = std::make_unique<FakeServerBackend>();
        ASSERT_TRUE(backend_->StartAndFetch(service_, node_, AdUnit::EmbeddedSquare));
    }
    void TearDown() override {
        // The service is shut down by the base before the server it talks to disappears.
        EmbeddedSquareTest::TearDown();
        backend_.reset();
    }
    // Where the assets service keeps the server's video of the `index`th game.
    std::string CachedVideo(int index) const {
        // The index is part of the query, so each game has a URL, and with it a cache path, of its
        // own.
        const std::string url = backend_->server.Url("/assets/video.mp4?i=embedded" + std::to_string(index));
        return (std::filesystem::path(engine::Application::temporaryCachePath()) /
                Assets::AssetsService::RelativePathFor(url))
                   .string() +
               ".mp4";
    }
    std::unique_ptr<FakeServerBackend> backend_;
};

TEST_F(EmbeddedSquareFromServerTest, TheServersVideosPlayInTurnFromTheCacheAndTheClickIsTrackedThere) {
    auto square = ShowSquare();
    ASSERT_NE(square, nullptr);
    engine::VideoPlayer* player = square->videoPlayer();
    EXPECT_EQ(player->url, CachedVideo(0));
    EXPECT_TRUE(std::filesystem::is_regular_file(player->url));
    EXPECT_EQ(RecordingImpressionTarget::impressed, (Impressed{{AdUnit::EmbeddedSquare, "com.velloran.embedded0"}}));
    PlayVideo();
    EXPECT_EQ(player->url, CachedVideo(1));

    int clicked = 0;
    square->Clicked.Add([&] { ++clicked; });
    square->Click();
    // Clicked alone is not enough: tracking requests may still be under way, and the list below
    // needs them all to have arrived.
    ASSERT_TRUE(PumpUntil([&] { return clicked == 1 && WaterfallSource::NetworkHandler::PendingRequests() == 0; }));
    std::vector<std::string> tracked;
    for (const auto& request : backend_->server.Requests())
        if (request.path == "/track/ok") tracked.push_back(request.query);
    std::sort(tracked.begin(), tracked.end());  // the impressions are sent without waiting
    // Sorting puts the click before the impressions. The asset's values arrive percent-encoded:
    // %20 is a space and %26 an ampersand, which unencoded would split the query at that point.
    EXPECT_EQ(tracked, (std::vector<std::string>{
                           "e=click&id=com.velloran.embedded1&af_ad_id=asset%201&af_ad=clip%261",
                           "e=impression&id=com.velloran.embedded0&af_ad_id=asset%200&af_ad=clip%260",
                           "e=impression&id=com.velloran.embedded1&af_ad_id=asset%201&af_ad=clip%261",
                       }));
    EXPECT_EQ(engine::Application::openedUrls(),
              (std::vector<std::string>{"https://velloran.example/games/com.velloran.embedded1"}));
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing
