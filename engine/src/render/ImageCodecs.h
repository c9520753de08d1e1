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

// Top row first to bottom row first, or back.
std::vector<Color32> FlipRows(const std::vector<Color32>& pixels, int width, int height);

bool LooksLikePng(std::span<const uint8_t> data);
bool LooksLikeJpeg(std::span<const uint8_t> data);
bool LooksLikeGif(std::span<const uint8_t> data);

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> data);
std::optional<DecodedImage> DecodeJpeg(std::span<const uint8_t> data);
// PNG bytes; `withAlpha` false writes RGB. Empty on failure.
std::vector<uint8_t> EncodePng(const DecodedImage& image, bool withAlpha);

struct DecodedAnimation {
    int width = 0;
    int height = 0;
    std::vector<DecodedImage> frames;  // each the whole canvas after that frame was drawn
    std::vector<float> delaysSeconds;
    std::string error;  // set when decoding failed
};
DecodedAnimation DecodeGif(std::span<const uint8_t> data);

}  // namespace engine::render
