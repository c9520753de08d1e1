/*
 * Checks how ad data is built from waterfall entries and how its files become ready through the
 * download manager. The first tests build entries by hand and read back content, tracking
 * addresses and rotation. The recorder tests queue downloads that stay pending until the test runs
 * their callbacks, mostly through Finish and Fail, so the effect can be asserted right after. The
 * last fixture puts the manager over the real assets service and pumps until no download is
 * active.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CrossPromoFixture.h"
#include "crosspromo/ads/AdData.h"
#include "crosspromo/ads/AssetsDownloadManager.h"
#include "engine/platform/Application.h"
#include "framework/assets/AssetsService.h"
#include "framework/config/ConfigTools.h"

namespace Velloran::CrossPromo::testing {
namespace {

// One content with a video and no page, one click address and two impression addresses. Without
// info the asset has no id or name, so the tracking addresses have nothing to append.
WaterfallEntry EntryWithVideo(const std::string& video, std::optional<AssetInfo> info = std::nullopt) {
    WaterfallEntry entry;
    entry.internalId = "com.velloran.other";
    entry.displayName = "Other";
    entry.bundleId = "com.velloran.other";
    entry.contents.emplace_back(nullptr, std::make_shared<Asset>(video, info));
    entry.clickUrls = std::vector<std::string>{"https://t.example/c?x=1"};
    entry.impressionUrls = std::vector<std::string>{"https://t.example/i?x=1", "https://t.example/i?x=2"};
    return entry;
}

// The entry has addresses but no contents, so the ad must make its content from the two addresses.
// Having an address is not being ready: both checks stay false because nothing was downloaded.
TEST(AdData, FromEntryFillsDefaultsAndBuildsContentFromAddresses) {
    WaterfallEntry entry;
    entry.hostAssetUrl = "https://a.example/page.html";
    entry.contentAssetsUrl = {{"video", "https://a.example/v.mp4"}};
    const AdData ad = AdData::FromWaterfallEntry(entry);
    EXPECT_EQ(ad.vendorBundleId, "com.android.vending");
    ASSERT_NE(ad.CurrentContent(), nullptr);
    EXPECT_EQ(ad.remoteHostAssetUrl(), "https://a.example/page.html");
    EXPECT_EQ(ad.remoteContentAssetUrl(), "https://a.example/v.mp4");
    EXPECT_FALSE(ad.HostAssetReady());
    EXPECT_FALSE(ad.ContentAssetReady());
    EXPECT_FALSE(ad.ClickUrls());  // no analytics, no list

    // With neither contents nor addresses there is no current content, and the readiness check
    // must answer false instead of reading through the null pointer.
    const AdData empty = AdData::FromWaterfallEntry(WaterfallEntry{});
    EXPECT_EQ(empty.CurrentContent(), nullptr);
    EXPECT_FALSE(empty.ContentAssetReady());
}

// The id and the name of the asset are percent-encoded before they are appended: "id 1" becomes
// id%201 and "a&b=c" becomes a%26b%3Dc. Left raw, the & and = would split the name into further
// parameters.
TEST(AdData, TrackingLinksCarryTheCurrentAssetEncoded) {
    AdData ad = AdData::FromWaterfallEntry(EntryWithVideo("https://a.example/v.mp4", AssetInfo{"f", "id 1", "a&b=c", "9"}));
    ASSERT_TRUE(ad.ImpressionUrls());
    EXPECT_EQ(*ad.ImpressionUrls(), (std::vector<std::string>{"https://t.example/i?x=1&af_ad_id=id%201&af_ad=a%26b%3Dc",
                                                              "https://t.example/i?x=2&af_ad_id=id%201&af_ad=a%26b%3Dc"}));
    // No asset info, so the click address comes back unchanged.
    AdData plain = AdData::FromWaterfallEntry(EntryWithVideo("https://a.example/v.mp4"));
    EXPECT_EQ(*plain.ClickUrls(), (std::vector<std::string>{"https://t.example/c?x=1"}));

    const DisplayedAdInfo info = DisplayedAdInfo::FromAdData(ad, "rewarded");
    EXPECT_EQ(info.promotedAppId, "com.velloran.other");
    EXPECT_EQ(info.clickTrackingUrls->at(0), "https://t.example/c?x=1&af_ad_id=id%201&af_ad=a%26b%3Dc");
    const std::string text = info.ToString();
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this prefix. creationId prints empty because the entry set none.
    EXPECT_EQ(text.rfind("placementIdentifier: rewarded, creationId: , promotedAppId: com.velloran.other, ", 0), 0u);
    EXPECT_NE(text.find("clickTrackingUrls [ https://t.example/c?x=1&af_ad_id=id%201&af_ad=a%26b%3Dc], "),
              std::string::npos);
    EXPECT_NE(text.find("isInstalled: False, "), std::string::npos);
}

// A video with an address is required. A page is optional, but one that is present must have an
// address too, so an empty page spoils a good video.
TEST(AdData, ContentRulesAndRotation) {
    struct Case {
        std::shared_ptr<Asset> html, video;
        bool valid;
    } cases[] = {
        {nullptr, std::make_shared<Asset>("v"), true},
        {std::make_shared<Asset>("h"), std::make_shared<Asset>("v"), true},
        {nullptr, nullptr, false},
        {nullptr, std::make_shared<Asset>(""), false},
        {std::make_shared<Asset>(""), std::make_shared<Asset>("v"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Content(c.html, c.video).IsValid(), c.valid);
    AdData ad;
    ad.contents = {Content(nullptr, std::make_shared<Asset>("a")), Content(nullptr, std::make_shared<Asset>("b"))};
    // With two contents the current one goes from a to b, and the second rotation comes round to a
    // again.
    ad.RotateContent();
    EXPECT_EQ(ad.remoteContentAssetUrl(), "b");
    ad.RotateContent();
    EXPECT_EQ(ad.remoteContentAssetUrl(), "a");
}

class AssetsDownloadManagerTest : public CrossPromoTest {
protected:
    // Declared before the manager, so it is built first and destroyed last; the manager's lambda
    // reads it through the fixture on each call.
    std::shared_ptr<RecordingAssets> assets_ = std::make_shared<RecordingAssets>();
    AssetsDownloadManager manager_{[this] { return assets_; }};
};

// The recorder fetches nothing, so the address serves only as the key under which the two ads
// share a download.
TEST_F(AssetsDownloadManagerTest, OneDownloadServesEveryAdOfAnAddress) {
    const std::string video = server_->Url("/assets/video.mp4");
    auto first = std::make_shared<AdData>(AdData::FromWaterfallEntry(EntryWithVideo(video)));
    auto second = std::make_shared<AdData>(AdData::FromWaterfallEntry(EntryWithVideo(video)));
    // Both ads ask while the download is still pending. The second must join the first, which
    // leaves one call and lets a single Finish make both ready.
    manager_.QueueAssetDownload(video, true, first, 2);
    manager_.QueueAssetDownload(video, true, second, 2);
    ASSERT_EQ(assets_->calls.size(), 1u);
    assets_->Finish(0, 10);
    EXPECT_TRUE(first->ContentAssetReady());
    EXPECT_TRUE(second->ContentAssetReady());
    EXPECT_EQ(first->localContentAssetUrl(), assets_->calls[0]->DestinationPath);

    // This ad asks after the file has arrived: it is ready at once and the call count stays at
    // one.
    auto later = std::make_shared<AdData>(AdData::FromWaterfallEntry(EntryWithVideo(video)));
    manager_.QueueAssetDownload(video, true, later, 2);
    EXPECT_EQ(assets_->calls.size(), 1u);
    EXPECT_TRUE(later->ContentAssetReady());
}

TEST_F(AssetsDownloadManagerTest, WaitingRequestsMoveForwardAndFailuresAreNotRetried) {
    // One slot: /1 takes it, and /2 and /3 have to wait.
    manager_.MaximumActiveDownloads = 1;
    auto ad = std::make_shared<AdData>(AdData::FromWaterfallEntry(EntryWithVideo("https://a.example/1")));
    manager_.QueueAssetDownload("https://a.example/1", true, ad, 2);
    manager_.QueueAssetDownload("https://a.example/2", true, ad, 2);
    manager_.QueueAssetDownload("https://a.example/3", true, ad, 2);
    // Asking again for a waiting address moves it ahead. /3 now reads priority 1 and is started
    // before /2, although /2 was queued earlier.
    manager_.QueueAssetDownload("https://a.example/3", true, ad, 2);
    EXPECT_FLOAT_EQ(manager_.QueuedPriority("https://a.example/3"), 1);
    EXPECT_TRUE(manager_.IsQueued("https://a.example/2"));
    // The failure callback frees the slot and starts the next request before Fail returns, so the
    // second call can be checked without pumping.
    assets_->Fail(0);
    EXPECT_EQ(Logged(engine::LogType::Error,
                     "[CP] Could not download asset https://a.example/1 with error 404 Not Found status code 404"),
              1u);
    ASSERT_EQ(assets_->calls.size(), 2u);
    EXPECT_EQ(assets_->calls[1]->FileUrl, "https://a.example/3");
    // The ad's own content is /1, the address that failed.
    EXPECT_FALSE(ad->ContentAssetReady());
    // /1 has failed and /2 still waits. After the stop, finishing /3 must start neither of them,
    // so the count stays at two.
    manager_.QueueAssetDownload("https://a.example/1", true, ad, 2);
    manager_.StopAllDownloads();
    assets_->Finish(1, 10);
    EXPECT_EQ(assets_->calls.size(), 2u);
}

TEST_F(AssetsDownloadManagerTest, OversizedFilesCountAsFailedAndAreDeleted) {
    auto ad = std::make_shared<AdData>(AdData::FromWaterfallEntry(EntryWithVideo("https://a.example/huge")));
    manager_.QueueAssetDownload("https://a.example/huge", true, ad, 2);
    // One byte over the limit, the smallest size that has to be refused. The transfer itself
    // reports success, so the refusal is the manager's own.
    assets_->Finish(0, AssetsDownloadManager::kMaxAssetBytes + 1);
    EXPECT_FALSE(ad->ContentAssetReady());
    // Deletion is asked for by remote address, not by local path.
    EXPECT_EQ(assets_->deleted, (std::vector<std::string>{"https://a.example/huge"}));
    // A refused file must give its slot back, or later downloads would wait behind it.
    EXPECT_EQ(manager_.ActiveDownloads(), 0);

    // A success whose file is not there (a full disk, a cache cleared meanwhile) makes nothing ready.
    auto gone = std::make_shared<AdData>(AdData::FromWaterfallEntry(EntryWithVideo("https://a.example/gone")));
    manager_.QueueAssetDownload("https://a.example/gone", true, gone, 2);
    const auto download = assets_->calls.at(1);
    // Finish would write the file, so the success callback is run by hand with a path at which
    // nothing was ever written.
    download->DestinationPath = (assets_->dir.path() / "never-written").string();
    download->succeeded(download);
    EXPECT_FALSE(gone->ContentAssetReady());
    EXPECT_EQ(Logged(engine::LogType::Error, "https://a.example/gone with error the downloaded file cannot be read"), 1u);
    EXPECT_EQ(manager_.ActiveDownloads(), 0);
}

// A null service leaves the request queued: it is neither dropped nor counted as active.
TEST_F(AssetsDownloadManagerTest, NothingIsDownloadedWithoutTheAssetsService) {
    AssetsDownloadManager alone{[] { return std::shared_ptr<IAssetsService>(); }};
    auto ad = std::make_shared<AdData>(AdData::FromWaterfallEntry(EntryWithVideo("https://a.example/1")));
    alone.QueueAssetDownload("https://a.example/1", true, ad, 2);
    EXPECT_TRUE(alone.IsQueued("https://a.example/1"));
    EXPECT_EQ(alone.ActiveDownloads(), 0);
}

// The download manager over the framework's real assets service, fetching from the fake server.
class FakeServerDownloadsTest : public CrossPromoTest {
protected:
    // The base goes first because it starts the fake server. The manager comes last, as its lambda
    // reads the service out of assets_.
    void SetUp() override {
        CrossPromoTest::SetUp();
        assets_ = std::make_unique<FakeServerAssets>();
        manager_ = std::make_unique<AssetsDownloadManager>([this] { return assets_->service; });
    }
    void TearDown() override {
        // Reverse order of SetUp: the manager goes before the service it uses, and assets_
        // restores the HTTP client and cache path before the base stops the server.
        manager_.reset();
        assets_.reset();
        CrossPromoTest::TearDown();
    }
    std::unique_ptr<FakeServerAssets> assets_;
    std::unique_ptr<AssetsDownloadManager> manager_;
};

TEST_F(FakeServerDownloadsTest, EachKindOfFileMakesItsAdReadyUnderAHashOnlyNameAndFailuresLeaveItNotReady) {
    // Keeps the huge.mp4 case meaningful: if the limit grew past the served size, that file would
    // download and the case would test nothing.
    static_assert(FakeCrossPromoServer::kHugeAssetBytes > AssetsDownloadManager::kMaxAssetBytes);
    struct Case {
        std::string file;
        bool isContent;
        std::string extension;  // of the cached file; none for an unknown content type
        bool ready;
        std::string error;  // logged when the download failed
    } cases[] = {
        {"video.mp4", true, ".mp4", true, ""},
        {"page.html", false, ".html", true, ""},
        {"icon.png", true, ".png", true, ""},
        {"blob.bin", true, "", true, ""},
        // The transfer of a damaged picture succeeds; it fails only when it is shown.
        {"broken.png", true, ".png", true, ""},
        {"gone.png", true, "", false, "with error HTTP 404 status code 404"},
        {"huge.mp4", true, "", false, "is larger than the limit of 16777216 bytes status code 200"},
    };
    std::vector<std::shared_ptr<AdData>> ads;
    for (const auto& c : cases) {
        // The query gives the address characters such as ?, & and =, and the file name occurs in
        // it twice. None of this may show up in the cached name.
        const std::string url = server_->Url("/assets/" + c.file + "?campaign=spring&id=" + c.file);
        // A page case still carries a video, because content without one is not valid. That video
        // is never queued; only url is.
        WaterfallEntry entry = EntryWithVideo(c.isContent ? url : server_->Url("/assets/video.mp4?host"));
        if (!c.isContent) entry.contents[0].Assets[Content::HtmlAssetKey] = std::make_shared<Asset>(url);
        ads.push_back(std::make_shared<AdData>(AdData::FromWaterfallEntry(entry)));
        manager_->QueueAssetDownload(url, c.isContent, ads.back(), 2);
    }
    // All seven files are queued before pumping begins, so zero active downloads means that each
    // has succeeded or failed.
    ASSERT_TRUE(engine::testing::PumpUntil([&] { return manager_->ActiveDownloads() == 0; }));

    std::vector<std::string> expectedFiles;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const AdData& ad = *ads[i];
        const std::string url = c.isContent ? ad.remoteContentAssetUrl() : ad.remoteHostAssetUrl();
        EXPECT_EQ(c.isContent ? ad.ContentAssetReady() : ad.HostAssetReady(), c.ready) << c.file;
        // The message is counted with the full address, so one case's failure cannot stand in for
        // another's.
        EXPECT_EQ(Logged(engine::LogType::Error, "[CP] Could not download asset " + url), c.ready ? 0u : 1u) << c.file;
        if (!c.ready) {
            EXPECT_EQ(Logged(engine::LogType::Error, c.error), 1u) << c.file;
            continue;
        }
        // The cached name is the checksum of the whole address, query included, plus the
        // extension. For blob.bin that extension is empty, so the name is the bare checksum.
        const std::string hash = ConfigTools::GetChecksum(url);
        const std::filesystem::path local = c.isContent ? ad.localContentAssetUrl() : ad.localHostAssetUrl();
        EXPECT_EQ(local.filename().string(), hash + c.extension) << c.file;
        EXPECT_EQ(local.parent_path(), std::filesystem::path(engine::Application::temporaryCachePath()) / "Temp");
        EXPECT_TRUE(std::filesystem::is_regular_file(local)) << c.file;
        expectedFiles.push_back(hash + c.extension);
        // Each stored file has a .meta file beside it under the same checksum. Five ready cases
        // therefore give ten expected names.
        expectedFiles.push_back(hash + ".meta");
    }
    EXPECT_EQ(std::filesystem::file_size(ads[0]->localContentAssetUrl()), 2048u);
    // Nothing of the addresses names a file, and the failed ones left nothing behind.
    std::sort(expectedFiles.begin(), expectedFiles.end());
    // CachedFiles returns sorted names, which is why the expected ones were sorted as well. An
    // exact match also proves that gone.png and huge.mp4 left no partial file.
    EXPECT_EQ(assets_->CachedFiles(), expectedFiles);
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing
