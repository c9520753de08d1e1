// PNG encoding of a 256 x 256 icon texture (a soft gradient with a round mask, like a rendered
// icon) through the texture, beside one pass of libpng's simplified writer over the same pixels.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "SideBySide.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr int kSize = 256;

std::vector<Color32> IconPixels() {
    std::vector<Color32> pixels;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = static_cast<float>(x - kSize / 2), dy = static_cast<float>(y - kSize / 2);
            const bool inside = dx * dx + dy * dy < 120.0f * 120.0f;
            pixels.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>((x + y) / 2),
                              static_cast<uint8_t>(inside ? 255 : 0)});
        }
    return pixels;
}

// One write into a buffer of the largest size the image can take.
size_t OnePass(const std::vector<Color32>& pixels, std::vector<uint8_t>& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kSize;
    image.height = kSize;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return 0;
    out.resize(size);
    return size;
}

void BM_EncodeIconPng(benchmark::State& state) {
    EngineOptions options;
    options.logToStderr = false;
    Engine::Initialize(options);
    const std::vector<Color32> pixels = IconPixels();
    Texture2D texture(kSize, kSize);
    texture.SetPixels32(pixels);
    std::vector<uint8_t> plain;
    size_t bytes = 0;
    bench::SideBySide(
        state, 1, [&] { bytes += texture.EncodeToPNG().size(); }, [&] { bytes += OnePass(pixels, plain); });
    benchmark::DoNotOptimize(bytes);
    Engine::Shutdown();
}
BENCHMARK(BM_EncodeIconPng)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
