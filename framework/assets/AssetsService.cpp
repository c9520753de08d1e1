/*
 * Fetches files over HTTP into the temporary cache folder and answers repeat requests from there.
 * A request consults the meta file first: a version at least as high as asked, with its file
 * present, finishes at once; otherwise the download goes out and OnDownloaded stores the body,
 * then the meta file, then gives the body its extension. Requests end in Finish, after the error
 * or the paths are filled in. Parsed meta files are remembered in a process-wide map without a
 * lock, so all of this belongs on one thread.
 */
#include "framework/assets/AssetsService.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include <sys/stat.h>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/text/JsonText.h"
#include "engine/text/StringUtil.h"
#include "framework/config/ConfigTools.h"
#include "framework/logging/Log.h"
#include "framework/utility/Json.h"
#include "framework/utility/Redaction.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran::Assets {

VELLORAN_REGISTER(AssetsService, "Velloran.Assets.AssetsService", CoreService, IAssetsService) {
    Declare(type).RequiredServices({});  // a built-in: needs no other service
}

namespace fs = std::filesystem;

namespace {

const LogChannel kAssetsServiceLog("Velloran.Assets.AssetsService");

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string MimeTypeOf(const engine::HttpResponse& response) {
    const std::string* header = response.FindHeader("Content-Type");
    if (!header) return "";
    // Parameters after the semicolon are dropped: "Image/PNG; q=1" becomes "image/png". With no
    // semicolon, find gives npos and substr keeps the whole header.
    std::string type = header->substr(0, header->find(';'));
    while (!type.empty() && type.back() == ' ') type.pop_back();
    while (!type.empty() && type.front() == ' ') type.erase(type.begin());
    return engine::StringUtil::ToLowerInvariant(type);
}

// The error_code form lets a missing file or a failed delete pass silently, which the callers rely
// on when they delete names that may not exist.
void Remove(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// Meta files read in this process, by path, with the size and time of change they had then: a
// cached asset asked for again costs one look at its meta file instead of a read and a parse.
struct KnownMeta {
    off_t size = 0;
    timespec changed{};
    bool damaged = false;
    uint32_t version = 0;
    std::string mimeType;
    std::string extension;
};
// On reaching this many entries ReadMeta empties the whole map; that costs only re-reading, since
// the files hold the truth.
constexpr std::size_t kKnownMetaBudget = 4096;
std::unordered_map<std::string, KnownMeta>& KnownMetas() {
    static std::unordered_map<std::string, KnownMeta> known;
    return known;
}
ENGINE_RUN_RESET([] { KnownMetas().clear(); });

}  // namespace

std::string AssetsService::RelativePathFor(const std::string& url) {
    // Only a hash of the address names the file: no part of an address reaches the file system.
    return "Temp/" + ConfigTools::GetChecksum(url);
}

std::string AssetsService::FullPath(const std::string& relative) {
    std::string root = engine::Application::temporaryCachePath();
    if (root.empty()) return relative;
    if (root.back() != '/') root += '/';
    return root + relative;
}

// Expects the lower-case form MimeTypeOf yields. An unlisted type gives no extension and the file
// keeps its bare hash name. An extension added here must also join the list in
// DeleteTemporaryResource, or its files stay behind.
std::string AssetsService::ExtensionForMimeType(const std::string& mimeType) {
    if (mimeType == "video/mp4") return ".mp4";
    if (mimeType == "text/html") return ".html";
    if (mimeType == "image/png") return ".png";
    if (mimeType == "image/gif") return ".gif";
    if (mimeType == "image/jpg" || mimeType == "image/jpeg") return ".jpg";
    return "";
}

// Gives nothing when there is no meta file, throws when there is one that cannot be understood,
// and otherwise answers from the remembered copy while size and time of change still match.
std::optional<AssetsService::Meta> AssetsService::ReadMeta(const std::string& basePath) {
    const std::string path = basePath + ".meta";
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        KnownMetas().erase(path);
        return std::nullopt;
    }
    auto known = KnownMetas().find(path);
    const bool same = known != KnownMetas().end() && known->second.size == info.st_size &&
                      known->second.changed.tv_sec == info.st_mtim.tv_sec &&
                      known->second.changed.tv_nsec == info.st_mtim.tv_nsec;
    if (!same) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        KnownMeta read;
        read.size = info.st_size;
        read.changed = info.st_mtim;
        try {
            const engine::Json json = engine::ParseLimitedJsonOrThrow(text.str());
            // A missing or non-numeric version throws and marks the file damaged; mimeType and
            // extension may be missing and then read as empty.
            read.version = json.at("version").get<uint32_t>();
            read.mimeType = json.value("mimeType", "");
            read.extension = json.value("extension", "");
        } catch (const std::exception&) {
            // Damage is remembered like a good result, so a broken file is not parsed again until
            // its size or time changes.
            read.damaged = true;
        }
        if (KnownMetas().size() >= kKnownMetaBudget) KnownMetas().clear();
        known = KnownMetas().insert_or_assign(path, std::move(read)).first;
    }
    // A damaged meta file fails each time it is asked for, as the callers expect.
    if (known->second.damaged) throw std::runtime_error("damaged meta file");
    Meta meta;
    meta.version = known->second.version;
    meta.mimeType = known->second.mimeType;
    meta.extension = known->second.extension;
    return meta;
}

void AssetsService::Finish(const std::shared_ptr<AssetFileDownloadRequest>& request, bool success) {
    request->IsDone = true;
    request->IsSuccessful = success;
    // The flags are set before the callback runs, and the callback is a copy, so it keeps running
    // intact even if it replaces the one in the request.
    auto callback = success ? request->succeeded : request->failed;
    if (callback) callback(request);
}

namespace {
std::shared_ptr<engine::HttpClient>& DownloadClient() {
    static std::shared_ptr<engine::HttpClient> client;
    return client;
}
}  // namespace

void AssetsService::UseHttpClient(std::shared_ptr<engine::HttpClient> client) {
    // An empty pointer brings back the shared client, since DownloadTemporaryResource tests it
    // before use.
    DownloadClient() = std::move(client);
}

// Callbacks can run before this returns: an empty address, a cache hit and a damaged meta file all
// finish the request on the spot, so callers cannot count on holding the returned request by then.
// progressChangedTo is not called in those cases.
std::shared_ptr<AssetFileDownloadRequest> AssetsService::DownloadTemporaryResource(
    const std::string& url, uint32_t resourceVersion, std::function<void(float)> progressChangedTo,
    RequestCallback succeeded, RequestCallback failed) {
    auto request = std::make_shared<AssetFileDownloadRequest>();
    request->FileUrl = url;
    request->resourceVersion = resourceVersion;
    request->succeeded = std::move(succeeded);
    request->failed = std::move(failed);
    if (url.empty()) {
        kAssetsServiceLog.ErrorFormat("Invalid url `{0}`.", url);
        request->Error = "Invalid url";
        Finish(request, false);
        return request;
    }
    request->relativeSavePath = RelativePathFor(url);
    const std::string basePath = FullPath(request->relativeSavePath);
    try {
        // With version 5 cached, a request for 3 or 5 is a hit and one for 6 downloads. The file
        // is checked as well because the meta file can outlive it.
        if (auto meta = ReadMeta(basePath);
            meta && meta->version >= resourceVersion && Exists(basePath + meta->extension)) {
            if (meta->version > resourceVersion)
                kAssetsServiceLog.WarningFormat(
                    "Cached resource for URL '{0}' version is higher than required. It can cause unexpected "
                    "error in "
                    "future updates.",
                    RedactAddress(url));
            request->DestinationPath = basePath + meta->extension;
            request->DownloadedFileLocation = request->DestinationPath;
            request->StatusCode = 200;
            Finish(request, true);
            return request;
        }
    } catch (const std::exception&) {
        kAssetsServiceLog.WarningFormat("Cache processing failed `{0}`. This will result in a failed request.",
                           RedactAddress(url));
        request->Error = "Cache processing failed";
        Finish(request, false);
        return request;
    }
    kAssetsServiceLog.Info("Downloading resource \"" + RedactAddress(url) + "\" from remote server...");
    request->DestinationPath = basePath;
    engine::HttpRequest http;
    http.url = url;
    engine::HttpClient& client = DownloadClient() ? *DownloadClient() : engine::HttpClient::Shared();
    // The callback shares ownership of the request, so the request lives until the answer arrives
    // even if the caller lets go of it.
    request->download = client.Send(
        std::move(http), [request, progressChangedTo](const engine::HttpResponse& response) {
            OnDownloaded(request, response, progressChangedTo);
        });
    return request;
}

void AssetsService::OnDownloaded(const std::shared_ptr<AssetFileDownloadRequest>& request,
                                 const engine::HttpResponse& response,
                                 const std::function<void(float)>& progress) {
    request->StatusCode = response.status;
    const std::string basePath = FullPath(request->relativeSavePath);
    const bool ok =
        response.error.empty() && !response.cancelled && response.status >= 200 && response.status < 300;
    if (!ok) {
        Remove(basePath);
        request->Error = !response.error.empty() ? response.error : "HTTP " + std::to_string(response.status);
        Finish(request, false);
        return;
    }
    // A version already cached goes, whatever extension it had.
    try {
        // Without this, a change of type from PNG to JPEG would leave the old .png beside the new
        // .jpg. A damaged meta file names nothing to delete, and the download carries on.
        if (auto old = ReadMeta(basePath)) Remove(basePath + old->extension);
    } catch (const std::exception&) {
    }
    std::error_code ec;
    fs::create_directories(fs::path(basePath).parent_path(), ec);
    {
        std::ofstream out(basePath, std::ios::binary | std::ios::trunc);
        out.write(response.body.data(), static_cast<std::streamsize>(response.body.size()));
        if (!out) {
            Remove(basePath);
            request->Error = "Could not write the downloaded file";
            Finish(request, false);
            return;
        }
    }
    const std::string mimeType = MimeTypeOf(response);
    const std::string extension = ExtensionForMimeType(mimeType);
    {
        engine::Json meta = {
            {"version", request->resourceVersion}, {"mimeType", mimeType}, {"extension", extension}};
        KnownMetas().erase(basePath + ".meta");  // a rewrite within one clock tick keeps its time
        std::ofstream out(basePath + ".meta", std::ios::binary | std::ios::trunc);
        out << meta.dump();
        if (!out) {
            kAssetsServiceLog.ErrorFormat(
                "Could not create meta file for asset '{0}' in version '{1}'. The file might be corrupted.",
                RedactAddress(request->FileUrl), request->resourceVersion);
            request->Error = "Could not create meta file";
            Finish(request, false);
            return;
        }
    }
    if (!extension.empty()) {
        // The rename comes last. If it fails, the meta file normally names a file that is not
        // there, and the Exists check turns the next request into a new download. On success
        // rename clears ec, so an earlier folder error does not count.
        fs::rename(basePath, basePath + extension, ec);
        if (ec) {
            request->Error = ec.message();
            Finish(request, false);
            return;
        }
    }
    request->DestinationPath = basePath + extension;
    request->DownloadedFileLocation = request->DestinationPath;
    if (progress) progress(1.0f);
    Finish(request, true);
}

bool AssetsService::IsTemporaryResourceUpToDate(const std::string& url, uint32_t version) {
    if (url.empty()) return false;
    const std::string basePath = FullPath(RelativePathFor(url));
    try {
        auto meta = ReadMeta(basePath);
        // Uses the same three conditions as a cache hit in DownloadTemporaryResource; keep them in
        // step. A damaged meta file counts as not up to date.
        return meta && meta->version >= version && Exists(basePath + meta->extension);
    } catch (const std::exception&) {
        return false;
    }
}

std::string AssetsService::GetCachedTemporaryResourcePath(const std::string& url) {
    // The path is built from the meta file alone: the file need not exist, and without a readable
    // meta file the bare hash path is returned.
    const std::string basePath = FullPath(RelativePathFor(url));
    try {
        if (auto meta = ReadMeta(basePath)) return basePath + meta->extension;
    } catch (const std::exception&) {
    }
    return basePath;
}

void AssetsService::DeleteTemporaryResource(const std::string& url) {
    const std::string basePath = FullPath(RelativePathFor(url));
    // Whatever the meta file says (or cannot say), every form the file may have goes.
    for (const char* extension : {"", ".mp4", ".html", ".png", ".gif", ".jpg"}) Remove(basePath + extension);
    Remove(basePath + ".meta");
    KnownMetas().erase(basePath + ".meta");
}

}  // namespace Velloran::Assets
