#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <thread>

#include "engine/async/MainThreadDispatcher.h"
#include "engine/core/Engine.h"
#include "engine/text/StringUtil.h"

namespace engine {
namespace detail {
namespace {

constexpr double kDefaultTimeoutSeconds = 30;
constexpr long kMaxRedirects = 10;

HttpResponse Failure(std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

HttpResponse Cancelled(const char* why) {
    HttpResponse response = Failure(why);
    response.cancelled = true;
    return response;
}

}  // namespace

struct HttpPending {
    HttpClient::Callback callback;
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> delivered{false};
    // Set once the result (or the cancel) has been queued for the main thread: no longer waiting
    // on the network.
    std::atomic<bool> answered{false};
    // The worker that counts this request as in flight until its callback has run, and its id there.
    std::weak_ptr<HttpWorker> worker;
    std::uint64_t id = 0;

    // Main thread. Only the first delivery counts; after a Cancel it reports the cancel, whatever
    // the transfer produced.
    void Deliver(HttpResponse response);
};

namespace {

void Post(std::shared_ptr<HttpPending> pending, HttpResponse response) {
    // Held here too: the main thread may run and drop the queued delivery before the flag is set.
    const std::shared_ptr<HttpPending> posted = pending;
    MainThreadDispatcher::Enqueue([pending = std::move(pending), response = std::move(response)]() mutable {
        pending->Deliver(std::move(response));
    });
    // Only after the queueing: whoever sees it answered finds the callback waiting for the next pump.
    posted->answered.store(true);
}

bool IsToken(std::string_view text) {
    static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || kSymbols.find(c) != std::string_view::npos;
    });
}

// A line break in a method or header would let the caller's data write headers of its own. The
// message names no value: values often carry credentials.
std::string Validate(const HttpRequest& request) {
    if (request.url.empty()) return "the request has no URL";
    if (!IsToken(request.method)) return "the request method is not a valid HTTP method";
    for (const auto& [name, value] : request.headers) {
        if (!IsToken(name)) return "a request header name is not valid";
        if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            return "the value of request header " + name + " contains a line break or NUL";
        }
    }
    return {};
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& header) { return StringUtil::EqualsIgnoreCase(header.first, name); });
}

struct Transfer {
    std::uint64_t id = 0;
    std::shared_ptr<const std::string> trustedAuthorities;  // PEM; null for the system's store
    HttpRequest request;  // the body must outlive the transfer: curl reads it in place
    std::shared_ptr<HttpPending> pending;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpResponse response;
    std::size_t maxBodyBytes = HttpRequest::kDefaultMaxBodyBytes;
    bool bodyTooLarge = false;  // the write callback refused the rest of the body
    bool redirectStatus = false;     // the response whose headers are arriving is a redirect
    bool redirectRefused = false;    // the header callback refused a redirect to another origin
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (n > transfer->maxBodyBytes - transfer->response.body.size()) {
        transfer->bodyTooLarge = true;
        return 0;  // anything short of n makes curl end the transfer
    }
    transfer->response.body.append(data, n);
    return n;
}

// "scheme://host:port" of an absolute address, lower case, with the scheme's default port made
// explicit; empty when the text is not an absolute http(s) address.
std::string OriginOf(std::string_view url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return {};
    const std::string scheme = StringUtil::ToLowerInvariant(url.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") return {};
    std::string_view rest = url.substr(schemeEnd + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    std::string host = StringUtil::ToLowerInvariant(rest);
    const std::size_t portMark = host.rfind(':');
    const bool hasPort = portMark != std::string::npos && host.find(']', portMark) == std::string::npos;
    if (!hasPort) host += scheme == "https" ? ":443" : ":80";
    return scheme + "://" + host;
}

// Whether a Location value leads away from `origin`: relative references stay, a reference
// starting with "//" keeps only the scheme.
bool LeavesOrigin(std::string_view location, const std::string& origin) {
    if (location.starts_with("//")) {
        const std::string scheme = origin.substr(0, origin.find("://"));
        return OriginOf(scheme + ":" + std::string(location)) != origin;
    }
    const std::size_t colon = location.find(':');
    const std::size_t firstSeparator = location.find_first_of("/?#");
    const bool absolute = colon != std::string_view::npos && colon < firstSeparator;
    return absolute && OriginOf(location) != origin;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new status line: an interim or redirect response ended, only the final one is kept.
        transfer->response.headers.clear();
        const std::size_t space = line.find(' ');
        transfer->redirectStatus = space != std::string_view::npos && line.substr(space + 1).starts_with("3");
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        const std::string_view name = line.substr(0, colon);
        if (transfer->redirectStatus && transfer->request.followRedirects &&
            transfer->request.sameOriginRedirectsOnly && StringUtil::EqualsIgnoreCase(name, "Location") &&
            LeavesOrigin(value, OriginOf(transfer->request.url))) {
            transfer->redirectRefused = true;
            return 0;  // anything short of the line's size makes curl end the transfer
        }
        transfer->response.headers.emplace_back(std::string(name), std::string(value));
    }
    return size * count;
}

bool AppendHeader(curl_slist*& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (!grown) return false;
    list = grown;
    return true;
}

// Sets the transfer up on its easy handle; returns an error text if it cannot be.
std::string Prepare(Transfer& transfer) {
    if (!transfer.easy) transfer.easy = curl_easy_init();
    if (!transfer.easy) return "could not create a transfer";
    CURL* easy = transfer.easy;
    const HttpRequest& request = transfer.request;

    double timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : kDefaultTimeoutSeconds;
    transfer.maxBodyBytes = request.maxBodyBytes > 0 ? request.maxBodyBytes : HttpRequest::kDefaultMaxBodyBytes;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request is never carried on in the clear.
    const bool secure = StringUtil::ToLowerInvariant(std::string_view(request.url).substr(0, 8)) == "https://";
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (transfer.trustedAuthorities) {
        curl_blob authorities{const_cast<char*>(transfer.trustedAuthorities->data()),
                              transfer.trustedAuthorities->size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &authorities);
    }
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);

    bool sendsBody = !request.body.empty() || request.method == "POST";
    if (sendsBody) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        if (request.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else if (request.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (request.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    // Only the headers asked for: an empty line value removes one curl would add, and "name;"
    // sends a header with an empty value.
    for (const auto& [name, value] : request.headers) {
        if (!AppendHeader(transfer.headerList, value.empty() ? name + ";" : name + ": " + value)) {
            return "out of memory";
        }
    }
    if (!HasHeader(request.headers, "Expect") && !AppendHeader(transfer.headerList, "Expect:")) {
        return "out of memory";
    }
    if (sendsBody && !HasHeader(request.headers, "Content-Type") &&
        !AppendHeader(transfer.headerList, "Content-Type:")) {
        return "out of memory";
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
    return {};
}

HttpResponse Finish(Transfer& transfer, CURLcode result) {
    HttpResponse response = std::move(transfer.response);
    if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        return response;
    }
    // A failed transfer yields no half response.
    if (transfer.redirectRefused) return Failure("the response redirects to another origin, which is not followed");
    if (transfer.bodyTooLarge)
        return Failure("the response body is larger than the limit of " + std::to_string(transfer.maxBodyBytes) +
                       " bytes");
    HttpResponse failure =
        Failure(transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(result));
    failure.timedOut = result == CURLE_OPERATION_TIMEDOUT;
    return failure;
}

}  // namespace

class HttpWorker {
public:
    HttpWorker() {
        static std::once_flag curlReady;
        std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        // Construct the dispatcher before this worker, so a client destroyed at exit still has it.
        MainThreadDispatcher::IsMainThread();
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { Run(); });
    }

    ~HttpWorker() { Stop(); }

    std::uint64_t NextId() { return nextId_.fetch_add(1); }

    void Submit(std::unique_ptr<Transfer> transfer) {
        {
            std::lock_guard lock(mutex_);
            if (!stopping_) {
                incoming_.push_back(std::move(transfer));
                curl_multi_wakeup(multi_);
                return;
            }
        }
        Post(transfer->pending, Cancelled("the HTTP client has shut down"));
    }

    void Abort(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        aborts_.push_back(id);
        curl_multi_wakeup(multi_);
    }

    // The requests whose callback has not run yet, from Send until their delivery. Any thread.
    void Track(std::uint64_t id, const std::shared_ptr<HttpPending>& pending) {
        std::lock_guard lock(liveMutex_);
        live_[id] = pending;
    }
    void Untrack(std::uint64_t id) {
        std::lock_guard lock(liveMutex_);
        live_.erase(id);
    }
    std::size_t InFlight() const {
        std::lock_guard lock(liveMutex_);
        // A request whose delivery was dropped unrun (its queue cleared) is no longer in flight.
        return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(),
                                                      [](const auto& entry) { return !entry.second.expired(); }));
    }
    // The live requests whose answer has not been queued for the main thread yet.
    std::size_t Unanswered() const {
        std::lock_guard lock(liveMutex_);
        return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](const auto& entry) {
            auto held = entry.second.lock();
            return held && !held->answered.load();
        }));
    }
    std::vector<std::pair<std::uint64_t, std::shared_ptr<HttpPending>>> Live() const {
        std::vector<std::pair<std::uint64_t, std::shared_ptr<HttpPending>>> live;
        std::lock_guard lock(liveMutex_);
        for (const auto& [id, pending] : live_)
            if (auto held = pending.lock()) live.emplace_back(id, std::move(held));
        return live;
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            if (!stopping_) {
                stopping_ = true;
                curl_multi_wakeup(multi_);
            }
        }
        if (thread_.joinable()) thread_.join();
    }

private:
    void Run() {
        std::vector<std::unique_ptr<Transfer>> active;
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> incoming;
            std::vector<std::uint64_t> aborts;
            bool stopping;
            {
                std::lock_guard lock(mutex_);
                incoming.swap(incoming_);
                aborts.swap(aborts_);
                stopping = stopping_;
            }
            for (auto& transfer : incoming) Start(std::move(transfer), active);
            for (std::uint64_t id : aborts) {
                // The handle that cancelled has already posted the cancelled response.
                auto it =
                    std::find_if(active.begin(), active.end(), [id](const auto& t) { return t->id == id; });
                if (it == active.end()) continue;
                curl_multi_remove_handle(multi_, (*it)->easy);
                active.erase(it);
            }
            if (stopping) break;

            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(active.begin(), active.end(),
                                       [&](const auto& t) { return t->easy == message->easy_handle; });
                if (it == active.end()) continue;
                CURLcode result = message->data.result;  // read before the handle leaves the multi
                curl_multi_remove_handle(multi_, (*it)->easy);
                Post((*it)->pending, Finish(**it, result));
                Recycle(**it);
                active.erase(it);
            }
            // Returns early on curl's own timers (timeouts), on socket activity and on a wake-up.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }

        std::vector<std::unique_ptr<Transfer>> unstarted;
        {
            std::lock_guard lock(mutex_);
            unstarted.swap(incoming_);
        }
        for (auto& transfer : active) {
            curl_multi_remove_handle(multi_, transfer->easy);
            Post(transfer->pending, Cancelled("the HTTP client has shut down"));
        }
        for (auto& transfer : unstarted) Post(transfer->pending, Cancelled("the HTTP client has shut down"));
        active.clear();
        for (CURL* easy : idle_) curl_easy_cleanup(easy);
        idle_.clear();
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }

    // A finished transfer's handle is kept for the next one (reset to no options: each transfer
    // sets all of its own), so a request does not pay for a new handle.
    void Recycle(Transfer& transfer) {
        if (!transfer.easy || idle_.size() >= kIdleHandles) return;
        curl_easy_reset(transfer.easy);
        idle_.push_back(transfer.easy);
        transfer.easy = nullptr;
    }

    void Start(std::unique_ptr<Transfer> transfer, std::vector<std::unique_ptr<Transfer>>& active) {
        if (transfer->pending->cancelRequested.load()) return;
        if (!idle_.empty()) {
            transfer->easy = idle_.back();
            idle_.pop_back();
        }
        std::string error = Prepare(*transfer);
        if (error.empty() && curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
            error = "could not start the transfer";
        }
        if (!error.empty()) {
            Post(transfer->pending, Failure(std::move(error)));
            return;
        }
        active.push_back(std::move(transfer));
    }

    static constexpr size_t kIdleHandles = 8;
    std::vector<CURL*> idle_;  // the worker thread's alone
    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    std::vector<std::uint64_t> aborts_;
    bool stopping_ = false;
    CURLM* multi_ = nullptr;
    std::atomic<std::uint64_t> nextId_{1};
    std::thread thread_;
    mutable std::mutex liveMutex_;
    std::map<std::uint64_t, std::weak_ptr<HttpPending>> live_;
};

void HttpPending::Deliver(HttpResponse response) {
    if (delivered.exchange(true)) return;
    if (auto owner = worker.lock()) owner->Untrack(id);
    if (cancelRequested.load()) response = Cancelled("cancelled");
    HttpClient::Callback run = std::move(callback);
    callback = nullptr;
    if (run) run(response);
}

namespace {

// Stops one request: its callback, unless it already ran, runs once at the next pump with a
// cancelled response. Any thread; idempotent.
void CancelPending(const std::shared_ptr<HttpPending>& pending, const std::weak_ptr<HttpWorker>& worker,
                   std::uint64_t id) {
    if (!pending || pending->cancelRequested.exchange(true)) return;
    Post(pending, {});  // turns into the cancelled response unless the callback already ran
    if (auto owner = worker.lock()) owner->Abort(id);
}

// The workers of the clients alive, for cancelling every request at once.
std::mutex workersLock;
std::vector<std::weak_ptr<HttpWorker>>& Workers() {
    static std::vector<std::weak_ptr<HttpWorker>> workers;
    return workers;
}

}  // namespace
}  // namespace detail

const std::string* HttpResponse::FindHeader(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (StringUtil::EqualsIgnoreCase(key, name)) return &value;
    }
    return nullptr;
}

void HttpRequestHandle::Cancel() const {
    detail::CancelPending(pending_, worker_, id_);
}

HttpClient::HttpClient() : worker_(std::make_shared<detail::HttpWorker>()) {
    std::lock_guard lock(detail::workersLock);
    auto& workers = detail::Workers();
    std::erase_if(workers, [](const auto& worker) { return worker.expired(); });
    workers.push_back(worker_);
}

HttpClient::HttpClient(std::string trustedAuthoritiesPem) : HttpClient() {
    if (!trustedAuthoritiesPem.empty()) {
        trustedAuthorities_ = std::make_shared<const std::string>(std::move(trustedAuthoritiesPem));
    }
}

HttpClient::~HttpClient() {
    worker_->Stop();
}

std::size_t HttpClient::InFlight() const {
    return worker_->InFlight();
}

namespace {
std::vector<std::shared_ptr<detail::HttpWorker>> LiveWorkers() {
    std::vector<std::shared_ptr<detail::HttpWorker>> workers;
    std::lock_guard lock(detail::workersLock);
    for (const auto& worker : detail::Workers())
        if (auto held = worker.lock()) workers.push_back(std::move(held));
    return workers;
}
}  // namespace

void HttpClient::CancelAll() {
    for (const auto& worker : LiveWorkers())
        for (const auto& [id, pending] : worker->Live()) detail::CancelPending(pending, worker, id);
}

std::size_t HttpClient::Unanswered() {
    std::size_t count = 0;
    for (const auto& worker : LiveWorkers()) count += worker->Unanswered();
    return count;
}

namespace {
std::mutex observerLock;
std::shared_ptr<const HttpClient::Observer> observerSlot;

std::shared_ptr<const HttpClient::Observer> CurrentObserver() {
    std::lock_guard<std::mutex> guard(observerLock);
    return observerSlot;
}
}  // namespace

void HttpClient::SetObserver(Observer observer) {
    std::lock_guard<std::mutex> guard(observerLock);
    observerSlot = observer ? std::make_shared<const Observer>(std::move(observer)) : nullptr;
}

namespace {
// Every run starts without an observer.
ENGINE_RUN_RESET([] { HttpClient::SetObserver(nullptr); });
}  // namespace

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

HttpRequestHandle HttpClient::Send(HttpRequest request, Callback callback) {
    auto pending = std::make_shared<detail::HttpPending>();
    if (CurrentObserver()) {
        // The observer sees the request as given, before the caller's callback runs. It is looked
        // up again then: one removed meanwhile is not called.
        pending->callback = [sent = request, callback = std::move(callback)](const HttpResponse& response) {
            if (auto observer = CurrentObserver()) {
                try {
                    (*observer)(sent, response);
                } catch (...) {
                    // A diagnostic observer never keeps a request from its caller.
                }
            }
            if (callback) callback(response);
        };
    } else {
        pending->callback = std::move(callback);
    }
    std::uint64_t id = worker_->NextId();
    pending->worker = worker_;
    pending->id = id;
    worker_->Track(id, pending);
    if (std::string error = detail::Validate(request); !error.empty()) {
        detail::Post(pending, detail::Failure(std::move(error)));
    } else {
        auto transfer = std::make_unique<detail::Transfer>();
        transfer->id = id;
        transfer->trustedAuthorities = trustedAuthorities_;
        transfer->request = std::move(request);
        transfer->pending = pending;
        worker_->Submit(std::move(transfer));
    }
    return HttpRequestHandle(pending, worker_, id);
}

Task<HttpResponse> HttpClient::SendAsync(HttpRequest request, CancellationToken token) {
    if (token.IsCancellationRequested()) return Task<HttpResponse>::FromException(detail::CanceledError());
    TaskCompletionSource<HttpResponse> source;
    // The token's registration lives as long as the callback (dropped once it has run) or this
    // call, whichever is longer; it holds the token's state only weakly, so nothing cycles.
    auto registration = std::make_shared<CancellationRegistration>();
    HttpRequestHandle handle = Send(std::move(request), [source, registration](const HttpResponse& response) {
        if (response.cancelled) {
            source.SetCanceled();
        } else {
            source.SetResult(response);
        }
    });
    *registration = token.Register([handle] { handle.Cancel(); });
    return source.Task();
}

}  // namespace engine
