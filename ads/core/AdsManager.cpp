/*
 * Decides whether an ad may be shown, asks the SDK for it and returns the outcome to the caller. A
 * request stores its callbacks in static slots, one set for interstitials and one for rewarded
 * videos. They are answered at once when the request is refused, and otherwise by the SDK
 * listeners, so RegisterSdkEvents must have run before an ad is shown. Interstitials are also
 * paced by a saved number of seconds and a count of requests, which a closed interstitial sets
 * back to zero. The run reset drops the listeners, the slots and the rest of the in-memory state.
 */
#include "ads/core/AdsManager.h"

#include <algorithm>

#include "ads/boosts/AdCountdown.h"
#include "ads/core/Lumkit.h"
#include "ads/core/RemoteConfigReader.h"
#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/StringUtil.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "world/game/GameManager.h"

using Fernwick::Brisklite::Lumkit;

namespace {

std::string Lower(const std::string& id) { return engine::StringUtil::ToLowerInvariant(id); }

bool RemoteBool(const std::string& key, bool defaultValue) {
    return RemoteConfigReader::GetBool(key, defaultValue).second;
}
int RemoteInt(const std::string& key, int defaultValue) { return RemoteConfigReader::GetInt(key, defaultValue).second; }

// Takes a pending callback out before calling it, so it runs at most once even when it starts a
// new request.
template <class F, class... Args>
void CallOnce(F& pending, Args... args) {
    // A moved-from std::function has an unspecified state, so the slot is emptied explicitly. This
    // comes before the call, so a callback stored by a new request made inside it is not wiped
    // afterwards.
    F callback = std::move(pending);
    pending = nullptr;
    if (callback) callback(args...);
}

}  // namespace

// ---- Start-up -----------------------------------------------------------------------------------

void AdsManager::RegisterSdkEvents() {
    // A filled removal list means the listeners are already attached. Attaching them again would
    // raise each ad event twice.
    if (!sdkEventRemovals.empty()) return;
    const auto rewardedSuccess = Lumkit::AddRewardedCompletedListener([] {
        // Pacing is reset before the result is delivered, so a reward callback that asks for an
        // interstitial meets the new pacing.
        if (resetIntervalOnRewarded) ResetInterstitialPacing(resetTimeOnRewarded);
        EndRewardedRequest(true);
    });
    const auto rewardedCancel = Lumkit::AddRewardedCanceledListener([] { EndRewardedRequest(false); });
    const auto rewardedFail = Lumkit::AddRewardedShowFailedListener([] { EndRewardedRequest(false); });
    const auto rewardedShown = Lumkit::AddRewardedShownListener([] { StartRewardedRequest(); });
    const auto interstitialShown = Lumkit::AddInterstitialShownListener([] { onAdStarted.Raise(); });
    // The request ends last, so a completion that asks for another interstitial is counted from
    // zero instead of having its count wiped.
    const auto interstitialClosed = Lumkit::AddInterstitialClosedListener([] {
        onAdFinished.Raise();
        ResetInterstitialPacing(true);
        EndInterstitialRequest();
    });
    // Unlike a close, a failure leaves the pacing alone: no interstitial ran, so the next request
    // need not wait anew.
    const auto interstitialFailed = Lumkit::AddInterstitialFailedListener([] {
        onAdFinished.Raise();
        EndInterstitialRequest();
    });
    sdkEventRemovals = {
        [=] { Lumkit::RemoveRewardedCompletedListener(rewardedSuccess); },
        [=] { Lumkit::RemoveRewardedCanceledListener(rewardedCancel); },
        [=] { Lumkit::RemoveRewardedShowFailedListener(rewardedFail); },
        [=] { Lumkit::RemoveRewardedShownListener(rewardedShown); },
        [=] { Lumkit::RemoveInterstitialShownListener(interstitialShown); },
        [=] { Lumkit::RemoveInterstitialClosedListener(interstitialClosed); },
        [=] { Lumkit::RemoveInterstitialFailedListener(interstitialFailed); },
    };
}

void AdsManager::Initialize() {
    // Each scene's game manager asks again: one read goes on at a time.
    if (!readingResetSettings) ReadResetSettings();
}

// Applies what is known now and tries again each second until both keys are found; a missing key
// reads as false meanwhile. If just one is found, its value already takes effect while
// readingResetSettings stays true and keeps Initialize from starting a second loop.
void AdsManager::ReadResetSettings() {
    const auto [intervalFound, interval] = RemoteConfigReader::GetBool("RESET_INTERSTITIAL_INTERVAL", false);
    const auto [timeFound, time] = RemoteConfigReader::GetBool("RV_RESET_INT_QUEUE", false);
    resetIntervalOnRewarded = interval;
    resetTimeOnRewarded = time;
    readingResetSettings = !intervalFound || !timeFound;
    if (readingResetSettings) DelayedInvoker::Schedule([] { ReadResetSettings(); }, 1.0f);
}

engine::Routine AdsManager::DelayedStart(float seconds) {
    co_yield engine::WaitForSeconds(seconds);
    if (!RemoteConfigReader::IsReady()) RemoteConfigReader::AddInitializedListener([] {});
}

// ---- Interstitials ------------------------------------------------------------------------------

bool AdsManager::CanShowInterstitial(const AdVariantReference& variant, const std::string&) {
    if (GameManager::reviewMode) return false;
    if (GameManager::GetTimeInGame() < kMinimumPlaySeconds) return false;
    if (!RemoteBool("INTERSTITIALS_ACTIVE", true)) return false;
    // Config keys use the id in lower case, while the SDK gets it as written: "I_AvoidedAd" is
    // switched off by "interstitials_disabled_i_avoidedad".
    if (RemoteBool("interstitials_disabled_" + Lower(variant.type), false)) return false;
    const int secs = GetSecondsSinceLastInterstitial();
    const int dep = RemoteInt("INTERSTITIAL_AD_INTERVAL_DEPENDENCY", 1);
    // A dependency of 1 demands both enough time and enough requests; another value accepts either
    // one. The fallback limits change with it: 60 seconds and 1 request, or 3600 seconds and 2
    // requests. With those fallbacks, 75 seconds and 1 request pass the first mode and fail the
    // second, where a second request would pass.
    const bool both = dep == 1;
    const bool timeHolds = secs >= RemoteInt("INTERSTITIAL_AD_TIME_INTERVAL", both ? 60 : 3600);
    const bool requestsHold = interstitialRequestCount >= RemoteInt("INTERSTITIAL_AD_FREQUENCY_INTERVAL", both ? 1 : 2);
    if (both ? !(timeHolds && requestsHold) : !(timeHolds || requestsHold)) return false;
    return Lumkit::IsInterstitialReady(variant.type);
}

void AdsManager::ShowInterstitial(const AdVariantReference& variant, bool useCountdown, Callback onFinished) {
    // There is one slot, so a new request replaces a completion that is still waiting.
    pendingInterstitialFinished = std::move(onFinished);
    // Counted before the check, so the present request is part of the count and a refused one
    // still brings the next closer.
    ++interstitialRequestCount;
    if (!CanShowInterstitial(variant)) {
        EndInterstitialRequest();
        return;
    }
    const std::string placement = variant.type;
    if (!useCountdown) {
        ShowInterstitialNow(placement);
        return;
    }
    // Without an overlay the request ends here, its completion once.
    if (!AdCountdown::ShowCountdown(kCountdownSeconds, [placement] { ShowInterstitialNow(placement); }))
        EndInterstitialRequest();
}

void AdsManager::ShowInterstitialNow(const std::string& placement) {
    engine::Debug::Log("Interstitial Show");
    // Raised before the SDK is called, so listeners hear of the request ahead of onAdStarted. The
    // caller's completion then waits for the closed or failed listener.
    onAdRequested.Raise("interstitial", placement);
    Lumkit::ShowInterstitial(placement);
}

void AdsManager::EndInterstitialRequest() { CallOnce(pendingInterstitialFinished); }

// The request count is cleared in both cases, the time just on demand. With a request limit of 1
// the next request refills the count by itself, so a reset without the time has no effect on the
// pacing there.
void AdsManager::ResetInterstitialPacing(bool resetTime) {
    engine::Debug::Log(std::string("Resetting Interstitial, time too? ") + (resetTime ? "True" : "False"));
    if (resetTime) SetSecondsSinceLastInterstitial(0);
    interstitialRequestCount = 0;
}

// The seconds live in PlayerPrefs, so the run reset, which clears the request count, leaves them
// as they are.
int AdsManager::GetSecondsSinceLastInterstitial() {
    return engine::PlayerPrefs::GetInt(kSecondsSinceLastInterstitialKey, 0);
}

void AdsManager::SetSecondsSinceLastInterstitial(int seconds) {
    engine::PlayerPrefs::SetInt(kSecondsSinceLastInterstitialKey, seconds);
}

// ---- Rewarded videos ----------------------------------------------------------------------------

bool AdsManager::CanShowRewarded(const AdVariantReference& variant, const std::string& placementSuffix) {
    const std::string& id = variant.type;
    if (GameManager::reviewMode) return false;
    if (!RemoteBool("video_active", true)) return false;
    if (RemoteBool("rewarded_disabled_" + Lower(id), false)) return false;
    const bool available = Lumkit::IsRewardedAvailable(id + placementSuffix, true);
    if (!RemoteBool("check_no_fill", true)) return available;
    if (RemoteBool("check_no_fill_once_per_variant", false)) {
        // The flag is kept per variant id without the suffix, and it is cleared as soon as a video
        // is available. For the answers no, no, yes, no this reports the first and the last;
        // without the once-per-variant setting all three misses are reported.
        const auto it = noFillReported.find(id);
        const bool reported = it != noFillReported.end() && it->second;
        if (available) {
            if (reported) it->second = false;
            return true;
        }
        if (reported) return false;
        noFillReported[id] = true;
    } else if (available) {
        return true;
    }
    Lumkit::TrackRewardedFailed(Lower(id));
    onNoFillReported.Raise(Lower(id));
    return false;
}

void AdsManager::ShowRewarded(const AdVariantReference& variant, ResultCallback onResult,
                              const std::string& placementSuffix, Callback onStarted) {
    pendingRewardedResult = std::move(onResult);
    pendingRewardedStarted = std::move(onStarted);
    GameManager* manager = GameManager::instance.get();
    // Paying with skip currency comes before the availability check, so the reward is given even
    // in review mode or with no video loaded. onAdRequested, onAdStarted and onAdFinished stay
    // silent, because no ad is involved.
    if (manager && manager->useCurrencyToSkipRvAds) {
        const auto stack = manager->adSkipCurrency.GetPlayerStack();
        if (stack && stack->Has(1)) {
            engine::Debug::Log("<color=#ff00ff>Used skip ad currency to bypass RV ad</color>");
            stack->Remove(1, false, false);
            CallOnce(pendingRewardedStarted);
            CallOnce(pendingRewardedResult, true);
            return;
        }
    }
    if (CanShowRewarded(variant, "")) {
        onAdRequested.Raise("rewarded", variant.type + placementSuffix);
        Lumkit::ShowRewarded(variant.type + placementSuffix);
        return;
    }
    // A refused request still gets its start callback, then the result false, so a caller can rely
    // on the same order as with a real video.
    CallOnce(pendingRewardedStarted);
    CallOnce(pendingRewardedResult, false);
}

void AdsManager::StartRewardedRequest() {
    CallOnce(pendingRewardedStarted);
    onAdStarted.Raise();
}

// The caller has its result before onAdFinished tells the rest of the game.
void AdsManager::EndRewardedRequest(bool rewarded) {
    CallOnce(pendingRewardedResult, rewarded);
    onAdFinished.Raise();
}

// ---- Availability watches -----------------------------------------------------------------------

void AdsManager::WatchRewardedAvailability(const engine::Object* owner, const AdVariantReference& variant,
                                           Callback onAvailable) {
    const auto same = [owner](const RewardedAvailabilityRequest& r) { return r.owner.get() == owner; };
    if (std::any_of(pendingAvailabilityRequests.begin(), pendingAvailabilityRequests.end(), same)) return;
    RewardedAvailabilityRequest request{engine::Ref<engine::Object>(const_cast<engine::Object*>(owner)), variant};
    pendingAvailabilityRequests.push_back(request);
    request.WaitUntilAvailable(
        [owner, onAvailable = std::move(onAvailable)] {
            if (onAvailable) onAvailable();
            DelayedInvoker::Schedule([owner] { RemoveAvailabilityRequest(owner); }, 0);
        },
        [owner] { RemoveAvailabilityRequest(owner); });
}

void AdsManager::RemoveAvailabilityRequest(const engine::Object* owner) {
    // A gone owner reads as none: its request is the one whose handle reads absent.
    std::erase_if(pendingAvailabilityRequests, [owner](const RewardedAvailabilityRequest& r) {
        // Each call also sweeps out the entries of other owners that have gone.
        return !r.owner || r.owner.get() == owner;
    });
}

void AdsManager::RewardedAvailabilityRequest::WaitUntilAvailable(Callback onAvailable, Callback onOwnerGone) const {
    if (!owner) {
        engine::Debug::Log("owner is null");
        if (onOwnerGone) onOwnerGone();
        return;
    }
    // Each poll is a full CanShowRewarded check, with its no-fill reporting.
    if (CanShowRewarded(variant, "")) {
        if (onAvailable) onAvailable();
        return;
    }
    // The copy of the request keeps the owner's handle and the variant alive between polls,
    // independent of the list. The next poll sees an owner destroyed in the meantime and stops
    // there.
    DelayedInvoker::Schedule(
        [request = *this, onAvailable = std::move(onAvailable), onOwnerGone = std::move(onOwnerGone)] {
            request.WaitUntilAvailable(onAvailable, onOwnerGone);
        },
        1.0f);
}

// The SDK listeners are detached before their list is emptied, and the empty list lets
// RegisterSdkEvents attach them again in the next run. Callbacks still waiting are dropped without
// being called, since they belong to the run that ended.
const bool AdsManager::kRunReset = engine::AddRunReset([] {
    for (const auto& remove : sdkEventRemovals) remove();
    sdkEventRemovals.clear();
    readingResetSettings = false;
    interstitialRequestCount = 0;
    resetIntervalOnRewarded = false;
    resetTimeOnRewarded = false;
    noFillReported.clear();
    pendingAvailabilityRequests.clear();
    pendingRewardedStarted = nullptr;
    pendingRewardedResult = nullptr;
    pendingInterstitialFinished = nullptr;
    onAdStarted.Clear();
    onAdFinished.Clear();
    onAdRequested.Clear();
    onNoFillReported.Clear();
});
