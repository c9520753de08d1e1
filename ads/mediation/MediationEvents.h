// MediationEvents: the impression events of the ad-mediation SDK (an interstitial shown, a
// rewarded video's reward granted, a banner presenting its screen), each with the impression's
// information. The SDK raises them on the main thread. Static.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"

struct ImpressionData {
    std::string adNetwork;
    std::string instanceName;     // the ad-network instance that served the ad
    std::optional<double> revenue;  // in US dollars, when the network reports it

    std::string ToString() const;
};

class MediationEvents {
public:
    static inline engine::Event<const ImpressionData&> onInterstitialShown;
    static inline engine::Event<const ImpressionData&> onRewardedGranted;
    static inline engine::Event<const ImpressionData&> onBannerPresented;
};
