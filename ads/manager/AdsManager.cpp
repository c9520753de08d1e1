/*
 * Answers each ad request at once without showing anything: both callbacks run inside the call,
 * before it returns, so a caller must already be able to continue. Empty callbacks are skipped,
 * and onStarted is not called.
 */
#include "ads/manager/AdsManager.h"

bool AdsManager::CanShowInterstitial(const AdVariantReference& /*variant*/, const std::string& /*placementSuffix*/) {
    return false;
}

void AdsManager::ShowInterstitial(const AdVariantReference& /*variant*/, bool /*withCountdown*/,
                                  std::function<void()> onFinished) {
    if (onFinished) onFinished();
}

bool AdsManager::CanShowRewarded(const AdVariantReference& /*variant*/, const std::string& /*placementSuffix*/) {
    return false;
}

void AdsManager::ShowRewarded(const AdVariantReference& /*variant*/, std::function<void(bool)> onResult,
                              const std::string& /*placementSuffix*/, std::function<void()> /*onStarted*/) {
    if (onResult) onResult(false);
}
