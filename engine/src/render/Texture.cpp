/*
 * Holds the pixel storage of textures and render targets, all in main memory. A Texture2D has two
 * copies: the pixel methods read and write cpu_, and Apply copies it to device_, which
 * deviceTexels exposes. A RenderTexture allocates its buffers on first use, and temporaries are
 * recycled through a pool. The active target is one shared pointer, which ReadPixels uses as its
 * source.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/diag/Debug.h"
#include "render/ImageCodecs.h"
#include "render/TexelSampler.h"

namespace engine {

namespace {

// Rows lie one after another, so the index is y * width + x after wrapping. The view must hold
// pixels: for an empty side Wrap returns 0, and the read would still happen.
Color32 Fetch(const TexelView& view, int x, int y, TextureWrapMode wrap) {
    return view
        .pixels[static_cast<size_t>(render::TexelSampler::Wrap(y, view.height, wrap)) * view.width +
                render::TexelSampler::Wrap(x, view.width, wrap)];
}

bool ValidSize(int width, int height) {
    return width > 0 && height > 0 && width <= Texture2D::kMaxSize && height <= Texture2D::kMaxSize;
}

}  // namespace

Color Texture::Sample(const TexelView& view, float u, float v, FilterMode filter, TextureWrapMode wrap) {
    return render::TexelSampler(view, filter, wrap).Sample(u, v);
}

// ---- Texture2D -------------------------------------------------------------------------------

Texture2D::Texture2D(int width, int height, TextureFormat format, bool /*mipChain*/) {
    if (!Allocate(width, height, format))
        Debug::LogError("Texture2D: invalid size " + std::to_string(width) + " x " + std::to_string(height));
}

// The size is checked before anything changes, so a failure leaves the old texture whole. It logs
// nothing; the callers report in their own words. Success discards the old pixels.
bool Texture2D::Allocate(int width, int height, TextureFormat format) {
    if (!ValidSize(width, height)) return false;
    width_ = width;
    height_ = height;
    format_ = format;
    const Color32 blank = format == TextureFormat::RGB24 ? Color32(0, 0, 0, 255) : Color32(0, 0, 0, 0);
    cpu_.assign(static_cast<size_t>(width) * height, blank);
    // deviceTexels pairs width_ and height_ with device_, so both copies must change size
    // together, without waiting for Apply.
    device_ = cpu_;
    return true;
}

// RGB24 has no alpha, so its pixels are kept opaque: (10, 20, 30, 40) is stored as (10, 20, 30,
// 255). Other formats pass through unchanged.
Color32 Texture2D::Stored(Color32 c) const {
    if (format_ == TextureFormat::RGB24) c.a = 255;
    return c;
}

// Coordinates outside the texture follow the wrap mode: with Repeat and a width of 4, x = -1 reads
// column 3.
Color32 Texture2D::GetPixel32(int x, int y) const {
    if (cpu_.empty()) return Color32(0, 0, 0, 0);
    return Fetch(TexelView{width_, height_, cpu_.data()}, x, y, wrapMode_);
}

Color Texture2D::GetPixel(int x, int y) const {
    return Color(GetPixel32(x, y));
}

// Samples cpu_, so it sees writes that Apply has not yet published.
Color Texture2D::GetPixelBilinear(float u, float v) const {
    return Sample(TexelView{width_, height_, cpu_.data()}, u, v, FilterMode::Bilinear, wrapMode_);
}

std::vector<Color> Texture2D::GetPixels() const {
    return std::vector<Color>(cpu_.begin(), cpu_.end());
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ ||
        y + blockHeight > height_) {
        Debug::LogError("Texture2D.GetPixels: block outside the texture '" + name() + "'", this);
        return {};
    }
    // The result is packed row by row, starting at row y. A 2 x 2 block at (1, 2) in a texture 4
    // wide takes indices 9, 10, 13 and 14.
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(blockWidth) * blockHeight);
    for (int row = y; row < y + blockHeight; ++row)
        for (int col = x; col < x + blockWidth; ++col)
            out.emplace_back(cpu_[static_cast<size_t>(row) * width_ + col]);
    return out;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    return cpu_;
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    // Writes outside are dropped silently; unlike reads, they do not wrap.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    cpu_[static_cast<size_t>(y) * width_ + x] = Stored(color);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    SetPixel32(x, y, Color32(color));
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    SetPixels(0, 0, width_, height_, colors);
}

// The block is checked as a whole first, so a refused call writes nothing. Surplus colours are
// ignored, whereas SetPixels32 wants the exact count.
void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors) {
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ ||
        y + blockHeight > height_ || colors.size() < static_cast<size_t>(blockWidth) * blockHeight) {
        Debug::LogError(
            "Texture2D.SetPixels: the block or the colour array does not fit the texture '" + name() + "'",
            this);
        return;
    }
    size_t i = 0;
    for (int row = y; row < y + blockHeight; ++row)
        for (int col = x; col < x + blockWidth; ++col)
            cpu_[static_cast<size_t>(row) * width_ + col] = Stored(Color32(colors[i++]));
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
    if (colors.size() != cpu_.size()) {
        Debug::LogError("Texture2D.SetPixels32: the array holds " + std::to_string(colors.size()) +
                            " colours, the texture '" + name() + "' " + std::to_string(cpu_.size()),
                        this);
        return;
    }
    for (size_t i = 0; i < colors.size(); ++i) cpu_[i] = Stored(colors[i]);
}

// Copies the whole texture however little changed, so it is best called once after a batch of
// writes.
void Texture2D::Apply(bool /*updateMipmaps*/) {
    device_ = cpu_;
}

bool Texture2D::Reinitialize(int width, int height) {
    return Reinitialize(width, height, format_, false);
}

// Success leaves a blank texture, failure the old one with its pixels.
bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool /*hasMipMap*/) {
    if (!Allocate(width, height, format)) {
        Debug::LogError(
            "Texture2D.Reinitialize: invalid size " + std::to_string(width) + " x " + std::to_string(height),
            this);
        return false;
    }
    return true;
}

// Copies from the active render texture into cpu_ only; Apply must follow before deviceTexels
// shows the result.
void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool /*recalculateMipMaps*/) {
    RenderTexture* src = RenderTexture::active();
    if (!src) {
        Debug::LogError(
            "Texture2D.ReadPixels: no active render texture to read from (the screen has no pixels here)",
            this);
        return;
    }
    // Creates the target's buffers if needed, so one never drawn to reads as transparent black.
    const TexelView view = src->deviceTexels();
    const int sx = static_cast<int>(std::lround(source.x)), sy = static_cast<int>(std::lround(source.y));
    const int sw = static_cast<int>(std::lround(source.width)),
              sh = static_cast<int>(std::lround(source.height));
    bool clipped = false;
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            const int rx = sx + x, ry = sy + y, dx = destX + x, dy = destY + y;
            // Source and destination are tested per pixel, so the part that fits is still copied.
            // Reading 4 columns from x = 6 of a target 8 wide copies columns 6 and 7 and skips
            // two. The flag keeps it to one error per call.
            if (rx < 0 || ry < 0 || rx >= view.width || ry >= view.height || dx < 0 || dy < 0 ||
                dx >= width_ || dy >= height_) {
                clipped = true;
                continue;
            }
            cpu_[static_cast<size_t>(dy) * width_ + dx] =
                Stored(view.pixels[static_cast<size_t>(ry) * view.width + rx]);
        }
    }
    if (clipped) Debug::LogError("Texture2D.ReadPixels: trying to read or write pixels out of bounds", this);
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    if (cpu_.empty()) return {};
    return render::EncodePng(cpu_, width_, height_, true, format_ != TextureFormat::RGB24);
}

// Data that looks like neither PNG nor JPEG returns false without a log, since no decoder has set
// an error. The current pixels survive every failure.
bool Texture2D::LoadImage(std::span<const uint8_t> data) {
    std::optional<render::DecodedImage> image;
    std::string error;
    if (render::LooksLikePng(data))
        image = render::DecodePng(data, &error);
    else if (render::LooksLikeJpeg(data))
        image = render::DecodeJpeg(data, &error);
    if (!image) {
        if (!error.empty()) Debug::LogError("Texture2D.LoadImage: " + error, this);
        return false;
    }
    if (!Allocate(image->width, image->height, image->hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24)) {
        Debug::LogError("Texture2D.LoadImage: the image is " + std::to_string(image->width) + " x " +
                            std::to_string(image->height) + ", past the largest texture side of " +
                            std::to_string(kMaxSize) + "; the texture '" + name() + "' is left as it was",
                        this);
        return false;
    }
    // The decoder's last row becomes row 0. This has to happen before the pixels are moved out.
    render::FlipRowsInPlace(image->pixels, image->width, image->height);
    cpu_ = std::move(image->pixels);
    // Allocate left device_ blank, so the decoded pixels must be published here.
    Apply();
    return true;
}

// The view points into device_ and owns nothing; reallocating or destroying the texture
// invalidates it.
TexelView Texture2D::deviceTexels() const {
    return TexelView{width_, height_, device_.data()};
}

// ---- RenderTexture ---------------------------------------------------------------------------

namespace {

// Not owned. The destructor of the active target resets it, so it does not outlive that target.
RenderTexture* gActive = nullptr;

// Rounds up to 16, 24 or 32 bits: 1 gives 16, 20 gives 24. Zero or less means no depth buffer.
int NormaliseDepthBits(int depth) {
    return depth > 0 ? (depth <= 16 ? 16 : depth <= 24 ? 24 : 32) : 0;
}

// Owns the temporaries. A released entry stays allocated, ready for a request with the same
// descriptor.
struct TemporaryPool {
    struct Entry {
        std::unique_ptr<RenderTexture> texture;
        bool inUse = false;
    };
    std::vector<Entry> entries;
};

TemporaryPool& Pool() {
    static TemporaryPool pool;
    return pool;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format) {
    if (!ValidSize(width, height)) {
        Debug::LogError("RenderTexture: invalid size " + std::to_string(width) + " x " +
                        std::to_string(height));
    } else {
        width_ = width;
        height_ = height;
    }
    depth_ = NormaliseDepthBits(depth);
    format_ = format;
    filterMode_ = FilterMode::Bilinear;
    wrapMode_ = TextureWrapMode::Clamp;
}

RenderTexture::RenderTexture(const RenderTextureDescriptor& desc)
    : RenderTexture(desc.width, desc.height, desc.depthBufferBits, desc.colorFormat) {}

RenderTexture::~RenderTexture() {
    if (gActive == this) gActive = nullptr;
}

bool RenderTexture::Create() {
    EnsureCreated();
    return created_;
}

// Does nothing once created, so each accessor may call it freely. Without depth bits the depth
// buffer stays empty; otherwise it starts at 1.0.
void RenderTexture::EnsureCreated() {
    if (created_ || width_ <= 0 || height_ <= 0) return;
    const size_t n = static_cast<size_t>(width_) * height_;
    color_.assign(n, Color32(0, 0, 0, 0));
    depthValues_.assign(depth_ > 0 ? n : 0, 1.0f);
    created_ = true;
}

void RenderTexture::Release() {
    color_.clear();
    // clear() alone keeps the capacity; this asks for the memory back. Size and format remain, so
    // the next access creates blank buffers again.
    color_.shrink_to_fit();
    depthValues_.clear();
    depthValues_.shrink_to_fit();
    created_ = false;
}

std::vector<Color32>& RenderTexture::colorBuffer() {
    EnsureCreated();
    return color_;
}

std::vector<float>& RenderTexture::depthBuffer() {
    EnsureCreated();
    return depthValues_;
}

// Even a const read may allocate. If creation is impossible the view is 0 x 0, which samplers
// treat as transparent black.
TexelView RenderTexture::deviceTexels() const {
    const_cast<RenderTexture*>(this)->EnsureCreated();
    return TexelView{created_ ? width_ : 0, created_ ? height_ : 0, color_.data()};
}

RenderTexture* RenderTexture::active() {
    return gActive;
}

void RenderTexture::set_active(RenderTexture* target) {
    gActive = target;
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBuffer,
                                           RenderTextureFormat format) {
    return GetTemporary(RenderTextureDescriptor{width, height, depthBuffer, format});
}

// Hands out a free match or adds a new entry. A reused texture keeps its earlier pixels, so the
// caller should clear it or draw over all of it.
RenderTexture* RenderTexture::GetTemporary(const RenderTextureDescriptor& desc) {
    for (auto& e : Pool().entries) {
        const RenderTextureDescriptor d = e.texture->descriptor();
        if (!e.inUse && d.width == desc.width && d.height == desc.height &&
            d.depthBufferBits == NormaliseDepthBits(desc.depthBufferBits) &&
            d.colorFormat == desc.colorFormat) {
            e.inUse = true;
            return e.texture.get();
        }
    }
    auto texture = std::make_unique<RenderTexture>(desc);
    texture->set_name("TempBuffer " + std::to_string(Pool().entries.size() + 1));
    // Taken before the move. The vector may relocate its entries as it grows, but the textures
    // themselves stay put.
    RenderTexture* out = texture.get();
    Pool().entries.push_back({std::move(texture), true});
    return out;
}

// Only marks the entry as free; nothing is deallocated. The pointer is matched by address, and a
// second release just warns.
void RenderTexture::ReleaseTemporary(RenderTexture* temp) {
    if (!temp) return;
    for (auto& e : Pool().entries) {
        if (e.texture.get() == temp) {
            if (!e.inUse)
                Debug::LogWarning("RenderTexture.ReleaseTemporary: '" + temp->name() +
                                  "' was already released");
            e.inUse = false;
            return;
        }
    }
    Debug::LogError("RenderTexture.ReleaseTemporary: '" + temp->name() + "' was not made by GetTemporary",
                    temp);
}

void RenderTexture::ReleaseAllTemporary() {
    // Destroys temporaries still in use too, so pointers to them dangle.
    Pool().entries.clear();
}

}  // namespace engine
