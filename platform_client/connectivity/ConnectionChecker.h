// ConnectionChecker: watches for the whole process whether the device has a network and whether
// the platform answers. Every 35 seconds of real time (delayed-action scheduler) it pings the
// platform, updates the two flags and raises events on the changes. A ping that hangs ends at the
// request time-out, so the loop always goes on. Static, main thread.
#pragma once

#include "engine/core/Event.h"
#include "engine/async/Task.h"

namespace KorrinSDK {

class ConnectionChecker {
public:
    static constexpr float kCheckIntervalSeconds = 35;

    static inline bool isNetworkReachable = false;
    static inline bool isServerReachable = false;
    static inline engine::Event<> onConnectedWifi;   // the network came back between two checks
    static inline engine::Event<> onConnected;       // the platform came back, or the first check found it
    static inline engine::Event<> onConnectionLost;  // network or platform lost, or the first check found it absent

    // Starts the check loop once per process; later calls do nothing.
    static void StartChecking();
    // One check; schedules the next when it ends.
    static engine::Task<void> CheckConnection();
    static bool IsServerReachable() { return isServerReachable; }
    static void SetServerReachable(bool reachable) { isServerReachable = reachable; }

private:
    // Puts the start-of-process state back at every engine start (stored values are kept).
    static const bool kRunReset;
    static inline bool started = false;
    static inline bool firstCheckDone = false;
};

}  // namespace KorrinSDK
