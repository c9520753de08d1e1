// RemoteImageCache: pictures that the platform names by web address, downloaded once per address.
// This form downloads nothing and answers every address with no picture (what a failed download
// gives); the downloads join here with the client's pictures. Static, main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/render/Texture.h"

namespace KorrinSDK {

class RemoteImageCache {
public:
    struct ImageData {
        std::string URL;
        std::unique_ptr<engine::Texture2D> texture;
        bool isReady = false;
    };
    using Image = std::shared_ptr<const ImageData>;
    using Action = std::function<void(const Image&)>;

    // The picture at `address`, or none; `action` runs with the picture on success only.
    static engine::Task<Image> DownloadIconImage(std::string /*address*/, Action /*action*/ = nullptr,
                                                 bool /*limit*/ = true) {
        return engine::Task<Image>::FromResult(nullptr);
    }
};

}  // namespace KorrinSDK
