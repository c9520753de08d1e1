// PlatformApiClient: the REST client through which all of the game talks to the player platform:
// typed GET, POST, PATCH and DELETE calls and a generic call. Each builds the address from the
// environment's base address (paths have no leading slash), attaches "Authorization: Bearer
// <access token>" only when the address has exactly the platform's scheme, host and port, and
// yields the triple (success, status code, record). Successful GET and POST answers go into an
// in-memory cache raised through onCachedResponse; a GET of the same path within 30 seconds of
// scaled game time is answered from it, and a GET that meets a server error (5xx, paths without
// "auth") falls back to the last answer of any age. State-changing calls (POST, PATCH, DELETE)
// always reach the server and never take a cached answer. Static, main thread.
#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "engine/async/Task.h"
#include "engine/text/CompositeFormat.h"
#include "engine/time/Time.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_client/net/WebRequestConfig.h"
#include "platform_client/util/LogMasker.h"

namespace KorrinSDK {

// One cache entry.
struct RequestCache {
    std::any responseData;  // the record of a successful answer
    float timeStamp = 0;    // scaled game time when stored
};

class PlatformApiClient {
public:
    static constexpr float kCacheSeconds = 30;

    // Raised with the record (as std::any of its type) whenever one is stored in the cache or a
    // fresh entry answers a GET.
    static inline engine::Event<const std::any&> onCachedResponse;

    // serverErrorFallback false: a server error is reported as it came, never as an older answer
    // (for answers whose age matters, such as the current time).
    template <class T>
    static engine::Task<RequestResult<T>> DoGet(std::string path, bool ignoreLimit = false, bool requireLogin = false,
                                                bool useBaseURL = true, bool serverErrorFallback = true);
    template <class T>
    static engine::Task<RequestResult<T>> DoPost(std::string path, engine::Json payload, bool useBaseURL = true,
                                                 bool ignoreLimit = false, bool requireLogin = false);
    template <class T>
    static engine::Task<RequestResult<T>> DoPatch(std::string path, engine::Json payload);
    template <class T>
    static engine::Task<RequestResult<T>> DoDelete(std::string path);
    // By the config's method, with its url as a path under the base address; headers and
    // requireLogin of the config are not used. (false, 0, none) for a method outside the four.
    template <class T>
    static engine::Task<RequestResult<T>> DoGenericRequest(WebRequestConfig config);

    // The cached record of type T under the key: when force is set, whatever its age; otherwise only
    // an entry younger than 30 seconds. None for a missing entry or one of another type.
    template <class T>
    static std::optional<T> GetCached(const std::string& key, bool force);
    static void PutCached(const std::string& key, std::any record);
    static bool HasCacheEntry(const std::string& key);

    // The headers of a request to `url`: the bearer token for the platform's own origin, none else.
    static RequestHeaders HeadersFor(const std::string& url);
    static std::string AddressOf(const std::string& path, bool useBaseURL);

private:
    // Puts the start-of-process state back at every engine start (stored values are kept).
    static const bool kRunReset;
    static std::map<std::string, RequestCache>& Cache();
    // The debug lines of a request, written (and their masked texts built) only in debug mode.
    static bool WritesDebugLines();
    static void LogStart(const char* format, const std::string& address, const engine::Json* payload = nullptr);
    template <class T>
    static void LogDone(const char* format, const std::string& address, const RequestResult<T>& result) {
        if (!WritesDebugLines()) return;
        std::string recordText = result.record ? PayloadText(engine::Json(*result.record)) : "null";
        KorrinLog::Debug(engine::StringFormat(format, address, result.success, result.code, recordText));
    }
    static std::string PayloadText(const engine::Json& payload);
    static bool IsServerError(int64_t code) { return code >= 500 && code <= 599; }
};

template <class T>
std::optional<T> PlatformApiClient::GetCached(const std::string& key, bool force) {
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it == cache.end()) return std::nullopt;
    const RequestCache& entry = it->second;
    if (!force && engine::Time::time() - entry.timeStamp >= kCacheSeconds) return std::nullopt;
    if (const T* record = std::any_cast<T>(&entry.responseData)) return *record;
    return std::nullopt;
}

template <class T>
engine::Task<RequestResult<T>> PlatformApiClient::DoGet(std::string path, bool ignoreLimit, bool requireLogin,
                                                        bool useBaseURL, bool serverErrorFallback) {
    const std::string key = "GET_" + path;
    if (!ignoreLimit) {
        if (std::optional<T> hit = GetCached<T>(key, false)) {
            onCachedResponse.Raise(std::any(*hit));
            co_return RequestResult<T>{true, 200, std::move(hit)};
        }
    }
    const std::string logged = AddressOf(path, true);
    LogStart("doing get to {0}", logged);
    const std::string url = AddressOf(path, useBaseURL);
    WebRequestConfig config{url, RequestMethod::GET, HeadersFor(url), std::nullopt, requireLogin};
    RequestResult<T> result = co_await KorrinRequestRunner::DoRequestAsync<T>(std::move(config));
    if (result.success) PutCached(key, std::any(*result.record));
    if (serverErrorFallback && IsServerError(result.code) && path.find("auth") == std::string::npos) {
        if (std::optional<T> cached = GetCached<T>(key, true)) result = RequestResult<T>{true, 200, std::move(cached)};
    }
    LogDone("Done get to {0}\nresponse success: {1} \nresponse code: {2} \nresponse data: ${3}", logged, result);
    co_return result;
}

template <class T>
engine::Task<RequestResult<T>> PlatformApiClient::DoPost(std::string path, engine::Json payload, bool useBaseURL,
                                                         bool /*ignoreLimit*/, bool requireLogin) {
    // A POST changes the server's state: it is always sent, whatever ignoreLimit says.
    const std::string key = "POST_" + path;
    const std::string url = AddressOf(path, useBaseURL);
    LogStart("doing post to {0} with payload: ${1}", url, &payload);
    WebRequestConfig config{url, RequestMethod::POST, HeadersFor(url), std::move(payload), requireLogin};
    RequestResult<T> result = co_await KorrinRequestRunner::DoRequestAsync<T>(std::move(config));
    if (result.success) PutCached(key, std::any(*result.record));
    LogDone("Done post to ${0}\nresponse success: ${1} \nresponse code: ${2} \nresponse data: ${3}", url, result);
    co_return result;
}

template <class T>
engine::Task<RequestResult<T>> PlatformApiClient::DoPatch(std::string path, engine::Json payload) {
    const std::string url = AddressOf(path, true);
    LogStart("doing patch to ${0} with payload: ${1}", url, &payload);
    WebRequestConfig config{url, RequestMethod::PATCH, HeadersFor(url), std::move(payload), false};
    RequestResult<T> result = co_await KorrinRequestRunner::DoRequestAsync<T>(std::move(config));
    LogDone("Done patch to ${0}\nresponse success: ${1} \nresponse code: ${2} \nresponse data: ${3}", url, result);
    co_return result;
}

template <class T>
engine::Task<RequestResult<T>> PlatformApiClient::DoDelete(std::string path) {
    const std::string url = AddressOf(path, true);
    LogStart("doing delete to ${0}", url);
    WebRequestConfig config{url, RequestMethod::DELETE, HeadersFor(url), std::nullopt, false};
    RequestResult<T> result = co_await KorrinRequestRunner::DoRequestAsync<T>(std::move(config));
    LogDone("Done delete to ${0}\nresponse success: ${1} \nresponse code: ${2} \nresponse data: ${3}", url, result);
    co_return result;
}

template <class T>
engine::Task<RequestResult<T>> PlatformApiClient::DoGenericRequest(WebRequestConfig config) {
    switch (config.method) {
        case RequestMethod::GET: co_return co_await DoGet<T>(config.url, false, false, true);
        case RequestMethod::POST:
            co_return co_await DoPost<T>(config.url, config.payload.value_or(engine::Json()), true, false, false);
        case RequestMethod::DELETE: co_return co_await DoDelete<T>(config.url);
        case RequestMethod::PATCH: co_return co_await DoPatch<T>(config.url, config.payload.value_or(engine::Json()));
    }
    co_return RequestResult<T>{false, 0, std::nullopt};
}

}  // namespace KorrinSDK
