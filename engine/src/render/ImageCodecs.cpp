/*
 * Decodes PNG, JPEG and GIF data from memory into Color32 pixels and encodes pixels as PNG. Each
 * decoder checks the signature, then the size in the header against the pixel budget, and only
 * then allocates the image. PNG and JPEG return nothing on failure and fill the optional error
 * text only when the signature matched, so a caller can tell another format from a damaged file;
 * GIF carries its error in the result. Decoded rows come top first, and FlipRowsInPlace turns them
 * over. JPEG errors come back by longjmp, which is kept inside ReadJpeg.
 */
#include "render/ImageCodecs.h"

// clang-format off
#include <cstdio>   // jpeglib.h needs FILE and size_t first
#include <csetjmp>
#include <jpeglib.h>
// clang-format on
#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace engine::render {

// Swaps rows from the outside in: with 5 rows, 0 and 4, then 1 and 3, while row 2 stays. The
// vector must hold at least width * height pixels.
void FlipRowsInPlace(std::vector<Color32>& pixels, int width, int height) {
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<ptrdiff_t>(top) * width,
                         pixels.begin() + static_cast<ptrdiff_t>(top + 1) * width,
                         pixels.begin() + static_cast<ptrdiff_t>(bottom) * width);
}

namespace {

// An error text for an image past the pixel budget; empty when within it.
std::string OverBudget(int64_t width, int64_t height) {
    // The 64-bit sides matter: 70000 x 70000 is 4.9 billion, too much for 32 bits. An image
    // exactly at the budget passes.
    if (width * height <= kMaxImagePixels) return {};
    return "the image is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than the budget of " + std::to_string(kMaxImagePixels) + " pixels";
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

// The length is tested before the compare, so short data is not read past its end.
bool LooksLikePng(std::span<const uint8_t> data) {
    static constexpr uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return data.size() >= 8 && std::memcmp(data.data(), kSig, 8) == 0;
}

// The start-of-image marker and the first byte of the marker after it.
bool LooksLikeJpeg(std::span<const uint8_t> data) {
    return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool LooksLikeGif(std::span<const uint8_t> data) {
    return data.size() >= 6 &&
           (std::memcmp(data.data(), "GIF87a", 6) == 0 || std::memcmp(data.data(), "GIF89a", 6) == 0);
}

// ---- PNG (libpng's simplified API: no longjmp through C++ frames) ---------------------------

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> data, std::string* error) {
    // Leaves the error text untouched: this is another format, not a damaged PNG.
    if (!LooksLikePng(data)) return std::nullopt;
    png_image image;
    // libpng wants the structure zeroed and its version set before the read begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        SetError(error, "damaged PNG");
        return std::nullopt;
    }
    // From here libpng holds memory for the image, so each early return has to free it.
    if (image.width == 0 || image.height == 0) {
        png_image_free(&image);
        SetError(error, "the PNG has no pixels");
        return std::nullopt;
    }
    // Judged from the header alone, so a tiny file claiming huge sides costs no pixel memory.
    if (std::string over = OverBudget(image.width, image.height); !over.empty()) {
        png_image_free(&image);
        SetError(error, std::move(over));
        return std::nullopt;
    }
    // libpng converts to this format, so grey, palette and 16-bit files all come out as 8-bit
    // RGBA.
    image.format = PNG_FORMAT_RGBA;
    DecodedImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    static_assert(sizeof(Color32) == 4, "Color32 must be four packed bytes");
    // A row stride of 0 means tightly packed rows, which is why Color32 must be exactly four
    // bytes. No background colour is needed because the alpha is kept.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        SetError(error, "damaged PNG");
        return std::nullopt;
    }
    // Set for each PNG, even one stored without alpha.
    out.hasAlpha = true;
    return out;
}

std::vector<uint8_t> EncodePng(std::span<const Color32> pixels, int width, int height, bool bottomRowFirst,
                               bool withAlpha) {
    // More pixels than needed are accepted; fewer, or an empty side, give an empty result, as a
    // failed write does.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Declared outside the branch because source may point into it until the file is written.
    std::vector<uint8_t> rgb;
    const void* source = pixels.data();
    if (!withAlpha) {
        // Alpha is dropped, not blended, so a transparent pixel shows its stored colour. The
        // format must be settled before the stride and the size bound below, which are computed
        // from it: at width 10 the stride is 40 for RGBA and 30 for RGB.
        image.format = PNG_FORMAT_RGB;
        rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        uint8_t* out = rgb.data();
        for (size_t i = 0; i < rgb.size() / 3; ++i, out += 3)
            out[0] = pixels[i].r, out[1] = pixels[i].g, out[2] = pixels[i].b;
        source = rgb.data();
    }
    // A negative stride reads the rows from the last in memory to the first.
    const png_int_32 stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    // Compressed once, into room for the largest file the image can make.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<uint8_t> buffer(size);
    // size goes in as the room available and comes back as the bytes written, so only that part of
    // the buffer is returned.
    if (!png_image_write_to_memory(&image, buffer.data(), &size, 0, source, bottomRowFirst ? -stride : stride,
                                   nullptr))
        return {};
    return std::vector<uint8_t>(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
}

// ---- JPEG ------------------------------------------------------------------------------------

namespace {

struct JpegError {
    // Must stay the first member: libjpeg knows only this part, and JpegErrorExit casts its
    // address back to the whole JpegError.
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// libjpeg does not expect this handler to return, and its default one ends the process. The jump
// lands at the setjmp in ReadJpeg.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
// Keeps warnings and traces off stderr. Damage that libjpeg only warns about therefore does not
// fail the decode.
void JpegSilence(j_common_ptr, int) {}

// Plain C state only between setjmp and the decoder calls: nothing here needs a destructor when
// libjpeg jumps back.
struct JpegDecoder {
    jpeg_decompress_struct cinfo;
    JpegError err;
};

// Reads the header; without `rgba`, only the image's size into *width and *height. With it
// (width * height * 4 bytes, sized from an earlier header read), decodes into it: each RGB row is
// widened to RGBA in place, so no second copy of the image is held. False on a damaged file.
bool ReadJpeg(const uint8_t* data, size_t size, int* width, int* height, uint8_t* rgba) {
    JpegDecoder d;
    // The error handler is in place before the decoder is created, since creating it can already
    // report an error.
    d.cinfo.err = jpeg_std_error(&d.err.mgr);
    d.err.mgr.error_exit = JpegErrorExit;
    d.err.mgr.emit_message = JpegSilence;
    // Zero on the first pass; a later libjpeg error returns here with 1. It has to stand before
    // the first decoder call, or there would be nowhere to jump to.
    if (setjmp(d.err.jump)) {
        jpeg_destroy_decompress(&d.cinfo);
        return false;
    }
    jpeg_decompress_struct& cinfo = d.cinfo;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!rgba) {
        *width = static_cast<int>(cinfo.image_width);
        *height = static_cast<int>(cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    // Has to be set between reading the header and starting the decompression. Greyscale files
    // then deliver three components as well.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // The caller's buffer was sized from the earlier header read; any other size would write
    // outside it.
    if (cinfo.output_components != 3 || static_cast<int>(cinfo.output_width) != *width ||
        static_cast<int>(cinfo.output_height) != *height) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const size_t w = cinfo.output_width;
    while (cinfo.output_scanline < cinfo.output_height) {
        uint8_t* row = rgba + w * 4 * cinfo.output_scanline;
        JSAMPROW rgb = row;  // the first three quarters of the RGBA row
        jpeg_read_scanlines(&cinfo, &rgb, 1);
        for (size_t x = w; x-- > 0;) {  // from the end, so no byte is overwritten before it is read
            // For w = 2, pixel 1 moves from bytes 3-5 to 4-7, then pixel 0 from 0-2 to 0-3. Within
            // a pixel blue goes first and red last, because writing red to byte 4 first would
            // destroy the green still there.
            row[x * 4 + 3] = 255;
            row[x * 4 + 2] = row[x * 3 + 2];
            row[x * 4 + 1] = row[x * 3 + 1];
            row[x * 4] = row[x * 3];
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

std::optional<DecodedImage> DecodeJpeg(std::span<const uint8_t> data, std::string* error) {
    if (!LooksLikeJpeg(data)) return std::nullopt;
    int w = 0, h = 0;
    // The first pass only reads the size, so the budget is checked and the vector allocated here,
    // outside the function that libjpeg jumps back into.
    if (!ReadJpeg(data.data(), data.size(), &w, &h, nullptr) || w <= 0 || h <= 0) {
        SetError(error, "damaged JPEG");
        return std::nullopt;
    }
    if (std::string over = OverBudget(w, h); !over.empty()) {
        SetError(error, std::move(over));
        return std::nullopt;
    }
    DecodedImage out;
    out.width = w;
    out.height = h;
    out.hasAlpha = false;
    out.pixels.resize(static_cast<size_t>(w) * h);
    // The second pass starts again from the first byte and writes straight into the pixels, four
    // bytes each.
    if (!ReadJpeg(data.data(), data.size(), &w, &h, reinterpret_cast<uint8_t*>(out.pixels.data()))) {
        SetError(error, "damaged JPEG");
        return std::nullopt;
    }
    return out;
}

// ---- GIF -------------------------------------------------------------------------------------

namespace {

// The read position stays within 0 to the data size, because GifRead never advances past what is
// left.
struct GifSource {
    std::span<const uint8_t> data;
    size_t offset = 0;
};

// Near the end it hands over fewer bytes than asked: with 3 left and 10 wanted it returns 3, and
// giflib treats the short read as an error. A negative length counts as 0.
int GifRead(GifFileType* gif, GifByteType* out, int length) {
    auto* src = static_cast<GifSource*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(std::max(length, 0)), src->data.size() - src->offset);
    std::memcpy(out, src->data.data() + src->offset, n);
    src->offset += n;
    return static_cast<int>(n);
}

// A frame that names no delay would otherwise spin as fast as the display allows; players show it
// for a tenth of a second, and so do we.
constexpr float kDefaultFrameDelay = 0.1f;

}  // namespace

namespace {

// Reads one frame's color indices (width * height, top row first), undoing GIF interlacing.
bool ReadGifRaster(GifFileType* gif, int width, int height, bool interlaced, std::vector<GifByteType>& raster) {
    // The buffer is reused from frame to frame; assign resizes it and clears the old indices.
    raster.assign(static_cast<size_t>(width) * height, 0);
    auto row = [&](int y) { return raster.data() + static_cast<size_t>(y) * width; };
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            if (DGifGetLine(gif, row(y), width) != GIF_OK) return false;
        return true;
    }
    // Interlaced rows arrive in four passes. For height 10 they are 0 and 8, then 4, then 2 and 6,
    // then 1, 3, 5, 7 and 9, so each row is filled once.
    static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            if (DGifGetLine(gif, row(y), width) != GIF_OK) return false;
    return true;
}

// giflib has no text for some codes and returns null, which must not become a std::string.
std::string GifError(const GifFileType* gif, const char* fallback) {
    const char* msg = GifErrorString(gif->Error);
    return msg ? msg : fallback;
}

}  // namespace

DecodedAnimation DecodeGif(std::span<const uint8_t> data) {
    DecodedAnimation out;
    if (!LooksLikeGif(data)) {
        out.error = "not a GIF image";
        return out;
    }
    // Must outlive the open GIF, since GifRead reaches it through UserData on each read.
    GifSource source{data, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, GifRead, &error);
    if (!gif) {
        out.error = GifErrorString(error) ? GifErrorString(error) : "cannot open GIF";
        return out;
    }
    // Closes the file and returns a fresh result with only the error, so frames decoded so far are
    // dropped. The message is built before the call, while gif is still valid.
    auto fail = [&](std::string why) {
        DGifCloseFile(gif, &error);
        DecodedAnimation failed;
        failed.error = std::move(why);
        return failed;
    };
    const int W = gif->SWidth, H = gif->SHeight;
    if (W <= 0 || H <= 0) return fail("the GIF has no pixels");
    if (std::string over = OverBudget(W, H); !over.empty()) return fail(std::move(over));
    const int64_t area = static_cast<int64_t>(W) * H;
    out.width = W;
    out.height = H;

    // Frames are read one record at a time, so every size is checked before anything that size
    // is allocated.
    std::vector<Color32> canvas(static_cast<size_t>(area), Color32(0, 0, 0, 0));
    std::vector<GifByteType> raster;
    // Holds the settings for the next image: delay, transparent index and what happens to the
    // frame afterwards.
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != TERMINATE_RECORD_TYPE;) {
        if (DGifGetRecordType(gif, &record) != GIF_OK) return fail(GifError(gif, "damaged GIF"));
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) != GIF_OK) return fail(GifError(gif, "damaged GIF"));
            // The first byte of a block is its length, and a graphics control block needs four
            // bytes of data. It is kept until the image it precedes has been drawn.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) DGifExtensionToGCB(ext[0], ext + 1, &gcb);
            // All remaining sub-blocks must be read, or the next record would start in the middle
            // of this one.
            while (ext)
                if (DGifGetExtensionNext(gif, &ext) != GIF_OK) return fail(GifError(gif, "damaged GIF"));
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) != GIF_OK) return fail(GifError(gif, "damaged GIF"));
        const GifImageDesc& desc = gif->Image;
        // Counts the frame about to be added. Each one is stored at full canvas size, so 100
        // frames of 500 x 400 cost 20 million pixels even if each changes only a few.
        const int64_t frames = static_cast<int64_t>(out.frames.size()) + 1;
        if (frames * area > kMaxAnimationPixels)
            return fail("the animation is at least " + std::to_string(frames) + " frames of " + std::to_string(W) +
                        " x " + std::to_string(H) + " pixels, more than the budget of " +
                        std::to_string(kMaxAnimationPixels) + " pixels");
        const int left = desc.Left, top = desc.Top, fw = desc.Width, fh = desc.Height;
        if (fw < 0 || fh < 0) return fail("damaged GIF");
        // A frame may claim to be larger than the canvas, and the raster is sized from the frame,
        // so it needs its own check.
        if (std::string over = OverBudget(fw, fh); !over.empty()) return fail("a frame: " + over);
        if (!ReadGifRaster(gif, fw, fh, desc.Interlace, raster)) return fail(GifError(gif, "damaged GIF"));

        // The frame's own palette goes before the shared one. With neither, nothing is drawn, but
        // the canvas is still added as a frame.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        std::vector<Color32> before;  // only kept when the frame is to be undone afterwards
        // Saved before drawing, or there would be nothing to go back to.
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) before = canvas;
        if (map) {
            for (int y = 0; y < fh; ++y) {
                const int cy = top + y;
                // Parts of a frame that lie off the canvas are skipped. At left = -2, columns 0
                // and 1 are dropped and column 2 lands at x = 0.
                if (cy < 0 || cy >= H) continue;
                for (int x = 0; x < fw; ++x) {
                    const int cx = left + x;
                    if (cx < 0 || cx >= W) continue;
                    const int index = raster[static_cast<size_t>(y) * fw + x];
                    // A transparent index leaves what earlier frames drew. An index past the
                    // palette is treated the same way, so Colors is not read beyond its end.
                    if (index == gcb.TransparentColor || index >= map->ColorCount) continue;
                    const GifColorType& c = map->Colors[index];
                    canvas[static_cast<size_t>(cy) * W + cx] = Color32(c.Red, c.Green, c.Blue, 255);
                }
            }
        }
        DecodedImage frame;
        frame.width = W;
        frame.height = H;
        frame.hasAlpha = true;
        // A copy, because the next frame is drawn over this canvas.
        frame.pixels = canvas;
        out.frames.push_back(std::move(frame));
        // GIF delays are in hundredths of a second: 7 becomes 0.07 s.
        out.delaysSeconds.push_back(gcb.DelayTime > 0 ? gcb.DelayTime / 100.0f : kDefaultFrameDelay);
        // What the next frame is drawn over.
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = std::max(top, 0); y < std::min(top + fh, H); ++y)
                for (int x = std::max(left, 0); x < std::min(left + fw, W); ++x)
                    canvas[static_cast<size_t>(y) * W + x] = Color32(0, 0, 0, 0);
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = std::move(before);
        }
        // Back to defaults, so a frame without its own control block does not inherit the last
        // one's delay, transparency or disposal.
        gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    }
    DGifCloseFile(gif, &error);
    // Unlike the other failures, this one leaves width and height set.
    if (out.frames.empty()) out.error = "the GIF has no frames";
    return out;
}

}  // namespace engine::render
