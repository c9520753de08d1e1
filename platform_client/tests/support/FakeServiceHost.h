// FakeServiceHost: an outside web service for the platform client's tests (the picture host, the
// identity provider, the wallet provider): TLS on 127.0.0.1 with a certificate of the run's test
// authority (the fixture's HTTP client trusts it), answering each path as scripted or through a
// handler, 404 otherwise; each answer closes its connection. Every request received is recorded. Serves on its own thread until
// destroyed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakePlatformServer.h"

namespace KorrinSDK::testing {

class FakeServiceHost {
public:
    using Handler = std::function<FakeReply(const FakeRequest&)>;

    FakeServiceHost();
    ~FakeServiceHost();
    FakeServiceHost(const FakeServiceHost&) = delete;
    FakeServiceHost& operator=(const FakeServiceHost&) = delete;

    // "https://127.0.0.1:<port><path>".
    std::string Url(const std::string& path) const;
    // The answer of `path` (without its query) for `method` ("" = every method). Thread-safe.
    void Script(const std::string& method, const std::string& path, FakeReply reply);
    // An answer computed per request, on the server's thread.
    void Serve(const std::string& method, const std::string& path, Handler handler);
    std::vector<FakeRequest> Requests() const;
    std::size_t CountOf(const std::string& path) const;
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace KorrinSDK::testing
