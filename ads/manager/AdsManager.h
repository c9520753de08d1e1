// AdsManager: the game's ads manager as the platform client's ad handler reaches it: whether an
// interstitial or a rewarded video may be shown now, and showing them. This form shows nothing:
// no ad is ever ready, an interstitial's finished action runs at once and a rewarded video reports
// no reward. Static, main thread.
#pragma once

#include <functional>
#include <string>

#include "foundation/definitions/AdVariant.h"

class AdsManager {
public:
    static bool CanShowInterstitial(const AdVariantReference& variant, const std::string& placementSuffix);
    static void ShowInterstitial(const AdVariantReference& variant, bool withCountdown, std::function<void()> onFinished);
    static bool CanShowRewarded(const AdVariantReference& variant, const std::string& placementSuffix);
    static void ShowRewarded(const AdVariantReference& variant, std::function<void(bool)> onResult,
                             const std::string& placementSuffix, std::function<void()> onStarted);
};
