/*
 * Tests downloading pictures into the shared image cache and playing them on a UI image. Small
 * GIFs and PNGs are built in memory, scripted on a fake host and fetched through the cache, so the
 * real decoders run on them. The cache tests cover sharing, frame limits and refusals. The
 * playback tests take a downloaded picture, move time forward and compare the texture on show with
 * the picture's own frames.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <memory>

#include "PlatformFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "platform_client/images/RawImageGIFHelper.h"
#include "platform_client/images/RemoteImageCache.h"
#include "FakeServiceHost.h"

namespace platformtests {
namespace {

using KorrinSDK::RawImageGIFHelper;
using KorrinSDK::RemoteImageCache;
using KorrinSDK::testing::FakeReply;

// Write callback for giflib, which keeps the output string in UserData. It must return the number
// of bytes taken, because giflib treats a different count as a write error.
int Append(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::string*>(gif->UserData);
    out->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
}

// A 1x1 GIF with one frame per delay (hundredths of a second), frame i in palette colour i % 2.
std::string Gif(const std::vector<int>& delaysCs) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Append, &error);
    const GifColorType palette[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, palette);
    // Selects the GIF89a header, the version that has the graphics control extension carrying each
    // delay. It must come before the screen descriptor, as the header is written along with that.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 1, 1, 1, 0, map);
    for (std::size_t i = 0; i < delaysCs.size(); ++i) {
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, delaysCs[i], NO_TRANSPARENT_COLOR};
        // The extension applies to the image that follows it, so within each frame the order is
        // extension, image descriptor, pixel line.
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
        EGifPutImageDesc(gif, 0, 0, 1, 1, false, nullptr);
        // Even frames are red and odd ones blue, so neighbouring frames can be told apart by their
        // one pixel.
        GifByteType pixel = static_cast<GifByteType>(i % 2);
        EGifPutLine(gif, &pixel, 1);
    }
    EGifCloseFile(gif, &error);
    // giflib made its own copy of the colour map for the screen descriptor and frees that on
    // closing; this one still belongs to the function.
    GifFreeMapObject(map);
    return out;
}

// No pixels are set, since the tests that use it depend on the size and on the bytes being a valid
// PNG.
std::string Png(int width, int height) {
    engine::Texture2D texture(width, height);
    std::vector<uint8_t> bytes = texture.EncodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

class RemoteImageCacheTest : public PlatformTest {
protected:
    RemoteImageCache::Image Download(const std::string& path, bool limit = true) {
        return Await(RemoteImageCache::DownloadIconImage(host_.Url(path), nullptr, limit));
    }
    KorrinSDK::testing::FakeServiceHost host_;
};

TEST_F(RemoteImageCacheTest, RequestsForOneAddressShareOneDownload) {
    host_.Script("GET", "/logo.png", FakeReply{200, Png(3, 2)});
    int calls = 0;
    // Counts only calls that bring an image, so an action run with an empty one would not raise
    // the total.
    auto counted = [&](const RemoteImageCache::Image& image) { calls += image ? 1 : 0; };
    auto first = RemoteImageCache::DownloadIconImage(host_.Url("/logo.png"), counted, true);
    // Started before the first request is awaited, so it has to join a download already asked for
    // instead of finding a finished picture.
    auto second = RemoteImageCache::DownloadIconImage(host_.Url("/logo.png"), counted, true);
    RemoteImageCache::Image a = Await(first);
    RemoteImageCache::Image b = Await(second);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(calls, 2) << "both actions run";
    EXPECT_TRUE(a->isReady);
    ASSERT_TRUE(a->texture);
    EXPECT_EQ(a->texture->width(), 3);
    EXPECT_FALSE(a->HasFrames());
    EXPECT_EQ(Download("/logo.png"), a) << "later requests are served from the cache";
    EXPECT_EQ(host_.CountOf("/logo.png"), 1u);
}

TEST_F(RemoteImageCacheTest, AGifBecomesItsFramesWithTheirDelays) {
    // Delays are in hundredths of a second: 10 gives 0.1 s and 250 gives 2.5 s, while 0 is
    // replaced by 0.1 s.
    host_.Script("GET", "/badge.gif", FakeReply{200, Gif({10, 0, 250})});
    RemoteImageCache::Image image = Download("/badge.gif");
    ASSERT_TRUE(image);
    // An animated picture fills frames and leaves texture empty; a still one does the opposite.
    EXPECT_FALSE(image->texture);
    ASSERT_EQ(image->frames.size(), 3u);
    EXPECT_EQ(image->frameDelays, (std::vector<float>{0.1f, 0.1f, 2.5f})) << "a frame without a delay shows 0.1 s";
    EXPECT_EQ(image->frames[0]->GetPixel32(0, 0), engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(image->frames[1]->GetPixel32(0, 0), engine::Color32(0, 0, 255, 255));
}

TEST_F(RemoteImageCacheTest, FramesAreCappedUnlessTheCallerAsksForAll) {
    const std::string many = Gif(std::vector<int>(150, 5));
    host_.Script("GET", "/limited.gif", FakeReply{200, many});
    // The same bytes get a second address because the cache would answer a repeated one with the
    // picture already cut to 100 frames.
    host_.Script("GET", "/all.gif", FakeReply{200, many});
    EXPECT_EQ(Download("/limited.gif", true)->frames.size(), 100u);
    EXPECT_EQ(Download("/all.gif", false)->frames.size(), 150u);
}

TEST_F(RemoteImageCacheTest, OnlyADecodedSuccessIsCached) {
    struct Case {
        const char* path;
        FakeReply reply;
        const char* why;
    };
    // One pixel too wide but only one high, so it is the side length that refuses it and not a
    // large area.
    const std::string huge = Png(RemoteImageCache::kMaxSide + 1, 1);
    // The 404 carries a valid PNG, which shows that the status counts even when the body could be
    // decoded. The others arrive with status 200 and fail on their content.
    for (const Case& c : {Case{"/missing.png", FakeReply{404, Png(2, 2)}, "an error page with a picture"},
                          Case{"/html.png", FakeReply{200, "<html>Server error</html>"}, "not a picture"},
                          Case{"/broken.gif", FakeReply{200, "GIF89a broken"}, "a damaged GIF"},
                          Case{"/huge.png", FakeReply{200, huge}, "wider than the budget"}}) {
        host_.Script("GET", c.path, c.reply);
        int calls = 0;
        EXPECT_FALSE(Await(RemoteImageCache::DownloadIconImage(host_.Url(c.path), [&](auto&) { ++calls; }, true)))
            << c.why;
        // The caller's action does not run on failure; the awaited empty result is the only sign
        // of it.
        EXPECT_EQ(calls, 0) << c.why;
    }
    EXPECT_TRUE(RemoteImageCache::CachedImages().empty());

    // The address that answered 404 above now has a picture, so a remembered failure would show
    // here.
    host_.Script("GET", "/missing.png", FakeReply{200, Png(2, 2)});
    EXPECT_TRUE(Download("/missing.png")) << "a failed address may be tried again";
}

TEST_F(RemoteImageCacheTest, AddressesOtherThanHttpsAreNotFetched) {
    // Covers an empty address, plain http even to the local machine, a file address, and https
    // without a host.
    for (const std::string& address : {std::string(), std::string("http://127.0.0.1/logo.png"),
                                      std::string("file:///etc/passwd"), std::string("https:///nohost")}) {
        EXPECT_FALSE(Await(RemoteImageCache::DownloadIconImage(address, nullptr, true))) << address;
    }
    EXPECT_TRUE(host_.Requests().empty());
}

TEST_F(RemoteImageCacheTest, APictureClaimingAHugeSizeIsRefusedBeforeDecoding) {
    std::string png = Png(1, 1);
    // A PNG's width is a big-endian 32-bit number at byte 16, after the signature, chunk length
    // and chunk type. Changing its top byte turns 1 into 0x7F000001, which is 2130706433.
    png[16] = 0x7F;  // the header's width becomes about two billion pixels
    host_.Script("GET", "/bomb.png", FakeReply{200, png});
    EXPECT_FALSE(Download("/bomb.png"));
}

class RawImageGIFHelperTest : public RemoteImageCacheTest {
protected:
    void SetUp() override {
        RemoteImageCacheTest::SetUp();
        object_ = engine::GameObject::Create("Icon");
        raw_ = object_->AddComponent<engine::RawImage>();
    }
    engine::GameObject* object_ = nullptr;
    engine::RawImage* raw_ = nullptr;
};

TEST_F(RawImageGIFHelperTest, FramesAdvanceByTheirDelaysDividedByTheSpeed) {
    // The frames last 0.5, 0.3 and 1 s at speed 1.
    host_.Script("GET", "/anim.gif", FakeReply{200, Gif({50, 30, 100})});
    RemoteImageCache::Image image = Download("/anim.gif");
    ASSERT_TRUE(image);
    KorrinSDK::RawImageGifExtensions::PlayGif(raw_, image, 1);
    auto* helper = object_->GetComponent<RawImageGIFHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(raw_->texture(), image->frames[0].get()) << "the first frame shows at once";
    Advance(0.4, 0.1f);
    EXPECT_EQ(raw_->texture(), image->frames[0].get()) << "a frame stays until its delay has passed";
    // 0.6 s have now passed in total, beyond the first frame's 0.5 s but well short of the 0.8 s
    // at which the second one ends.
    Advance(0.2, 0.1f);
    EXPECT_EQ(raw_->texture(), image->frames[1].get());

    KorrinSDK::RawImageGifExtensions::SetGifSpeed(raw_, 2);
    // At speed 2 the frame needs 0.15 s, so these 0.2 s are enough.
    Advance(0.2, 0.1f);  // frame 1 has 0.3 s, halved
    EXPECT_EQ(raw_->texture(), image->frames[2].get());
    Advance(0.6, 0.1f);  // frame 2 has 1 s, halved
    EXPECT_EQ(raw_->texture(), image->frames[0].get()) << "the animation loops";

    // Delays are divided by the speed, so 0 needs handling of its own: no amount of time leads to
    // the next frame.
    KorrinSDK::RawImageGifExtensions::SetGifSpeed(raw_, 0);
    Advance(5, 0.25f);
    EXPECT_EQ(raw_->texture(), image->frames[0].get()) << "speed 0 holds the frame";
    // With three frames, number 4 wraps to 4 % 3 = 1. Choosing a frame by hand works even while
    // the speed is 0.
    KorrinSDK::RawImageGifExtensions::ShowGifFrame(raw_, 4);
    EXPECT_EQ(raw_->texture(), image->frames[1].get()) << "frame numbers wrap";
    EXPECT_EQ(object_->GetComponents<RawImageGIFHelper>().size(), 1u) << "the helper is reused";
}

TEST_F(RawImageGIFHelperTest, AStillPictureShowsAtOnceAndDoesNotAnimate) {
    host_.Script("GET", "/still.png", FakeReply{200, Png(2, 2)});
    RemoteImageCache::Image image = Download("/still.png");
    ASSERT_TRUE(image);
    auto* helper = object_->AddComponent<RawImageGIFHelper>();
    helper->Play(image, 1);
    EXPECT_FALSE(helper->isPlaying);
    EXPECT_EQ(raw_->texture(), image->texture.get());
    // A still picture has no frames to wrap around, so the request must leave both the texture and
    // frameIndex alone.
    helper->ShowFrame(3);
    Advance(1);
    EXPECT_EQ(raw_->texture(), image->texture.get());
    EXPECT_EQ(helper->frameIndex, 0);
}

}  // namespace
}  // namespace platformtests
