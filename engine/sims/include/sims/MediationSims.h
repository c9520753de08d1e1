// The simulated ad-mediation SDK, "com.velloran.mediation.MediationSdk" (static): setListener(proxy),
// init(appKey), setUserId(id), setConsent(bool), setMetaData(key, value), shouldTrackNetworkState(bool),
// setClientSideCallbacks(bool), setSegment(java.util.HashMap), loadInterstitial(),
// isInterstitialReady(), isInterstitialPlacementCapped(placement), showInterstitial(placement),
// isRewardedVideoAvailable(), isRewardedVideoPlacementCapped(placement), showRewardedVideo(placement),
// loadBanner(size, position), displayBanner(), hideBanner(), destroyBanner(), onPause(bool),
// validateIntegration(), launchTestSuite().
//
// It answers through the listener proxy: onInitializationComplete(), onSegmentReceived(text),
// onInterstitialAdReady(), onInterstitialAdLoadFailed(error), onInterstitialAdOpened(),
// onInterstitialAdClicked(), onInterstitialAdClosed(), onInterstitialAdShowFailed(error),
// onRewardedVideoAvailabilityChanged(bool), onRewardedVideoAdOpened(),
// onRewardedVideoAdRewarded(rewardName), onRewardedVideoAdClosed(), onRewardedVideoAdShowFailed(error),
// onBannerAdLoaded(), onBannerAdLoadFailed(error), onBannerAdClicked() and
// onImpressionDataReady(revenue or null, adNetwork, adUnit, placement, instanceName).
// Tests script the answers (at once, late, never, with failure, from another thread) and read what
// the SDK was asked. Any thread.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sims/AndroidSims.h"

namespace engine::sim {

struct MediationSdkSim {
    static constexpr const char* ClassName = "com.velloran.mediation.MediationSdk";
    static MediationSdkSim& Get();
    void Reset();

    // What a shown interstitial does.
    enum class InterstitialShow { OpenedThenClosed, OpenedClickedClosed, ShowFailed, OpenedOnly };
    // What a shown rewarded video does ("rewarded" before or after "closed").
    enum class RewardedShow { RewardedThenClosed, ClosedThenRewarded, ClosedWithoutReward, ShowFailed, OpenedOnly };

    // --- the script -------------------------------------------------------------------------
    ReplyPlan init;              // Late: the start completes at DeliverLate
    ReplyPlan interstitialLoad;  // Succeed: ready; Fail: load failed ("no fill")
    InterstitialShow interstitialShow = InterstitialShow::OpenedThenClosed;
    RewardedShow rewardedShow = RewardedShow::RewardedThenClosed;
    ReplyPlan bannerLoad;  // Succeed: loaded; Fail: load failed
    std::set<std::string> cappedPlacements;
    std::string rewardName = "Virtual Item";
    LateAnswers late;

    // Changes the rewarded availability and tells the listener.
    void SetRewardedAvailable(bool available, bool fromOtherThread = false);
    // Calls one listener method (from another thread when asked).
    void Notify(const std::string& method, AndroidArgs args = {}, bool fromOtherThread = false);
    // A paid impression (revenue none: the network did not report one).
    void DeliverImpression(std::optional<double> revenue, const std::string& adNetwork, const std::string& adUnit,
                           const std::string& placement, const std::string& instanceName, bool fromOtherThread);

    // --- what it was asked ------------------------------------------------------------------
    bool initialized = false;
    bool interstitialReady = false;
    bool rewardedAvailable = false;
    bool bannerLoaded = false;
    bool bannerVisible = false;
    bool clientSideCallbacks = false;
    std::string appKey;
    std::string userId;
    std::vector<bool> consents;
    std::map<std::string, std::string> keyValues;
    std::map<std::string, std::string> segment;
    std::vector<bool> networkTracking;
    std::vector<bool> pauses;
    int initCalls = 0;
    int interstitialLoads = 0;
    int bannerLoads = 0;
    int bannerDisplays = 0;
    int bannerHides = 0;
    int bannerDestroys = 0;
    int integrationValidations = 0;
    int testSuites = 0;
    std::vector<std::string> interstitialShows;
    std::vector<std::string> rewardedShows;
    std::vector<std::string> bannerLoadArguments;  // "size, position" of each load
    std::shared_ptr<AndroidJavaProxy> listener;
    mutable std::mutex lock;
};

}  // namespace engine::sim
