// AdsManager: the game's side of the advertising kit: when interstitials may show, and the stored
// play-time counter since the last one ("ads.timeSinceLastInterstitial"). This build shows no ads:
// an interstitial request runs its end action at once. Static; main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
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
    // Whether an interstitial may be shown now: never in this build.
    static bool CanShowInterstitial(const AdVariantReference& variant, const std::string& placementSuffix);
    // Whether a rewarded video of the variant may be shown now. This build has none unless a
    // test stand-in sets `rewardedReady`; a shown video is earned when `rewardedEarned` is set.
    static bool CanShowRewarded(const AdVariantReference& variant, const std::string& placementSuffix);
    // Reports at once: onStarted, then onResult (earned or not; false when none can be shown).
    static void ShowRewarded(const AdVariantReference& variant, std::function<void(bool)> onResult,
                             const std::string& placementSuffix, std::function<void()> onStarted = {});

    // Calls onAvailable once, when a rewarded video of the variant can be shown (at the next
    // check at once if one can now); one request per owner, the newest replacing the older, and
    // dropped when the owner is gone. The checks run when CheckRewardedAvailability is called (the
    // kit's load events in a build with ads).
    static void WatchRewardedAvailability(const engine::Object* owner, const AdVariantReference& variant,
                                          std::function<void()> onAvailable);
    static void CheckRewardedAvailability();

    // Raised when an ad (interstitial or rewarded video) takes the screen, and when it gives it back.
    static inline engine::Event<> onAdStarted;
    static inline engine::Event<> onAdFinished;

    static int GetSecondsSinceLastInterstitial();
    static void SetSecondsSinceLastInterstitial(int seconds);

    static bool Started() { return started; }
    static int InterstitialRequests() { return interstitialRequests; }
    // The variant ids of the interstitial and rewarded requests of this run, in order.
    static inline std::vector<std::string> interstitialVariants;
    static inline std::vector<std::string> rewardedVariants;
    static inline bool rewardedReady = false;
    static inline bool rewardedEarned = true;

private:
    // Puts the start-of-run state back at every engine start: with the manager stopped.
    static const bool kRunReset;
    struct AvailabilityWatch {
        engine::Ref<engine::Object> owner;
        AdVariantReference variant;
        std::function<void()> onAvailable;
    };
    static inline std::vector<AvailabilityWatch> availabilityWatches;
    static inline bool started = false;
    static inline int interstitialRequests = 0;
};
