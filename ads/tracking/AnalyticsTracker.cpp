/*
 * Sends ad events to the analytics service, which is looked up again for each event; when the
 * lookup yields none, the event is dropped and not queued. Calls for banners return at once. Shown
 * and filled ads are logged within the call, while a failure goes through a coroutine that probes
 * the network first and logs only if the device proves online.
 */
#include "ads/tracking/AnalyticsTracker.h"

#include <cmath>

#include "engine/async/Coroutine.h"
#include "engine/net/Http.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Application.h"
#include "framework/core/Core.h"
#include "framework/firebase/AnalyticsServices.h"
#include "framework/logging/Log.h"

namespace Fernwick::Brisklite {

ENGINE_REGISTER(AnalyticsTracker, "Fernwick.Brisklite.AnalyticsTracker", engine::MonoBehaviour) {
    type.Field("probeUrl", &AnalyticsTracker::probeUrl);
}

namespace {

const Velloran::LogChannel kAnalyticsTrackerLog("Fernwick.Brisklite.AnalyticsTracker");

std::shared_ptr<Velloran::IFirebaseService> Analytics() { return Velloran::Core::GetService<Velloran::IFirebaseService>(); }

// The component reference and the location are taken by value because the coroutine goes on after
// ReportAdFailure has returned; a reference to the caller's string could dangle by then.
engine::Routine FailureReport(engine::Ref<AnalyticsTracker> self, AdKind kind, std::string location) {
    co_yield engine::WaitForEndOfFrame{};
    // The component can be destroyed during the wait, so this test must come before probeUrl is
    // read. Nothing after the request uses self.
    if (!self) co_return;
    engine::HttpRequest probe;
    probe.url = self->probeUrl;
    probe.timeoutSeconds = 10;
    probe.maxBodyBytes = 64 * 1024;
    auto answer = engine::HttpClient::Shared().SendAsync(std::move(probe));
    co_yield answer;
    bool online = false;
    try {
        const engine::HttpResponse& response = answer.Result();
        // A 204 or a 302 without an error text counts as online; a 404, or a 200 with an error
        // text, does not. A throwing Result() is treated as offline too.
        online = response.status >= 200 && response.status < 400 && response.error.empty();
    } catch (const std::exception&) {
        online = false;
    }
    if (!online) {
        kAnalyticsTrackerLog.Warning("No internet connection");
        co_return;
    }
    if (auto analytics = Analytics())
        analytics->LogEvent("ad_fail", {{"ad_type", ToString(kind)}, {"ad_location", location}});
}

}  // namespace

std::string ToString(AdKind kind) {
    switch (kind) {
        case AdKind::interstitial: return "interstitial";
        case AdKind::rewarded: return "rewarded";
        case AdKind::banner: return "banner";
    }
    return "";
}

void AnalyticsTracker::LogAdShown(AdKind kind, const std::string& location) {
    if (kind == AdKind::banner) return;
    auto analytics = Analytics();
    if (!analytics) return;
    analytics->LogEvent("ad", {{"ad_type", ToString(kind)}, {"ad_location", location}});
    if (kind == AdKind::rewarded) analytics->LogEvent("ad_video", {{"ad_location", location}});
}

void AnalyticsTracker::LogAdFill(AdKind kind) {
    if (kind == AdKind::banner) return;
    if (auto analytics = Analytics()) analytics->LogEvent("ad_fill", {{"ad_type", ToString(kind)}});
}

void AnalyticsTracker::ReportAdFailure(AdKind kind, const std::string& location) {
    if (kind == AdKind::banner) return;
    StartCoroutine(FailureReport(engine::Ref<AnalyticsTracker>(this), kind, location));
}

void AnalyticsTracker::LogNoTablet() {
    if (IsTablet()) return;
    if (auto analytics = Analytics()) analytics->LogEventOnce("no_tablet");
}

// Works out the screen diagonal in inches from pixels and real density. At 240 dpi, 1200 x 1920
// pixels are 5 x 8 inches, a diagonal of about 9.4, so true; at 400 dpi, 1080 x 2400 give about
// 6.6, so false.
bool AnalyticsTracker::IsTablet() {
    try {
        engine::AndroidJavaClass player("com.velloran.engine.EnginePlayer");
        engine::AndroidJavaObject activity = player.GetStaticObject("currentActivity");
        engine::AndroidJavaObject metrics("android.util.DisplayMetrics");
        activity.CallObject("getWindowManager").CallObject("getDefaultDisplay").Call("getMetrics", metrics);
        const float xdpi = static_cast<float>(metrics.Get("xdpi").AsDouble());
        const float ydpi = static_cast<float>(metrics.Get("ydpi").AsDouble());
        // The negated comparisons reject NaN as well as zero and negative densities, which keeps
        // the divisions below meaningful.
        if (!(xdpi > 0) || !(ydpi > 0)) return false;
        const double height = static_cast<float>(engine::Screen::height()) / ydpi;
        const double width = static_cast<float>(engine::Screen::width()) / xdpi;
        return std::sqrt(height * height + width * width) >= 7.0;
    } catch (const std::exception&) {
        // A failed bridge call counts as no tablet, so LogNoTablet goes on to send its event.
        return false;
    }
}

}  // namespace Fernwick::Brisklite
