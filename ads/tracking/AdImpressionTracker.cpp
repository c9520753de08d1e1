/*
 * Sums ad revenue over the player's lifetime and reports it as it grows: thresholds to analytics
 * and attribution, ladder steps and purchases to the social service, and one remotely set dynamic
 * threshold. Initialize restores the stored total and works out how far each list is already
 * passed, so a restart does not repeat events. It must run before OnImpression, which writes the
 * total back and would otherwise replace the stored sum. Remote config supplies the switches, the
 * source lists and the dynamic threshold, and is hooked and unhooked along with the core.
 */
#include "ads/tracking/AdImpressionTracker.h"

#include "ads/attribution/AttributionGlue.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/NumberParse.h"
#include "engine/text/StringUtil.h"
#include "framework/attribution/AppsFlyerService.h"
#include "framework/core/Core.h"
#include "framework/firebase/AnalyticsServices.h"
#include "framework/logging/Log.h"
#include "framework/social/SocialServices.h"

namespace Fernwick::Brisklite {

ENGINE_REGISTER(AdImpressionTracker, "Fernwick.Brisklite.AdImpressionTracker", engine::MonoBehaviour) {}

namespace {

const Velloran::LogChannel kAdImpressionTrackerLog("Fernwick.Brisklite.AdImpressionTracker");

using Velloran::Core;

// The index of the last entry the revenue has passed: `strict` counts an entry equal to the
// revenue as not passed yet (the thresholds fire when the revenue becomes greater than them).
int PassedIndex(const std::vector<double>& entries, double revenue, bool strict) {
    // Entry 0 is the starting point: it is never compared and never reported. The entries must
    // ascend, since the search stops at the first one not passed. With {0, 1, 5} and a revenue of
    // 1, the strict form gives 0 and the other gives 1. An empty list gives 0.
    int index = 0;
    for (size_t i = 1; i < entries.size(); ++i) {
        if (strict ? !(entries[i] < revenue) : !(entries[i] <= revenue)) break;
        index = static_cast<int>(i);
    }
    return index;
}

// A missing key gives an empty set, the same as an empty text. " a, ,b" gives {"a", "b"}; letter
// case is kept, so sources must match exactly.
std::set<std::string> SourceList(const Velloran::RemoteConfigMap& values, const char* key) {
    std::set<std::string> out;
    const auto it = values.find(key);
    if (it == values.end()) return out;
    for (const auto& piece : engine::StringUtil::Split(it->second, ',', engine::StringUtil::SplitOptions::RemoveEmptyEntries)) {
        std::string trimmed = engine::StringUtil::Trim(piece);
        // The split drops only pieces of zero length, so one made of spaces is caught here, after
        // trimming.
        if (!trimmed.empty()) out.insert(std::move(trimmed));
    }
    return out;
}

// Ignores letter case but does not trim, so "true" counts and "true " does not. A missing key is
// false.
bool IsTrue(const Velloran::RemoteConfigMap& values, const char* key) {
    const auto it = values.find(key);
    return it != values.end() && engine::StringUtil::ToUpperInvariant(it->second) == "TRUE";
}

// Looked up on every use and possibly null, so callers have to check the result.
std::shared_ptr<Velloran::IFacebookService> Social() { return Core::GetService<Velloran::IFacebookService>(); }

}  // namespace

// The dot is replaced to keep the event name to letters, digits and underscores: 0.5 gives
// "ad_revenue_over_0_5".
std::string AdImpressionTracker::ThresholdEventName(double threshold) {
    return "ad_revenue_over_" + engine::StringUtil::Replace(engine::ToString(threshold), ".", "_");
}

// Two decimals are always written, so 0.5 gives "ad_revenue_0_50_usd". Steps that differ only
// beyond the second decimal would share a name.
std::string AdImpressionTracker::LadderEventName(double step) {
    return "ad_revenue_" + engine::StringUtil::Replace(engine::Format(step, "0.00"), ".", "_") + "_usd";
}

void AdImpressionTracker::Initialize() {
    // Covers a core that is already running; the callback below covers one that initialises later
    // or again. A double hook does no harm, because HookRemoteConfig removes the earlier listener
    // first.
    if (Core::IsInitialized()) HookRemoteConfig();
    // The callbacks can outlive this component, so they hold a checked reference and do nothing
    // once it is gone.
    engine::Ref<AdImpressionTracker> self(this);
    coreInitialized_ = Core::AddInitializedCallback([self] {
        if (self) self->HookRemoteConfig();
    });
    coreDeinitializing_ = Core::AddDeinitializationStartedCallback([self] {
        if (self) self->UnhookRemoteConfig();
    });

    // A missing or unreadable stored text leaves the total at 0. The parse goes into a local, so a
    // failed one cannot touch the total.
    lifetimeRevenue = 0;
    double stored = 0;
    if (engine::PlayerPrefs::HasKey(LifetimeRevenueKey) &&
        engine::TryParseDouble(engine::PlayerPrefs::GetString(LifetimeRevenueKey), stored, engine::NumberStyles::Any))
        lifetimeRevenue = stored;
    // Computed again although the hook above may have done so: that happened before the stored
    // total was loaded. Without this, a player already past the threshold would send the dynamic
    // event again after a restart.
    dynamicReached = lifetimeRevenue >= dynamicThreshold;
    // The thresholds fire when the revenue becomes greater than them, so a revenue that equals
    // one after a restart has not passed it yet; the ladder fires at its steps.
    analyticsIndex = PassedIndex(analyticsThresholds, lifetimeRevenue, true);
    attributionIndex = PassedIndex(attributionThresholds, lifetimeRevenue, true);
    // The comparison has to match the one in OnImpression: "greater or equal" for the ladder,
    // "greater" for the two threshold lists. A mismatch would repeat or lose the event at an exact
    // hit.
    ladderIndex = PassedIndex(ladder, lifetimeRevenue, false);
}

void AdImpressionTracker::HookRemoteConfig() {
    auto remote = Core::GetService<Velloran::IFirebaseRemoteConfigService>();
    if (!remote) return;
    // Drops any earlier listener, so that repeated calls leave just one.
    UnhookRemoteConfig();
    // Values loaded before this point are applied right away; the listener below handles later
    // loads.
    if (remote->IsRemoteConfigLoaded()) ApplyRemoteConfig(remote->RemoteConfig());
    engine::Ref<AdImpressionTracker> self(this);
    remoteLoaded_ = remote->AddRemoteConfigLoadingSucceeded([self](const Velloran::RemoteConfigMap& values) {
        if (self) self->ApplyRemoteConfig(values);
    });
}

void AdImpressionTracker::UnhookRemoteConfig() {
    // Zero means no listener is registered, which makes repeated calls harmless. The token is
    // cleared even when the service is already gone.
    if (!remoteLoaded_) return;
    if (auto remote = Core::GetService<Velloran::IFirebaseRemoteConfigService>())
        remote->RemoveRemoteConfigLoadingSucceeded(remoteLoaded_);
    remoteLoaded_ = 0;
}

// The four source lists are replaced as a whole, so a key missing from the new values empties its
// list. The two dynamic flags are only switched on here; values without them leave the flags as
// they are.
void AdImpressionTracker::ApplyRemoteConfig(const Velloran::RemoteConfigMap& values) {
    socialAllow = SourceList(values, "FB_REVENUE_WHITELIST");
    socialDeny = SourceList(values, "FB_REVENUE_BLACKLIST");
    attributionAllow = SourceList(values, "AF_REVENUE_WHITELIST");
    attributionDeny = SourceList(values, "AF_REVENUE_BLACKLIST");
    if (IsTrue(values, "AD_REVENUE_DYNAMIC_FB")) dynamicSocial = true;
    if (IsTrue(values, "AD_REVENUE_DYNAMIC_MMP")) dynamicAttribution = true;
    if (dynamicSocial || dynamicAttribution) {
        const auto it = values.find("AD_REVENUE_DYNAMIC_THRESHOLD");
        // Without the key the current threshold stays, while a text that cannot be read brings
        // back the default.
        if (it != values.end()) {
            double threshold = 0;
            dynamicThreshold = engine::TryParseDouble(it->second, threshold, engine::NumberStyles::Any)
                                   ? threshold
                                   : DefaultDynamicThreshold;
        }
        // Measured against the new threshold, without sending anything. With a total of 8,
        // lowering the threshold from 10 to 5 marks it as reached silently; raising it to 20 arms
        // the event again.
        dynamicReached = lifetimeRevenue >= dynamicThreshold;
    }
}

// Read from the live values at each call. Until a config has loaded every switch is off.
bool AdImpressionTracker::RemoteSwitch(const char* key) {
    auto remote = Core::GetService<Velloran::IFirebaseRemoteConfigService>();
    if (!remote || !remote->IsRemoteConfigLoaded()) return false;
    return IsTrue(remote->RemoteConfig(), key);
}

bool AdImpressionTracker::IsSourceAllowed(const std::set<std::string>& allow, const std::set<std::string>& deny,
                                          const char* logLine) const {
    const std::string source = engine::PlayerPrefs::HasKey(AppsFlyerProvider::AdSourceKey)
                                   ? engine::PlayerPrefs::GetString(AppsFlyerProvider::AdSourceKey)
                                   : "unknown";
    // The deny list wins over the allow list, and an empty allow list admits every source not
    // denied. A source on both lists is refused. "unknown" stands for a player without a stored
    // source and can be listed like any other.
    const bool allowed = !deny.count(source) && (allow.empty() || allow.count(source));
    kAdImpressionTrackerLog.InfoFormat(logLine, source, allowed);
    return allowed;
}

// The first argument is not used. An impression without revenue is still reported as AdImpression,
// with no value, and leaves the total unchanged.
void AdImpressionTracker::OnImpression(const std::string&, std::optional<double> revenue) {
    auto social = Social();
    if (RemoteSwitch("FB_TRACKING_AD_IMPRESSION") && social && social->IsSdkInitialized()) {
        kAdImpressionTrackerLog.Info("AdImpressionTracker :: SentAdImpressionEventToFacebook :: AdImpression with revenue = " +
                  (revenue ? engine::ToString(*revenue) : std::string()));
        social->LogEvent("AdImpression", revenue ? std::optional<float>(static_cast<float>(*revenue)) : std::nullopt,
                         Velloran::AnalyticsParameters{{"fb_currency", std::string("USD")}});
    }
    // Added before the checks below, so that this impression counts towards the events it sets
    // off.
    if (revenue) lifetimeRevenue += *revenue;

    auto analytics = Core::GetService<Velloran::IFirebaseService>();
    // A loop, because one impression can pass several entries: with {0, 1, 2}, going from 0.5 to
    // 2.5 sends the events for 1 and 2. The index moves on even without a service, so an event
    // missed that way is not sent later in this run.
    while (analyticsIndex + 1 < static_cast<int>(analyticsThresholds.size()) &&
           lifetimeRevenue > analyticsThresholds[analyticsIndex + 1]) {
        ++analyticsIndex;
        if (analytics) analytics->LogEventOnce(ThresholdEventName(analyticsThresholds[analyticsIndex]));
    }

    auto attribution = Core::GetService<Velloran::Attribution::AppsFlyer::IAttributionService>();
    while (attributionIndex + 1 < static_cast<int>(attributionThresholds.size()) &&
           lifetimeRevenue > attributionThresholds[attributionIndex + 1]) {
        ++attributionIndex;
        // The index has already advanced, so a threshold passed while the switch is off or the
        // source refused is skipped, not postponed. The switch is tested first, which keeps the
        // source check and its log line out when tracking is off.
        if (attribution && RemoteSwitch("AF_TRACKING_IMPRESSION") &&
            IsSourceAllowed(attributionAllow, attributionDeny,
                            "AdImpressionTracker :: IsAfWhitelisted :: source=>{0} :: isWhitelisted=>{1}"))
            attribution->SendEvent(ThresholdEventName(attributionThresholds[attributionIndex]));
    }

    // Saved on every impression, because the next start derives all the indexes from this total.
    engine::PlayerPrefs::SetString(LifetimeRevenueKey, engine::ToString(lifetimeRevenue));

    // With both flags off, the mark stays unset and nothing is sent. If a config turns one on
    // later, ApplyRemoteConfig first sets the mark for a total already past the threshold, so only
    // a crossing after that sends the event.
    if (!dynamicReached && lifetimeRevenue >= dynamicThreshold && (dynamicSocial || dynamicAttribution)) {
        dynamicReached = true;
        if (dynamicSocial && social) social->LogEvent("ad_revenue_dynamic_fb");
        if (dynamicAttribution && attribution) attribution->SendEvent("ad_revenue_dynamic_mmp");
    }

    // Reaching a step exactly is enough here, unlike the thresholds above.
    while (ladderIndex + 1 < static_cast<int>(ladder.size()) && lifetimeRevenue >= ladder[ladderIndex + 1]) {
        ++ladderIndex;
        if (social && IsSourceAllowed(socialAllow, socialDeny,
                                      "AdImpressionTracker :: IsFbWhitelisted :: source=>{0} :: isWhitelisted=>{1}"))
            social->LogEvent(LadderEventName(ladder[ladderIndex]));
        // Independent of the ladder event and its source lists. Steps 1 to 10 each log one
        // purchase of a fixed 0.1 USD, whatever the step's own value; later steps log none.
        if (ladderIndex <= 10 && RemoteSwitch("FB_TRACKING_IMPRESSION") && social && social->IsSdkInitialized()) {
            kAdImpressionTrackerLog.Info("AdImpressionTracker :: SentImpressionToFacebook :: Log :: Purchase 0.1$");
            social->LogPurchase(0.1f, "USD");
        }
    }
}

void AdImpressionTracker::OnDestroy() {
    // Also removes the core callbacks registered in Initialize, so nothing stays registered for a
    // destroyed component.
    UnhookRemoteConfig();
    Core::RemoveInitializedCallback(coreInitialized_);
    Core::RemoveDeinitializationStartedCallback(coreDeinitializing_);
}

}  // namespace Fernwick::Brisklite
