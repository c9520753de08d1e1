/*
 * Shows the consent platform's screens through its Android plug-in and turns the JSON answer into
 * legal consents. A request runs from the view through a wrapper to a listener proxy, which hands
 * itself to the plug-in together with the configured options. The answer arrives on a plug-in
 * thread, moves to the main thread, is parsed there and completes the task that the view is
 * waiting on. A view handles one request at a time, and every answer, readable or not, has to
 * reach the callback, because nothing else ends the wait.
 */
#include "framework/privacy/usercentrics/UsercentricsConsentView.h"

#include "framework/config/ConfigTools.h"
#include "framework/logging/Log.h"
#include "framework/utility/Errors.h"
#include "framework/utility/Json.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/ThreadUtility.h"

namespace Velloran::Privacy {

VELLORAN_REGISTER(UsercentricsConfigNode, "Velloran.Privacy.UsercentricsConfigNode", ConfigNode) {
    type.Field("settingsId", &UsercentricsConfigNode::settingsId)
        .Field("ruleSetId", &UsercentricsConfigNode::ruleSetId)
        .Field("popupLayout", &UsercentricsConfigNode::popupLayout)
        .Field("shouldPauseApp", &UsercentricsConfigNode::shouldPauseApp)
        .Field("loggerLevel", &UsercentricsConfigNode::loggerLevel)
        .Field("forcePopupDisplay", &UsercentricsConfigNode::forcePopupDisplay);
}
VELLORAN_REGISTER(UsercentricsNativeProxyWrapper, "Velloran.Privacy.UsercentricsNativeProxyWrapper") {}
// The registered base is what lets NativeProxy() find this class when it searches for wrappers.
VELLORAN_REGISTER(AndroidUsercentricsNativeProxyWrapper, "Velloran.Privacy.AndroidUsercentricsNativeProxyWrapper",
                  UsercentricsNativeProxyWrapper) {}
VELLORAN_REGISTER(UsercentricsConsentView, "Velloran.Privacy.UsercentricsConsentView", IConsentView) {}

namespace {

const LogChannel kUsercentricsConsentViewLog("Velloran.Privacy.UsercentricsConsentView");
constexpr const char* kView = "UsercentricsConsentView";
constexpr const char* kWrapper = "AndroidUsercentricsNativeProxyWrapper";
constexpr const char* kProxy = "AndroidUsercentricsNativeProxy";

}  // namespace

// ---- the answer ---------------------------------------------------------------------------------

UsercentricsConsentResult UsercentricsConsentResult::Parse(const std::string& json) {
    // Throws on any malformed part instead of returning half an answer; OnResponseReceived() turns
    // the exception into an error result.
    const engine::Json answer = Json::ToJsonValue(*Json::GetPropertyTreeFromJson(json));
    if (!answer.is_object()) throw JsonParseException("the consent platform's answer is not a JSON object");
    UsercentricsConsentResult result;
    // A missing flag, or one that is not a boolean, leaves the default in place and is no error.
    if (auto flag = answer.find("shouldCollectConsent"); flag != answer.end() && flag->is_boolean())
        result.shouldCollectConsent = flag->get<bool>();
    auto list = answer.find("consents");
    // No list, or a null one, means an answer without consents. Any other value that is not a list
    // is rejected below.
    if (list == answer.end() || list->is_null()) return result;
    if (!list->is_array()) throw JsonParseException("'consents' of the consent platform's answer is not a list");
    for (const engine::Json& entry : *list) {
        auto id = entry.find("templateId");
        auto status = entry.find("status");
        // One bad entry rejects the whole answer, so a consent cannot go missing unnoticed.
        if (!entry.is_object() || id == entry.end() || !id->is_string() || status == entry.end() ||
            !status->is_boolean())
            throw JsonParseException("a consent of the consent platform's answer has no templateId and status");
        result.consents.push_back({id->get<std::string>(), status->get<bool>()});
    }
    return result;
}

// Everything from this platform counts as Legal, with the template identifier as the service
// identifier. The status is a boolean, so only Granted or Denied can come out. An empty list still
// gives a success.
ConsentViewResult UsercentricsConsentResult::ToConsentViewResult() const {
    std::vector<Consent> out;
    for (const UsercentricsConsent& c : consents)
        out.emplace_back(ConsentType::Legal, c.templateId, c.status ? ConsentStatus::Granted : ConsentStatus::Denied);
    return ConsentViewResult(std::move(out));
}

// ---- the listener proxy -------------------------------------------------------------------------

AndroidUsercentricsNativeProxy::AndroidUsercentricsNativeProxy() : AndroidJavaProxy(ListenerInterface) {
    // The plug-in calls from a thread of its own: nothing happens there but the hand-over.
    auto onMain = [this](void (AndroidUsercentricsNativeProxy::*handler)(const std::string&)) {
        // Builds the handler for one listener method; both methods differ only in the member
        // function called on the main thread.
        return [this, handler](const engine::AndroidArgs& args) {
            // This strong reference travels with the queued call and keeps the proxy alive until
            // the main thread has run it.
            auto self = std::static_pointer_cast<AndroidUsercentricsNativeProxy>(shared_from_this());
            // The text is taken out here and copied into the queued call, so that call does not
            // depend on the Java arguments. A call without arguments counts as an empty text.
            const std::string text = args.empty() ? "" : args[0].AsString();
            ThreadUtility::ExecuteOnMainThread([self, handler, text] { ((*self).*handler)(text); });
            return engine::AndroidValue();
        };
    };
    // Both names have to match the methods of the Java listener interface, since calls from Java
    // are told apart by name.
    Handle("ResponseReceived", onMain(&AndroidUsercentricsNativeProxy::OnResponseReceived));
    Handle("ResponseFailed", onMain(&AndroidUsercentricsNativeProxy::OnResponseFailed));
}

// Stores the callback only once the plug-in instance exists; if this throws, the previous callback
// is still in place. Each new request replaces the callback of the one before.
engine::AndroidJavaObject AndroidUsercentricsNativeProxy::PluginInstance(ConsentViewCallback callback) {
    engine::AndroidJavaClass plugin(PluginClass);
    engine::AndroidJavaObject instance = plugin.CallStaticObject("getInstance");
    if (!instance) throw engine::AndroidJavaException(std::string(PluginClass) + ".getInstance returned null");
    showCallback = std::move(callback);
    return instance;
}

void AndroidUsercentricsNativeProxy::ShowFirstLayerIfNeeded(ConsentViewCallback callback) {
    kUsercentricsConsentViewLog.InfoFormat("{0}::{1}", kProxy, "ShowFirstLayerIfNeeded");
    // Read again for every request, so the options are those of the configuration current at that
    // moment.
    auto node = ConfigTools::Current()->GetConfigNode<UsercentricsConfigNode>();
    engine::AndroidJavaObject instance = PluginInstance(std::move(callback));
    // shared_from_this() needs a proxy owned by a shared_ptr, which the wrapper provides through
    // make_shared. The order of the arguments is fixed by the Java method.
    instance.Call("showFirstLayerIfNeeded", shared_from_this(), node->shouldPauseApp,
                  static_cast<int32_t>(node->popupLayout), node->forcePopupDisplay);
}

void AndroidUsercentricsNativeProxy::ShowSecondLayer(ConsentViewCallback callback) {
    kUsercentricsConsentViewLog.InfoFormat("{0}::{1}", kProxy, "ShowSecondLayer");
    auto node = ConfigTools::Current()->GetConfigNode<UsercentricsConfigNode>();
    engine::AndroidJavaObject instance = PluginInstance(std::move(callback));
    // Unlike the first layer, this call passes neither a layout nor the option to force the popup.
    instance.Call("showSecondLayer", shared_from_this(), node->shouldPauseApp);
}

void AndroidUsercentricsNativeProxy::OnResponseReceived(const std::string& json) {
    kUsercentricsConsentViewLog.InfoFormat("{0}::{1}", kProxy, "OnResponseReceived");
    kUsercentricsConsentViewLog.Info(json);
    // Starts out as an error, so an unreadable answer still completes the request. Without it the
    // waiting view would stay busy for good.
    ConsentViewResult mapped(std::string("The consent platform's answer could not be read."));
    try {
        const UsercentricsConsentResult result = UsercentricsConsentResult::Parse(json);
        kUsercentricsConsentViewLog.InfoFormat("shouldCollectConsent: {0} count: {1}", result.shouldCollectConsent,
                        static_cast<int>(result.consents.size()));
        mapped = result.ToConsentViewResult();
    } catch (const std::exception& e) {
        kUsercentricsConsentViewLog.ErrorFormat("{0}::{1} The answer could not be read: {2}", kProxy, "OnResponseReceived", e.what());
    }
    // The callback stays stored after the call, so a repeated answer reaches it again; the
    // completion ignores it once the request is done.
    if (showCallback) showCallback(mapped);
}

void AndroidUsercentricsNativeProxy::OnResponseFailed(const std::string& message) {
    kUsercentricsConsentViewLog.ErrorFormat("{0}::{1} Error message: {2}", kProxy, "OnResponseFailed", message);
    // The plug-in's message becomes the error text of the result and so reaches whoever asked for
    // consent.
    if (showCallback) showCallback(ConsentViewResult(message));
}

// ---- the wrapper ------------------------------------------------------------------------------------

AndroidUsercentricsNativeProxyWrapper::AndroidUsercentricsNativeProxyWrapper()
    : nativeProxy(std::make_shared<AndroidUsercentricsNativeProxy>()) {}

void AndroidUsercentricsNativeProxyWrapper::ShowFirstLayerIfNeeded(ConsentViewCallback callback) {
    kUsercentricsConsentViewLog.InfoFormat("{0}::ShowFirstLayerIfNeeded", kWrapper);
    nativeProxy->ShowFirstLayerIfNeeded(std::move(callback));
}

void AndroidUsercentricsNativeProxyWrapper::ShowSecondLayer(ConsentViewCallback callback) {
    kUsercentricsConsentViewLog.InfoFormat("{0}::ShowSecondLayer", kWrapper);
    nativeProxy->ShowSecondLayer(std::move(callback));
}

// ---- the view ---------------------------------------------------------------------------------------

UsercentricsNativeProxyWrapper& UsercentricsConsentView::NativeProxy() {
    // Created on first use and kept for the life of the view, so the search through the types runs
    // once when it succeeds.
    if (!lazyNativeProxy) {
        const engine::TypeInfo* base = ReflectionUtility::TypeOf<UsercentricsNativeProxyWrapper>();
        for (const engine::TypeInfo* type : ReflectionUtility::GetInheritingTypes(*base)) {
            lazyNativeProxy = ReflectionUtility::CreateInstanceAs<UsercentricsNativeProxyWrapper>(type);
            // The first wrapper that can be created wins; types that give null are passed over.
            if (lazyNativeProxy) break;
        }
        if (!lazyNativeProxy) throw InvalidOperationException("No consent platform proxy wrapper is available.");
    }
    return *lazyNativeProxy;
}

// Opens the first layer, which the plug-in shows only if needed, subject to the configured option
// to force it.
engine::Task<ConsentViewResult> UsercentricsConsentView::Show() {
    return Ask("{0}::Show",
               "UsercentricsConsentView is unable to show consent view, this instance is already busy showing "
               "another view.",
               false);
}

// Opens the second layer. It shares the busy check with Show(), so the two cannot be open at once
// on one view.
engine::Task<ConsentViewResult> UsercentricsConsentView::ShowLegalConsentManagement() {
    return Ask("{0}::ShowConsentManagement",
               "UsercentricsConsentView is unable to show consent management view, this instance is already busy "
               "showing another view.",
               true);
}

// The common path of both requests. The text parameters are held as bare pointers across the wait,
// so they must outlive it, as the string literals passed above do.
engine::Task<ConsentViewResult> UsercentricsConsentView::Ask(const char* operation, const char* busyError,
                                                             bool secondLayer) {
    kUsercentricsConsentViewLog.InfoFormat(operation, kView);
    // A set source means that a request is still waiting. The second caller gets an empty result,
    // which counts as a success without consents; the reason is only logged.
    if (taskCompletionSource) {
        kUsercentricsConsentViewLog.Error(busyError);
        co_return ConsentViewResult(std::vector<Consent>{});
    }
    const engine::TaskCompletionSource<ConsentViewResult> pending;
    // Set before the plug-in is called, so that a request arriving meanwhile finds the view busy.
    taskCompletionSource = pending;
    // Completes the request only while it is still pending.
    ConsentViewCallback complete = [pending](const ConsentViewResult& result) { pending.SetResult(result); };
    if (secondLayer)
        NativeProxy().ShowSecondLayer(std::move(complete));
    else
        NativeProxy().ShowFirstLayerIfNeeded(std::move(complete));
    ConsentViewResult result = co_await pending.Task();
    // Frees the view for the next request; without this each later one would be turned away as
    // busy.
    taskCompletionSource.reset();
    co_return result;
}

}  // namespace Velloran::Privacy
