#include "engine/render/GifDecoder.h"

#include "render/ImageCodecs.h"

namespace engine {

GifImage GifDecoder::Decode(std::span<const uint8_t> bytes) {
    render::DecodedAnimation anim = render::DecodeGif(bytes);
    GifImage out;
    out.error = anim.error;
    if (!anim.error.empty()) return out;
    out.width = anim.width;
    out.height = anim.height;
    out.delaysSeconds = std::move(anim.delaysSeconds);
    for (size_t i = 0; i < anim.frames.size(); ++i) {
        const render::DecodedImage& frame = anim.frames[i];
        auto texture = std::make_unique<Texture2D>(frame.width, frame.height, TextureFormat::RGBA32);
        texture->set_name("GIF frame " + std::to_string(i));
        texture->cpuPixels() = render::FlipRows(frame.pixels, frame.width, frame.height);
        texture->Apply();
        out.frames.push_back(std::move(texture));
    }
    return out;
}

}  // namespace engine
