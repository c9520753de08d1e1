// NetworkHandler: the HTTP client of the cross-promotion server. Queue requests are JSON POSTs sent
// under a retry policy (exponential back-off inside a time window, then a cool-off and a new cycle);
// tracking GETs follow the same policy and answer only delivered or not. Every handler sends through
// one process-wide HTTP client. Waits run on the engine's realtime clock (AsyncRuntime), so they are
// unaffected by the game's time scale. Main thread.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/net/Http.h"
#include "framework/utility/Json.h"

namespace Velloran::CrossPromo::WaterfallSource {

class NetworkHandler {
public:
    using Reply = std::optional<std::string>;

    // Retry policy (seconds). A cycle retries until its window is used up; a server failure (5xx)
    // widens the window to the server window for the rest of the call.
    static constexpr float kRetryTimeWindow = 30;
    static constexpr float kServerFailureTimeWindow = 1800;
    static constexpr float kCoolOffDelay = 30;
    static constexpr float kFirstRetryDelay = 0.5f;
    // Cycles of one call before it gives up for good, so an unreachable server is not asked forever.
    static constexpr int kMaxCycles = 20;
    // Budget of a reply body; a larger one fails the request.
    static constexpr std::size_t kMaxReplyBytes = 4u << 20;

    NetworkHandler();

    // The reply body, or none when the request failed for good, was cancelled or had no content.
    // Fails (before any attempt) when the address is not an absolute https address.
    template <class T>
    engine::Task<Reply> SendJsonPostAsync(const std::string& serverUrl, const std::string& apiRoute,
                                          const T& payload, const std::string& logPrefix) {
        return PostWithRetries(BuildAddress(serverUrl, apiRoute), serverUrl, Json::SerializeToString(payload),
                               logPrefix, stop_, timeoutSeconds_);
    }
    // One attempt, no retries.
    template <class T>
    engine::Task<Reply> SendJsonPostAsyncNoRetries(const std::string& serverUrl, const std::string& apiRoute,
                                                   const T& payload, const std::string& logPrefix) {
        return PostOnce(BuildAddress(serverUrl, apiRoute), Json::SerializeToString(payload), logPrefix,
                        timeoutSeconds_);
    }
    // True when the address took the request (any status below 400, or exactly 500).
    engine::Task<bool> SendGetAsync(const std::string& url, const std::string& logPrefix);

    // Later cycles of running calls, and every later call, complete at once with none or false.
    void CancelRequests() { stop_->store(true); }
    bool stopDownload() const { return stop_->load(); }

    // The request time-out of this handler's requests (the client's default of 30 seconds).
    void SetRequestTimeout(double seconds) { timeoutSeconds_ = seconds; }

    // "scheme://host[:port]" of `serverUrl` with `apiRoute` as its path (a "/" added when missing)
    // and the query of `serverUrl`. Throws std::invalid_argument when `serverUrl` is not an absolute
    // https address.
    static std::string BuildAddress(const std::string& serverUrl, const std::string& apiRoute);

    // The client every handler sends through (HttpClient::Shared unless replaced, e.g. by a test
    // host trusting its own authority).
    static engine::HttpClient& Client();
    static void UseClient(std::shared_ptr<engine::HttpClient> client);
    // Sends through the shared client, counted among the pending requests.
    static void Send(engine::HttpRequest request, engine::HttpClient::Callback callback);
    // Requests of every handler (and of Send) still waiting for their answer.
    static int PendingRequests();

private:
    static engine::Task<Reply> PostWithRetries(std::string address, std::string serverUrl, std::string body,
                                               std::string logPrefix, std::shared_ptr<std::atomic<bool>> stop,
                                               double timeout);
    static engine::Task<Reply> PostOnce(std::string address, std::string body, std::string logPrefix,
                                        double timeout);
    static engine::Task<bool> GetWithRetries(std::string url, std::string logPrefix,
                                             std::shared_ptr<std::atomic<bool>> stop, double timeout);
    static engine::Task<engine::HttpResponse> Send(engine::HttpRequest request);

    std::shared_ptr<std::atomic<bool>> stop_;
    double timeoutSeconds_ = 30;
};

}  // namespace Velloran::CrossPromo::WaterfallSource
