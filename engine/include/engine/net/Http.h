// HTTP(S) requests for the game and its services. Each HttpClient owns one worker thread running
// libcurl, which keeps connections open between requests; results are handed to the main thread
// through MainThreadDispatcher and arrive at the next AsyncRuntime::Tick. Certificates are always
// verified, against the system's trust store or against the authorities a client was made with
// (a test authority of a loopback server). Timeouts run on the machine clock (they are about the
// network, not the game). HttpClient::Shared() is the process-wide client.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";  // any token; a body is sent whenever one is given
    std::string url;             // http:// or https:// only
    HttpHeaders headers;         // sent in this order
    std::string body;
    double timeoutSeconds = 30;  // whole transfer; 0 or less means the default of 30
    // A redirect from https never leads to another scheme; with sameOriginRedirectsOnly, a
    // redirect to another scheme, host or port fails the request (status 0, error set).
    bool followRedirects = true;
    bool sameOriginRedirectsOnly = false;
    // A response body past this many bytes fails the request (status 0, error set) and is not
    // kept; 0 means the default.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;

    static constexpr std::size_t kDefaultMaxBodyBytes = 64u << 20;
};

struct HttpResponse {
    int status = 0;       // 0 when no response arrived (transport failure, timeout, cancel)
    HttpHeaders headers;  // of the final response, in arrival order
    std::string body;
    std::string error;  // empty on any HTTP response, whatever its status
    bool timedOut = false;
    bool cancelled = false;

    // The first header of that name, compared without regard to case; null if absent.
    const std::string* FindHeader(std::string_view name) const;
};

namespace detail {
struct HttpPending;
class HttpWorker;
}  // namespace detail

// Names one request sent with HttpClient::Send. Cheap to copy; outlives its client harmlessly.
class HttpRequestHandle {
public:
    HttpRequestHandle() = default;
    HttpRequestHandle(std::shared_ptr<detail::HttpPending> pending, std::weak_ptr<detail::HttpWorker> worker,
                      std::uint64_t id)
        : pending_(std::move(pending)), worker_(std::move(worker)), id_(id) {}

    // Stops the transfer. If its callback has not run yet, it runs once, at the next pump, with a
    // response that has cancelled set (even if the transfer had just finished). Any thread; idempotent.
    void Cancel() const;

private:
    std::shared_ptr<detail::HttpPending> pending_;
    std::weak_ptr<detail::HttpWorker> worker_;
    std::uint64_t id_ = 0;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    // A client that trusts only the certificate authorities in `trustedAuthoritiesPem` (PEM text,
    // one or more certificates) instead of the system's store; verification stays on. Empty text
    // means the system's store.
    explicit HttpClient(std::string trustedAuthoritiesPem);
    // Stops the transfers still running (their callbacks get cancelled responses at the next pump)
    // and joins the worker thread.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    static HttpClient& Shared();

    // Requests sent through this client whose callback has not run yet. Any thread.
    std::size_t InFlight() const;
    // Requests of every client still waiting on the network: sent, and their answer (or cancel)
    // not yet queued for the main thread. Once a request is no longer counted, its callback runs
    // at the next pump at the latest. Any thread.
    static std::size_t Unanswered();
    // Cancels every request of every client whose callback has not run yet: each callback runs
    // once, at the next pump, with a cancelled response, and SendAsync tasks fault with
    // TaskCanceledException. Engine::Shutdown calls it, so no answer reaches a later run. Main thread.
    static void CancelAll();

    // Starts the request; `callback` runs exactly once, on the main thread at a pump after the
    // result is in, also for failures (status 0 and error set) and malformed requests (a method or
    // header that would not survive the wire unchanged), which are never sent. Any thread.
    HttpRequestHandle Send(HttpRequest request, Callback callback);

    // The response as a task; HTTP error statuses and transport failures complete it normally (see
    // status and error). Cancelling `token` (or shutting the client down) faults it with
    // TaskCanceledException.
    Task<HttpResponse> SendAsync(HttpRequest request, CancellationToken token = {});

    // Diagnostics (the host's event log): called on the main thread for every request of every
    // client, with the request as given and its response, just before the request's own callback.
    // The request carries its headers, credentials included: an observer must not write them out.
    // One observer for the process; an empty function removes it, and a removed observer is not
    // called for requests still under way. Any thread.
    using Observer = std::function<void(const HttpRequest&, const HttpResponse&)>;
    static void SetObserver(Observer observer);

private:
    std::shared_ptr<detail::HttpWorker> worker_;
    std::shared_ptr<const std::string> trustedAuthorities_;
};

}  // namespace engine
