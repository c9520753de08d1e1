// An HTTP server on 127.0.0.1 (ephemeral port) for tests of code that talks to web services.
// Each path answers as scripted (status, headers, body, a server-side delay, or hanging until the
// server stops); unscripted paths answer 404. Every request received is recorded. The TLS variant
// serves a self-signed certificate made for the run. Serves on its own threads until destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::testing {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct ScriptedResponse {
    int status = 200;
    HeaderList headers;
    std::string body;
    double delaySeconds = 0;  // waited by the server before answering (cut short by Stop)
    bool hang = false;        // never answer; the connection is held until Stop
};

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string query;  // raw, without the '?'
    HeaderList headers;
    std::string body;
    int remotePort = 0;  // the client's side of the connection: equal ports mean a reused connection

    // The first header of that name, compared without regard to case; empty if absent.
    std::string Header(const std::string& name) const;
};

class LoopbackServer {
public:
    enum class Transport { Plain, Tls };
    // KeepAlive holds each connection open for the next request, as web servers do; a client that
    // outlives the server (HttpClient::Shared) then makes Stop wait out the server's keep-alive
    // timeout of five seconds. CloseAfterEachAnswer answers with "Connection: close", so the client
    // closes the connection after every answer and Stop never waits for it.
    enum class Connections { KeepAlive, CloseAfterEachAnswer };

    explicit LoopbackServer(Transport transport = Transport::Plain,
                            Connections connections = Connections::KeepAlive);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Scripts the answer for `path`, whatever the method. Thread-safe.
    void Script(const std::string& path, ScriptedResponse response);

    int Port() const;
    // "http://127.0.0.1:<port><path>" (https for the TLS variant).
    std::string Url(const std::string& path) const;
    std::vector<ReceivedRequest> Requests() const;
    // Requests received whose answer is not chosen yet (delayed or hanging ones, or ones just in),
    // and requests answered. A test that shows that nothing happens waits for none in flight.
    std::size_t InFlight() const;
    std::size_t Answered() const;
    // The TLS variant's own certificate as PEM, for a client that is to trust it; empty for plain.
    const std::string& CertificatePem() const;

    // Releases hanging and delayed requests and stops serving. Idempotent.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::testing
