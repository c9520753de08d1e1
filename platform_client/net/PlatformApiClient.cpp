/*
 * Holds the parts of the client that do not depend on the record type: the answer cache,
 * addresses, headers and debug lines, which the header's templates combine for each call. Records
 * are kept as std::any, so a reader must ask for the very type that was stored.
 */
#include "platform_client/net/PlatformApiClient.h"

#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/net/PlatformPath.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/LogMasker.h"
#include "engine/core/Engine.h"

namespace KorrinSDK {

std::map<std::string, RequestCache>& PlatformApiClient::Cache() {
    static std::map<std::string, RequestCache> cache;
    return cache;
}

// Replaces an older entry and restarts its age. Keys carry the method, so "GET_x" and "POST_x"
// stay separate.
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
    // Without this test, a full address passed with useBaseURL false would carry the player's
    // token to another host.
    if (PlatformPath::SameOrigin(url, KorrinSettings::GetBaseUrl())) {
        headers.emplace_back("Authorization", "Bearer " + PlatformAuthManager::GetAccessToken());
    }
    return headers;
}

const bool PlatformApiClient::kRunReset = engine::AddRunReset([] {
    Cache().clear();
    onCachedResponse.Clear();
});

std::string PlatformApiClient::PayloadText(const engine::Json& payload) {
    return LogMasker::WithoutCredentials(payload).dump();
}

bool PlatformApiClient::WritesDebugLines() {
    return KorrinSettings::IsDebugMode();
}

void PlatformApiClient::LogStart(const char* format, const std::string& address, const engine::Json* payload) {
    if (!WritesDebugLines()) return;
    KorrinLog::Debug(engine::StringFormat(format, address, payload ? PayloadText(*payload) : std::string()));
}

}  // namespace KorrinSDK
