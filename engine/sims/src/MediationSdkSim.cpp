/*
 * Simulates an ad mediation SDK with interstitials, rewarded videos and banners, driven by
 * outcomes that are set on the singleton beforehand. A call from native code is recorded under the
 * mutex, the chosen outcome is copied, and the resulting events are sent through Notify to the
 * single listener after the lock is released. Init and the load methods go through a reply plan,
 * whereas the show methods send their events before they return. Reset restores the default
 * outcomes and registers the class, once during static initialization and again through the run
 * reset hook.
 */
#include "SimInternal.h"
#include "sims/MediationSims.h"
#include "sims/PrivacySims.h"

#include "engine/core/Engine.h"

namespace engine::sim {

MediationSdkSim& MediationSdkSim::Get() {
    static MediationSdkSim* sim = new MediationSdkSim();
    return *sim;
}

// Locks the mutex to copy the listener, so callers must not hold it: the mutex isn't recursive.
// Without a listener the event is dropped, not kept for one that registers later.
void MediationSdkSim::Notify(const std::string& method, AndroidArgs args, bool fromOtherThread) {
    std::shared_ptr<AndroidJavaProxy> l;
    {
        std::lock_guard<std::mutex> guard(lock);
        l = listener;
    }
    if (!l) return;
    // Everything is captured by value because the call may run on another thread. Since the lock
    // is free, the listener may call straight back into the SDK methods.
    RunMaybeOnThread(fromOtherThread, [l, method, args] { l->Invoke(method, args); });
}

void MediationSdkSim::SetRewardedAvailable(bool available, bool fromOtherThread) {
    {
        std::lock_guard<std::mutex> guard(lock);
        // Updated before the event, so a listener that checks isRewardedVideoAvailable in the
        // callback sees the new value.
        rewardedAvailable = available;
    }
    Notify("onRewardedVideoAvailabilityChanged", {available}, fromOtherThread);
}

void MediationSdkSim::DeliverImpression(std::optional<double> revenue, const std::string& adNetwork,
                                        const std::string& adUnit, const std::string& placement,
                                        const std::string& instanceName, bool fromOtherThread) {
    // Unknown revenue goes out as an empty value in the first position, which keeps it distinct
    // from a revenue of 0.0 and leaves the other four arguments in place.
    Notify("onImpressionDataReady",
           {revenue ? AndroidValue(*revenue) : AndroidValue(), adNetwork, adUnit, placement, instanceName},
           fromOtherThread);
}

void MediationSdkSim::Reset() {
    {
        std::lock_guard<std::mutex> guard(lock);
        init = {};
        interstitialLoad = {};
        interstitialShow = InterstitialShow::OpenedThenClosed;
        rewardedShow = RewardedShow::RewardedThenClosed;
        bannerLoad = {};
        cappedPlacements.clear();
        rewardName = "Virtual Item";
        initialized = interstitialReady = rewardedAvailable = bannerLoaded = bannerVisible = false;
        clientSideCallbacks = false;
        appKey.clear();
        userId.clear();
        consents.clear();
        keyValues.clear();
        segment.clear();
        networkTracking.clear();
        pauses.clear();
        initCalls = interstitialLoads = bannerLoads = bannerDisplays = bannerHides = bannerDestroys = 0;
        integrationValidations = testSuites = 0;
        interstitialShows.clear();
        rewardedShows.clear();
        bannerLoadArguments.clear();
        listener.reset();
    }
    late.Clear();

    auto cls = std::make_shared<AndroidNativeClass>(ClassName);
    // Wraps a plain state change into a handler that runs it with the mutex held. The change must
    // therefore never call Notify or lock again; methods that send events are written out in full
    // instead.
    auto record = [this](auto change) {
        return [this, change](const AndroidArgs& a) {
            std::lock_guard<std::mutex> guard(lock);
            change(a);
            return AndroidValue();
        };
    };
    // Takes a pointer to member, so the handler reads the field's current value at each call and
    // not the value at registration.
    auto flag = [this](bool MediationSdkSim::*field) {
        return [this, field](const AndroidArgs&) {
            std::lock_guard<std::mutex> guard(lock);
            return AndroidValue(this->*field);
        };
    };
    auto capped = [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        // A call without a placement is answered as not capped.
        return AndroidValue(!a.empty() && cappedPlacements.count(a[0].AsString()) > 0);
    };
    cls->Method("setListener", record([this](const AndroidArgs& a) { listener = a.empty() ? nullptr : a[0].AsProxy(); }));
    cls->Method("init", [this](const AndroidArgs& a) {
        ReplyPlan plan;
        {
            std::lock_guard<std::mutex> guard(lock);
            ++initCalls;
            appKey = a.empty() ? "" : a[0].AsString();
            // Copied under the lock, so changing init later doesn't alter a request already made.
            // Answer runs outside the lock because its callback takes the mutex again, both
            // directly and through Notify.
            plan = init;
        }
        Answer(
            plan, late,
            [this] {
                {
                    std::lock_guard<std::mutex> guard(lock);
                    // Set before onInitializationComplete goes out, so the state is already right
                    // when the listener reacts.
                    initialized = true;
                }
                Notify("onInitializationComplete");
            },
            nullptr);
        return AndroidValue();
    });
    cls->Method("setUserId", record([this](const AndroidArgs& a) { userId = a.empty() ? "" : a[0].AsString(); }));
    cls->Method("setConsent", record([this](const AndroidArgs& a) { consents.push_back(!a.empty() && a[0].AsBool()); }));
    cls->Method("setMetaData", record([this](const AndroidArgs& a) {
        if (a.size() >= 2) keyValues[a[0].AsString()] = a[1].AsString();
    }));
    cls->Method("shouldTrackNetworkState",
                record([this](const AndroidArgs& a) { networkTracking.push_back(!a.empty() && a[0].AsBool()); }));
    cls->Method("setClientSideCallbacks",
                record([this](const AndroidArgs& a) { clientSideCallbacks = !a.empty() && a[0].AsBool(); }));
    cls->Method("setSegment", [this](const AndroidArgs& a) {
        auto entries = a.empty() ? std::map<std::string, std::string>{} : HashMapEntries(a[0]);
        std::string text;
        {
            std::lock_guard<std::mutex> guard(lock);
            // Replaces the previous segment as a whole; keys absent from the new one don't
            // survive.
            segment = entries;
        }
        // The comma is added only once text has content: a=1 and b=2 give "a=1,b=2". An empty
        // segment gives "" and is still announced.
        for (const auto& [k, v] : entries) text += (text.empty() ? "" : ",") + k + "=" + v;
        Notify("onSegmentReceived", {text});
        return AndroidValue();
    });
    cls->Method("loadInterstitial", [this](const AndroidArgs&) {
        ReplyPlan plan;
        {
            std::lock_guard<std::mutex> guard(lock);
            ++interstitialLoads;
            plan = interstitialLoad;
        }
        // A failed load sends its event but leaves interstitialReady alone, so an ad from an
        // earlier successful load still counts as ready.
        Answer(
            plan, late,
            [this] {
                {
                    std::lock_guard<std::mutex> guard(lock);
                    interstitialReady = true;
                }
                Notify("onInterstitialAdReady");
            },
            [this] { Notify("onInterstitialAdLoadFailed", {"no fill"}); });
        return AndroidValue();
    });
    cls->Method("isInterstitialReady", flag(&MediationSdkSim::interstitialReady));
    cls->Method("isInterstitialPlacementCapped", capped);
    cls->Method("showInterstitial", [this](const AndroidArgs& a) {
        InterstitialShow outcome;
        {
            std::lock_guard<std::mutex> guard(lock);
            interstitialShows.push_back(a.empty() ? "" : a[0].AsString());
            outcome = interstitialShow;
            // Showing uses up the loaded ad, and another load is needed before it reads ready
            // again. A failed show keeps it available. Readiness isn't required here: a show
            // without a loaded ad plays the same outcome.
            if (outcome != InterstitialShow::ShowFailed) interstitialReady = false;
        }
        if (outcome == InterstitialShow::ShowFailed) {
            Notify("onInterstitialAdShowFailed", {"show failed"});
            return AndroidValue();
        }
        Notify("onInterstitialAdOpened");
        // OpenedClickedClosed sends opened, clicked, closed; OpenedThenClosed skips the click;
        // OpenedOnly stops after opened, leaving the ad on screen as far as the listener knows.
        if (outcome == InterstitialShow::OpenedClickedClosed) Notify("onInterstitialAdClicked");
        if (outcome != InterstitialShow::OpenedOnly) Notify("onInterstitialAdClosed");
        return AndroidValue();
    });
    cls->Method("isRewardedVideoAvailable", flag(&MediationSdkSim::rewardedAvailable));
    cls->Method("isRewardedVideoPlacementCapped", capped);
    cls->Method("showRewardedVideo", [this](const AndroidArgs& a) {
        RewardedShow outcome;
        std::string reward;
        {
            std::lock_guard<std::mutex> guard(lock);
            rewardedShows.push_back(a.empty() ? "" : a[0].AsString());
            outcome = rewardedShow;
            // Taken together with the outcome, so a listener that changes rewardName during the
            // opened event doesn't affect this show. Unlike interstitials, showing doesn't clear
            // rewardedAvailable; SetRewardedAvailable controls that.
            reward = rewardName;
        }
        switch (outcome) {
            case RewardedShow::ShowFailed:
                Notify("onRewardedVideoAdShowFailed", {"show failed"});
                break;
            case RewardedShow::RewardedThenClosed:
                Notify("onRewardedVideoAdOpened");
                Notify("onRewardedVideoAdRewarded", {reward});
                Notify("onRewardedVideoAdClosed");
                break;
            // The reward arrives after the close here, so code that settles the result on the
            // closed event alone would miss it.
            case RewardedShow::ClosedThenRewarded:
                Notify("onRewardedVideoAdOpened");
                Notify("onRewardedVideoAdClosed");
                Notify("onRewardedVideoAdRewarded", {reward});
                break;
            case RewardedShow::ClosedWithoutReward:
                Notify("onRewardedVideoAdOpened");
                Notify("onRewardedVideoAdClosed");
                break;
            case RewardedShow::OpenedOnly:
                Notify("onRewardedVideoAdOpened");
                break;
        }
        return AndroidValue();
    });
    cls->Method("loadBanner", [this](const AndroidArgs& a) {
        ReplyPlan plan;
        {
            std::lock_guard<std::mutex> guard(lock);
            ++bannerLoads;
            // Both arguments are joined into one text: "A" and "B" are stored as "A, B", and a
            // call without arguments as ", ".
            bannerLoadArguments.push_back((a.size() > 0 ? a[0].AsString() : "") + ", " +
                                          (a.size() > 1 ? a[1].AsString() : ""));
            plan = bannerLoad;
        }
        Answer(
            plan, late,
            [this] {
                {
                    std::lock_guard<std::mutex> guard(lock);
                    // A loaded banner is visible at once, without a displayBanner call.
                    bannerLoaded = bannerVisible = true;
                }
                Notify("onBannerAdLoaded");
            },
            [this] { Notify("onBannerAdLoadFailed", {"no fill"}); });
        return AndroidValue();
    });
    cls->Method("displayBanner", record([this](const AndroidArgs&) {
        ++bannerDisplays;
        // Displaying before a load has succeeded is counted but shows nothing. After hideBanner
        // the banner is still loaded, so this brings it back.
        bannerVisible = bannerLoaded;
    }));
    cls->Method("hideBanner", record([this](const AndroidArgs&) {
        ++bannerHides;
        bannerVisible = false;
    }));
    cls->Method("destroyBanner", record([this](const AndroidArgs&) {
        ++bannerDestroys;
        // Clearing bannerLoaded as well is what separates destroying from hiding: displayBanner
        // has no effect until another load succeeds.
        bannerLoaded = bannerVisible = false;
    }));
    cls->Method("onPause", record([this](const AndroidArgs& a) { pauses.push_back(!a.empty() && a[0].AsBool()); }));
    cls->Method("validateIntegration", record([this](const AndroidArgs&) { ++integrationValidations; }));
    cls->Method("launchTestSuite", record([this](const AndroidArgs&) { ++testSuites; }));
    AndroidBridge::RegisterClass(cls);
}

namespace {
// There from the start, as on a device; every run starts from the default state.
const bool mediationSimInstalled = [] {
    // Get creates the singleton on first use, so this can run during static initialization.
    MediationSdkSim::Get().Reset();
    return true;
}();
ENGINE_RUN_RESET([] { MediationSdkSim::Get().Reset(); });
}  // namespace

}  // namespace engine::sim
