// AssetsService: downloads files from web addresses into the app's temporary cache folder and
// keeps a meta file (version, mime type, extension) beside each, so a later request for the same
// address and version is answered from the cache. Cache files are named by a hash of the address.
// Main thread (downloads complete at the engine's frame pump); created by the core.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/Http.h"
#include "framework/assets/IAssetsService.h"

namespace Velloran {

class AssetFileDownloadRequest {
public:
    bool IsDone = false;
    bool IsSuccessful = false;
    int StatusCode = 0;
    std::string Error;
    std::string DestinationPath;  // the cached file's full path
    std::string DownloadedFileLocation;
    std::string FileUrl;

    std::string relativeSavePath;
    uint32_t resourceVersion = 0;
    engine::HttpRequestHandle download;
    IAssetsService::RequestCallback succeeded;
    IAssetsService::RequestCallback failed;
};

namespace Assets {

class AssetsService : public CoreService, public IAssetsService {
public:
    std::shared_ptr<AssetFileDownloadRequest> DownloadTemporaryResource(
        const std::string& url, uint32_t resourceVersion, std::function<void(float)> progressChangedTo,
        RequestCallback succeeded, RequestCallback failed) override;
    bool IsTemporaryResourceUpToDate(const std::string& url, uint32_t version) override;
    std::string GetCachedTemporaryResourcePath(const std::string& url) override;
    void DeleteTemporaryResource(const std::string& url) override;

    // "Temp/<hash of the address>" (without the extension added after download).
    static std::string RelativePathFor(const std::string& url);
    static std::string ExtensionForMimeType(const std::string& mimeType);
    // The client downloads go through: the process-wide one unless given (a deployment that trusts
    // its own authority).
    static void UseHttpClient(std::shared_ptr<engine::HttpClient> client);

private:
    struct Meta {
        uint32_t version = 0;
        std::string mimeType;
        std::string extension;
    };
    static std::string FullPath(const std::string& relative);
    static std::optional<Meta> ReadMeta(const std::string& basePath);
    static void Finish(const std::shared_ptr<AssetFileDownloadRequest>& request, bool success);
    static void OnDownloaded(const std::shared_ptr<AssetFileDownloadRequest>& request,
                             const engine::HttpResponse& response,
                             const std::function<void(float)>& progress);
};

}  // namespace Assets
}  // namespace Velloran
