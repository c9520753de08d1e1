// TexelSampler: one texture view sampled many times with one filter and one wrap mode, as the
// rasterizer does for every pixel of a draw. Texture::Sample is this with a sampler made for one
// call, so both give the same colours to the bit. What would otherwise cost a division per texel
// is settled once: a repeating side whose size is a power of two wraps by a mask, and bytes become
// channels through a table. Plain value; the view must outlive it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine::render {

class TexelSampler {
public:
    TexelSampler() = default;
    TexelSampler(const TexelView& view, FilterMode filter, TextureWrapMode wrap)
        : pixels_(view.pixels), width_(view.width), height_(view.height), wrap_(wrap),
          point_(filter == FilterMode::Point), maskX_(RepeatMask(view.width, wrap)),
          maskY_(RepeatMask(view.height, wrap)) {}

    // False for an empty view: its samples are transparent black.
    bool valid() const { return width_ > 0 && height_ > 0 && pixels_; }

    Color Sample(float u, float v) const {
        if (!valid()) return Color(0, 0, 0, 0);
        if (!std::isfinite(u) || !std::isfinite(v)) return Channels(Fetch(WrapX(0), WrapY(0)));
        if (point_) {
            const int x = static_cast<int>(std::floor(u * static_cast<float>(width_)));
            const int y = static_cast<int>(std::floor(v * static_cast<float>(height_)));
            return Channels(Fetch(WrapX(x), WrapY(y)));
        }
        // Bilinear, between pixel centres.
        const float fx = u * static_cast<float>(width_) - 0.5f;
        const float fy = v * static_cast<float>(height_) - 0.5f;
        const float x0f = std::floor(fx), y0f = std::floor(fy);
        const float tx = fx - x0f, ty = fy - y0f;
        const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
        const int xa = WrapX(x0), xb = WrapX(x0 + 1);
        const int ya = WrapY(y0), yb = WrapY(y0 + 1);
        const Color c00 = Channels(Fetch(xa, ya)), c10 = Channels(Fetch(xb, ya));
        const Color c01 = Channels(Fetch(xa, yb)), c11 = Channels(Fetch(xb, yb));
        return Color::LerpUnclamped(Color::LerpUnclamped(c00, c10, tx), Color::LerpUnclamped(c01, c11, tx), ty);
    }

    // A texel index under a wrap mode (out-of-range indices follow the mode).
    static int Wrap(int i, int n, TextureWrapMode mode) {
        if (n <= 0) return 0;
        switch (mode) {
            case TextureWrapMode::Repeat:
                return ((i % n) + n) % n;
            case TextureWrapMode::Clamp:
                return std::clamp(i, 0, n - 1);
            case TextureWrapMode::Mirror: {
                const int period = 2 * n;
                const int m = ((i % period) + period) % period;
                return m < n ? m : period - 1 - m;
            }
            case TextureWrapMode::MirrorOnce:
                return std::clamp(i < 0 ? -i - 1 : i, 0, n - 1);
        }
        return 0;
    }

private:
    // Byte to channel: b / 255, the same value Color's conversion divides out.
    static constexpr std::array<float, 256> kChannel = [] {
        std::array<float, 256> table{};
        for (int b = 0; b < 256; ++b) table[static_cast<size_t>(b)] = static_cast<float>(b) / 255.0f;
        return table;
    }();

    static int RepeatMask(int n, TextureWrapMode wrap) {
        return wrap == TextureWrapMode::Repeat && n > 0 && (n & (n - 1)) == 0 ? n - 1 : -1;
    }
    // For a power of two, ((i % n) + n) % n is the low bits of i.
    int WrapX(int i) const { return maskX_ >= 0 ? i & maskX_ : Wrap(i, width_, wrap_); }
    int WrapY(int i) const { return maskY_ >= 0 ? i & maskY_ : Wrap(i, height_, wrap_); }
    Color32 Fetch(int x, int y) const { return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + x]; }
    static Color Channels(Color32 c) { return {kChannel[c.r], kChannel[c.g], kChannel[c.b], kChannel[c.a]}; }

    const Color32* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    TextureWrapMode wrap_ = TextureWrapMode::Repeat;
    bool point_ = true;
    int maskX_ = -1;
    int maskY_ = -1;
};

}  // namespace engine::render
