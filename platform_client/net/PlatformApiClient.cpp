#include "platform_client/net/PlatformApiClient.h"

#include "engine/text/TextFormat.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/net/PlatformPath.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/LogMasker.h"

namespace KorrinSDK {

std::map<std::string, RequestCache>& PlatformApiClient::Cache() {
    static std::map<std::string, RequestCache> cache;
    return cache;
}

void PlatformApiClient::PutCached(const std::string& key, std::any record) {
    RequestCache& entry = Cache()[key];
    entry.responseData = std::move(record);
    entry.timeStamp = engine::Time::time();
    if (onCachedResponse.HasSubscribers()) onCachedResponse.Raise(entry.responseData);
}

bool PlatformApiClient::HasCacheEntry(const std::string& key) {
    return Cache().contains(key);
}

std::string PlatformApiClient::AddressOf(const std::string& path, bool useBaseURL) {
    return useBaseURL ? KorrinSettings::GetBaseUrl() + path : path;
}

RequestHeaders PlatformApiClient::HeadersFor(const std::string& url) {
    RequestHeaders headers;
    if (PlatformPath::SameOrigin(url, KorrinSettings::GetBaseUrl())) {
        headers.emplace_back("Authorization", "Bearer " + PlatformAuthManager::GetAccessToken());
    }
    return headers;
}

void PlatformApiClient::ResetProcessState() {
    Cache().clear();
    onCachedResponse.Clear();
}

std::string PlatformApiClient::PayloadText(const engine::Json& payload) {
    return LogMasker::WithoutCredentials(payload).dump();
}

void PlatformApiClient::LogStart(const std::string& line) {
    if (KorrinSettings::IsDebugMode()) KorrinLog::Debug(line);
}

void PlatformApiClient::LogDone(const char* format, const std::string& address, bool success, int64_t code,
                                const std::string& recordText) {
    if (!KorrinSettings::IsDebugMode()) return;
    std::string line = format;
    auto replace = [&line](const std::string& mark, const std::string& value) {
        if (auto at = line.find(mark); at != std::string::npos) line.replace(at, mark.size(), value);
    };
    replace("{0}", address);
    replace("{1}", success ? "True" : "False");
    replace("{2}", std::to_string(code));
    replace("{3}", recordText);
    KorrinLog::Debug(line);
}

}  // namespace KorrinSDK
