// fake_crosspromo_server: the fake cross-promotion server of the cross-promotion tests as a
// program, for scripted play on this machine. Serves over TLS on loopback with a certificate
// authority made for the run, writes that authority to a PEM file for the game to trust, prints the
// base address and then one line per request received (method, path) until stopped (Ctrl-C,
// SIGTERM). Its queues answer every product id with the maker's other games.
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>

#include "FakeCrossPromoServer.h"
#include "LoopbackServerProgram.h"

namespace {

constexpr const char* kProgram = "fake_crosspromo_server";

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
    if (auto exitCode = loopback_program::ReadArguments(argc, argv, kProgram, PrintUsage, caFile)) return *exitCode;

    loopback_program::BlockStopSignals();
    try {
        Velloran::CrossPromo::testing::FakeCrossPromoServer server;
        if (!loopback_program::WriteCaFile(caFile, Velloran::CrossPromo::testing::FakeCrossPromoServer::AuthorityPem(),
                                           kProgram))
            return 3;
        std::mutex printing;
        server.SetRequestObserver([&printing, &server](const Velloran::CrossPromo::testing::FakeCrossPromoRequest& request) {
            server.TakeRequests();  // a long run keeps none
            std::lock_guard<std::mutex> guard(printing);
            std::printf("%s %s\n", request.method.c_str(), request.path.c_str());
            std::fflush(stdout);
        });
        std::printf("base url: %s\nca file: %s\n", server.BaseUrl().c_str(), caFile.c_str());
        std::fflush(stdout);
        loopback_program::WaitForStopSignal();
        server.Stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fake_crosspromo_server: %s\n", error.what());
        return 1;
    }
    std::error_code ignored;
    std::filesystem::remove(caFile, ignored);
    return 0;
}
