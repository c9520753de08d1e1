/*
 * Turns the frames of a GIF into pixel lists with the bottom row first and, on request, into one
 * texture per frame. Decode hands the bytes to the render codec and flips each frame;
 * CreateTextures then works from the stored result.
 */
#include "engine/render/GifDecoder.h"

#include <utility>

#include "render/ImageCodecs.h"

namespace engine {

GifImage GifDecoder::Decode(std::span<const uint8_t> bytes) {
    render::DecodedAnimation anim = render::DecodeGif(bytes);
    GifImage out;
    out.error = anim.error;
    // On failure only the error is filled in, so callers check it before the frames.
    if (!anim.error.empty()) return out;
    out.width = anim.width;
    out.height = anim.height;
    out.delaysSeconds = std::move(anim.delaysSeconds);
    out.frames.reserve(anim.frames.size());
    for (render::DecodedImage& frame : anim.frames) {
        // The codec delivers the top row first.
        render::FlipRowsInPlace(frame.pixels, frame.width, frame.height);
        out.frames.push_back(std::move(frame.pixels));
    }
    return out;
}

std::vector<std::unique_ptr<Texture2D>> GifImage::CreateTextures() const {
    std::vector<std::unique_ptr<Texture2D>> textures;
    textures.reserve(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        auto texture = std::make_unique<Texture2D>(width, height, TextureFormat::RGBA32);
        texture->set_name("GIF frame " + std::to_string(i));
        // Copied, not moved, so the image stays whole and can make textures again; the caller owns
        // each set.
        texture->cpuPixels() = frames[i];
        texture->Apply();
        textures.push_back(std::move(texture));
    }
    return textures;
}

}  // namespace engine
