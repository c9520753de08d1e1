// What the loopback fake server programs (fake_platform_server, fake_crosspromo_server) share:
// reading "--ca-file" and "--help", where the certificate authority goes by default, writing it,
// and waiting for Ctrl-C or SIGTERM without waking in between. Header only; a program's main
// calls BlockStopSignals before it starts any server thread, so that the signals reach only the
// main thread's wait.
#pragma once

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace loopback_program {

// The program's own options: given the argument at `index`, consumes it (and any value, moving
// `index`) and returns true, or returns false when it is not one of them. An exit code ends the
// reading (a bad value).
using ExtraOption = std::function<std::optional<bool>(int argc, char** argv, int& index)>;

// Reads the arguments; an exit code when the program should end now (help shown: 0, a bad
// argument: 2), none to go on. An empty `caFile` is given its default in the temporary folder.
inline std::optional<int> ReadArguments(int argc, char** argv, const char* program, void (*usage)(),
                                        std::string& caFile, const ExtraOption& extra = {}) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (extra) {
            const std::optional<bool> taken = extra(argc, argv, i);
            if (!taken) return 2;
            if (*taken) continue;
        }
        if (arg == "--ca-file" && i + 1 < argc) {
            caFile = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "%s: unknown or incomplete argument '%s'\n", program, arg.c_str());
            usage();
            return 2;
        }
    }
    if (caFile.empty()) {
        // "fake_platform_server" writes fake-platform-ca-<pid>.pem.
        std::string stem = program;
        if (stem.ends_with("_server")) stem.resize(stem.size() - 7);
        for (char& c : stem)
            if (c == '_') c = '-';
        caFile = (std::filesystem::temp_directory_path() /
                  (stem + "-ca-" + std::to_string(static_cast<long>(::getpid())) + ".pem"))
                     .string();
    }
    return std::nullopt;
}

// Writes the authority the game must trust; false (said on stderr) when it cannot.
inline bool WriteCaFile(const std::string& caFile, const std::string& pem, const char* program) {
    std::ofstream out(caFile, std::ios::binary | std::ios::trunc);
    out << pem;
    if (out) return true;
    std::fprintf(stderr, "%s: cannot write '%s'\n", program, caFile.c_str());
    return false;
}

inline sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// Holds Ctrl-C and SIGTERM back from this thread and every thread it starts after.
inline void BlockStopSignals() {
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

// Returns once Ctrl-C or SIGTERM came.
inline void WaitForStopSignal() {
    const sigset_t signals = StopSignals();
    int received = 0;
    while (sigwait(&signals, &received) != 0) {
    }
}

}  // namespace loopback_program
