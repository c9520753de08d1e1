/*
 * Reports ad impressions and clicks to their tracking addresses and opens what a click leads to. A
 * click first requests the tracking addresses, one of which may redirect into a store. Otherwise
 * it opens the ad's web address, its store address, the installed app or a store link built from
 * the package name, in that order. OpenPolicy decides which addresses may be opened. The static
 * events Impression, Click and Opened are shared by the whole process and let listeners follow
 * along.
 */
#include "crosspromo/tracking/ClickTracking.h"

#include <regex>
#include <stdexcept>

#include "crosspromo/network/NetworkHandler.h"
#include "engine/net/Uri.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Application.h"
#include "framework/applinks/HttpUtility.h"
#include "framework/logging/Log.h"
#include "framework/utility/Redaction.h"

namespace Velloran::CrossPromo {

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// A store's own address: https on one of the stores' web hosts, or a store app's scheme in the
// form its links take (market://details, amzn://apps, samsungapps://ProductDetail).
bool IsKnownStoreAddress(const std::string& address) {
    const std::string host = engine::Uri::Host(address);
    if (StartsWith(address, "https://"))
        return host == AndroidStore::GooglePlayHost || host == AndroidStore::AmazonHost || host == "amazon.com" ||
               host == "galaxystore.samsung.com" || host == "apps.samsung.com";
    if (StartsWith(address, "market://")) return host == "details";
    if (StartsWith(address, "amzn://")) return host == "apps";
    if (StartsWith(address, "samsungapps://")) return host == "productdetail";
    return false;
}

std::string Describe(const DisplayedAdInfo& info) {
    // The tracking addresses may carry codes; the log shows the ad, not them.
    return "{\"placementIdentifier\":\"" + info.placementIdentifier + "\",\"promotedAppId\":\"" + info.promotedAppId +
           "\",\"promotedAppName\":\"" + info.promotedAppName + "\",\"vendorBundleId\":\"" + info.vendorBundleId + "\"}";
}

// Listeners hear of the address before it is handed to the platform, so they are told whatever the
// platform then does with it.
void Open(const std::string& address) {
    ClickTarget::Opened().Invoke(address);
    engine::Application::OpenURL(address);
}

}  // namespace

bool OpenPolicy::MayOpen(const std::string& address) {
    if (IsKnownStoreAddress(address)) return true;
    return StartsWith(address, "https://") && !engine::Uri::Host(address).empty();
}

bool OpenPolicy::MayOpenStore(const std::string& address) {
    return IsKnownStoreAddress(address);
}

// Stricter than MayOpen, because the target is chosen by the server that answers the tracking
// request and not by the ad's own data.
bool OpenPolicy::MayFollowRedirect(const std::string& location) {
    return IsKnownStoreAddress(location);
}

// Needs at least two parts separated by dots, each starting with a letter: "com.velloran.other"
// passes, "game" and "com.1game" do not. The length is checked first, so an overlong text never
// reaches the expression, which is compiled once.
bool OpenPolicy::IsPackageName(const std::string& bundleId) {
    static const std::regex pattern(R"(^[A-Za-z][A-Za-z0-9_]*(\.[A-Za-z][A-Za-z0-9_]*)+$)");
    return bundleId.size() <= 255 && std::regex_match(bundleId, pattern);
}

// The package name goes into the link unescaped, so it is checked first; the campaign source may
// be any text and is URL-encoded. An unknown store id throws instead of falling back to some
// default store.
std::string AndroidStore::GetStoreLink(const std::string& bundleId, const std::string& vendorBundleId,
                                       const std::string& utmSource) {
    if (!OpenPolicy::IsPackageName(bundleId)) throw std::invalid_argument("Not a package name: " + bundleId + ".");
    std::string link;
    if (vendorBundleId == "com.android.vending") {
        link = std::string("https://") + GooglePlayHost + "/store/apps/details?id=" + bundleId;
    } else if (vendorBundleId == "com.amazon.venezia") {
        link = std::string("https://") + AmazonHost + "/gp/mas/dl/android?p=" + bundleId;
    } else if (vendorBundleId == "com.sec.android.app.samsungapps") {
        link = "samsungapps://ProductDetail/" + bundleId;
    } else {
        throw std::invalid_argument("Store no supported! Vendor bundle id: " + vendorBundleId + ".");
    }
    if (!utmSource.empty()) link += "&utm_source=" + HttpUtility::UrlEncode(utmSource);
    return link;
}

void AndroidStore::OpenStore(const std::string& bundleId, const std::string& vendorBundleId,
                             const std::string& utmSource) {
    Log::InfoFormat("[CP] Opening using store details {0}", bundleId);
    // Built before the platform is looked at, so a bad package name or store id throws in the
    // editor and on unsupported platforms too.
    const std::string link = GetStoreLink(bundleId, vendorBundleId, utmSource);
    if (engine::Application::isEditor()) {
        Log::Info("[CP] In the editor the store's web page is opened instead of the native store.");
        Open(link);
    } else if (engine::Application::platform() == engine::RuntimePlatform::Android) {
        // This branch does not go through Open, because the plug-in also needs the store's package
        // id. The event therefore has to be raised here.
        ClickTarget::Opened().Invoke(link);
        engine::AndroidJavaClass(PluginClass).CallStatic("Open", vendorBundleId, link);
    } else {
        Log::WarningFormat("[CP] On Android platform native store would be opened. Not supported here. Platform: {0}",
                           static_cast<int>(engine::Application::platform()));
    }
}

void AndroidStore::OpenAppDirectly(const std::string& bundleId) {
    if (!OpenPolicy::IsPackageName(bundleId)) throw std::invalid_argument("Not a package name: " + bundleId + ".");
    // Listeners get "app:" followed by the package name, a marker for a direct launch and not an
    // address that can be opened.
    ClickTarget::Opened().Invoke("app:" + bundleId);
    engine::AndroidJavaClass(PluginClass).CallStatic("OpenAppDirectly", bundleId);
}

MulticastEvent<DisplayedAdInfo>& DefaultImpressionTarget::Impression() {
    // Created on first use, so code that subscribes during static initialization finds a finished
    // event.
    static MulticastEvent<DisplayedAdInfo> event;
    return event;
}

// Gives true when at least one address was delivered; a failure does not stop the later ones. The
// ad's data is taken by value because the coroutine outlives the call and a reference could dangle
// across an await.
engine::Task<bool> DefaultImpressionTarget::ExecuteImpression(AdUnit, DisplayedAdInfo info) {
    bool anySuccess = false;
    if (!info.impressionTrackingUrls) co_return false;
    for (const std::string& address : *info.impressionTrackingUrls) {
        Log::InfoFormat("[CP] impression {0}", RedactAddress(address));
        // Raised once per address and before the request, so two addresses raise it twice and a
        // failed delivery does not hold it back.
        Impression().Invoke(info);
        if (address.empty()) continue;
        WaterfallSource::NetworkHandler handler;
        const bool delivered = co_await handler.SendGetAsync(address, "[CP]");
        Log::InfoFormat("[CP] Impression tracking request was {0}.", delivered ? "success" : "failure");
        anySuccess = anySuccess || delivered;
    }
    co_return anySuccess;
}

MulticastEvent<std::string>& ClickTarget::Opened() {
    static MulticastEvent<std::string> event;
    return event;
}

MulticastEvent<DisplayedAdInfo>& ClickTarget::Click() {
    static MulticastEvent<DisplayedAdInfo> event;
    return event;
}

// Not a coroutine itself, so Click is raised during the call, whether or not the caller awaits the
// returned task. The data is moved on only after the listeners have seen it.
engine::Task<bool> ClickTarget::ExecuteClick(AdUnit, DisplayedAdInfo info) {
    Click().Invoke(info);
    return ExecuteClickAndroid(std::move(info));
}

engine::Task<bool> ClickTarget::ExecuteClickAndroid(DisplayedAdInfo info) {
    try {
        Log::InfoFormat("[CP] Opening store for {0}.", Describe(info));
        const bool hasWebUrl = !info.webUrl.empty();
        // A redirect may open the store only if there is no web address and the app is not
        // installed. In the other cases the click has a destination of its own, and the requests
        // serve tracking alone.
        const bool openRedirects = !hasWebUrl && !info.isInstalled;
        const bool storeOpened = co_await HandleClickTrackingUrlsAndroid(info, openRedirects);
        // The user is already on the way to the store, so nothing more is opened. The result is
        // false here, as it is after a refusal or an exception.
        if (storeOpened) co_return false;
        const std::string address = hasWebUrl ? info.webUrl : info.storeUrl;
        if (!address.empty()) {
            // The rule depends on where the address came from: a web address may lead to any https
            // host, a store address only to a known store.
            if (hasWebUrl && !OpenPolicy::MayOpen(address)) {
                Log::ErrorFormat("[CP] Refused to open {0}: only https and store addresses are opened.",
                                 RedactAddress(address));
                co_return false;
            }
            if (!hasWebUrl && !OpenPolicy::MayOpenStore(address)) {
                Log::ErrorFormat("[CP] Refused to open {0}: a store address must lead to a known store.",
                                 RedactAddress(address));
                co_return false;
            }
            Open(address);
        } else if (info.isInstalled) {
            AndroidStore::OpenAppDirectly(info.bundleId);
        } else {
            AndroidStore::OpenStore(info.bundleId, info.vendorBundleId, info.utmSource);
        }
        co_return true;
    } catch (const std::exception& e) {
        // Also catches what GetStoreLink and OpenAppDirectly throw for bad package names, so such
        // ad data ends in the log and a false result, not in an exception for the awaiting caller.
        Log::ErrorFormat("[CP] Exception {0}", e.what());
        co_return false;
    }
}

engine::Task<bool> ClickTarget::HandleClickTrackingUrlsAndroid(DisplayedAdInfo info, bool openRedirects) {
    bool storeOpened = false;
    if (!info.clickTrackingUrls) co_return false;
    for (const std::string& address : *info.clickTrackingUrls) {
        std::string toOpen;
        // An ad that was clicked before is not reported again, except through addresses that
        // IsRedirect accepts, since those may be needed to reach the store.
        if (IsRedirect(address) || !info.alreadyClicked)
            toOpen = co_await MakeRequestAndCheckForRedirect(address, openRedirects);
        if (!openRedirects || engine::Application::isEditor()) break;
        if (toOpen.empty()) continue;
        // The first usable redirect wins. Later addresses are still requested, so their click is
        // reported, but they open nothing more.
        if (storeOpened) {
            Log::InfoFormat("[CP] Multiple links redirecting to the store found, ignoring {0}", RedactAddress(address));
            continue;
        }
        Log::InfoFormat("[CP] found redirect, opening {0}", RedactAddress(toOpen));
        Open(toOpen);
        storeOpened = true;
    }
    co_return storeOpened;
}

// Requests one tracking address and returns the store address it redirects to. An empty string
// stands for every other outcome: a malformed address, a cancelled request, no redirect, or a
// target that is refused.
engine::Task<std::string> ClickTarget::MakeRequestAndCheckForRedirect(std::string trackingUrl, bool checkForRedirect) {
    Log::InfoFormat("[CP] Checking checkForRedirect={0} url={1}", checkForRedirect ? "True" : "False",
                    RedactAddress(trackingUrl));
    if (!StartsWith(trackingUrl, "https://") || engine::Uri::Host(trackingUrl).empty()) {
        Log::ErrorFormat("[CP] Exception while trying to execute click (malformed uri?) {0} {1}",
                         "only https tracking addresses are requested", RedactAddress(trackingUrl));
        co_return std::string();
    }
    engine::HttpRequest request;
    request.url = trackingUrl;
    // The client must not follow the redirect itself, or the 301 or 302 and its Location header
    // would never be seen here.
    request.followRedirects = false;
    // 64 << 10 is 65,536 bytes. The body is not used, only the status and headers are.
    request.maxBodyBytes = 64u << 10;
    // Turns the callback into something that can be awaited. The callback holds its own copy, so
    // it does not refer into this coroutine's frame.
    engine::TaskCompletionSource<engine::HttpResponse> answered;
    WaterfallSource::NetworkHandler::Send(std::move(request),
                                          [answered](const engine::HttpResponse& response) { answered.SetResult(response); });
    const engine::HttpResponse response = co_await answered.Task();
    if (response.cancelled) {
        Log::Warning("[CP] Request for redirect has been canceled.");
        co_return std::string();
    }
    // When redirects are not wanted, the request has done its work by being sent. Only 301 and 302
    // count, so a 307 is treated as no redirect.
    if (!checkForRedirect || (response.status != 301 && response.status != 302)) {
        Log::InfoFormat("[CP] link was not redirect {0}", RedactAddress(trackingUrl));
        co_return std::string();
    }
    Log::InfoFormat("[CP] link {0} was redirect", RedactAddress(trackingUrl));
    const std::string* location = response.FindHeader("Location");
    // A missing header and a relative location such as "/next" both end here, since the latter
    // matches no store scheme.
    if (!location || !OpenPolicy::MayFollowRedirect(*location)) {
        Log::WarningFormat("[CP] The redirect does not lead to a store; it is not opened: {0}",
                           location ? RedactAddress(*location) : std::string("(none)"));
        co_return std::string();
    }
    std::string address = *location;
    if (engine::Uri::Host(address) == AndroidStore::GooglePlayHost) {
        const auto query = address.find('?');
        address = "market://details" + (query == std::string::npos ? std::string() : address.substr(query));
        Log::InfoFormat("[CP] returning redirection link {0} from uri {1}", RedactAddress(address),
                        RedactAddress(*location));
    }
    co_return address;
}

}  // namespace Velloran::CrossPromo
