// PrivacyPolicyViewer: a panel that opens the game's privacy-policy and terms-of-service pages in
// the device's browser (both addresses authored on the panel). WebCookieManager writes cookies for
// an address into the platform's web-view cookie store, so that a native web view opened
// afterwards sends them; a cookie whose name or value could break the cookie text (";", ",", CR,
// LF) is refused. Main thread.
#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class PrivacyPolicyViewer : public engine::MonoBehaviour {
public:
    void Start() override;
    void Show();
    void Hide();
    void OpenPrivacyPolicy();
    void OpenTermsOfService();

    engine::Ref<engine::GameObject> panel;
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;
};

class WebCookieManager {
public:
    static constexpr const char* CookieManagerClass = "android.webkit.CookieManager";
    // Each cookie is written twice: for the domain with a leading dot (its subdomains too), then
    // for the host itself. Platform failures reach the caller.
    static void SetCookie(const std::string& url, const std::map<std::string, std::string>& cookies);
    // Whether a name or value can stand in a cookie text.
    static bool IsSafeCookiePart(const std::string& text);
};
