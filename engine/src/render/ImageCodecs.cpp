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

namespace engine::render {

std::vector<Color32> FlipRows(const std::vector<Color32>& pixels, int width, int height) {
    std::vector<Color32> out(pixels.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(y) * width, width,
                    out.begin() + static_cast<ptrdiff_t>(height - 1 - y) * width);
    return out;
}

bool LooksLikePng(std::span<const uint8_t> data) {
    static constexpr uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return data.size() >= 8 && std::memcmp(data.data(), kSig, 8) == 0;
}

bool LooksLikeJpeg(std::span<const uint8_t> data) {
    return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool LooksLikeGif(std::span<const uint8_t> data) {
    return data.size() >= 6 &&
           (std::memcmp(data.data(), "GIF87a", 6) == 0 || std::memcmp(data.data(), "GIF89a", 6) == 0);
}

// ---- PNG (libpng's simplified API: no longjmp through C++ frames) ---------------------------

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> data) {
    if (!LooksLikePng(data)) return std::nullopt;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return std::nullopt;
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    DecodedImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    static_assert(sizeof(Color32) == 4, "Color32 must be four packed bytes");
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    out.hasAlpha = true;
    return out;
}

std::vector<uint8_t> EncodePng(const DecodedImage& img, bool withAlpha) {
    return EncodePng(img.pixels, img.width, img.height, false, withAlpha);
}

std::vector<uint8_t> EncodePng(std::span<const Color32> pixels, int width, int height, bool bottomRowFirst,
                               bool withAlpha) {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgb;
    const void* source = pixels.data();
    if (!withAlpha) {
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
    if (!png_image_write_to_memory(&image, buffer.data(), &size, 0, source, bottomRowFirst ? -stride : stride,
                                   nullptr))
        return {};
    return std::vector<uint8_t>(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
}

// ---- JPEG ------------------------------------------------------------------------------------

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
void JpegSilence(j_common_ptr, int) {}

// Plain C state only between setjmp and the decoder calls: nothing here needs a destructor when
// libjpeg jumps back. Returns false on a damaged or unsupported file.
bool DecodeJpegInto(const uint8_t* data, size_t size, int* width, int* height, uint8_t** rgb) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegSilence;
    uint8_t* volatile buffer = nullptr;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::free(buffer);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3 || cinfo.output_width == 0 || cinfo.output_height == 0 ||
        cinfo.output_width > 16384 || cinfo.output_height > 16384) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const size_t stride = static_cast<size_t>(cinfo.output_width) * 3;
    buffer = static_cast<uint8_t*>(std::malloc(stride * cinfo.output_height));
    if (!buffer) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = buffer + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    *width = static_cast<int>(cinfo.output_width);
    *height = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    *rgb = buffer;
    return true;
}

}  // namespace

std::optional<DecodedImage> DecodeJpeg(std::span<const uint8_t> data) {
    if (!LooksLikeJpeg(data)) return std::nullopt;
    int w = 0, h = 0;
    uint8_t* rgb = nullptr;
    if (!DecodeJpegInto(data.data(), data.size(), &w, &h, &rgb)) return std::nullopt;
    DecodedImage out;
    out.width = w;
    out.height = h;
    out.hasAlpha = false;
    out.pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = Color32(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 255);
    std::free(rgb);
    return out;
}

// ---- GIF -------------------------------------------------------------------------------------

namespace {

struct GifSource {
    std::span<const uint8_t> data;
    size_t offset = 0;
};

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

DecodedAnimation DecodeGif(std::span<const uint8_t> data) {
    DecodedAnimation out;
    if (!LooksLikeGif(data)) {
        out.error = "not a GIF image";
        return out;
    }
    GifSource source{data, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, GifRead, &error);
    if (!gif) {
        out.error = GifErrorString(error) ? GifErrorString(error) : "cannot open GIF";
        return out;
    }
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount <= 0 || gif->SWidth <= 0 || gif->SHeight <= 0 ||
        gif->SWidth > 16384 || gif->SHeight > 16384) {
        const char* msg = GifErrorString(gif->Error);
        out.error = msg ? msg : "damaged GIF";
        DGifCloseFile(gif, &error);
        return out;
    }
    const int W = gif->SWidth, H = gif->SHeight;
    out.width = W;
    out.height = H;
    std::vector<Color32> canvas(static_cast<size_t>(W) * H, Color32(0, 0, 0, 0));
    for (int f = 0; f < gif->ImageCount; ++f) {
        const SavedImage& img = gif->SavedImages[f];
        GraphicsControlBlock gcb;
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, f, &gcb);
        const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
        const std::vector<Color32> before = canvas;
        const int left = img.ImageDesc.Left, top = img.ImageDesc.Top;
        const int fw = img.ImageDesc.Width, fh = img.ImageDesc.Height;
        if (map && img.RasterBits) {
            for (int y = 0; y < fh; ++y) {
                const int cy = top + y;
                if (cy < 0 || cy >= H) continue;
                for (int x = 0; x < fw; ++x) {
                    const int cx = left + x;
                    if (cx < 0 || cx >= W) continue;
                    const int index = img.RasterBits[static_cast<size_t>(y) * fw + x];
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
        frame.pixels = canvas;
        out.frames.push_back(std::move(frame));
        out.delaysSeconds.push_back(gcb.DelayTime > 0 ? gcb.DelayTime / 100.0f : kDefaultFrameDelay);
        // What the next frame is drawn over.
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = std::max(top, 0); y < std::min(top + fh, H); ++y)
                for (int x = std::max(left, 0); x < std::min(left + fw, W); ++x)
                    canvas[static_cast<size_t>(y) * W + x] = Color32(0, 0, 0, 0);
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = before;
        }
    }
    DGifCloseFile(gif, &error);
    return out;
}

}  // namespace engine::render
