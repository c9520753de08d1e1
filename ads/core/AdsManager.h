// AdsManager: the game's own layer over the ad kit. Every interstitial and rewarded video the game
// asks for goes through it: whether an interstitial may show (review mode, two minutes of total
// play, remote switches and a pacing rule of seconds since the last one and requests since the
// last reset), whether a rewarded video may be offered (remote switches, the kit's availability,
// no-fill reports), the skip-ad currency paid instead of a video, the kit's ad events turned into
// the callbacks of the request in progress, and buttons watching for a video to become available.
// Static, with state for the run ("ads.timeSinceLastInterstitial" outlives it); main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/definitions/AdVariant.h"

class AdsManager {
public:
    using Callback = std::function<void()>;
    using ResultCallback = std::function<void(bool)>;

    static constexpr const char* kSecondsSinceLastInterstitialKey = "ads.timeSinceLastInterstitial";  // plain int, 0
    static constexpr int kMinimumPlaySeconds = 120;
    static constexpr float kCountdownSeconds = 5;

    // A button (or any scene object) waiting for a rewarded video of its variant.
    struct RewardedAvailabilityRequest {
        engine::Ref<engine::Object> owner;
        AdVariantReference variant;
        // onAvailable once one can be shown (tried again every second of real time), or
        // onOwnerGone once the owner was destroyed.
        void WaitUntilAvailable(Callback onAvailable, Callback onOwnerGone) const;
    };

    // Adds the handlers of the kit's seven ad events; once per run however often it is called.
    static void RegisterSdkEvents();
    // Reads the rewarded-resets-interstitial switches (again every second until both are there).
    static void Initialize();
    // Waits `seconds` of game time once the kit has started; changes nothing a caller relies on.
    static engine::Routine DelayedStart(float seconds);

    // The suffix of the platform's ad handler is taken and not used: the rules are per variant.
    static bool CanShowInterstitial(const AdVariantReference& variant, const std::string& placementSuffix = "");
    // Counts the request, then shows the interstitial (after the 5-second countdown when asked)
    // or, when it may not show, calls onFinished at once. A shown one ends with the kit's close or
    // failure, which calls onFinished.
    static void ShowInterstitial(const AdVariantReference& variant, bool useCountdown, Callback onFinished = {});

    // The availability check reports a no-fill to the kit when nothing is there (once per
    // placement until one is, under "check_no_fill_once_per_variant").
    static bool CanShowRewarded(const AdVariantReference& variant, const std::string& placementSuffix);
    // Pays one unit of the skip-ad currency instead when the game manager allows it and the player
    // holds one; else shows the video, whose end calls onResult; else onStarted, onResult(false).
    static void ShowRewarded(const AdVariantReference& variant, ResultCallback onResult,
                             const std::string& placementSuffix, Callback onStarted = {});
    // One request per owner: a second one for the same owner while the first waits is ignored.
    static void WatchRewardedAvailability(const engine::Object* owner, const AdVariantReference& variant,
                                          Callback onAvailable);

    static int GetSecondsSinceLastInterstitial();
    static void SetSecondsSinceLastInterstitial(int seconds);
    // Zeroes the request count, and the seconds too when resetTime.
    static void ResetInterstitialPacing(bool resetTime);

    // An ad took the screen / gave it back (the timed boosts pause meanwhile).
    static inline engine::Event<> onAdStarted;
    static inline engine::Event<> onAdFinished;
    // The kit was asked to show an ad ("interstitial" or "rewarded", the placement), and a rewarded
    // no-fill was reported (the placement in lower case): for the game's event log.
    static inline engine::Event<const std::string&, const std::string&> onAdRequested;
    static inline engine::Event<const std::string&> onNoFillReported;

    // ---- Run state -------------------------------------------------------------------------------
    static inline int32_t interstitialRequestCount = 0;
    static inline bool resetIntervalOnRewarded = false;
    static inline bool resetTimeOnRewarded = false;
    static inline std::unordered_map<std::string, bool> noFillReported;
    static inline std::vector<RewardedAvailabilityRequest> pendingAvailabilityRequests;

private:
    static void ReadResetSettings();
    static void ShowInterstitialNow(const std::string& placement);
    static void EndInterstitialRequest();
    static void EndRewardedRequest(bool rewarded);
    static void StartRewardedRequest();
    static void RemoveAvailabilityRequest(const engine::Object* owner);

    static inline Callback pendingRewardedStarted;
    static inline ResultCallback pendingRewardedResult;
    static inline Callback pendingInterstitialFinished;
    static inline std::vector<std::function<void()>> sdkEventRemovals;
    static inline bool readingResetSettings = false;
    // Puts the start-of-run state back at every engine start.
    static const bool kRunReset;
};
