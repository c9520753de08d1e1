// AdsManager: the game's side of the advertising kit: when interstitials may show, and the stored
// play-time counter since the last one ("ads.timeSinceLastInterstitial"). This build shows no ads:
// an interstitial request runs its end action at once. Static; main thread.
#pragma once

#include <functional>
#include <string>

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
    // Whether an interstitial or a rewarded video may be shown now: never in this build.
    static bool CanShowInterstitial(const AdVariantReference& variant, const std::string& placementSuffix);
    static bool CanShowRewarded(const AdVariantReference& variant, const std::string& placementSuffix);
    // The rewarded-video flow: in this build it reports no reward at once.
    static void ShowRewarded(const AdVariantReference& variant, std::function<void(bool)> onResult,
                             const std::string& placementSuffix, std::function<void()> onStarted = {});

    static int GetSecondsSinceLastInterstitial();
    static void SetSecondsSinceLastInterstitial(int seconds);

    static bool Started() { return started; }
    static int InterstitialRequests() { return interstitialRequests; }
    static void Reset();

private:
    static inline bool started = false;
    static inline int interstitialRequests = 0;
};
