// RemoteImageCache: pictures that the platform names by web address (provider logos, badge and
// reward images, offer icons), downloaded once per address and kept for the rest of the run. A GIF
// is decoded into its frames with their delays; any other file is loaded as a still picture.
// Only https addresses are fetched; a download is capped in bytes, in picture size and in GIF
// frames, and only a 2xx answer that decodes is cached (an error page is not, so the address can be
// tried again). Requests for an address that is being downloaded wait for that one download.
// Static, main thread; downloads run on the platform client's HTTP client.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/render/Texture.h"

namespace KorrinSDK {

class RemoteImageCache {
public:
    struct ImageData {
        std::string URL;                                       // the address; the cache key
        std::unique_ptr<engine::Texture2D> texture;            // the still picture; none for a GIF
        std::vector<std::unique_ptr<engine::Texture2D>> frames;  // the GIF frames, in order
        std::vector<float> frameDelays;                        // seconds, parallel to frames
        bool isReady = false;

        bool HasFrames() const { return !frames.empty(); }
    };
    using Image = std::shared_ptr<const ImageData>;
    using Action = std::function<void(const Image&)>;

    // Budgets of one download.
    static constexpr std::size_t kMaxBytes = 8u << 20;
    static constexpr int kMaxSide = 2048;
    static constexpr std::size_t kLimitedFrames = 100;
    static constexpr std::size_t kMaxFrames = 400;  // also when the caller asks for every frame

    // The picture at `address`, or none (no request for an empty address). `action` runs with the
    // picture on success only. limit keeps at most the first 100 GIF frames.
    static engine::Task<Image> DownloadIconImage(std::string address, Action action = nullptr, bool limit = true);

    // The finished downloads, in finishing order.
    static std::vector<Image> CachedImages();

private:
    // Puts the start-of-process state back at every engine start (stored values are kept).
    static const bool kRunReset;
    static engine::Task<Image> Fetch(std::string address, bool limit);
    static std::shared_ptr<ImageData> Decode(const std::string& address, const std::string& bytes, bool limit);
};

}  // namespace KorrinSDK
