/*
 * Sends JSON POSTs and tracking GETs, sorts each response into an Outcome and decides from it
 * whether to return, wait or give up. The retry loops nest two levels: attempts with doubling
 * delays inside a time window, and cycles of such windows separated by a cool-off. Requests go
 * through the static Send functions, which pick the current client and keep the pending count. The
 * loops are static coroutines that own copies of their arguments and share only the stop flag with
 * their handler, so they do not depend on its lifetime.
 */
#include "crosspromo/network/NetworkHandler.h"

#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/async/Async.h"
#include "engine/core/Engine.h"
#include "engine/net/Uri.h"
#include "framework/logging/Log.h"
#include "framework/utility/Redaction.h"

namespace Velloran::CrossPromo::WaterfallSource {

namespace {

// Guards replacedClient, which Client, UseClient and the reset below access.
std::mutex clientMutex;
std::shared_ptr<engine::HttpClient> replacedClient;
std::atomic<int> pendingRequests{0};

// Dropping the replacement makes Client fall back to the shared client.
ENGINE_RUN_RESET([] {
    std::lock_guard lock(clientMutex);
    replacedClient.reset();
});

// The device identifiers a queue body carries never reach a log line.
std::string BodyForLog(const std::string& body) {
    // Masking is done on a parsed copy, so the body that is sent keeps its real values.
    engine::Json value = engine::Json::parse(body, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return body;
    for (const char* key : {"idfa", "idfv", "gaid"}) {
        auto it = value.find(key);
        if (it != value.end() && it->is_string()) *it = MaskForLog(it->get<std::string>());
    }
    return value.dump();
}

enum class Outcome { Answered, NoConnection, TimedOut, OtherError };

// A non-zero status means the server answered, whatever else the response holds. Without one, the
// order matters: time-outs, then cancelled or oversized requests, and what remains counts as no
// connection. The size case is recognized by its error text, so a change to that wording in the
// client would turn it into NoConnection and make it retried.
Outcome OutcomeOf(const engine::HttpResponse& response) {
    if (response.status != 0) return Outcome::Answered;
    if (response.timedOut) return Outcome::TimedOut;
    if (response.cancelled || response.error.find("larger than the limit") != std::string::npos) return Outcome::OtherError;
    return Outcome::NoConnection;
}

// The warning for a request that got no answer it can use: no connection, or out of time.
void WarnUnanswered(const std::string& logPrefix, Outcome outcome, const engine::HttpResponse& response) {
    if (outcome == Outcome::TimedOut)
        Log::WarningFormat("{0} The request has timed out.", logPrefix);
    else
        Log::WarningFormat("{0} Http request error {1}. This usually means that there is no connection to the server.",
                           logPrefix, response.error);
}

bool IsHttps(const std::string& address) {
    return address.rfind("https://", 0) == 0 && !engine::Uri::Host(address).empty();
}

}  // namespace

// The flag is shared rather than a plain member because running coroutines hold it too and may
// outlive the handler.
NetworkHandler::NetworkHandler() : stop_(std::make_shared<std::atomic<bool>>(false)) {}

engine::HttpClient& NetworkHandler::Client() {
    std::lock_guard lock(clientMutex);
    if (replacedClient) return *replacedClient;
    return engine::HttpClient::Shared();
}

void NetworkHandler::UseClient(std::shared_ptr<engine::HttpClient> client) {
    std::lock_guard lock(clientMutex);
    replacedClient = std::move(client);
}

int NetworkHandler::PendingRequests() {
    return pendingRequests.load();
}

std::string NetworkHandler::BuildAddress(const std::string& serverUrl, const std::string& apiRoute) {
    if (!IsHttps(serverUrl)) throw std::invalid_argument("the server address must be an absolute https address");
    const std::size_t authorityStart = serverUrl.find("://") + 3;
    // npos when the address ends with the host. substr then takes the whole text, and the query
    // step below is skipped.
    const std::size_t authorityEnd = serverUrl.find_first_of("/?#", authorityStart);
    std::string address = serverUrl.substr(0, authorityEnd);
    address += (apiRoute.empty() || apiRoute.front() != '/') ? "/" + apiRoute : apiRoute;
    // A '#' directly after the host starts a fragment, so a '?' behind it is not a query.
    if (authorityEnd != std::string::npos && serverUrl[authorityEnd] != '#') {
        const std::size_t query = serverUrl.find('?', authorityEnd);
        // Cuts the query off before a fragment. Without a '#', find returns npos and the length
        // becomes huge, which substr limits to the end of the text.
        if (query != std::string::npos) address += serverUrl.substr(query, serverUrl.find('#', query) - query);
    }
    return address;
}

// The count goes up before the client gets the request and down before the callback runs, so a
// callback that reads PendingRequests no longer sees its own request. The count stays right only
// if the client calls back exactly once.
void NetworkHandler::Send(engine::HttpRequest request, engine::HttpClient::Callback callback) {
    ++pendingRequests;
    Client().Send(std::move(request), [callback = std::move(callback)](const engine::HttpResponse& response) {
        --pendingRequests;
        callback(response);
    });
}

engine::Task<engine::HttpResponse> NetworkHandler::Send(engine::HttpRequest request) {
    ++pendingRequests;
    // The destructor lowers the count when the coroutine ends, including when SendAsync throws or
    // the suspended coroutine is destroyed.
    struct Done {
        ~Done() { --pendingRequests; }
    } done;
    co_return co_await Client().SendAsync(std::move(request));
}

namespace {

// Called anew for each attempt because Send takes the request by move.
engine::HttpRequest JsonPost(const std::string& address, const std::string& body, double timeout) {
    engine::HttpRequest request;
    request.method = "POST";
    request.url = address;
    request.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    request.body = body;
    request.timeoutSeconds = timeout;
    request.maxBodyBytes = NetworkHandler::kMaxReplyBytes;
    return request;
}

}  // namespace

// Parameters are taken by value because the coroutine runs on after the caller's strings, and
// possibly the handler, are gone. The result is none for each kind of failure; this function
// itself throws nothing on a bad response.
engine::Task<NetworkHandler::Reply> NetworkHandler::PostWithRetries(std::string address, std::string serverUrl,
                                                                    std::string body, std::string logPrefix,
                                                                    std::shared_ptr<std::atomic<bool>> stop,
                                                                    double timeout) {
    float retryTimeWindow = kRetryTimeWindow;
    const float coolOffDelay = kCoolOffDelay;
    Log::InfoFormat("{0} Sent at {1}, payload -> {2}.", logPrefix, serverUrl, BodyForLog(body));
    for (int cycle = 1;; ++cycle) {
        // The flag is read only at the start of a cycle. A cancel during a cycle lets its attempts
        // and delays run on, and takes effect if another cycle would begin.
        if (stop->load()) {
            Log::InfoFormat("{0} The request has been cancelled.", logPrefix);
            co_return std::nullopt;
        }
        const double cycleStart = engine::AsyncRuntime::Now();
        float retryDelay = kFirstRetryDelay;
        // Starts again in each cycle, so the attempt numbers in the log belong to the current
        // cycle.
        int attempt = 0;
        bool nonConnectivityFailureEncountered = false;
        // With attempts that fail at once, they start at 0, 0.5, 1.5, 3.5, 7.5 and 15.5 seconds;
        // the next would start at 31.5, past the 30-second window, so a cycle makes six. When an
        // attempt uses up a 30-second time-out, the cycle makes just one.
        while (engine::AsyncRuntime::Now() - cycleStart < retryTimeWindow) {
            // Widens the window from 30 to 1800 seconds for the attempts that follow a 5xx. If the
            // first and all later attempts fail at once with 5xx, the twelfth starts at 1023.5
            // seconds, and its 1024-second delay then ends the cycle.
            if (nonConnectivityFailureEncountered) retryTimeWindow = kServerFailureTimeWindow;
            ++attempt;
            if (attempt > 1) Log::InfoFormat("{0} Querying {1} on retry attempt {2}.", logPrefix, address, attempt);
            const engine::HttpResponse response = co_await Send(JsonPost(address, body, timeout));
            const Outcome outcome = OutcomeOf(response);
            switch (outcome) {
                case Outcome::NoConnection:
                case Outcome::TimedOut:
                    WarnUnanswered(logPrefix, outcome, response);
                    break;
                case Outcome::OtherError:
                    Log::WarningFormat("{0} Unknown error: {1}.", logPrefix, response.error);
                    // A cancelled or oversized request is not repeated, since the same request
                    // would likely meet the same end.
                    co_return std::nullopt;
                case Outcome::Answered: {
                    const int status = response.status;
                    // Must come before the 2xx test, which includes 204 and would return the body
                    // instead of none.
                    if (status == 204) {
                        Log::InfoFormat("{0} Queue request was successful, but no content has been received.",
                                        logPrefix);
                        co_return std::nullopt;
                    }
                    if (status >= 200 && status <= 299) {
                        Log::InfoFormat("{0} JSON RESPONSE {1}", logPrefix, response.body);
                        co_return response.body;
                    }
                    // The server refused the request itself, and a retry would send the same body,
                    // so the call ends here.
                    if (status >= 400 && status <= 499) {
                        Log::ErrorFormat(
                            "{0} Request failed with status code {1}. No retry attempts will be made. Request "
                            "sent:{2}. Response received:{3}",
                            logPrefix, status, BodyForLog(body), response.body);
                        co_return std::nullopt;
                    }
                    if (status >= 500) {
                        Log::ErrorFormat(
                            "{0} Request failed with status code {1}. This failure is eligible for retry attempts. "
                            "Request sent:{2}. Response received:{3}. Waiting {4} seconds to retry.",
                            logPrefix, status, BodyForLog(body), response.body, retryDelay);
                        // Does two things: it widens the window on the next attempt and makes this
                        // cycle the last one.
                        nonConnectivityFailureEncountered = true;
                    } else {
                        // Statuses below 200 and from 300 to 399 land here. They are retried like
                        // a lost connection, within the normal window and with further cycles.
                        Log::WarningFormat(
                            "{0} Could not fetch data from server on attempt {1}. Http return code: {2}. Waiting {3} "
                            "seconds to retry.",
                            logPrefix, attempt, status, retryDelay);
                    }
                    break;
                }
            }
            // Reached after a failure that may be retried. The delay counts against the window, so
            // a long one can end the cycle by itself.
            co_await engine::Delay(retryDelay);
            retryDelay *= 2;
        }
        // A server that answered with 5xx gets no further cycle, as its window was the long one.
        // Otherwise the call ends after 20 cycles: with attempts that fail at once, that is 120
        // attempts in about 1200 seconds, made of 20 cycles of 31.5 seconds and 19 cool-offs of
        // 30.
        if (nonConnectivityFailureEncountered || cycle >= kMaxCycles) {
            Log::ErrorFormat(
                "{0} Could not retrieve data from the server after {1} attempts. No further attempts will be made.",
                logPrefix, attempt);
            co_return std::nullopt;
        }
        Log::InfoFormat("{0} Could not retrieve data from the server after {1} attempts. Waiting {2} seconds to try again.",
                        logPrefix, attempt, coolOffDelay);
        co_await engine::Delay(coolOffDelay);
    }
}

// Differs from PostWithRetries in two results: a cancelled or oversized request throws to the
// awaiting caller instead of giving none, and a 204 counts as success and returns its body.
engine::Task<NetworkHandler::Reply> NetworkHandler::PostOnce(std::string address, std::string body,
                                                             std::string logPrefix, double timeout) {
    const engine::HttpResponse response = co_await Send(JsonPost(address, body, timeout));
    const Outcome outcome = OutcomeOf(response);
    switch (outcome) {
        case Outcome::NoConnection:
        case Outcome::TimedOut:
            WarnUnanswered(logPrefix, outcome, response);
            co_return std::nullopt;
        case Outcome::OtherError:
            throw std::runtime_error(response.error);
        case Outcome::Answered:
            break;
    }
    const int status = response.status;
    if (status >= 200 && status <= 299) co_return response.body;
    // The tests run from the highest range down, so the last branch is left with statuses below
    // 200 and from 300 to 399.
    if (status >= 500) {
        Log::WarningFormat("{0} Request failed due to server error {1} Status code {2}", logPrefix, response.body, status);
    } else if (status >= 400) {
        Log::ErrorFormat("{0} Request failed due to request error {1} Status code {2}", logPrefix, response.body, status);
    } else {
        Log::ErrorFormat("{0} Request failed due to unknown error {1} Status code {2}", logPrefix, response.body, status);
    }
    co_return std::nullopt;
}

// Not a coroutine itself: the referenced strings are copied into GetWithRetries' parameters during
// this call, so the caller need not keep them while the task runs.
engine::Task<bool> NetworkHandler::SendGetAsync(const std::string& url, const std::string& logPrefix) {
    return GetWithRetries(url, logPrefix, stop_, timeoutSeconds_);
}

engine::Task<bool> NetworkHandler::GetWithRetries(std::string url, std::string logPrefix,
                                                  std::shared_ptr<std::atomic<bool>> stop, double timeout) {
    // Refuses with false, where BuildAddress throws for the POST calls. The address is redacted
    // before it is logged.
    if (!IsHttps(url)) {
        Log::ErrorFormat("{0} Refused to request {1}: only https addresses are requested.", logPrefix, RedactAddress(url));
        co_return false;
    }
    float retryTimeWindow = kRetryTimeWindow;
    for (int cycle = 1;; ++cycle) {
        if (stop->load()) co_return false;
        const double cycleStart = engine::AsyncRuntime::Now();
        float retryDelay = kFirstRetryDelay;
        int attempt = 0;
        bool nonConnectivityFailureEncountered = false;
        while (engine::AsyncRuntime::Now() - cycleStart < retryTimeWindow) {
            if (nonConnectivityFailureEncountered) retryTimeWindow = kServerFailureTimeWindow;
            ++attempt;
            // Built inside the loop because the request is moved into Send and cannot be used for
            // a second attempt.
            engine::HttpRequest request;
            request.url = url;
            request.timeoutSeconds = timeout;
            // A tracking address answers with a status; its body is never used.
            request.maxBodyBytes = 64u << 10;
            // Redirects are not followed: a redirect already counts as delivered, and where it
            // leads is an address from outside.
            request.followRedirects = false;
            const engine::HttpResponse response = co_await Send(std::move(request));
            const Outcome outcome = OutcomeOf(response);
            switch (outcome) {
                case Outcome::NoConnection:
                case Outcome::TimedOut:
                    WarnUnanswered(logPrefix, outcome, response);
                    break;
                case Outcome::OtherError:
                    // A cancelled or oversized request reaches the awaiting caller as an
                    // exception, so false is kept for refused, stopped and undelivered addresses.
                    throw std::runtime_error(response.error);
                case Outcome::Answered:
                    // The 500 test comes first, so that status counts as delivered and is not
                    // retried. After it, 404 ends the call with false, while 501 and above, such
                    // as 503, are retried in the wider window. A 302 gives true.
                    if (response.status < 400 || response.status == 500) co_return true;
                    if (response.status < 500) co_return false;
                    nonConnectivityFailureEncountered = true;
                    break;
            }
            co_await engine::Delay(retryDelay);
            retryDelay *= 2;
        }
        // The same rule as in PostWithRetries: a cycle that saw a retryable server failure is the
        // last, and connection failures alone may use up all the cycles.
        if (nonConnectivityFailureEncountered || cycle >= kMaxCycles) {
            Log::ErrorFormat(
                "{0} Could not retrieve data from the server after {1} attempts. No further attempts will be made.",
                logPrefix, attempt);
            co_return false;
        }
        Log::InfoFormat("{0} Could not retrieve data from the server after {1} attempts. Waiting {2} seconds to try again.",
                        logPrefix, attempt, kCoolOffDelay);
        co_await engine::Delay(kCoolOffDelay);
    }
}

}  // namespace Velloran::CrossPromo::WaterfallSource
