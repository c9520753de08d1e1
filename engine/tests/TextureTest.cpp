// Textures and image files: PNG, JPEG and GIF coding against images made here with the codec
// libraries themselves, sampling, the CPU/device split, read-back and pooled render targets.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/render/AssetStore.h"
#include "engine/render/GifDecoder.h"
#include "engine/render/Graphics.h"
#include "engine/storage/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// Decodes PNG bytes as the file stores them (top row first), independent of the engine.
std::vector<Color32> ReadPngRows(const Bytes& png, int& w, int& h) {
    png_image image;
    // The simplified libpng reader expects a zeroed struct with its version set before the first
    // call, since it looks at both fields.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    // Setting the format between the two read calls makes libpng convert to four bytes per pixel,
    // whatever the file holds. This relies on Color32 being laid out as r, g, b, a.
    image.format = PNG_FORMAT_RGBA;
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    std::vector<Color32> out(static_cast<size_t>(w) * h);
    // A row stride of 0 means tightly packed rows, top row first, which is why the buffer holds
    // exactly w * h pixels.
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.data(), 0, nullptr));
    return out;
}

TEST(TexturePng, RoundTripKeepsPixelsAndPutsTheTopRowFirstInTheFile) {
    Texture2D tex(3, 2);
    const Color32 colors[6] = {{255, 0, 0, 255}, {0, 255, 0, 128},    {0, 0, 255, 0},
                               {10, 20, 30, 40}, {200, 100, 50, 255}, {1, 2, 3, 4}};
    // Colours fill the texture from the bottom row up: index 3 lands at x = 0, y = 1, the left end
    // of the top row.
    for (int i = 0; i < 6; ++i) tex.SetPixel32(i % 3, i / 3, colors[i]);
    const Bytes png = tex.EncodeToPNG();
    // A PNG signature alone takes eight bytes, so anything useful is longer. ASSERT stops the test
    // before the bytes are decoded.
    ASSERT_GT(png.size(), 8u);

    int w = 0, h = 0;
    const std::vector<Color32> rows = ReadPngRows(png, w, h);
    ASSERT_EQ(w, 3);
    ASSERT_EQ(h, 2);
    EXPECT_EQ(rows[0], colors[3]);  // file row 0 is the texture's top row (y = 1)
    // Index 3 starts the second file row, which is the texture's bottom row, y = 0.
    EXPECT_EQ(rows[3], colors[0]);

    // The size differs from the image on purpose: LoadImage has to resize the texture to the file.
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.height(), 2);
    EXPECT_EQ(back.format(), TextureFormat::RGBA32);
    // The colours include a blue with alpha 0, so this also shows that colour is kept under full
    // transparency and not multiplied by alpha.
    EXPECT_EQ(back.GetPixels32(), tex.GetPixels32());
    // LoadImage applies: drawing sees the decoded pixels.
    EXPECT_EQ(back.deviceTexels().pixels[4], colors[4]);
}

TEST(TexturePng, RgbTexturesEncodeOpaque) {
    Texture2D tex(2, 1, TextureFormat::RGB24);
    tex.SetPixel(0, 0, Color(1, 0, 0, 0.2f));  // no alpha channel: stored opaque
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(tex.EncodeToPNG()));
    EXPECT_EQ(back.GetPixel32(0, 0), Color32(255, 0, 0, 255));
    // This pixel was never set: a new RGB24 texture starts as opaque black, not as transparent
    // black.
    EXPECT_EQ(back.GetPixel32(1, 0), Color32(0, 0, 0, 255));
}

// Compresses an image in memory, asking the callback for pixels with y counted from the top, as
// JPEG stores its rows. Alpha is dropped. The result is a copy, so the caller owns nothing from
// the codec.
Bytes MakeJpeg(int w, int h, const std::function<Color32(int x, int yFromTop)>& pixel) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager has to be in place before the compressor is created, because creation can
    // already report errors through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates the buffer itself and keeps the addresses of both variables, so they
    // must live until compression ends.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before this call. The quality
    // comes after it, or the defaults would replace it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    // Writing a row advances next_scanline, which is what ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < w; ++x) {
            const Color32 c = pixel(x, static_cast<int>(cinfo.next_scanline));
            row[x * 3] = c.r, row[x * 3 + 1] = c.g, row[x * 3 + 2] = c.b;
        }
        // The writer takes an array of row pointers, so a single row is passed as the address of
        // one pointer.
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    // Finishing flushes the last bytes and updates buffer and size, so neither may be read before
    // this.
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    // Destroying the compressor does not release the memory destination's buffer. It came from
    // malloc and has to be freed here, after the copy.
    std::free(buffer);
    return out;
}

// JPEG is lossy, so colours are compared within a tolerance. Alpha is compared exactly, because
// the format has none and the texture must report 255.
void ExpectNear(Color32 got, Color32 want, int tolerance) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_EQ(got.a, 255);
}

TEST(TextureJpeg, DecodesIntoAnOpaqueRgbTextureTheRightWayUp) {
    // Top half red, bottom half blue, in file order.
    const Bytes jpeg = MakeJpeg(
        16, 16, [](int, int y) { return y < 8 ? Color32(255, 0, 0, 255) : Color32(0, 0, 255, 255); });
    Texture2D tex(1, 1);
    ASSERT_TRUE(tex.LoadImage(jpeg));
    EXPECT_EQ(tex.width(), 16);
    EXPECT_EQ(tex.height(), 16);
    EXPECT_EQ(tex.format(), TextureFormat::RGB24);
    // Texture y = 12 is file row 15 - 12 = 3, in the red half, and y = 3 is file row 12, in the
    // blue half. Both lie away from the edge at row 8, where compression can mix the colours.
    ExpectNear(tex.GetPixel32(4, 12), Color32(255, 0, 0, 255), 8);  // y up: the top half is high y
    ExpectNear(tex.GetPixel32(4, 3), Color32(0, 0, 255, 255), 8);
}

TEST(TextureLoadImage, DamagedOrUnknownDataFailsAndKeepsTheTexture) {
    Texture2D source(4, 4);
    source.SetPixel(0, 0, Color::red);
    Bytes png = source.EncodeToPNG();
    const Bytes jpeg = MakeJpeg(8, 8, [](int, int) { return Color32(0, 255, 0, 255); });
    // The inputs are no data, text without an image signature, a PNG cut in half and a JPEG cut
    // within its headers. The last two start correctly, so they fail after decoding has begun.
    const std::vector<Bytes> bad = {{},
                                    {'h', 'e', 'l', 'l', 'o'},
                                    Bytes(png.begin(), png.begin() + png.size() / 2),
                                    Bytes(jpeg.begin(), jpeg.begin() + 20)};
    for (const Bytes& data : bad) {
        // A size of 2 x 3 matches neither source image, so a texture resized before the failure
        // would be noticed.
        Texture2D tex(2, 3);
        tex.SetPixel(1, 1, Color::blue);
        EXPECT_FALSE(tex.LoadImage(data));
        EXPECT_EQ(tex.width(), 2);
        EXPECT_EQ(tex.height(), 3);
        EXPECT_EQ(tex.GetPixel(1, 1), Color::blue);
    }
}

// ---- GIF -------------------------------------------------------------------------------------

int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
    // UserData is the first argument given to EGifOpen, here the address of the output vector.
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    // giflib compares the returned count with the requested one and takes a difference as a write
    // error.
    return length;
}

// One frame to encode. The position is inside the canvas, counted from its top left corner. The
// indices are palette entries row by row from the top, width * height of them. The delay is in
// hundredths of a second, and the disposal says what happens to the frame's area before the next
// one.
struct GifFrame {
    int left, top, width, height;
    std::vector<GifByteType> indices;
    int delayCs;
    int disposal;
    int transparent;  // NO_TRANSPARENT_COLOR for none
};

Bytes MakeGif(int w, int h, const std::vector<GifFrame>& frames) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    // A fatal ASSERT cannot be used in a function that returns a value, so the helpers check with
    // EXPECT.
    EXPECT_NE(gif, nullptr);
    // 0 black, 1 red, 2 green, 3 blue.
    const GifColorType palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // A GIF colour map must have a power of two entries, which four satisfies.
    ColorMapObject* map = GifMakeMapObject(4, palette);
    // Graphics control extensions belong to the 89a version of the format. It is chosen before the
    // screen descriptor because the header is written along with that.
    EGifSetGifVersion(gif, true);
    EXPECT_EQ(EGifPutScreenDesc(gif, w, h, 2, 0, map), GIF_OK);
    for (const GifFrame& f : frames) {
        GraphicsControlBlock gcb{f.disposal, false, f.delayCs, f.transparent};
        GifByteType ext[4];
        const size_t len = EGifGCBToExtension(&gcb, ext);
        // A control extension applies to the image that follows it, so it goes out before the
        // image descriptor.
        EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext), GIF_OK);
        // With no local colour map, the frame uses the global palette written with the screen
        // descriptor.
        EXPECT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr), GIF_OK);
        std::vector<GifByteType> line;
        for (int y = 0; y < f.height; ++y) {
            // EGifPutLine takes a pointer to non-const data and the frames are const, so it is
            // given a copy of the row.
            line.assign(f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
            EXPECT_EQ(EGifPutLine(gif, line.data(), f.width), GIF_OK);
        }
    }
    // Closing writes the end of the stream through the callback, so out is complete only after
    // this call and must still be alive during it.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

TEST(GifDecoder, ComposesFramesWithDisposalTransparencyAndDelays) {
    const Color32 red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), none(0, 0, 0, 0);
    const Bytes gif = MakeGif(2, 2,
                              {
                                  // Whole canvas red, shown 0.1 s.
                                  {0, 0, 2, 2, {1, 1, 1, 1}, 10, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR},
                                  // Top-left green (index 0 is transparent: the rest stays red),
                                  // then cleared when the next frame comes.
                                  {0, 0, 2, 1, {2, 0}, 25, DISPOSE_BACKGROUND, 0},
                                  // Bottom-right blue; no delay named.
                                  {1, 1, 1, 1, {3}, 0, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR},
                              });
    GifImage image = GifDecoder::Decode(gif);
    ASSERT_TRUE(image.ok()) << image.error;
    ASSERT_EQ(image.frames.size(), 3u);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    // 10 and 25 hundredths become 0.1 and 0.25 seconds. The delay of 0 in the last frame becomes
    // 0.1, so a frame without a delay still has a duration.
    EXPECT_EQ(image.delaysSeconds, (std::vector<float>{0.1f, 0.25f, 0.1f}));
    // GIF rows run from the top; texture rows from the bottom: file (x, 0) is texture (x, 1).
    const std::vector<std::unique_ptr<Texture2D>> textures = image.CreateTextures();
    ASSERT_EQ(textures.size(), 3u);
    const Texture2D& f0 = *textures[0];
    EXPECT_EQ(f0.GetPixels32(), (std::vector<Color32>{red, red, red, red}));
    const Texture2D& f1 = *textures[1];
    EXPECT_EQ(f1.GetPixel32(0, 1), green);
    // This pixel had the transparent index in the second frame, so the red of the first frame
    // shows through.
    EXPECT_EQ(f1.GetPixel32(1, 1), red);
    EXPECT_EQ(f1.GetPixel32(0, 0), red);
    // Pixel index 2 is y * width + x for x = 0 and y = 1 in a texture two wide.
    EXPECT_EQ(f1.deviceTexels().pixels[2], green) << "each texture is applied";
    const Texture2D& f2 = *textures[2];
    EXPECT_EQ(f2.GetPixel32(0, 1), none);  // the disposed top row is cleared
    EXPECT_EQ(f2.GetPixel32(1, 1), none);
    // Disposal clears the frame's own 2 x 1 rectangle and not the whole canvas, so the bottom row
    // keeps the red of the first frame.
    EXPECT_EQ(f2.GetPixel32(0, 0), red);
    // File position (1, 1) is in the lower row, which is texture y = 0.
    EXPECT_EQ(f2.GetPixel32(1, 0), blue);
    EXPECT_EQ(image.frames[2], f2.GetPixels32()) << "the frames are the textures' rows";
}

TEST(GifDecoder, DecodingOnAnotherThreadMakesNoEngineObjects) {
    const Bytes gif = MakeGif(2, 2, {{0, 0, 2, 2, {1, 2, 3, 0}, 10, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR}});
    const size_t before = ObjectRegistry::Count();
    GifImage image;
    // The join comes right after the start, so the captured locals outlive the thread and are not
    // read while it writes them.
    std::thread([&] { image = GifDecoder::Decode(gif); }).join();
    ASSERT_TRUE(image.ok()) << image.error;
    // Decode yields plain pixel rows; textures are made by CreateTextures. An unchanged count
    // shows that decoding registered no object from the other thread.
    EXPECT_EQ(ObjectRegistry::Count(), before);
    EXPECT_EQ(image.frames.front().size(), 4u);
}

TEST(GifDecoder, AnimationsPastTheBudgetAreRefusedWithAClearError) {
    // The first case is 25 million pixels in one frame. The second has 9 million pixels per frame
    // and reaches 36 million over its four frames.
    struct Case {
        const char* name;
        int width, height, frames;
    } cases[] = {
        {"a logical screen past the pixel budget", 5000, 5000, 1},
        {"frames times area past the animation budget", 3000, 3000, 4},
    };
    for (const Case& c : cases) {
        // The frames are one pixel large, so the file stays tiny. The cost lies in the canvas,
        // which each decoded frame would fill completely.
        const std::vector<GifFrame> frames(static_cast<size_t>(c.frames),
                                           GifFrame{0, 0, 1, 1, {1}, 10, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR});
        const GifImage image = GifDecoder::Decode(MakeGif(c.width, c.height, frames));
        EXPECT_FALSE(image.ok()) << c.name;
        EXPECT_TRUE(image.frames.empty()) << c.name;
        EXPECT_NE(image.error.find("budget"), std::string::npos) << c.name << ": " << image.error;
    }
    // 600 x 400 over four frames is 960,000 pixels, which shows that the limit leaves normal
    // animations alone.
    const std::vector<GifFrame> small(4, GifFrame{0, 0, 1, 1, {1}, 10, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR});
    EXPECT_TRUE(GifDecoder::Decode(MakeGif(600, 400, small)).ok()) << "an ordinary animation decodes";
}

TEST(GifDecoder, GarbageGivesAnErrorAndNoFrames) {
    // The inputs are no bytes, a correct signature with a screen descriptor cut short, and a
    // hundred bytes without a signature.
    for (const Bytes& data : {Bytes{}, Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 2}, Bytes(100, 0x42)}) {
        GifImage image = GifDecoder::Decode(data);
        EXPECT_FALSE(image.ok());
        EXPECT_FALSE(image.error.empty());
        EXPECT_TRUE(image.frames.empty());
    }
}

// The CRC of a PNG chunk (its type and data), as the format defines it.
uint32_t PngCrc(const uint8_t* data, size_t size) {
    // The register starts with all bits set, so leading zero bytes change the result too. The
    // inversion at the end belongs to the same definition.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is mixed in only when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Overwrites size bytes in place, highest byte first; the vector must already reach that far. For
// 5000, which is 0x1388, a size of 2 writes 13 88 and a size of 4 writes 00 00 13 88.
void PutBigEndian(Bytes& bytes, size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * (size - 1 - i)));
}

// A small file whose header claims a large image, as a hostile or damaged file can.
Bytes PngClaiming(int w, int h) {
    Bytes png = Texture2D(8, 8).EncodeToPNG();
    PutBigEndian(png, 16, static_cast<uint32_t>(w), 4);  // IHDR data starts after the signature,
    PutBigEndian(png, 20, static_cast<uint32_t>(h), 4);  // the chunk's length and its type
    // The checksum is renewed so that the file is refused for its size and not for a bad CRC. It
    // covers the four type bytes at offset 12 and the 13 data bytes after them, 17 in all, and is
    // stored right behind them at 12 + 17 = 29.
    PutBigEndian(png, 29, PngCrc(png.data() + 12, 17), 4);
    return png;
}

Bytes JpegClaiming(int w, int h) {
    Bytes jpeg = MakeJpeg(16, 16, [](int, int) { return Color32(10, 20, 30, 255); });
    // The search starts behind the two-byte start marker. The bound keeps the patch inside the
    // data, as its last byte is at i + 8.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // the frame header: length, precision, h, w
            // Two marker bytes, two length bytes and one precision byte come before the height,
            // hence i + 5, with the width two bytes later. JPEG headers carry no checksum, so
            // nothing else needs renewing.
            PutBigEndian(jpeg, i + 5, static_cast<uint32_t>(h), 2);
            PutBigEndian(jpeg, i + 7, static_cast<uint32_t>(w), 2);
            break;
        }
    return jpeg;
}

TEST(TextureLoadImage, ImagesPastThePixelBudgetAreRefusedWithAClearError) {
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {{"png", PngClaiming(5000, 5000)}, {"jpeg", JpegClaiming(5000, 5000)}};
    for (const Case& c : cases) {
        Texture2D tex(2, 2);
        // A new capture for each case keeps the messages of the PNG case from satisfying the
        // checks of the JPEG case.
        testing::LogCapture log;
        EXPECT_FALSE(tex.LoadImage(c.bytes)) << c.name;
        EXPECT_TRUE(log.Contains(LogType::Error, "5000 x 5000")) << c.name;
        EXPECT_TRUE(log.Contains(LogType::Error, "budget")) << c.name;
        EXPECT_EQ(tex.width(), 2) << c.name << ": the texture keeps what it had";
    }
}

TEST(TextureLoadImage, ASidePastTheLargestTextureFailsAndLeavesTheTextureAsItWas) {
    // Within the decoders' pixel budget, but one side is longer than a texture may be.
    const Bytes wide = MakeJpeg(32513, 1,
                                [](int, int) { return Color32(0, 255, 0, 255); });
    Texture2D tex(2, 2);
    tex.SetPixel(1, 1, Color::blue);
    // Applying puts the blue pixel into the device copy as well, so the checks below can tell
    // whether a failed load changed either copy.
    tex.Apply();
    testing::LogCapture log;

    EXPECT_FALSE(tex.LoadImage(wide));
    EXPECT_TRUE(log.Contains(LogType::Error, "32513 x 1"));

    EXPECT_EQ(tex.width(), 2);
    EXPECT_EQ(tex.height(), 2);
    EXPECT_EQ(tex.GetPixels32().size(), 4u);
    EXPECT_EQ(tex.GetPixel(1, 1), Color::blue);
    // Pixel index 3 is (1, 1) in a texture two wide, the one set to blue.
    EXPECT_EQ(tex.deviceTexels().pixels[3], Color32(Color::blue));
    int w = 0, h = 0;
    // Encoding still gives four pixels, so the recorded size and the stored pixels agree after the
    // failed load.
    EXPECT_EQ(ReadPngRows(tex.EncodeToPNG(), w, h).size(), 4u);
}

// ---- Sampling and the CPU / device copies ----------------------------------------------------

TEST(TextureSampling, PointAndBilinearFollowTheWrapMode) {
    // One black and one white pixel, side by side.
    Texture2D tex(2, 1);
    tex.SetPixel(0, 0, Color::black);
    tex.SetPixel(1, 0, Color::white);
    tex.Apply();
    struct Case {
        FilterMode filter;
        TextureWrapMode wrap;
        float u;
        float grey;
    };
    // The pixel centres lie at u = 0.25 and 0.75. For u = 0.375 the position is 0.375 * 2 - 0.5 =
    // 0.25, a quarter of the way from black to white, so the grey is 0.25. At u = 1 the second
    // neighbour is past the edge: Clamp reads white again, Repeat reads black and gives 0.5.
    const Case cases[] = {
        {FilterMode::Point, TextureWrapMode::Clamp, 0.3f, 0.0f},
        {FilterMode::Point, TextureWrapMode::Clamp, 0.7f, 1.0f},
        {FilterMode::Point, TextureWrapMode::Repeat, 1.2f, 0.0f},
        {FilterMode::Bilinear, TextureWrapMode::Clamp, 0.25f, 0.0f},  // a pixel centre
        {FilterMode::Bilinear, TextureWrapMode::Clamp, 0.5f, 0.5f},   // between the centres
        {FilterMode::Bilinear, TextureWrapMode::Clamp, 0.375f, 0.25f},
        {FilterMode::Bilinear, TextureWrapMode::Clamp, 1.0f, 1.0f},   // clamped at the edge
        {FilterMode::Bilinear, TextureWrapMode::Repeat, 1.0f, 0.5f},  // wraps onto the black pixel
    };
    for (const Case& c : cases) {
        // The texture has one row and v = 0.5 is its centre, so the result depends on u alone.
        const Color got = Texture::Sample(tex.deviceTexels(), c.u, 0.5f, c.filter, c.wrap);
        EXPECT_NEAR(got.r, c.grey, 1e-5f) << "u=" << c.u << " filter=" << static_cast<int>(c.filter);
        EXPECT_FLOAT_EQ(got.a, 1.0f);
    }
    tex.set_wrapMode(TextureWrapMode::Clamp);
    EXPECT_NEAR(tex.GetPixelBilinear(0.5f, 0.5f).g, 0.5f, 1e-5f);
    EXPECT_EQ(tex.GetPixel(5, 0), Color::white);  // clamped
}

TEST(TextureSampling, RepeatWrapsNegativeAndFarCoordinatesOnEverySize) {
    // A row of greys 0, 60, 120, ...: a sample names the texel it read.
    struct Case {
        int width;
        FilterMode filter;
        float u;
        int texel;     // point: the texel read
        int neighbour;  // bilinear: the second texel, mixed half and half with the first
    };
    // Texel positions must be rounded down, not towards zero: -0.1 * 4 = -0.4 belongs to texel -1,
    // which wraps to 3, while truncation would give 0. Width 3 rules out wrapping by a bit mask.
    // Bilinear at u = 0 lies halfway between texel -1, the last one, and texel 0.
    const Case cases[] = {
        {4, FilterMode::Point, -0.1f, 3, -1},  {4, FilterMode::Point, -1.3f, 2, -1},
        {4, FilterMode::Point, 2.6f, 2, -1},   {3, FilterMode::Point, -0.1f, 2, -1},
        {3, FilterMode::Point, -1.0f, 0, -1},  {3, FilterMode::Point, 2.5f, 1, -1},
        {4, FilterMode::Bilinear, 0.0f, 3, 0}, {3, FilterMode::Bilinear, 0.0f, 2, 0},
        {3, FilterMode::Bilinear, -2.0f, 2, 0},
    };
    for (const Case& c : cases) {
        std::vector<Color32> row;
        for (int i = 0; i < c.width; ++i) {
            const auto grey = static_cast<uint8_t>(i * 60);
            row.emplace_back(grey, grey, grey, 255);
        }
        // The view points into row, so row has to stay alive and unchanged while it is sampled.
        const TexelView view{c.width, 1, row.data()};
        const float got = Texture::Sample(view, c.u, 0.5f, c.filter, TextureWrapMode::Repeat).r;
        // An even mix of two texels is (a + b) * 60 / 2, hence the factor 30: texels 3 and 0 give
        // 90 / 255.
        const float want = c.neighbour < 0 ? c.texel * 60 / 255.0f : (c.texel + c.neighbour) * 30 / 255.0f;
        EXPECT_NEAR(got, want, 1e-6f) << "width " << c.width << " u=" << c.u;
    }
}

TEST(TextureDevice, DrawingSeesPixelEditsOnlyAfterApply) {
    Texture2D tex(1, 1);
    Texture2D copy(1, 1);
    tex.SetPixel(0, 0, Color::red);
    // CopyTexture takes the device texels. The red edit is still only in the CPU copy, so the
    // target receives the initial transparent black.
    Graphics::CopyTexture(&tex, &copy);
    EXPECT_EQ(Color32(0, 0, 0, 0), copy.deviceTexels().pixels[0]);
    tex.Apply();
    Graphics::CopyTexture(&tex, &copy);
    EXPECT_EQ(Color32(255, 0, 0, 255), copy.deviceTexels().pixels[0]);
    EXPECT_EQ(copy.GetPixel(0, 0), Color::red);  // both readable: the CPU copy follows
}

TEST(TextureDevice, CopyAndBlitBetweenRenderTexturesAndTextures) {
    testing::LogCapture log;
    Texture2D source(2, 2);
    source.SetPixels32(std::vector<Color32>(4, Color32(0, 0, 255, 255)));
    source.Apply();
    RenderTexture big(4, 4, 0);
    // Blit stretches the source over the target, so 2 x 2 fills all 16 pixels. CopyTexture does
    // not scale and needs equal sizes.
    Graphics::Blit(&source, &big);  // scaled up to fill the target
    EXPECT_EQ(big.colorBuffer(), std::vector<Color32>(16, Color32(0, 0, 255, 255)));

    Graphics::CopyTexture(&source, &big);  // sizes differ: refused
    EXPECT_TRUE(log.Contains(LogType::Error, "differ in size"));
}

TEST(TextureReadPixels, ReadsTheActiveRenderTextureFromItsBottomLeft) {
    testing::LogCapture log;
    RenderTexture rt(4, 4, 16);
    std::vector<Color32>& buffer = rt.colorBuffer();
    // The red value of a pixel is its index, y * 4 + x with row 0 at the bottom, so a value read
    // back names its position: (1, 2) is 9 and (2, 3) is 14.
    for (int i = 0; i < 16; ++i) buffer[i] = Color32(static_cast<uint8_t>(i), 0, 0, 255);

    Texture2D tex(2, 2);
    tex.ReadPixels(Rect(0, 0, 2, 2), 0, 0);  // no active target
    EXPECT_TRUE(log.Contains(LogType::Error, "no active render texture"));

    RenderTexture::set_active(&rt);
    tex.ReadPixels(Rect(1, 2, 2, 2), 0, 0);
    EXPECT_EQ(tex.GetPixel32(0, 0).r, 9);                          // (1, 2)
    EXPECT_EQ(tex.GetPixel32(1, 1).r, 14);                         // (2, 3)
    EXPECT_EQ(tex.deviceTexels().pixels[0], Color32(0, 0, 0, 0));  // not applied yet

    log.Clear();
    tex.ReadPixels(Rect(3, 3, 2, 2), 0, 0);  // half outside the source
    EXPECT_TRUE(log.Contains(LogType::Error, "out of bounds"));
    // The part of the rectangle inside the source is still copied in spite of the error: (3, 3) is
    // index 15.
    EXPECT_EQ(tex.GetPixel32(0, 0).r, 15);
    // The render texture ends with this test, so it is taken off as the active target and later
    // tests start without one.
    RenderTexture::set_active(nullptr);
}

TEST(RenderTextureTemporary, ReusesReleasedTargetsOfTheSameDescription) {
    testing::LogCapture log;
    RenderTexture* a = RenderTexture::GetTemporary(8, 8, 16);
    RenderTexture* b = RenderTexture::GetTemporary(8, 8, 16);
    // Neither target has been released yet, so equal descriptions must still give separate
    // objects.
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(8, 8, 16), a);
    RenderTexture* other = RenderTexture::GetTemporary(8, 8, 0);
    // The depth is part of the description: with 0 instead of 16 a new target is made, and it has
    // no depth buffer.
    EXPECT_NE(other, b);
    EXPECT_EQ(other->depth(), 0);
    EXPECT_TRUE(other->depthBuffer().empty());

    RenderTexture mine(2, 2, 0);
    // A target on the stack does not belong to the pool. Taking it in would leave a pointer to a
    // dead object, so the call reports an error.
    RenderTexture::ReleaseTemporary(&mine);
    EXPECT_TRUE(log.Contains(LogType::Error, "not made by GetTemporary"));
    // The pool outlives the test, so it is emptied here. The pointers obtained above must not be
    // used afterwards.
    RenderTexture::ReleaseAllTemporary();
}

TEST(TextureSize, InvalidSizesAndBlocksAreRefusedWithAnError) {
    testing::LogCapture log;
    // The constructor reports the bad size and leaves an empty texture that can still be queried:
    // it has no pixels, and reads give transparent black.
    Texture2D bad(0, 5);
    EXPECT_EQ(bad.width(), 0);
    EXPECT_TRUE(bad.GetPixels32().empty());
    EXPECT_EQ(bad.GetPixel(0, 0), Color(0, 0, 0, 0));
    EXPECT_TRUE(log.Contains(LogType::Error, "invalid size"));

    Texture2D tex(2, 2);
    log.Clear();
    tex.SetPixels(std::vector<Color>(3, Color::red));  // one short
    EXPECT_TRUE(log.Contains(LogType::Error, "SetPixels"));
    // A block of the wrong length is refused as a whole, so the first pixel is still unset though
    // three colours were given.
    EXPECT_EQ(tex.GetPixel(0, 0), Color(0, 0, 0, 0));
    tex.SetPixels(1, 0, 1, 2, std::vector<Color>(2, Color::green));
    EXPECT_EQ(tex.GetPixels(1, 0, 1, 2), (std::vector<Color>{Color::green, Color::green}));
    // A 2 x 2 block starting at (1, 1) reaches past the 2 x 2 texture, so the result is empty and
    // not a clipped part.
    EXPECT_TRUE(tex.GetPixels(1, 1, 2, 2).empty());

    ASSERT_TRUE(tex.Reinitialize(3, 1, TextureFormat::RGB24));
    // Reinitialize drops the old pixels. The new format has no alpha, so the cleared pixels read
    // as opaque black.
    EXPECT_EQ(tex.GetPixels32(), std::vector<Color32>(3, Color32(0, 0, 0, 255)));
}

// ---- Sprites ---------------------------------------------------------------------------------

TEST(Sprite, CreateChecksTheRectangleAndMeasuresThePivotInPixels) {
    testing::LogCapture log;
    Texture2D tex(64, 32);
    tex.set_name("atlas");
    // The pivot goes in as a fraction of the rectangle and comes out in pixels, 0.5 * 32 = 16. The
    // sprite belongs to the AssetStore, while the texture is a local that has to outlive the
    // sprites cut from it.
    Sprite* sprite = Sprite::Create(&tex, Rect(0, 0, 32, 32), Vector2(0.5f, 0.5f));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(AssetStore::Contains(sprite));
    EXPECT_EQ(sprite->texture(), &tex);
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 32, 32));
    EXPECT_EQ(sprite->pivot(), Vector2(16, 16));
    // 32 pixels measure 0.32 units, so the default scale is 100 pixels per unit.
    EXPECT_EQ(sprite->bounds().size(), Vector3(0.32f, 0.32f, 0));
    // 40 + 32 = 72 is past the width of 64, so no sprite is made.
    EXPECT_EQ(Sprite::Create(&tex, Rect(40, 0, 32, 32), Vector2(0.5f, 0.5f)), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "outside the texture"));
    EXPECT_TRUE(AssetStore::Release(sprite));
    EXPECT_FALSE(AssetStore::Contains(sprite));

    // An asset ended the engine's way reads absent at once; the store lets go of it later.
    Ref<Sprite> ended = Sprite::Create(&tex, Rect(0, 0, 8, 8));
    Object::DestroyImmediate(ended.get());
    EXPECT_FALSE(ended);
    // The ended sprite is still counted here. The next New removes it and adds a texture, which
    // leaves the count as it was.
    const size_t before = AssetStore::count();
    AssetStore::New<Texture2D>(1, 1);
    EXPECT_EQ(AssetStore::count(), before);  // one freed, one added
    AssetStore::ReleaseAll();
    EXPECT_EQ(AssetStore::count(), 0u);
}

TEST(Sprites, LoadReadsPngFilesOfTheContentFolderOnce) {
    testing::LogCapture log;
    testing::TempDir dir;
    // The content root is shared by the whole process, so the old value is kept and put back at
    // the end.
    const std::string oldRoot = Resources::contentRoot();
    Resources::set_contentRoot(dir.path().string());
    // An output stream does not create folders, so the folder has to exist before the file is
    // written.
    std::filesystem::create_directories(dir / "Icons");
    Texture2D coin(4, 2);
    coin.SetPixel(3, 1, Color::yellow);
    const Bytes png = coin.EncodeToPNG();
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // Load opens the file.
    std::ofstream(dir / "Icons/coin.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());

    Sprite* sprite = Sprites::Load("Icons/coin");
    ASSERT_NE(sprite, nullptr);
    // The path is given without its extension, and the sprite is named after the last part of it.
    EXPECT_EQ(sprite->name(), "coin");
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 4, 2));
    EXPECT_EQ(sprite->texture()->GetPixel32(3, 1), Color32(Color::yellow));
    // The second call returns the same pointer, so loaded sprites are cached by path.
    EXPECT_EQ(Sprites::Load("Icons/coin"), sprite);
    EXPECT_EQ(Sprites::Load("Icons/missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Icons/missing"));
    // The cache would otherwise keep a sprite whose file lies in the temporary folder and hand it
    // out under another content root.
    Sprites::UnloadAll();
    Resources::set_contentRoot(oldRoot);
}

}  // namespace
}  // namespace engine
