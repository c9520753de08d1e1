// IAssetsService: the framework's assets service as these subsystems use it: files downloaded
// from web addresses into the app's temporary cache, answered from the cache while the cached
// version is current. Main thread; implemented by AssetsService, the core's configurable one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/CoreService.h"

namespace Velloran {

class AssetFileDownloadRequest;

class IAssetsService : public virtual ICoreServiceBase {
public:
    using RequestCallback = std::function<void(std::shared_ptr<AssetFileDownloadRequest>)>;

    virtual std::shared_ptr<AssetFileDownloadRequest> DownloadTemporaryResource(
        const std::string& url, uint32_t resourceVersion, std::function<void(float)> progressChangedTo,
        RequestCallback succeeded, RequestCallback failed) = 0;
    virtual bool IsTemporaryResourceUpToDate(const std::string& url, uint32_t version) = 0;
    virtual std::string GetCachedTemporaryResourcePath(const std::string& url) = 0;
    virtual void DeleteTemporaryResource(const std::string& url) = 0;
};

}  // namespace Velloran
