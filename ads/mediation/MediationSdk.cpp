/*
 * Connects C++ to the mediation SDK's Java class in both directions. Requests go out as static
 * Java calls through Call, by method name. Notifications come back through one Listener proxy,
 * which copies the arguments into C++ values and posts them to the main thread, where the matching
 * static event is raised. Nothing arrives until Listen has handed the proxy over, and the reset at
 * the end drops the proxy and the subscribers between runs.
 */
#include "ads/mediation/MediationSdk.h"

#include "ads/native/NativeBridges.h"
#include "engine/core/Engine.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/text/NumberFormat.h"
#include "framework/utility/ThreadUtility.h"

namespace Fernwick::Brisklite {

std::string ImpressionData::ToString() const {
    return "adNetwork: " + adNetwork + ", adUnit: " + adUnit + ", placement: " + placement +
           ", instanceName: " + instanceName + ", revenue: " + (revenue ? engine::ToString(*revenue) : std::string("none"));
}

namespace {

// Hands every notification to the main thread and raises the matching event there.
class Listener : public engine::AndroidJavaProxy {
public:
    // The strings are the Java interface's method names and must match it exactly, as they are the
    // only link between a notification and its event. On suits methods whose arguments are not
    // needed, OnText those that pass one text, and the others unpack their arguments themselves.
    Listener() : AndroidJavaProxy(MediationSdk::ListenerInterface) {
        On("onInitializationComplete", MediationSdk::onInitializationComplete);
        OnText("onSegmentReceived", MediationSdk::onSegmentReceived);
        On("onInterstitialAdReady", MediationSdk::onInterstitialAdReady);
        OnText("onInterstitialAdLoadFailed", MediationSdk::onInterstitialAdLoadFailed);
        On("onInterstitialAdOpened", MediationSdk::onInterstitialAdOpened);
        On("onInterstitialAdClicked", MediationSdk::onInterstitialAdClicked);
        On("onInterstitialAdClosed", MediationSdk::onInterstitialAdClosed);
        OnText("onInterstitialAdShowFailed", MediationSdk::onInterstitialAdShowFailed);
        Handle("onRewardedVideoAvailabilityChanged", [](const engine::AndroidArgs& a) {
            // A call without arguments counts as not available.
            const bool available = !a.empty() && a[0].AsBool();
            Velloran::ThreadUtility::ExecuteOnMainThread(
                [available] { MediationSdk::onRewardedVideoAvailabilityChanged.Invoke(available); });
            return engine::AndroidValue();
        });
        On("onRewardedVideoAdOpened", MediationSdk::onRewardedVideoAdOpened);
        OnText("onRewardedVideoAdRewarded", MediationSdk::onRewardedVideoAdRewarded);
        On("onRewardedVideoAdClosed", MediationSdk::onRewardedVideoAdClosed);
        OnText("onRewardedVideoAdShowFailed", MediationSdk::onRewardedVideoAdShowFailed);
        On("onBannerAdLoaded", MediationSdk::onBannerAdLoaded);
        OnText("onBannerAdLoadFailed", MediationSdk::onBannerAdLoadFailed);
        On("onBannerAdClicked", MediationSdk::onBannerAdClicked);
        Handle("onImpressionDataReady", [](const engine::AndroidArgs& a) {
            // Arguments are read by position: revenue, network, ad unit, placement, instance. The
            // size checks let a shorter list through, so two arguments fill revenue and network
            // and leave the other texts empty. A null revenue leaves the optional unset, which
            // keeps unknown apart from a real 0.
            ImpressionData data;
            if (!a.empty() && !a[0].IsNull()) data.revenue = a[0].AsDouble();
            if (a.size() > 1) data.adNetwork = a[1].AsString();
            if (a.size() > 2) data.adUnit = a[2].AsString();
            if (a.size() > 3) data.placement = a[3].AsString();
            if (a.size() > 4) data.instanceName = a[4].AsString();
            // The data is captured by value because the posted action can run after this handler
            // and its arguments are gone.
            Velloran::ThreadUtility::ExecuteOnMainThread([data] { MediationSdk::onImpressionDataReady.Invoke(data); });
            return engine::AndroidValue();
        });
    }

private:
    void On(const char* method, Velloran::MulticastEvent<>& event) {
        // Holding the event by reference works because the events passed in are static members and
        // outlive the proxy.
        Handle(method, [&event](const engine::AndroidArgs&) {
            Velloran::ThreadUtility::ExecuteOnMainThread([&event] { event.Invoke(); });
            return engine::AndroidValue();
        });
    }
    void OnText(const char* method, Velloran::MulticastEvent<const std::string&>& event) {
        Handle(method, [&event](const engine::AndroidArgs& a) {
            // The text is copied out here, before the hop to the main thread, and a missing
            // argument becomes an empty string.
            std::string text = a.empty() ? "" : a[0].AsString();
            Velloran::ThreadUtility::ExecuteOnMainThread([&event, text] { event.Invoke(text); });
            return engine::AndroidValue();
        });
    }
};

std::shared_ptr<Listener> listener;

// Finds the class by name on each call, so no Java reference is kept between calls. Callers that
// expect an answer convert the returned value; the others ignore it.
engine::AndroidValue Call(const char* method, engine::AndroidArgs args = {}) {
    return engine::AndroidJavaClass(MediationSdk::ClassName).CallStaticValue(method, std::move(args));
}

}  // namespace

void MediationSdk::Listen() {
    // The proxy is built once and kept, so calling Listen again hands over the same object rather
    // than a second one that would raise each event twice.
    if (!listener) listener = std::make_shared<Listener>();
    Call("setListener", {std::shared_ptr<engine::AndroidJavaProxy>(listener)});
}

void MediationSdk::Init(const std::string& appKey) { Call("init", {appKey}); }
void MediationSdk::SetUserId(const std::string& id) { Call("setUserId", {id}); }
void MediationSdk::SetConsent(bool granted) { Call("setConsent", {granted}); }
void MediationSdk::SetMetaData(const std::string& key, const std::string& value) { Call("setMetaData", {key, value}); }
void MediationSdk::ShouldTrackNetworkState(bool track) { Call("shouldTrackNetworkState", {track}); }
void MediationSdk::SetClientSideCallbacks(bool on) { Call("setClientSideCallbacks", {on}); }
void MediationSdk::SetSegment(const std::map<std::string, std::string>& customValues) {
    // The map is converted first and wrapped as one value, so the Java method receives a single
    // argument instead of one per entry.
    Call("setSegment", {engine::AndroidValue(NativeMapConverter::ToNativeMap(customValues))});
}
void MediationSdk::LoadInterstitial() { Call("loadInterstitial"); }
bool MediationSdk::IsInterstitialReady() { return Call("isInterstitialReady").AsBool(); }
// Readiness is asked without a placement, so a placement's cap is a separate question; a caller
// that cares about both has to ask both.
bool MediationSdk::IsInterstitialPlacementCapped(const std::string& placement) {
    return Call("isInterstitialPlacementCapped", {placement}).AsBool();
}
void MediationSdk::ShowInterstitial(const std::string& placement) { Call("showInterstitial", {placement}); }
bool MediationSdk::IsRewardedVideoAvailable() { return Call("isRewardedVideoAvailable").AsBool(); }
bool MediationSdk::IsRewardedVideoPlacementCapped(const std::string& placement) {
    return Call("isRewardedVideoPlacementCapped", {placement}).AsBool();
}
void MediationSdk::ShowRewardedVideo(const std::string& placement) { Call("showRewardedVideo", {placement}); }
void MediationSdk::LoadBanner() { Call("loadBanner", {BannerSize, BannerPosition}); }
void MediationSdk::DisplayBanner() { Call("displayBanner"); }
void MediationSdk::HideBanner() { Call("hideBanner"); }
void MediationSdk::DestroyBanner() { Call("destroyBanner"); }
void MediationSdk::OnApplicationPause(bool paused) { Call("onPause", {paused}); }
void MediationSdk::ValidateIntegration() { Call("validateIntegration"); }
void MediationSdk::LaunchTestSuite() { Call("launchTestSuite"); }

namespace {
// Each run starts with nobody listening to the SDK and no listener handed to it.
ENGINE_RUN_RESET([] {
    // With the pointer empty, the next Listen builds a new proxy instead of reusing the one from
    // the earlier run.
    listener.reset();
    // A braced list needs one element type, so the events are grouped by signature: no argument
    // here, text in the next loop, and the two with their own argument types cleared singly. A new
    // event must be added to its group, or its subscribers would carry over into the next run.
    for (auto* event : {&MediationSdk::onInitializationComplete, &MediationSdk::onInterstitialAdReady,
                        &MediationSdk::onInterstitialAdOpened, &MediationSdk::onInterstitialAdClicked,
                        &MediationSdk::onInterstitialAdClosed, &MediationSdk::onRewardedVideoAdOpened,
                        &MediationSdk::onRewardedVideoAdClosed, &MediationSdk::onBannerAdLoaded,
                        &MediationSdk::onBannerAdClicked})
        event->Clear();
    for (auto* event : {&MediationSdk::onSegmentReceived, &MediationSdk::onInterstitialAdLoadFailed,
                        &MediationSdk::onInterstitialAdShowFailed, &MediationSdk::onRewardedVideoAdRewarded,
                        &MediationSdk::onRewardedVideoAdShowFailed, &MediationSdk::onBannerAdLoadFailed})
        event->Clear();
    MediationSdk::onImpressionDataReady.Clear();
    MediationSdk::onRewardedVideoAvailabilityChanged.Clear();
});
}  // namespace

}  // namespace Fernwick::Brisklite
