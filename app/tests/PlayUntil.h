#pragma once

#include <chrono>
#include <functional>

#include "app/host/GameHost.h"
#include "engine/async/MainThreadDispatcher.h"

// Steps the host frame by frame until `done` holds, letting network answers arrive in between;
// false once `seconds` of real time have passed without it.
inline bool PlayUntil(GameHost& host, const std::function<bool()>& done, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (long frames = 0; !done(); ++frames) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        host.Step();
        if (frames % 8 == 0) engine::MainThreadDispatcher::WaitForWork(0.002);
    }
    return true;
}
