/*
 * Sends an address either to a function authored on a scene component or to the device's browser,
 * and separately opens the native web view. OpenUrl finds the router and hands the address to
 * Route, which splits it at the slashes, looks up the second part by name and invokes that entry's
 * event with the rest as its parameter. The web view needs Init before ShowWebView, which works
 * through the class handle Init stores. The kept router and this handle are static, and the run
 * reset at the end drops both.
 */
#include "platform_features/links/InternalUrlRouter.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/util/ExternalAddress.h"

namespace {

// Empty parts are kept so that joining the parts again gives the same text: "app/f//x" yields
// "app", "f", "" and "x", and an empty text yields one empty part.
std::vector<std::string> SplitKeepingEmpty(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

void InternalURLFunction::Invoke(const std::string& parameter) const {
    if (function && function->listenerCount() + function->persistentCalls.size() > 0) function->Invoke(parameter);
}

void InternalUrlRouter::OpenUrl(const std::string& address) {
    if (InternalUrlRouter* router = GetInstance()) {
        router->Route(address);
        return;
    }
    engine::Debug::LogWarning("no in-app link router in the loaded scenes: the address goes to the browser");
    KorrinSDK::ExternalAddress::Open(address);
}

InternalUrlRouter* InternalUrlRouter::GetInstance() {
    // A router already marked for destruction is not handed out; a new search takes its place.
    if (!instance || instance->IsDestroyPending()) {
        instance = engine::Object::FindObjectOfType<InternalUrlRouter>(true);
    }
    return instance.get();
}

const InternalURLFunction* InternalUrlRouter::FindFunction(const std::string& name) const {
    for (const InternalURLFunction& entry : internalFunctions) {
        // With duplicate names the first entry in authored order wins.
        if (entry.functionName == name) return &entry;
    }
    return nullptr;
}

void InternalUrlRouter::Route(const std::string& address) {
    const std::vector<std::string> parts = SplitKeepingEmpty(address, '/');
    // "app" alone is one part and goes outside; "app/" is two parts and is looked up as a function
    // with an empty name.
    if (parts.size() < 2 || parts[0] != internal_url_prefix) {
        KorrinSDK::ExternalAddress::Open(address);
        return;
    }
    engine::Debug::Log("Finding Function " + parts[1]);
    const InternalURLFunction* entry = FindFunction(parts[1]);
    if (!entry) return;
    std::string parameter;
    // Slashes inside the parameter survive: "app/open/a/b" calls "open" with "a/b".
    for (std::size_t i = 2; i < parts.size(); ++i) parameter += (i > 2 ? "/" : "") + parts[i];
    engine::Debug::Log("Calling  Internal URL " + entry->functionName + ", " +
                       (parts.size() == 2 ? std::string("with no paramters ") : "with parameter: " + parameter));
    // The entry may go with the router inside the call: call a copy.
    const InternalURLFunction call = *entry;
    call.Invoke(parameter);
}

void WebViewBridge::Init() {
    webViewManager = std::make_unique<engine::AndroidJavaClass>(kManagerClass);
}

void WebViewBridge::ShowWebView() {
    if (!webViewManager) {
        engine::Debug::LogError("the web view was asked for before its bridge was started");
        return;
    }
    try {
        engine::AndroidJavaObject activity = engine::AndroidJavaClass(kPlayerClass).GetStaticObject("currentActivity");
        webViewManager->CallStatic("ShowWebView", activity.native(), KorrinSDK::PlatformAuthManager::GetAccessToken(),
                                   KorrinSDK::PlatformAuthManager::GetRefreshToken());
    } catch (const std::exception&) {
        engine::Debug::LogError("the platform web view could not be opened");
    }
}

ENGINE_REGISTER(InternalURLFunction, "KorrinSDK.InternalURLFunction") {
    type.Field("functionName", &InternalURLFunction::functionName).Field("function", &InternalURLFunction::function);
}

ENGINE_REGISTER(InternalUrlRouter, "InternalUrlRouter", engine::MonoBehaviour) {
    type.Field("internalFunctions", &InternalUrlRouter::internalFunctions);
}

namespace {
ENGINE_RUN_RESET([] {
    InternalUrlRouter::instance = nullptr;
    WebViewBridge::webViewManager.reset();
});
}  // namespace
