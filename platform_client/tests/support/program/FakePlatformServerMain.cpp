// fake_platform_server: the fake player platform of the platform tests as a program, for
// scripted play on this machine. Serves over TLS on loopback with a certificate authority made
// for the run, writes that authority to a PEM file for the game to trust, prints the base address
// and then one line per request received (method, route, status) until stopped (Ctrl-C, SIGTERM).
// It answers a player's day (FakePlayDay): the daily wheel's one spin wins its shard card, and the
// first treasure roll wins a chest.
// The game signs in through its games-service sign-in, which this server answers; no account
// secret is needed or printed.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>

#include "FakePlatformServer.h"
#include "FakePlayDay.h"
#include "LoopbackServerProgram.h"

namespace {

constexpr const char* kProgram = "fake_platform_server";

void PrintUsage() {
    std::puts(
        "usage: fake_platform_server [--port N] [--ca-file PATH]\n"
        "  --port N        the platform's port on 127.0.0.1 (default 0: any free port)\n"
        "  --ca-file PATH  where to write the certificate authority (PEM) the game must trust\n"
        "                  (default: fake-platform-ca-<pid>.pem in the temporary folder)\n"
        "Prints \"base url: <address>\" and \"ca file: <path>\", then one line per request.\n"
        "For the game: KORRIN_PROD_URL=<address> KORRIN_CA_FILE=<path>.");
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string caFile;
    const auto readPort = [&port](int count, char** args, int& i) -> std::optional<bool> {
        if (std::string(args[i]) != "--port" || i + 1 >= count) return false;
        char* end = nullptr;
        const long value = std::strtol(args[++i], &end, 10);
        if (!end || *end != '\0' || value < 0 || value > 65535) {
            std::fprintf(stderr, "fake_platform_server: --port needs a number from 0 to 65535\n");
            return std::nullopt;
        }
        port = static_cast<int>(value);
        return true;
    };
    if (auto exitCode = loopback_program::ReadArguments(argc, argv, kProgram, PrintUsage, caFile, readPort))
        return *exitCode;

    loopback_program::BlockStopSignals();
    try {
        KorrinSDK::testing::FakePlatformServer server(port);
        if (!loopback_program::WriteCaFile(caFile, server.CertificateAuthorityPem(), kProgram)) return 3;
        // The answers of a player's day: the daily wheel's one spin and its prize, a won treasure chest.
        KorrinSDK::testing::FakePlayDay::Script(server);
        std::mutex printing;
        server.SetRequestObserver([&printing, &server](const KorrinSDK::testing::FakeRequest& request, int status) {
            KorrinSDK::testing::FakePlayDay::Answered(server, request, status);
            // The server keeps every request for tests; a long run keeps none.
            server.ClearRequests();
            std::lock_guard<std::mutex> guard(printing);
            std::printf("%s %s -> %d\n", request.method.c_str(), request.route.c_str(), status);
            std::fflush(stdout);
        });
        std::printf("base url: %s\nca file: %s\n", server.BaseUrl().c_str(), caFile.c_str());
        std::fflush(stdout);
        loopback_program::WaitForStopSignal();
        server.Stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fake_platform_server: %s\n", error.what());
        return 1;
    }
    std::error_code ignored;
    std::filesystem::remove(caFile, ignored);
    return 0;
}
