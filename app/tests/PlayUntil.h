#pragma once

#include <functional>

#include "EngineFixture.h"
#include "app/host/GameHost.h"

// Steps the host frame by frame until `done` holds, letting network answers arrive in between;
// false once `seconds` of real time have passed without it.
inline bool PlayUntil(GameHost& host, const std::function<bool()>& done, double seconds = 20) {
    if (done()) return true;
    engine::testing::PumpPace pace;
    pace.maxSeconds = seconds;
    pace.waitSeconds = 0.002;
    pace.framesPerWait = 8;
    return engine::testing::PumpFramesUntil(done, [&host] { host.Step(); }, pace);
}
