// fake_crosspromo_server: the fake cross-promotion server of the cross-promotion tests as a
// program, for scripted play on this machine. Serves over TLS on loopback with a certificate
// authority made for the run, writes that authority to a PEM file for the game to trust, prints the
// base address and then one line per request received (method, path) until stopped (Ctrl-C,
// SIGTERM). Its queues answer every product id with the maker's other games.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "FakeCrossPromoServer.h"

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) {
    stopRequested = true;
}

void PrintUsage() {
    std::puts(
        "usage: fake_crosspromo_server [--ca-file PATH]\n"
        "  --ca-file PATH  where to write the certificate authority (PEM) the game must trust\n"
        "                  (default: fake-crosspromo-ca-<pid>.pem in the temporary folder)\n"
        "Prints \"base url: <address>\" and \"ca file: <path>\", then one line per request.\n"
        "For the game: CROSSPROMO_URL=<address> CROSSPROMO_CA_FILE=<path>.");
}

}  // namespace

int main(int argc, char** argv) {
    std::string caFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--ca-file" && i + 1 < argc) {
            caFile = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else {
            std::fprintf(stderr, "fake_crosspromo_server: unknown or incomplete argument '%s'\n", arg.c_str());
            PrintUsage();
            return 2;
        }
    }
    if (caFile.empty()) {
        caFile = (std::filesystem::temp_directory_path() /
                  ("fake-crosspromo-ca-" + std::to_string(static_cast<long>(::getpid())) + ".pem"))
                     .string();
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        Velloran::CrossPromo::testing::FakeCrossPromoServer server;
        {
            std::ofstream out(caFile, std::ios::binary | std::ios::trunc);
            out << Velloran::CrossPromo::testing::FakeCrossPromoServer::AuthorityPem();
            if (!out) {
                std::fprintf(stderr, "fake_crosspromo_server: cannot write '%s'\n", caFile.c_str());
                return 3;
            }
        }
        std::printf("base url: %s\nca file: %s\n", server.BaseUrl().c_str(), caFile.c_str());
        std::fflush(stdout);
        while (!stopRequested) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            for (const auto& request : server.TakeRequests()) std::printf("%s %s\n", request.method.c_str(), request.path.c_str());
            std::fflush(stdout);
        }
        server.Stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fake_crosspromo_server: %s\n", error.what());
        return 1;
    }
    std::error_code ignored;
    std::filesystem::remove(caFile, ignored);
    return 0;
}
