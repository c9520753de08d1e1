/*
 * Runs a small HTTPS platform inside the test process, on three local listeners that share one
 * state. A request goes from its listener through Handle to Answer, which records it, picks a
 * reply (refusal, script or default) and may hold it back. The public methods work on that same
 * state from the test's side, under one mutex. The constructor returns once the listeners run, and
 * Stop wakes the requests held back before it joins the threads.
 */
#include "FakePlatformServer.h"

#include "FakeAccountRoutes.h"
#include "FakeFeatureRoutes.h"
#include "FakeMissionRoutes.h"
#include "FakeRewardRoutes.h"
#include "TestAuthority.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <condition_variable>
#include <map>
#include <set>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

namespace KorrinSDK::testing {
namespace {

// Answer strips this prefix by its length of 8, so the number there must change with the text.
constexpr const char* kApiPrefix = "/api/v1/";

// Texts of different length compare as unequal, since both ends are given to std::equal. The cast
// is needed because tolower is undefined for negative char values.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Routes any client may call without an account.
bool IsOpenRoute(const std::string& route) {
    // Sign-in and refresh have to work without a valid access token, or a client could not obtain
    // one. The comparison keeps case.
    return route == "ping" || route.rfind("auth/", 0) == 0 || route == "users/refreshToken" ||
           route == "settings/public" || IsOpenFeatureRoute(route) || IsOpenRewardRoute(route);
}

// Method and route with a space between, such as "GET imx". An empty method gives " imx", the key
// of a script that fits any method.
std::string ScriptKey(const std::string& method, const std::string& route) {
    return method + " " + route;
}

}  // namespace

// Header names are compared without case, as HTTP requires. The first match wins, and a missing
// header reads as an empty text.
std::string FakeRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoreCase(key, name)) return value;
    }
    return {};
}

// State shared by the listener threads and the test. mutex guards the fields declared after the
// condition variable; authorityPem and the servers are set up by the constructor, and ports[0] is
// known before the first listener can answer.
struct FakePlatformServer::Impl {
    std::string authorityPem;
    // Index 0: the platform (127.0.0.1); 1: another host (127.0.0.2); 2: the platform's host on a
    // port that is not the platform's.
    std::unique_ptr<httplib::SSLServer> servers[3];
    std::thread threads[3];
    int ports[3] = {0, 0, 0};

    mutable std::mutex mutex;
    // Stop signals this to wake requests that hang or are delayed.
    std::condition_variable released;
    bool stopping = false;
    std::map<std::string, FakeReply> scripts;
    std::vector<FakeRequest> requests;
    std::size_t received = 0;  // every request, whatever ClearRequests dropped
    std::size_t answered = 0;  // requests whose answer is chosen (or that were let go by Stop)
    // An empty token turns the authorization check off.
    std::string accessToken = "access-1";
    // Access tokens handed out since the account was set: a refresh rotates the refresh token at
    // once, while an access token issued before stays good, as a real platform's do until they
    // expire (requests already on their way with it are not turned away).
    std::set<std::string> issuedAccessTokens{"access-1"};
    std::string refreshToken = "refresh-1";
    // Number in the latest token pair: the first refresh raises it to 2 and hands out access-2 and
    // refresh-2. SetTokens leaves it as it is.
    int tokenGeneration = 1;
    std::string role = "USER";
    double balance = 0;
    std::map<std::string, int> scoreCounts;
    // Shared, so that Answer can keep the observer alive and call it without the lock while a test
    // replaces it.
    std::shared_ptr<const RequestObserver> observer;
    ScoreDecryptor decryptScore;

    // Called with the lock held.
    FakeReply DefaultReply(const FakeRequest& request) {
        using nlohmann::json;
        const std::string& route = request.route;
        const std::string& method = request.method;
        auto reply = [](int status, const json& body) { return FakeReply{status, body.dump()}; };
        auto tokens = [&] { return json{{"message", "ok"}, {"accessToken", accessToken}, {"refreshToken", refreshToken}}; };
        // Parsing without exceptions: broken JSON becomes a discarded value that is no object,
        // which the branches below treat as a bad request. An empty body counts as {}.
        json body = json::parse(request.body.empty() ? "{}" : request.body, nullptr, false);

        if (route == "ping") return reply(200, {{"message", "pong"}});
        if ((route == "Users/Me" || route == "users/me") && (method == "GET" || method == "PATCH")) {
            return reply(200, {{"id", "user-1"},   {"balance", balance}, {"timeZone", 0},
                               {"claimedFirstLoot", false}, {"email", "player@example.com"},
                               {"name", "Player"}, {"role", role}});
        }
        if (route == "users/refreshToken" && method == "POST") {
            // The check for an empty stored token matters after SetTokens with an empty refresh
            // token: a request without the field reads as "" too and would otherwise match.
            if (!body.is_object() || body.value("refreshToken", "") != refreshToken || refreshToken.empty())
                return reply(401, {{"message", "Unauthorized"}, {"error", "invalid refresh token"}});
            // The old refresh token is refused from here on, while the old access token stays in
            // issuedAccessTokens and goes on working.
            ++tokenGeneration;
            accessToken = "access-" + std::to_string(tokenGeneration);
            issuedAccessTokens.insert(accessToken);
            refreshToken = "refresh-" + std::to_string(tokenGeneration);
            // tokens reads the members when called, so the answer carries the new pair.
            return reply(200, tokens());
        }
        if (route == "auth/googlePlay/test" && method == "GET") return reply(200, tokens());
        if (route == "auth/googlePlay" && method == "POST") {
            if (!body.is_object() || body.value("code", "").empty())
                return reply(401, {{"message", "Unauthorized"}, {"error", "invalid code"}});
            return reply(200, tokens());
        }
        if (route == "auth/getConfig" && method == "GET") return reply(200, json::array());
        if ((route == "auth/login" || route == "auth/link" || route == "auth/linkGuest") && method == "POST")
            return reply(200, {{"url", "https://127.0.0.1:" + std::to_string(ports[0]) + "/signin"}});
        if (route == "imx" && method == "GET") return reply(200, {{"address", ""}, {"isRealAddress", false}});
        if (route.rfind("gameDailyStreaks/", 0) == 0) {
            // Comes before the POST branch, so it answers whatever the method is.
            if (route.size() > 9 && route.ends_with("/canClaim")) return reply(200, {{"canClaim", false}, {"timeLeft", 5}});
            if (method == "POST") return reply(200, {{"id", "streak-1"}, {"day", 1}});
            return reply(200, json::array());
        }
        if (route == "users/scores" && method == "GET") {
            const std::size_t at = request.query.find("type=");
            // The type is the rest of the query after "type=", 5 characters long, so it has to be
            // the last parameter: "type=WON_DUEL" gives "WON_DUEL". A type without a count set
            // answers 0.
            const std::string type = at == std::string::npos ? "" : request.query.substr(at + 5);
            auto found = scoreCounts.find(type);
            return reply(200, {{"count", found == scoreCounts.end() ? 0 : found->second}});
        }
        if (route == "earn" && method == "POST") {
            // A later request for the user shows the higher balance.
            balance += 1;
            return reply(200, {{"message", "ok"}});
        }
        if ((route == "updatePlayTime" || route == "ads" || route == "userEvents") && method == "POST")
            return reply(200, {{"message", "ok"}});
        // The groups are asked in turn and the first answer wins; a route unknown to all of them
        // ends in 404.
        if (auto feature = FeatureRouteReply(request)) return *feature;
        if (auto reward = RewardRouteReply(request)) return *reward;
        if (auto mission = MissionRouteReply(request)) return *mission;
        if (auto account = AccountRouteReply(request)) return *account;
        return reply(404, {{"message", "Not found"}});
    }

    // Counts the request once Answer is done, also when a hanging one was let go, so InFlight can
    // fall back to zero. Answer has given up its lock by then, which matters because the mutex is
    // not recursive.
    void Handle(int index, const httplib::Request& http, httplib::Response& response) {
        Answer(index, http, response);
        std::lock_guard lock(mutex);
        ++answered;
    }

    void Answer(int index, const httplib::Request& http, httplib::Response& response) {
        FakeRequest request;
        request.host = index == 1 ? "other" : "platform";
        request.method = http.method;
        request.route = http.path;
        // "/api/v1/users/isHolder" is recorded as "users/isHolder". Requests to the other host, or
        // outside the prefix, keep their full path with its leading slash, and scripts for them
        // must be written that way.
        if (index != 1 && request.route.rfind(kApiPrefix, 0) == 0) request.route = request.route.substr(8);
        // The path arrives decoded, but the query is cut from the raw target and stays encoded.
        if (auto mark = http.target.find('?'); mark != std::string::npos) request.query = http.target.substr(mark + 1);
        for (const auto& [name, value] : http.headers) request.headers.emplace_back(name, value);
        request.body = http.body;
        request.remotePort = http.remote_port;

        std::unique_lock lock(mutex);
        // Recorded before the reply is chosen, so refused requests are in the list as well.
        requests.push_back(request);
        ++received;
        // The first match decides: a missing or unknown token, a script for the route with its
        // exact query, a script for the route, a script for any method, the default, then 404. A
        // script for "users/scores?type=A" therefore beats one for "users/scores".
        FakeReply reply;
        bool onApi = index != 1 && http.path.rfind(kApiPrefix, 0) == 0;
        const std::string bearer = request.Header("Authorization");
        // Scripts come after this check, so a scripted answer for an account route is not given
        // without a valid token. "Bearer " is 7 characters long, and the rest must be a token
        // issued since the account was set.
        if (onApi && !IsOpenRoute(request.route) && !accessToken.empty() &&
            (bearer.rfind("Bearer ", 0) != 0 || !issuedAccessTokens.contains(bearer.substr(7)))) {
            reply = {401, R"({"message":"Unauthorized"})"};
        } else if (auto exact = scripts.find(ScriptKey(request.method, request.route + "?" + request.query));
                   !request.query.empty() && exact != scripts.end()) {
            reply = exact->second;
        } else if (auto it = scripts.find(ScriptKey(request.method, request.route)); it != scripts.end()) {
            reply = it->second;
        } else if (auto any = scripts.find(ScriptKey("", request.route)); any != scripts.end()) {
            reply = any->second;
        } else if (onApi) {
            reply = DefaultReply(request);
        } else {
            reply = {404, R"({"message":"Not found"})"};
        }
        if (std::shared_ptr<const RequestObserver> told = observer) {
            // Without the lock the observer may call the server's own methods, which take the same
            // mutex. It is told before the reply goes out, with status 0 for a request that will
            // hang.
            lock.unlock();
            (*told)(request, reply.hang ? 0 : reply.status);
            lock.lock();
        }
        if (reply.hang) {
            // The request keeps its worker until Stop; the wait gives up the mutex meanwhile, so
            // other requests are still answered.
            released.wait(lock, [&] { return stopping; });
            return;
        }
        if (reply.delaySeconds > 0) {
            // Stop cuts the delay short, and the reply is still filled in afterwards.
            released.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds), [&] { return stopping; });
        }
        lock.unlock();
        response.status = reply.status;
        response.set_content(reply.body, "application/json");
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    }
};

FakePlatformServer::FakePlatformServer(int platformPort) : impl_(std::make_unique<Impl>()) {
    // A reply written after the client hung up (a test that ends with a request in flight) must
    // fail that write, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    // The handlers keep a reference to the heap object and not to this server object's pointer,
    // and Stop joins the listeners before it is destroyed.
    Impl& impl = *impl_;
    const TestAuthority& authority = TestAuthority::Shared();
    impl.authorityPem = authority.AuthorityPem();

    const char* addresses[3] = {"127.0.0.1", "127.0.0.2", "127.0.0.1"};
    for (int i = 0; i < 3; ++i) {
        impl.servers[i] = std::make_unique<httplib::SSLServer>(
            [&](SSL_CTX& context) { return authority.UseServerIdentity(context); });
        httplib::SSLServer& http = *impl.servers[i];
        if (!http.is_valid()) throw std::runtime_error("the fake platform server could not be set up");
        // The index is copied, as the loop variable moves on while the handler lives. It tells
        // Handle which of the three addresses was called.
        httplib::Server::Handler handler = [&impl, i](const httplib::Request& request, httplib::Response& response) {
            impl.Handle(i, request, response);
        };
        // The pattern fits any path, so routing is left to Answer and unknown paths are recorded
        // too.
        const std::string any = ".*";
        http.Get(any, handler).Post(any, handler).Put(any, handler).Patch(any, handler).Delete(any, handler);
        http.set_tcp_nodelay(true);
        // Just the first listener can have a fixed port; the others take a free one. A failed bind
        // gives -1 and ends in the exception below.
        if (i == 0 && platformPort > 0)
            impl.ports[i] = http.bind_to_port(addresses[i], platformPort) ? platformPort : -1;
        else
            impl.ports[i] = http.bind_to_any_port(addresses[i]);
        if (impl.ports[i] <= 0) throw std::runtime_error("the fake platform server could not bind a port");
        // The port is bound before the thread starts, so the urls are known at once. Waiting until
        // the listener runs lets a test send requests right after construction and gives Stop a
        // running server to stop.
        impl.threads[i] = std::thread([&http] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::yield();
    }
}

FakePlatformServer::~FakePlatformServer() {
    Stop();
}

const std::string& FakePlatformServer::CertificateAuthorityPem() const {
    return impl_->authorityPem;
}

std::string FakePlatformServer::BaseUrl() const {
    // Ends with a slash, so a route is appended without one.
    return "https://127.0.0.1:" + std::to_string(impl_->ports[0]) + kApiPrefix;
}

// The path is added as it stands, without the API prefix, and has to bring its own leading slash.
std::string FakePlatformServer::OtherHostUrl(const std::string& path) const {
    return "https://127.0.0.2:" + std::to_string(impl_->ports[1]) + path;
}

std::string FakePlatformServer::OtherPortUrl(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(impl_->ports[2]) + path;
}

void FakePlatformServer::Script(const std::string& method, const std::string& route, FakeReply reply) {
    std::lock_guard lock(impl_->mutex);
    // Replaces an earlier script for the same key. A script is not used up: it answers all
    // matching requests until it is replaced or cleared.
    impl_->scripts[ScriptKey(method, route)] = std::move(reply);
}

void FakePlatformServer::ClearScript(const std::string& method, const std::string& route) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts.erase(ScriptKey(method, route));
}

void FakePlatformServer::SetTokens(std::string accessToken, std::string refreshToken) {
    std::lock_guard lock(impl_->mutex);
    impl_->accessToken = std::move(accessToken);
    // Starts the set anew, so tokens handed out earlier are refused from now on. It reads the
    // member, as the parameter has been moved from.
    impl_->issuedAccessTokens = {impl_->accessToken};
    impl_->refreshToken = std::move(refreshToken);
}

std::string FakePlatformServer::AccessToken() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->accessToken;
}

std::string FakePlatformServer::RefreshToken() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->refreshToken;
}

void FakePlatformServer::SetUserRole(std::string role) {
    std::lock_guard lock(impl_->mutex);
    impl_->role = std::move(role);
}

void FakePlatformServer::SetScoreCount(const std::string& type, int count) {
    std::lock_guard lock(impl_->mutex);
    impl_->scoreCounts[type] = count;
}

// Returns a copy, so a test can walk the list while listeners add to the original.
std::vector<FakeRequest> FakePlatformServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

// An empty method counts the route under any method. Routes are compared as recorded, without
// prefix and query.
std::size_t FakePlatformServer::CountOf(const std::string& method, const std::string& route) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::size_t>(std::count_if(impl_->requests.begin(), impl_->requests.end(), [&](const FakeRequest& r) {
        return r.route == route && (method.empty() || r.method == method);
    }));
}

// Searches from the newest request back; an empty FakeRequest means there was none.
FakeRequest FakePlatformServer::LastOf(const std::string& method, const std::string& route) const {
    std::lock_guard lock(impl_->mutex);
    for (auto it = impl_->requests.rbegin(); it != impl_->requests.rend(); ++it)
        if (it->route == route && (method.empty() || it->method == method)) return *it;
    return {};
}

std::size_t FakePlatformServer::InFlight() const {
    std::lock_guard lock(impl_->mutex);
    // Both counters outlive ClearRequests, so the difference stays right when the list is emptied.
    // Hanging requests are part of it.
    return impl_->received - impl_->answered;
}

std::size_t FakePlatformServer::Answered() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->answered;
}

void FakePlatformServer::SetScoreDecryptor(ScoreDecryptor decrypt) {
    std::lock_guard lock(impl_->mutex);
    impl_->decryptScore = std::move(decrypt);
}

// Opens the encrypted score reports: the "data" text of each updatePlayTime body is decrypted and
// parsed, and its "event" is returned as text. Bodies that do not have this shape are skipped, and
// without a decryptor the result is empty. The ordered JSON type keeps the event's fields in the
// order they were sent.
std::vector<std::string> FakePlatformServer::ReceivedScoreEvents() const {
    ScoreDecryptor decrypt;
    {
        std::lock_guard lock(impl_->mutex);
        // Copied in its own block so that the lock is gone before Requests takes it again.
        decrypt = impl_->decryptScore;
    }
    std::vector<std::string> events;
    if (!decrypt) return events;
    for (const FakeRequest& request : Requests()) {
        if (request.method != "POST" || request.route != "updatePlayTime") continue;
        const auto body = nlohmann::ordered_json::parse(request.body, nullptr, false);
        const auto data = body.is_object() ? body.find("data") : body.end();
        if (data == body.end() || !data->is_string()) continue;
        const auto inner = nlohmann::ordered_json::parse(decrypt(data->get<std::string>()), nullptr, false);
        if (inner.is_object() && inner.contains("event")) events.push_back(inner["event"].dump());
    }
    return events;
}

std::vector<std::string> FakePlatformServer::ReceivedScoreTypes() const {
    std::vector<std::string> types;
    for (const std::string& text : ReceivedScoreEvents()) {
        const auto event = nlohmann::ordered_json::parse(text);
        const auto type = event.is_object() ? event.find("type") : event.end();
        // An event without a text type adds an empty entry, so positions match those of
        // ReceivedScoreEvents.
        types.push_back(type != event.end() && type->is_string() ? type->get<std::string>() : "");
    }
    return types;
}

void FakePlatformServer::ClearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

void FakePlatformServer::SetRequestObserver(RequestObserver observer) {
    std::lock_guard lock(impl_->mutex);
    // An empty observer removes the current one. A request that has already picked up the old one
    // still calls it.
    impl_->observer = observer ? std::make_shared<const RequestObserver>(std::move(observer)) : nullptr;
}

// Can be called more than once: the destructor calls it again, and threads already joined are
// passed over.
void FakePlatformServer::Stop() {
    {
        std::lock_guard lock(impl_->mutex);
        // Set under the lock, so a request about to wait cannot miss the signal. Waking comes
        // before stopping, because a listener's thread cannot be joined while one of its requests
        // still hangs.
        impl_->stopping = true;
    }
    impl_->released.notify_all();
    for (int i = 0; i < 3; ++i) {
        if (impl_->threads[i].joinable()) {
            impl_->servers[i]->stop();
            impl_->threads[i].join();
        }
    }
}

}  // namespace KorrinSDK::testing
