// GifDecoder: turns the bytes of a GIF file into its frames, each a whole picture (the frame drawn
// over what the earlier frames left, as a player shows it), with how long each is shown. Decoding
// makes no engine objects, so it may run on any thread; the textures are made from the result on
// the main thread and belong to the caller. Files past the decoding budgets are refused.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct GifImage {
    int width = 0;
    int height = 0;
    std::vector<std::vector<Color32>> frames;  // width * height each, bottom row first as in a texture
    std::vector<float> delaysSeconds;          // one per frame; 0.1 where the file names none
    std::string error;                         // why decoding failed ("" on success)

    bool ok() const { return error.empty() && !frames.empty(); }
    // One applied RGBA32 texture per frame. Main thread.
    std::vector<std::unique_ptr<Texture2D>> CreateTextures() const;
};

class GifDecoder {
public:
    static GifImage Decode(std::span<const uint8_t> bytes);
};

}  // namespace engine
