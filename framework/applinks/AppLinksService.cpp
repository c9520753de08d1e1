/*
 * Turns a received address into a parsed link, keeps the latest one and tells subscribers about
 * it. On Android, OnInitialize registers a listener, publishes the service in a static pointer and
 * reads the launch intent. Later intents come through the listener, move to the main thread and
 * are read by the same GetAppLinkFromIntent. The link is stored before the event is raised, and
 * handlers receive whichever link is current at that moment.
 */
#include "framework/applinks/AppLinksService.h"

#include "engine/platform/AndroidBridge.h"
#include "engine/text/StringUtil.h"
#include "framework/applinks/HttpUtility.h"
#include "framework/core/Core.h"
#include "framework/host/IHostService.h"
#include "framework/logging/Log.h"
#include "framework/utility/Redaction.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/ThreadUtility.h"

namespace Velloran {

VELLORAN_REGISTER(IAppLinksService, "Velloran.IAppLinksService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType();
}
VELLORAN_REGISTER(AppLinksService, "Velloran.AppLinksService", CoreService, IAppLinksService) {
    type.Abstract();
}
VELLORAN_REGISTER(AndroidAppLinksService, "Velloran.AndroidAppLinksService", AppLinksService) {}

namespace {

const LogChannel kLinkLog("Velloran.AppLink");
const LogChannel kAppLinksServiceLog("Velloran.AndroidAppLinksService");

// When absolute is false the host is empty, but the query may still be filled in.
struct UriParts {
    bool absolute = false;
    std::string host;
    std::string query;  // without "?"
    bool hasQuery = false;
};

UriParts Split(const std::string& uri) {
    UriParts parts;
    const size_t scheme = uri.find("://");
    // The fragment is cut off first, so a '?' after the '#' does not start a query.
    const std::string beforeFragment = uri.substr(0, uri.find('#'));
    const size_t queryStart = beforeFragment.find('?');
    if (queryStart != std::string::npos) {
        parts.hasQuery = true;
        parts.query = beforeFragment.substr(queryStart + 1);
    }
    // A "://" that first appears inside the query, as when a relative link carries an address as a
    // parameter, does not make the link absolute.
    if (scheme == std::string::npos || scheme == 0 ||
        (queryStart != std::string::npos && scheme > queryStart))
        return parts;
    for (size_t i = 0; i < scheme; ++i) {
        const char c = uri[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return parts;
    }
    parts.absolute = true;
    // The loop has ruled out a '#' before "://", so this index is at most the length of
    // beforeFragment and substr cannot throw.
    const size_t authorityStart = scheme + 3;
    const size_t authorityEnd = beforeFragment.find_first_of("/?", authorityStart);
    std::string authority = beforeFragment.substr(authorityStart, authorityEnd == std::string::npos
                                                                      ? std::string::npos
                                                                      : authorityEnd - authorityStart);
    // Drops user information and then the port: "me@Shop:80" becomes "Shop:80", then "Shop", and
    // is lower-cased to "shop" at the end.
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    // A bracketed IPv6 host contains colons of its own, so it is cut after the bracket and not at
    // the last colon: "[::1]:80" gives "[::1]".
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        authority = authority.substr(0, close == std::string::npos ? std::string::npos : close + 1);
    } else if (const size_t colon = authority.rfind(':'); colon != std::string::npos) {
        authority = authority.substr(0, colon);
    }
    parts.host = engine::StringUtil::ToLowerInvariant(authority);
    return parts;
}

}  // namespace

AppLink::AppLink(std::string uri) : fullPath_(std::move(uri)) {
    // Reads the member, because the parameter has already been moved from.
    const UriParts parts = Split(fullPath_);
    valid_ = parts.absolute;
    if (!valid_) return;
    domain_ = parts.host;
    // The raw query keeps its leading "?"; an address that ends in a bare "?" gives an empty one.
    rawQuery_ = parts.hasQuery && !parts.query.empty() ? "?" + parts.query : "";
    // A failure here leaves the link valid, with the pairs added before the exception.
    try {
        const HttpValueCollection pairs = HttpUtility::ParseQueryString(rawQuery_);
        for (const HttpValue& pair : pairs.Pairs())
            parsedQuery_->AddProperty(pair.Key.value_or(""), pair.Value);
    } catch (const std::exception& e) {
        kLinkLog.InfoFormat("{0} :: Exception {1} while Parsing Query => {2}", "AppLink", e.what(),
                            RedactAddress("x://h" + rawQuery_).substr(5));
    }
}

void AppLinksService::DecodeUniversalLink(const std::string& universalLink) {
    // The qualified name is needed because the member function AppLink() hides the class name in
    // this scope.
    auto link = std::make_shared<Velloran::AppLink>(universalLink);
    // A link that is not absolute is only logged: it still becomes the current link, with an empty
    // domain and query.
    if (!link->IsValid())
        kLinkLog.WarningFormat("{0} :: {1} :: The link '{2}' is not an absolute address.", "AppLinksService",
                               "DecodeUniversalLink", RedactAddress(universalLink));
    appLink_ = link;
}

void AppLinksService::OnLaunchAfterAppLink() {
    // With no subscriber yet, the launch event is not kept for later; the link itself stays
    // readable through AppLink().
    if (appOpenedWithAppLink_.HasHandlers()) appOpenedWithAppLink_.Invoke(appLink_, AppOpenTrigger::Launch);
}

void AppLinksService::OnOpenFromBackgroundWithAppLink() {
    if (appOpenedWithAppLink_.HasHandlers())
        appOpenedWithAppLink_.Invoke(appLink_, AppOpenTrigger::BackFromBackground);
}

// ---- Android ----------------------------------------------------------------------------------

std::atomic<AndroidAppLinksService*> AndroidAppLinksService::appLinksService{nullptr};

namespace {
// Holds no service pointer, so a callback that comes after the service has shut down ends at the
// null check in HandleNewIntent.
class AppLinksListener : public engine::AndroidJavaProxy {
public:
    AppLinksListener() : AndroidJavaProxy(AndroidAppLinksService::ListenerInterface) {
        Handle("OnNewIntentReceived", [](const engine::AndroidArgs&) {
            AndroidAppLinksService::OnNewIntentReceived();
            return engine::AndroidValue();
        });
    }
};
}  // namespace

// Returns false for another action, missing data or a bridge exception, and in those cases the
// previous link stays current.
bool AndroidAppLinksService::GetAppLinkFromIntent() {
    try {
        engine::AndroidJavaObject activity =
            engine::AndroidJavaClass(PlayerClass).GetStaticObject("currentActivity");
        engine::AndroidJavaObject intent = activity.CallObject("getIntent");
        const std::string action = intent.Call("getAction").AsString();
        kAppLinksServiceLog.InfoFormat("AndroidAppleLinksService :: GetAppIntent :: appLinkAction={0}", action);
        if (action != IntentActionView) return false;
        const engine::AndroidValue data = intent.Call("getDataString");
        if (data.IsNull()) {
            kAppLinksServiceLog.Warning("AndroidAppleLinksService :: GetAppIntent :: the view intent carries no data.");
            return false;
        }
        const std::string text = data.AsString();
        kAppLinksServiceLog.InfoFormat("AndroidAppleLinksService :: GetAppIntent :: appLinkData={0}", RedactAddress(text));
        DecodeUniversalLink(text);
        return true;
    } catch (const std::exception& e) {
        kAppLinksServiceLog.ErrorFormat("AndroidAppleLinksService :: GetAppIntent :: {0}", e.what());
        return false;
    }
}

void AndroidAppLinksService::OnInitialize() {
    try {
        auto listener = std::make_shared<AppLinksListener>();
        engine::AndroidJavaObject activity =
            engine::AndroidJavaClass(PlayerClass).GetStaticObject("currentActivity");
        engine::AndroidJavaClass(activity.GetClassName()).CallStatic("SetAppLinksCallbackListener", listener);
        listener_ = listener;
    } catch (const std::exception& e) {
        // A failed registration does not stop initialization: the launch intent is still read
        // below.
        kAppLinksServiceLog.ErrorFormat("AndroidLinksService :: Initialize :: {0}", e.what());
    }
    appLinksService = this;
    if (GetAppLinkFromIntent()) OnLaunchAfterAppLink();
}

void AndroidAppLinksService::OnDeinitialize() {
    // Cleared so that calls already queued or delayed find null and not a service that has shut
    // down.
    appLinksService = nullptr;
    listener_.reset();
}

void AndroidAppLinksService::OnNewIntentReceived() {
    // May run on any thread, so it leaves the service pointer and the link to the queued call.
    ThreadUtility::ExecuteOnMainThread([] { HandleNewIntent(); });
}

void AndroidAppLinksService::HandleNewIntent() {
    AndroidAppLinksService* service = appLinksService.load();
    if (!service) {
        kAppLinksServiceLog.Error("Application has new Intent, but App Links Service is not initialized.");
        return;
    }
    kAppLinksServiceLog.Info("AndroidLinksService :: AppHasNewIntent");
    // An intent without a link raises no event.
    if (!service->GetAppLinkFromIntent()) return;
    if (auto host = Core::HostService()) {
        host->InvokeAfter(
            [] {
                // The pointer is loaded again, not captured, because the service may shut down
                // during the delay.
                if (AndroidAppLinksService* s = appLinksService.load()) s->OnOpenFromBackgroundWithAppLink();
            },
            0.01f);
    } else {
        // Without a host service there is nothing to delay the call, so the event is raised at
        // once.
        service->OnOpenFromBackgroundWithAppLink();
    }
}

}  // namespace Velloran
