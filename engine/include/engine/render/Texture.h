// Textures: images the renderer samples. Texture2D keeps a CPU copy of its pixels that game code
// reads and writes, and a device copy that drawing samples, refreshed by Apply (as on a GPU, a
// SetPixel is not seen by rendering until Apply). RenderTexture is an off-screen colour and depth
// target that cameras draw into; RenderTexture::active is where ReadPixels reads from.
// Main thread only. Pixel (0, 0) is the bottom-left corner; rows go upwards. Whoever creates a
// texture owns it (a member, a unique_ptr, or the AssetStore for engine-owned ones).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/core/Object.h"

namespace engine {

enum class TextureFormat { RGBA32, RGB24, ARGB32 };
enum class RenderTextureFormat { ARGB32, Default };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };

// A read-only view of a texture's device pixels (what drawing samples).
struct TexelView {
    int width = 0;
    int height = 0;
    const Color32* pixels = nullptr;  // width * height, bottom row first
};

class Texture : public Object {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filterMode_; }
    void set_filterMode(FilterMode mode) { filterMode_ = mode; }
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void set_wrapMode(TextureWrapMode mode) { wrapMode_ = mode; }

    // The device copy, as the renderer and Graphics.Blit see it.
    virtual TexelView deviceTexels() const = 0;

    // Samples a view at normalised coordinates with the given filter and wrap (bilinear samples
    // between pixel centres, as a GPU does).
    static Color Sample(const TexelView& view, float u, float v, FilterMode filter, TextureWrapMode wrap);

protected:
    Texture() = default;
    int width_ = 0;
    int height_ = 0;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
};

class Texture2D final : public Texture {
public:
    // The largest side the device accepts.
    static constexpr int kMaxSize = 16384;

    Texture2D() = default;  // empty (0 x 0); for the type registry
    // A texture of transparent black (opaque black for RGB24). An invalid size logs an error and
    // gives an empty texture.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    TextureFormat format() const { return format_; }
    int mipmapCount() const { return 1; }

    // CPU pixels. Coordinates outside the texture follow the wrap mode (clamped when Clamp).
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Bilinear sample at normalised coordinates, following the wrap mode.
    Color GetPixelBilinear(float u, float v) const;
    std::vector<Color> GetPixels() const;
    // A block; a block reaching outside the texture logs an error and gives nothing.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    std::vector<Color32> GetPixels32() const;

    // Writes outside the texture are ignored. Formats without alpha store an alpha of 1.
    void SetPixel(int x, int y, const Color& color);
    void SetPixel32(int x, int y, Color32 color);
    // The array must hold width * height colours (else an error is logged and nothing changes).
    void SetPixels(std::span<const Color> colors);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    void SetPixels32(std::span<const Color32> colors);

    // Uploads the CPU pixels to the device copy.
    void Apply(bool updateMipmaps = true);

    // New size (and format); the content becomes transparent black on both copies.
    bool Reinitialize(int width, int height);
    bool Reinitialize(int width, int height, TextureFormat format, bool hasMipMap = false);
    bool Resize(int width, int height) { return Reinitialize(width, height); }
    bool Resize(int width, int height, TextureFormat format, bool hasMipMap = false) {
        return Reinitialize(width, height, format, hasMipMap);
    }

    // Copies `source` (pixels of RenderTexture::active, from its bottom-left corner) to the CPU
    // pixels at (destX, destY). Parts outside either image are skipped with an error log.
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

    // PNG bytes of the CPU pixels (RGBA, or RGB for RGB24).
    std::vector<uint8_t> EncodeToPNG() const;
    // Replaces size, format and pixels with a decoded PNG (RGBA32) or JPEG (RGB24) and applies.
    // Data that is neither, or is damaged, returns false and leaves the texture as it was.
    bool LoadImage(std::span<const uint8_t> data);

    TexelView deviceTexels() const override;

    // Engine-internal: direct pixel access (CPU copy, then device copy).
    std::vector<Color32>& cpuPixels() { return cpu_; }
    std::vector<Color32>& devicePixels() { return device_; }

private:
    bool Allocate(int width, int height, TextureFormat format);
    Color32 Stored(Color32 c) const;

    TextureFormat format_ = TextureFormat::RGBA32;
    std::vector<Color32> cpu_;
    std::vector<Color32> device_;
};

struct RenderTextureDescriptor {
    int width = 0;
    int height = 0;
    int depthBufferBits = 0;  // 0: no depth buffer (no depth test when drawing into it)
    RenderTextureFormat colorFormat = RenderTextureFormat::ARGB32;
};

class RenderTexture final : public Texture {
public:
    RenderTexture() = default;  // empty (0 x 0); for the type registry
    // depth is 0, 16, 24 or 32 bits; 0 means no depth buffer.
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    explicit RenderTexture(const RenderTextureDescriptor& desc);
    ~RenderTexture() override;

    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    RenderTextureDescriptor descriptor() const { return {width_, height_, depth_, format_}; }

    // Buffers are made on first use; Release frees them (they come back, cleared, when used).
    bool Create();
    void Release();
    bool IsCreated() const { return created_; }

    // Where ReadPixels reads from; null means the screen.
    static RenderTexture* active();
    static void set_active(RenderTexture* target);

    // A pooled target for short use; give it back with ReleaseTemporary. A released one of the same
    // description is handed out again (its content is then whatever was left in it).
    static RenderTexture* GetTemporary(int width, int height, int depthBuffer = 0,
                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static RenderTexture* GetTemporary(const RenderTextureDescriptor& desc);
    static void ReleaseTemporary(RenderTexture* temp);
    // Tests and shutdown: frees every pooled target.
    static void ReleaseAllTemporary();

    TexelView deviceTexels() const override;

    // Engine-internal: the buffers drawing writes (created on demand). Depth runs 0 (near) to 1.
    std::vector<Color32>& colorBuffer();
    std::vector<float>& depthBuffer();

private:
    void EnsureCreated();

    int depth_ = 0;
    RenderTextureFormat format_ = RenderTextureFormat::ARGB32;
    bool created_ = false;
    std::vector<Color32> color_;
    std::vector<float> depthValues_;
};

// The engine's image coding, also reachable as Texture2D members.
class ImageConversion {
public:
    static std::vector<uint8_t> EncodeToPNG(const Texture2D& texture) { return texture.EncodeToPNG(); }
    static bool LoadImage(Texture2D& texture, std::span<const uint8_t> data) {
        return texture.LoadImage(data);
    }
};

}  // namespace engine
