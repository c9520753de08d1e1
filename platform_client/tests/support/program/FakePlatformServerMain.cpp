// fake_platform_server: the fake player platform of the platform tests as a program, for
// scripted play on this machine. Serves over TLS on loopback with a certificate authority made
// for the run, writes that authority to a PEM file for the game to trust, prints the base address
// and then one line per request received (method, route, status) until stopped (Ctrl-C, SIGTERM).
// It answers a player's day (FakePlayDay): the daily wheel's one spin wins its shard card, and the
// first treasure roll wins a chest.
// The game signs in through its games-service sign-in, which this server answers; no account
// secret is needed or printed.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "FakePlatformServer.h"
#include "FakePlayDay.h"

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) {
    stopRequested = true;
}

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
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || value < 0 || value > 65535) {
                std::fprintf(stderr, "fake_platform_server: --port needs a number from 0 to 65535\n");
                return 2;
            }
            port = static_cast<int>(value);
        } else if (arg == "--ca-file" && i + 1 < argc) {
            caFile = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else {
            std::fprintf(stderr, "fake_platform_server: unknown or incomplete argument '%s'\n", arg.c_str());
            PrintUsage();
            return 2;
        }
    }
    if (caFile.empty()) {
        caFile = (std::filesystem::temp_directory_path() /
                  ("fake-platform-ca-" + std::to_string(static_cast<long>(::getpid())) + ".pem"))
                     .string();
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        KorrinSDK::testing::FakePlatformServer server(port);
        {
            std::ofstream out(caFile, std::ios::binary | std::ios::trunc);
            out << server.CertificateAuthorityPem();
            if (!out) {
                std::fprintf(stderr, "fake_platform_server: cannot write '%s'\n", caFile.c_str());
                return 3;
            }
        }
        // The answers of a player's day: the daily wheel's one spin and its prize, a won treasure chest.
        KorrinSDK::testing::FakePlayDay::Script(server);
        std::mutex printing;
        server.SetRequestObserver([&printing, &server](const KorrinSDK::testing::FakeRequest& request, int status) {
            KorrinSDK::testing::FakePlayDay::Answered(server, request, status);
            std::lock_guard<std::mutex> guard(printing);
            std::printf("%s %s -> %d\n", request.method.c_str(), request.route.c_str(), status);
            std::fflush(stdout);
        });
        std::printf("base url: %s\nca file: %s\n", server.BaseUrl().c_str(), caFile.c_str());
        std::fflush(stdout);
        // The server keeps every request for tests; a long run keeps none.
        while (!stopRequested) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            server.ClearRequests();
        }
        server.Stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fake_platform_server: %s\n", error.what());
        return 1;
    }
    std::error_code ignored;
    std::filesystem::remove(caFile, ignored);
    return 0;
}
