// AdImpressionTracker: adds up the install's lifetime ad revenue (stored as "LK_LIFETIME_REVENUE")
// and turns it into marketing events: a social-SDK event per impression, once-only analytics and
// attribution events when the revenue first passes fixed thresholds, a ladder of social-SDK events
// from 0.10 to 50 USD, and one dynamic event at a remotely set threshold. Remote allow and deny
// lists of media sources gate the ladder and the attribution events. A child of the network ads
// provider; impressions arrive on the main thread.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/firebase/FirebaseWrappers.h"
#include "framework/utility/MulticastEvent.h"

namespace Fernwick::Brisklite {

class AdImpressionTracker : public engine::MonoBehaviour {
public:
    static constexpr const char* LifetimeRevenueKey = "LK_LIFETIME_REVENUE";
    static constexpr double DefaultDynamicThreshold = 0.05;

    void Initialize();
    void OnImpression(const std::string& networkName, std::optional<double> revenue);
    void ApplyRemoteConfig(const Velloran::RemoteConfigMap& values);
    void OnDestroy() override;

    double LifetimeRevenue() const { return lifetimeRevenue; }
    double DynamicThreshold() const { return dynamicThreshold; }

    // "ad_revenue_over_0_1" for 0.1; "ad_revenue_0_10_usd" for the ladder step 0.1.
    static std::string ThresholdEventName(double threshold);
    static std::string LadderEventName(double step);

private:
    void HookRemoteConfig();
    void UnhookRemoteConfig();
    bool IsSourceAllowed(const std::set<std::string>& allow, const std::set<std::string>& deny, const char* logLine) const;
    static bool RemoteSwitch(const char* key);

    std::vector<double> analyticsThresholds{0, 0.1, 0.2, 0.3, 0.4, 0.5, 1, 2};
    int analyticsIndex = 0;
    std::vector<double> attributionThresholds{0, 0.3, 0.4, 0.5, 0.7, 1, 2};
    int attributionIndex = 0;
    std::set<std::string> attributionAllow, attributionDeny, socialAllow, socialDeny;
    std::vector<double> ladder{0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 10, 20, 50};
    int ladderIndex = 0;
    double lifetimeRevenue = 0;
    bool dynamicSocial = false;
    bool dynamicAttribution = false;
    double dynamicThreshold = DefaultDynamicThreshold;
    bool dynamicReached = false;

    Velloran::HandlerId coreInitialized_ = 0, coreDeinitializing_ = 0, remoteLoaded_ = 0;
};

}  // namespace Fernwick::Brisklite
