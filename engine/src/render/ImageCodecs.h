// Image file coding for textures: PNG through libpng, JPEG through libjpeg, GIF through giflib.
// Images here are top row first, as the files store them; textures flip them. Pure functions,
// any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine::render {

struct DecodedImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = true;
    std::vector<Color32> pixels;  // width * height, top row first
};

// What decoding may spend, whatever a file's header claims: pixels of one image (64 MiB as
// RGBA), and frames times canvas area of one animation (each frame is kept whole).
constexpr int64_t kMaxImagePixels = int64_t{1} << 24;
constexpr int64_t kMaxAnimationPixels = int64_t{1} << 25;

// Top row first to bottom row first, or back, in place.
void FlipRowsInPlace(std::vector<Color32>& pixels, int width, int height);

bool LooksLikePng(std::span<const uint8_t> data);
bool LooksLikeJpeg(std::span<const uint8_t> data);
bool LooksLikeGif(std::span<const uint8_t> data);

// None for a damaged file or one past the pixel budget; `error`, when given, then says why.
std::optional<DecodedImage> DecodePng(std::span<const uint8_t> data, std::string* error = nullptr);
std::optional<DecodedImage> DecodeJpeg(std::span<const uint8_t> data, std::string* error = nullptr);
// PNG bytes of `width` x `height` pixels, top row first or bottom row first; `withAlpha` false
// writes RGB. Empty on failure.
std::vector<uint8_t> EncodePng(std::span<const Color32> pixels, int width, int height, bool bottomRowFirst,
                               bool withAlpha);

struct DecodedAnimation {
    int width = 0;
    int height = 0;
    std::vector<DecodedImage> frames;  // each the whole canvas after that frame was drawn, top row first
    std::vector<float> delaysSeconds;
    std::string error;  // set when decoding failed
};
// Refuses a canvas past the pixel budget and frames times area past the animation budget.
DecodedAnimation DecodeGif(std::span<const uint8_t> data);

}  // namespace engine::render
