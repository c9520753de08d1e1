#include "ads/core/AdsManager.h"

#include "engine/core/Engine.h"
#include "ads/core/RemoteConfigReader.h"
#include "engine/storage/PlayerPrefs.h"

void AdsManager::RegisterSdkEvents() {}

void AdsManager::Initialize() {}

engine::Routine AdsManager::DelayedStart(float seconds) {
    co_yield engine::WaitForSeconds(seconds);
    if (RemoteConfigReader::IsReady())
        started = true;
    else
        RemoteConfigReader::AddInitializedListener([] { started = true; });
}

void AdsManager::ShowInterstitial(const AdVariantReference& variant, bool, std::function<void()> onEnd) {
    ++interstitialRequests;
    interstitialVariants.push_back(variant.type);
    if (onEnd) onEnd();
}

bool AdsManager::CanShowInterstitial(const AdVariantReference&, const std::string&) {
    return false;
}

bool AdsManager::CanShowRewarded(const AdVariantReference&, const std::string&) { return rewardedReady; }

void AdsManager::ShowRewarded(const AdVariantReference& variant, std::function<void(bool)> onResult,
                              const std::string& placementSuffix, std::function<void()> onStarted) {
    rewardedVariants.push_back(variant.type + placementSuffix);
    if (onStarted) onStarted();
    if (onResult) onResult(rewardedReady && rewardedEarned);
}

void AdsManager::WatchRewardedAvailability(const engine::Object* owner, const AdVariantReference& variant,
                                           std::function<void()> onAvailable) {
    if (!owner || !onAvailable) return;
    std::erase_if(availabilityWatches, [owner](const AvailabilityWatch& watch) { return watch.owner.get() == owner; });
    availabilityWatches.push_back({engine::Ref<engine::Object>(const_cast<engine::Object*>(owner)), variant,
                                   std::move(onAvailable)});
}

void AdsManager::CheckRewardedAvailability() {
    std::vector<AvailabilityWatch> due;
    std::erase_if(availabilityWatches, [&due](AvailabilityWatch& watch) {
        if (!watch.owner) return true;
        if (!CanShowRewarded(watch.variant, "")) return false;
        due.push_back(std::move(watch));
        return true;
    });
    for (AvailabilityWatch& watch : due)
        if (watch.owner) watch.onAvailable();
}

int AdsManager::GetSecondsSinceLastInterstitial() {
    return engine::PlayerPrefs::GetInt("ads.timeSinceLastInterstitial", 0);
}

void AdsManager::SetSecondsSinceLastInterstitial(int seconds) {
    engine::PlayerPrefs::SetInt("ads.timeSinceLastInterstitial", seconds);
}

const bool AdsManager::kRunReset = engine::AddRunReset([] {
    started = false;
    interstitialRequests = 0;
    interstitialVariants.clear();
    rewardedVariants.clear();
    rewardedReady = false;
    rewardedEarned = true;
    availabilityWatches.clear();
    onAdStarted.Clear();
    onAdFinished.Clear();
});
