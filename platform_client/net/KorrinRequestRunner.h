// KorrinRequestRunner: sends one request to the player platform over the engine's HTTP client,
// resumes the caller on the main thread when the reply is in, and reads the reply into a typed
// record, reporting the triple (success, status code, record). It is the only place the client
// touches HTTP. A request marked requireLogin is not sent without a signed-in player; a 401 that is
// the first reply of the process starts a token refresh. Every request has a time-out (machine
// clock, it is about the network), reported as (false, 0). Requests are not tied to any scene: one
// in flight across a scene change still completes. Static, main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/net/Http.h"
#include "engine/async/Task.h"
#include "platform_client/net/WebRequestConfig.h"

namespace KorrinSDK {

namespace detail {
std::string RecordTypeName(const std::type_info& type);
void LogParseFailure(const std::string& nodeText, const std::string& typeName, const std::exception& error);
}  // namespace detail

class KorrinRequestRunner {
public:
    // What came back: code -1 when nothing was sent, 0 when no HTTP reply arrived.
    struct RawReply {
        int64_t code = -1;
        std::optional<std::string> body;
    };

    // Set by every reply's parse and by the 401 refresh; the refresh runs only while it is clear.
    static inline bool refreshAttempted = false;
    // Seconds a request may take from start to end before it counts as failed.
    static inline double timeoutSeconds = 30;

    template <class T>
    static engine::Task<RequestResult<T>> DoRequestAsync(WebRequestConfig config);
    // The same, reported through onDone(success, record) only.
    template <class T>
    static void DoRequest(WebRequestConfig config, std::function<void(bool, std::optional<T>)> onDone);
    // The reply text as a record of T (a JSON node when T is the node type); none when it does not
    // map. A reply that is a bare JSON array fills the record's field "list".
    template <class T>
    static std::optional<T> ParseResponse(const std::optional<std::string>& text);
    // Whether a node is the form a bare JSON array answer is given as ({"list": [...]}).
    static bool IsWrappedList(const engine::Json& node);

    // Sends the request as configured (no parsing); applies the sending and 401 refresh rules.
    static engine::Task<RawReply> Send(WebRequestConfig config);

    // The HTTP client requests go through; the engine's shared client unless one is given (a client
    // trusting a test authority, say).
    static void UseHttpClient(std::shared_ptr<engine::HttpClient> client);
    static engine::HttpClient& Client();

private:
    // Puts the start-of-process state back at every engine start (stored values are kept).
    static const bool kRunReset;
    // Marks refreshAttempted, wraps a bare array and parses; none for absent, empty or non-JSON text.
    static std::optional<engine::Json> ParseNode(const std::optional<std::string>& text, std::string& error);
};

template <class T>
std::optional<T> KorrinRequestRunner::ParseResponse(const std::optional<std::string>& text) {
    std::string error;
    std::optional<engine::Json> node = ParseNode(text, error);
    if (!text) return std::nullopt;
    if (!node) {
        detail::LogParseFailure("", detail::RecordTypeName(typeid(T)), std::runtime_error(error));
        return std::nullopt;
    }
    if constexpr (std::is_same_v<T, engine::Json>) {
        return node;
    } else {
        try {
            return node->template get<T>();
        } catch (const std::exception& mappingError) {
            detail::LogParseFailure(node->dump(), detail::RecordTypeName(typeid(T)), mappingError);
            return std::nullopt;
        }
    }
}

template <class T>
engine::Task<RequestResult<T>> KorrinRequestRunner::DoRequestAsync(WebRequestConfig config) {
    RawReply reply = co_await Send(std::move(config));
    if (reply.code <= 0) co_return RequestResult<T>{false, reply.code, std::nullopt};
    std::optional<T> record = ParseResponse<T>(reply.body);
    bool ok = reply.code >= 200 && reply.code <= 299;
    // A 2xx whose body does not read as the record is no success: the caller would have nothing.
    co_return RequestResult<T>{ok && record.has_value(), reply.code, std::move(record)};
}

template <class T>
void KorrinRequestRunner::DoRequest(WebRequestConfig config, std::function<void(bool, std::optional<T>)> onDone) {
    [](WebRequestConfig request, std::function<void(bool, std::optional<T>)> done) -> engine::Task<void> {
        RequestResult<T> result = co_await DoRequestAsync<T>(std::move(request));
        if (done) done(result.success, std::move(result.record));
    }(std::move(config), std::move(onDone));
}

}  // namespace KorrinSDK
