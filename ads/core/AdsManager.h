// AdsManager: the game's side of the advertising kit: when interstitials may show, and the stored
// play-time counter since the last one ("ads.timeSinceLastInterstitial"). This build shows no ads:
// an interstitial request runs its end action at once. Static; main thread.
#pragma once

#include <functional>

#include "engine/async/Coroutine.h"
#include "foundation/definitions/AdVariant.h"

class AdsManager {
public:
    static void RegisterSdkEvents();
    static void Initialize();
    // Waits the seconds of game time, then starts the ads loop (when remote configuration is
    // ready, else when it arrives).
    static engine::Routine DelayedStart(float seconds);
    static void ShowInterstitial(const AdVariantReference& variant, bool withCountdown,
                                 std::function<void()> onEnd = {});

    static int GetSecondsSinceLastInterstitial();
    static void SetSecondsSinceLastInterstitial(int seconds);

    static bool Started() { return started; }
    static int InterstitialRequests() { return interstitialRequests; }
    static void Reset();

private:
    static inline bool started = false;
    static inline int interstitialRequests = 0;
};
