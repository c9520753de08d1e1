/*
 * Runs an endless chain of checks, each scheduling the next, and turns the difference between the
 * flags before and after a ping into events. The platform flag comes from the ping alone, the
 * network flag from the device.
 */
#include "platform_client/connectivity/ConnectionChecker.h"

#include "engine/platform/Application.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/util/LogMasker.h"
#include "engine/core/Engine.h"

namespace KorrinSDK {

void ConnectionChecker::StartChecking() {
    if (started) return;
    started = true;
    CheckConnection();
}

engine::Task<void> ConnectionChecker::CheckConnection() {
    // Both flags are read before the ping, since SetServerReachable may change one of them while
    // the answer is awaited.
    const bool networkBefore = isNetworkReachable;
    const bool serverBefore = isServerReachable;
    auto ping = co_await PlatformApiClient::DoGet<engine::Json>("ping", false, false, true);
    isServerReachable = ping.success;
    isNetworkReachable = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;

    if (!networkBefore && isNetworkReachable) {
        onConnectedWifi.Raise();
        KorrinLog::Info("onConenctedWifi");
    }
    if (!serverBefore && isServerReachable) onConnected.Raise();
    // Losing network and platform in the same check raises a single event.
    if ((networkBefore && !isNetworkReachable) || (serverBefore && !isServerReachable)) onConnectionLost.Raise();
    if (!firstCheckDone) {
        if (isServerReachable) {
            onConnected.Raise();
        } else {
            onConnectionLost.Raise();
        }
        firstCheckDone = true;
    }
    // Scheduled only once the ping has ended, so the checks of one chain never overlap and a slow
    // ping pushes the next one back.
    DelayedInvoker::Schedule([] { CheckConnection(); }, kCheckIntervalSeconds);
}

const bool ConnectionChecker::kRunReset = engine::AddRunReset([] {
    isNetworkReachable = false;
    isServerReachable = false;
    started = false;
    firstCheckDone = false;
    onConnectedWifi.Clear();
    onConnected.Clear();
    onConnectionLost.Clear();
});

}  // namespace KorrinSDK
