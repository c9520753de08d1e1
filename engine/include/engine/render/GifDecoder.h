// GifDecoder: turns the bytes of a GIF file into its frames, each a whole picture (the frame drawn
// over what the earlier frames left, as a player shows it), with how long each is shown. Any
// thread for decoding; the textures it returns belong to the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct GifImage {
    int width = 0;
    int height = 0;
    std::vector<std::unique_ptr<Texture2D>> frames;  // RGBA32, applied
    std::vector<float> delaysSeconds;                // one per frame; 0.1 where the file names none
    std::string error;                               // why decoding failed ("" on success)

    bool ok() const { return error.empty() && !frames.empty(); }
};

class GifDecoder {
public:
    static GifImage Decode(std::span<const uint8_t> bytes);
};

}  // namespace engine
