/*
 * Shows or hides a policy panel, opens its two pages and, separately, writes cookies for the web
 * view. The panel class acts only on its authored fields. The cookie class filters the whole set
 * first and then writes what is left, so one refused cookie does not hold back the others.
 */
#include "ads/privacy/PrivacyViewer.h"

#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/net/Uri.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Application.h"
#include "framework/utility/Redaction.h"

ENGINE_REGISTER(PrivacyPolicyViewer, "PrivacyPolicyViewer", engine::MonoBehaviour) {
    type.Field("panel", &PrivacyPolicyViewer::panel)
        .Field("privacyPolicyUrl", &PrivacyPolicyViewer::privacyPolicyUrl)
        .Field("termsOfServiceUrl", &PrivacyPolicyViewer::termsOfServiceUrl);
}

// Hides the panel at start, whatever state the scene gave it.
void PrivacyPolicyViewer::Start() {
    Hide();
}

void PrivacyPolicyViewer::Show() {
    if (panel) panel->SetActive(true);
}

void PrivacyPolicyViewer::Hide() {
    if (panel) panel->SetActive(false);
}

void PrivacyPolicyViewer::OpenPrivacyPolicy() {
    if (privacyPolicyUrl.empty()) {
        engine::Debug::LogError("Was not able to get Privacy Policy URL");
        return;
    }
    engine::Application::OpenURL(privacyPolicyUrl);
}

void PrivacyPolicyViewer::OpenTermsOfService() {
    if (termsOfServiceUrl.empty()) {
        engine::Debug::LogError("Was not able to get ToS URL");
        return;
    }
    engine::Application::OpenURL(termsOfServiceUrl);
}

// A ';' would end the value and let the rest be read as cookie attributes: "1; path=/x" would
// bring its own path. Empty text passes.
bool WebCookieManager::IsSafeCookiePart(const std::string& text) {
    return text.find_first_of(";,\r\n") == std::string::npos;
}

void WebCookieManager::SetCookie(const std::string& url, const std::map<std::string, std::string>& cookies) {
    engine::AndroidJavaObject manager = engine::AndroidJavaClass(CookieManagerClass).CallStaticObject("getInstance");
    manager.Call("setAcceptCookie", true);
    const std::string host = engine::Uri::Host(url);
    std::map<std::string, std::string> accepted;
    for (const auto& [name, value] : cookies) {
        if (IsSafeCookiePart(name) && IsSafeCookiePart(value))
            accepted.emplace(name, value);
        else
            engine::Debug::LogError("WebCookieManager: the cookie \"" + Velloran::MaskForLog(name) +
                                    "\" is refused: its name or value holds ';', ',', CR or LF");
    }
    // For the name "sid" and value "7" this pass writes "sid=7; domain=.HOST; path=/", and the
    // next pass the same without the dot.
    for (const auto& [name, value] : accepted)
        manager.Call("setCookie", url, name + "=" + value + "; domain=." + host + "; path=/");
    for (const auto& [name, value] : accepted)
        manager.Call("setCookie", url, name + "=" + value + "; domain=" + host + "; path=/");
    // flush writes the cookies held in memory to storage, so they survive if the process ends soon
    // after.
    manager.Call("flush");
    // Read back for the log only, and masked there because cookie values can be session secrets.
    const std::string after = manager.Call("getCookie", url).AsString();
    engine::Debug::Log("Cookies after setting: " + Velloran::MaskForLog(after));
}
