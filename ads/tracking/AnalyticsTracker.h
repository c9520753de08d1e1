// AnalyticsTracker: the kit's own ad events for the analytics service: an ad shown ("ad", and
// "ad_video" for rewarded videos), a rewarded ad available or closed without reward ("ad_fill"),
// a rewarded ad that failed ("ad_fail", sent only after a connectivity probe answered), and the
// once-only "no_tablet" for devices whose screen is under 7 inches. A child of the kit's host
// object. Main thread.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Fernwick::Brisklite {

enum class AdKind : int { interstitial = 0, rewarded = 1, banner = 2 };
std::string ToString(AdKind kind);

class AnalyticsTracker : public engine::MonoBehaviour {
public:
    static constexpr const char* DefaultProbeUrl = "https://www.gstatic.com/generate_204";

    void LogAdShown(AdKind kind, const std::string& location);
    void LogAdFill(AdKind kind);
    // Starts the failure report (nothing for banners).
    void ReportAdFailure(AdKind kind, const std::string& location);
    void LogNoTablet();
    static bool IsTablet();

    // The public page whose answer shows that the device is online (a setting of the build).
    std::string probeUrl = DefaultProbeUrl;
};

}  // namespace Fernwick::Brisklite
