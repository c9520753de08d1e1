// The identity providers of the platform's sign-in configuration (GET "auth/getConfig"): one
// AuthObject per provider, read from JSON by field name, and the route of the sign-in in progress.
// Plain records; main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/utility/JsonRecord.h"

namespace KorrinSDK {

// The purpose of the current sign-in.
enum class LoginRoute { SIGNUP = 0, LOGIN = 1, LINK = 2 };

struct FirebaseParameters {
    std::string firebaseAuthURL;
};

struct DeeplinkParameters {
    std::string deeplinkPrefix;
    std::string deeplinkURLQueryName;
    std::string deeplinkRedirect;
};

struct UIParameters {
    std::string providerIcon;
    std::string buttonCol;
    std::string buttonText;
};

struct AuthObject {
    std::string provider;
    std::string authUrl;
    std::string oAuthClientID;
    bool requiresDeeplink = false;
    bool firebaseAuth = false;
    std::string authResponseType;
    FirebaseParameters firebaseParameters;
    DeeplinkParameters deeplinkParameters;
    KorrinSDK::UIParameters UIParameters;
    engine::Json requestCustomParams = engine::Json::object();
    LoginRoute route = LoginRoute::SIGNUP;

    // The provider's authorisation address: authUrl, then client_id and response_type (when set),
    // redirect_uri (when the provider answers through a deep link), the attempt's nonce and state,
    // and the custom parameters in their order; every key and value percent-encoded, joined with
    // "&" when authUrl already has a query.
    std::string BuildAuthUrl(const std::string& nonce, const std::string& state) const;
    // The app address the provider answers to: the deep-link base followed by deeplinkPrefix.
    std::string RedirectAddress() const;
    // 16 strong random bytes as standard Base64 (24 characters).
    static std::string CreateNonce();
};

struct AuthObjectList {
    std::vector<AuthObject> list;
};

VELLORAN_JSON_RECORD(FirebaseParameters, firebaseAuthURL)
VELLORAN_JSON_RECORD(DeeplinkParameters, deeplinkPrefix, deeplinkURLQueryName, deeplinkRedirect)
VELLORAN_JSON_RECORD(UIParameters, providerIcon, buttonCol, buttonText)
VELLORAN_JSON_RECORD(AuthObject, provider, authUrl, oAuthClientID, requiresDeeplink, firebaseAuth, authResponseType,
                     firebaseParameters, deeplinkParameters, UIParameters, requestCustomParams, route)
VELLORAN_JSON_RECORD(AuthObjectList, list)

}  // namespace KorrinSDK
