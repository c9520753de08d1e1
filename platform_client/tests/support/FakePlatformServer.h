// FakePlatformServer: a stand-in of the player platform for tests and scripted play. It serves the
// REST routes under "/api/v1/" over TLS on 127.0.0.1, with a certificate issued by a certificate
// authority made for the run (hand CertificateAuthorityPem() to the HTTP client), and the same
// service on 127.0.0.2 as "another host". It keeps a small account (tokens, user, balance), answers
// each route with a plausible default, and lets a test script any route (status, body, a delay or a
// hang). Requests to routes that need an account carry "Bearer <access token>" or get 401. Every
// request received is recorded. Serves on its own threads until stopped or destroyed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KorrinSDK::testing {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct FakeReply {
    int status = 200;
    std::string body{};       // sent as application/json
    double delaySeconds = 0;  // waited before answering (cut short by Stop)
    bool hang = false;        // never answer; the connection is held until Stop
    HeaderList headers{};     // sent besides the content type (a redirect's Location)
};

struct FakeRequest {
    std::string host;    // "platform" (127.0.0.1) or "other" (127.0.0.2)
    std::string method;
    std::string route;   // the path after "/api/v1/" (the whole path when outside it)
    std::string query;   // raw, without the '?'
    HeaderList headers;
    std::string body;
    int remotePort = 0;  // the client's side: equal ports mean a reused connection

    // The first header of that name, compared without regard to case; empty if absent.
    std::string Header(const std::string& name) const;
};

class FakePlatformServer {
public:
    // The platform listens on `platformPort` of 127.0.0.1 (0: any free port); the other servers
    // always take any free port. Throws std::runtime_error when a port cannot be bound.
    explicit FakePlatformServer(int platformPort = 0);
    ~FakePlatformServer();
    FakePlatformServer(const FakePlatformServer&) = delete;
    FakePlatformServer& operator=(const FakePlatformServer&) = delete;

    // PEM of the run's certificate authority, the only one that vouches for the servers.
    const std::string& CertificateAuthorityPem() const;
    // "https://127.0.0.1:<port>/api/v1/", the platform's base address.
    std::string BaseUrl() const;
    // "https://127.0.0.2:<port><path>", a host that is not the platform.
    std::string OtherHostUrl(const std::string& path) const;
    // "https://127.0.0.1:<other port><path>": the platform's host on a port that is not the platform's.
    std::string OtherPortUrl(const std::string& path) const;

    // Scripts the answer of `route` (a path under /api/v1/, or a whole path for the other host) for
    // `method` ("" = every method). A route given with its query ("a/b?x=1") answers only that exact
    // query, before a script of the bare route. A script replaces the default answer; the token rule still
    // applies first. Thread-safe.
    void Script(const std::string& method, const std::string& route, FakeReply reply);
    void ClearScript(const std::string& method, const std::string& route);

    // The account. The access token that protected routes accept (empty: no route is protected;
    // those that refreshes issue after it are accepted too), the refresh token that
    // "users/refreshToken" exchanges for new ones, and the role of the user.
    void SetTokens(std::string accessToken, std::string refreshToken);
    std::string AccessToken() const;
    std::string RefreshToken() const;
    void SetUserRole(std::string role);
    // The count "users/scores?type=<type>" answers for a score type (0 until set).
    void SetScoreCount(const std::string& type, int count);

    std::vector<FakeRequest> Requests() const;
    // Requests received for `route` with `method` ("" = any).
    std::size_t CountOf(const std::string& method, const std::string& route) const;
    // The last request received for `route` with `method` ("" = any); an empty request if none.
    // Other requests the client sends meanwhile (a sign-in's user read) do not get in the way.
    FakeRequest LastOf(const std::string& method, const std::string& route) const;
    void ClearRequests();
    // Requests received whose answer is not chosen yet (delayed or hanging ones, or ones just in),
    // and requests answered, ClearRequests notwithstanding. A test that shows that nothing happens
    // waits for none in flight.
    std::size_t InFlight() const;
    std::size_t Answered() const;

    // Score posts ("POST updatePlayTime") carry their event encrypted in "data"; the decryptor
    // gives back the plain JSON text (the game's cipher, set by the platform tests' fixture).
    using ScoreDecryptor = std::function<std::string(const std::string& data)>;
    void SetScoreDecryptor(ScoreDecryptor decrypt);
    // The inner "event" objects of the score posts received, in order, as JSON text (none without
    // a decryptor; a post that does not decrypt to an event is left out), keys in the order sent.
    std::vector<std::string> ReceivedScoreEvents() const;
    // Their score types ("type"), in order.
    std::vector<std::string> ReceivedScoreTypes() const;
    // Told of every request once its answer is chosen, with the status it gets (0 for a request
    // left hanging), on the serving thread and outside the server's lock. Empty: none.
    using RequestObserver = std::function<void(const FakeRequest&, int status)>;
    void SetRequestObserver(RequestObserver observer);

    // Releases hanging and delayed requests and stops serving. Idempotent.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace KorrinSDK::testing
