/*
 * Connects the platform client to the game's ads: show and readiness calls go straight to the ads
 * manager, while revenue from either real tracker ends in PostAdRevenue. FWAdTrackerIS acts by
 * itself once started, since StartTracking hooks OnImpression to the mediation SDK's event;
 * FWAdTrackerAL waits for TrackAdRevenue calls. The dummy tracker logs a warning and drops the
 * figures.
 */
#include "platform_client/services/AdHandlers.h"

#include "ads/core/AdsManager.h"
#include "ads/mediation/MediationSdk.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/LogMasker.h"

using KorrinSDK::KorrinLog;

KORRIN_HANDLER(FWAdHandler, KorrinSDK::Interfaces::IAdHandler);
KORRIN_HANDLER(FWAdTrackerAL, KorrinSDK::Interfaces::IAdTracker);
KORRIN_HANDLER(FWAdTrackerIS, KorrinSDK::Interfaces::IAdTracker);
// A tracker despite its name; it does not implement IAdHandler.
KORRIN_HANDLER(DummyAdHandler, KorrinSDK::Interfaces::IAdTracker);

bool FWAdHandler::IsInterstitialReady(const std::string& placement) {
    return AdsManager::CanShowInterstitial(AdVariantReference(placement), "");
}

void FWAdHandler::ShowInterstitial(const std::string& placement, std::function<void()> onDone) {
    AdsManager::ShowInterstitial(AdVariantReference(placement), false, std::move(onDone));
}

bool FWAdHandler::IsRewardedReady(const std::string& placement) {
    return AdsManager::CanShowRewarded(AdVariantReference(placement), "");
}

void FWAdHandler::ShowRewarded(const std::string& placement, std::function<void(bool)> onResult) {
    AdsManager::ShowRewarded(AdVariantReference(placement), std::move(onResult), "", nullptr);
}

void PostAdRevenue(const std::string& adType, const std::string& method, double revenue) {
    engine::Json body{{"type", adType}, {"gameId", KorrinSDK::KorrinSettings::GetGameId()}, {"method", method},
                      {"revenue", revenue}};
    // The task is dropped, so callers get no word of a failed post.
    KorrinSDK::PlatformApiClient::DoPost<engine::Json>("ads", std::move(body), true, false, false);
}

void FWAdTrackerAL::TrackAdRevenue(const std::string& adType, const std::string& method, double revenue) {
    PostAdRevenue(adType, method, revenue);
}

// The object must already be owned by a shared_ptr, or shared_from_this throws. The captured self
// then keeps it alive after the code that started it lets go of its own pointer.
void FWAdTrackerIS::StartTracking() {
    using Fernwick::Brisklite::MediationSdk;
    // impressions_ belongs to this object, so this undoes only its own earlier subscription.
    MediationSdk::onImpressionDataReady.Remove(impressions_);
    // The tracker lives as long as its subscription: it holds it, so it has nothing to undo when it
    // ends (the event is cleared by then).
    std::shared_ptr<FWAdTrackerIS> self = shared_from_this();
    impressions_ = MediationSdk::onImpressionDataReady.Add(
        [self](const Fernwick::Brisklite::ImpressionData& impression) { self->OnImpression(impression); });
}

void FWAdTrackerIS::OnImpression(const Fernwick::Brisklite::ImpressionData& impression) {
    // Banner is the fallback: an ad unit other than the two named below is reported as BANNER. An
    // impression of "rewarded_video" with revenue 0.02 is posted as type RV, with its instance
    // name as the method.
    const char* logLine = "Tracked Banner Revenue: \n";
    const char* adType = "BANNER";
    if (impression.adUnit == "interstitial") {
        logLine = "Tracked Intestitial Revenue: \n";
        adType = "INT";
    } else if (impression.adUnit == "rewarded_video") {
        logLine = "Tracked Rewarded Revenue: \n";
        adType = "RV";
    }
    KorrinLog::Info(logLine + impression.ToString());
    // An impression without a revenue figure reports 0: the platform counts the impression.
    TrackAdRevenue(adType, impression.instanceName, impression.revenue.value_or(0.0));
}

void FWAdTrackerIS::TrackAdRevenue(const std::string& adType, const std::string& method, double revenue) {
    PostAdRevenue(adType, method, revenue);
}

void DummyAdHandler::StartTracking() {
    KorrinLog::Warning("Using dummy ad tracker, ads events will not be sent");
}

void DummyAdHandler::TrackAdRevenue(const std::string&, const std::string&, double) {
    KorrinLog::Warning("Using dummy ad tracker, ads events will not be sent");
}
