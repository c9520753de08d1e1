#include "platform_client/login/IdentitySignIn.h"

#include "engine/diag/Debug.h"
#include "engine/net/Http.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "framework/applinks/AppLinksService.h"
#include "framework/applinks/HttpUtility.h"
#include "framework/core/Core.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/net/PlatformPath.h"
#include "platform_client/settings/DeploymentSetting.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/ExternalAddress.h"
#include "platform_client/util/JsonParseHelper.h"
#include "platform_client/util/SignInCrypto.h"
#include "platform_features/popup/MessagePopup.h"
#include "engine/core/Engine.h"

namespace KorrinSDK {
namespace {

DeploymentSetting& EndpointBase() {
    static auto* setting = new DeploymentSetting("KORRIN_IDP_URL");  // outlives static teardown
    return *setting;
}

DeploymentSetting& ApiKey() {
    static auto* setting = new DeploymentSetting("KORRIN_IDP_API_KEY");
    return *setting;
}

Velloran::HandlerId linkSubscription = 0;

// The single value of a query key; none when absent or given more than once.
std::optional<std::string> Single(const Velloran::HttpValueCollection& query, const std::string& key) {
    std::vector<std::string> values = query.GetValues(key);
    if (values.size() != 1) return std::nullopt;
    return values.front();
}

std::string RouteText(LoginRoute route) {
    switch (route) {
        case LoginRoute::SIGNUP:
        case LoginRoute::LOGIN: return "login";
        case LoginRoute::LINK: return "link";
    }
    return "";
}

void HidePopup() {
    if (MessagePopup* popup = MessagePopup::instance()) popup->Hide(true);
}

engine::Json ProviderUserBody(const std::string& token, bool confirm) {
    engine::Json body = engine::Json::object();
    body["method"] = PlatformAuthManager::currentAuth ? PlatformAuthManager::currentAuth->provider : "";
    body["token"] = token;
    body["gameId"] = KorrinSettings::GetGameId();
    body["confirm"] = confirm;
    return body;
}

engine::Json IdpBody(const std::string& idToken, const std::string& providerId, const std::string& accessToken,
                     const std::string& requestUri) {
    std::string form;
    if (!idToken.empty()) form = "id_token=" + PlatformPath::EncodeQueryValue(idToken) + "&";
    form += "access_token=" + PlatformPath::EncodeQueryValue(accessToken) +
            "&providerId=" + PlatformPath::EncodeQueryValue(providerId);
    engine::Json body = engine::Json::object();
    body["postBody"] = form;
    body["requestUri"] = requestUri;
    body["returnIdpCredential"] = true;
    body["returnSecureToken"] = true;
    return body;
}

}  // namespace

void IdentitySignIn::Init() {
    if (listening) return;
    listening = true;
    if (auto links = Velloran::Core::GetService<Velloran::IAppLinksService>()) {
        linkSubscription = links->AddAppOpenedWithAppLink(&IdentitySignIn::AppOpenedWithAppLink);
    } else {
        engine::Debug::LogWarning("identity sign-in: no app-links service; provider answers cannot arrive");
    }
}

const IdentitySignIn::Attempt& IdentitySignIn::BeginAttempt(const AuthObject& provider) {
    Attempt attempt;
    attempt.provider = provider;
    attempt.redirect = provider.RedirectAddress();
    attempt.state = SignInCrypto::Base64Url(SignInCrypto::RandomBytes(16));
    attempt.nonce = AuthObject::CreateNonce();
    pending = std::move(attempt);
    return *pending;
}

void IdentitySignIn::AppOpenedWithAppLink(std::shared_ptr<Velloran::IAppLink> link, Velloran::AppOpenTrigger) {
    if (link) HandleLink(link->FullPath());
}

engine::Task<bool> IdentitySignIn::HandleLink(std::string fullPath) {
    if (!pending || !KorrinSettings::KorrinSettingAuthList) co_return false;
    const Attempt& attempt = *pending;
    if (!attempt.provider.requiresDeeplink) co_return false;
    // The answer comes to exactly the attempt's address; the tokens follow "?" or "#".
    const std::size_t split = fullPath.find_first_of("?#");
    if (fullPath.substr(0, split) != attempt.redirect) co_return false;
    std::string query = split == std::string::npos ? "" : fullPath.substr(split + 1);
    for (char& c : query) {
        if (c == '#' || c == '?') c = '&';
    }
    const Velloran::HttpValueCollection values = Velloran::HttpUtility::ParseQueryString(query);
    if (Single(values, "state") != attempt.state) {
        engine::Debug::LogWarning("identity sign-in: a link without the attempt's state was refused");
        co_return false;
    }
    const Attempt taken = attempt;
    pending.reset();  // one answer per attempt

    linkIdToken = Single(values, "id_token").value_or("");
    linkAccessToken = Single(values, "access_token").value_or("");
    if (!linkIdToken.empty()) {
        std::optional<engine::Json> claims = SignInCrypto::TokenClaims(linkIdToken);
        if (!claims || !claims->contains("nonce") || (*claims)["nonce"] != taken.nonce) {
            engine::Debug::LogWarning("identity sign-in: the ID token does not carry the attempt's nonce");
            onSignInError.Raise("The sign-in could not be verified, please try again");
            co_return false;
        }
    }

    const AuthObject& provider = taken.provider;
    if (provider.firebaseAuth) {
        co_await SignInWithIDP(linkIdToken, provider.firebaseParameters.firebaseAuthURL, linkAccessToken,
                               provider.deeplinkParameters.deeplinkPrefix);
        co_return true;
    }
    if (provider.deeplinkParameters.deeplinkRedirect.empty()) co_return true;
    engine::Json body = engine::Json::object();
    std::string names = provider.deeplinkParameters.deeplinkURLQueryName;
    for (std::size_t start = 0; start <= names.size();) {
        std::size_t end = names.find(',', start);
        if (end == std::string::npos) end = names.size();
        const std::string name = names.substr(start, end - start);
        if (std::optional<std::string> value = Single(values, name); !name.empty() && value) body[name] = *value;
        start = end + 1;
    }
    co_await ForwardLinkValues(provider, std::move(body));
    co_return true;
}

engine::Task<void> IdentitySignIn::ForwardLinkValues(AuthObject provider, engine::Json body) {
    const std::string& address = provider.deeplinkParameters.deeplinkRedirect;
    if (!ExternalAddress::IsHttps(address)) {
        engine::Debug::LogError("server sign in refused: the forwarding address is not https");
        onSignInError.Raise("");
        co_return;
    }
    auto answer = co_await PlatformApiClient::DoPost<Data::AuthTokenData>(address, std::move(body), false, true, false);
    if (answer.success) {
        PlatformAuthManager::SetAccessToken(answer.record->accessToken);
        PlatformAuthManager::SetRefreshToken(answer.record->refreshToken);
        DelayedInvoker::Schedule([] { PlatformAuthManager::LoginUser(); }, 2.0f);
        co_return;
    }
    std::string text;
    if (answer.record) text = !answer.record->message.empty() ? answer.record->message : answer.record->error;
    onSignInError.Raise(text);
    if (answer.record) engine::Debug::LogError("server sign in failed: AuthTokenData");
}

engine::Task<void> IdentitySignIn::SignInWithIDP(std::string idToken, std::string providerId, std::string accessToken,
                                                 std::string prefix) {
    engine::Debug::Log("Signing in with IDP");
    const std::string base = EndpointBase().Get();
    const std::string apiKey = ApiKey().Get();
    if (!ExternalAddress::IsHttps(base) || apiKey.empty()) {
        engine::Debug::LogError("identity sign-in: the identity provider's endpoint is not set");
        ShowError(engine::Json::object());
        co_return;
    }
    engine::HttpRequest request;
    request.method = "POST";
    request.url = base + "/v1/accounts:signInWithIdp?key=" + PlatformPath::EncodeQueryValue(apiKey);
    request.headers = {{"Content-Type", "application/json"}};
    request.body = IdpBody(idToken, providerId, accessToken, KorrinSettings::GetDeepLinkUrl() + prefix).dump();
    request.maxBodyBytes = 1u << 20;
    // Neither the address, the body nor the answer is logged: they carry the key and tokens.
    engine::HttpResponse reply = co_await KorrinRequestRunner::Client().SendAsync(std::move(request));
    engine::Json node = JsonParseHelper::Parse(reply.body);
    OnIdpReply(reply.status >= 200 && reply.status <= 299, node);
}

void IdentitySignIn::OnIdpReply(bool success, const engine::Json& reply) {
    if (success && reply.is_object() && reply.contains("idToken") && reply["idToken"].is_string()) {
        providerIdToken = reply["idToken"].get<std::string>();
        const LoginRoute route = PlatformAuthManager::currentAuth ? PlatformAuthManager::currentAuth->route : LoginRoute::LOGIN;
        SendProviderUserToServer(providerIdToken, route, false);
        return;
    }
    std::string reason = "no answer";
    if (reply.is_object() && reply.contains("error")) {
        const engine::Json& error = reply["error"];
        reason = error.is_object() && error.contains("message") ? error["message"].dump() : error.dump();
    }
    engine::Debug::LogError("identity provider sign-in failed: " + reason);
    ShowError(reply);
}

void IdentitySignIn::ShowError(const engine::Json& reply) {
    MessagePopup::ShowPreset(PresetMessageType::ERROR, std::make_shared<ErrorMessageContent>(reply), HidePopup);
}

engine::Task<void> IdentitySignIn::SendProviderUserToServer(std::string token, LoginRoute route, bool confirm) {
    engine::Debug::Log("sending user to server...");
    engine::Json body = ProviderUserBody(token, confirm);
    std::string path = "auth/" + RouteText(route);
    if (PlatformAuthManager::IsGooglePlayLogin() && !PlatformAuthManager::IsLoggedInAsUser())
        path = route == LoginRoute::LOGIN ? "auth/linkGuest" : "auth/link";
    auto answer = co_await PlatformApiClient::DoPost<Data::AuthTokenData>(path, std::move(body), true, true, false);
    if (answer.success) {
        const std::string access = answer.record->accessToken;
        const std::string refresh = answer.record->refreshToken;
        onTokensReceived.Raise(access, refresh);
    } else if (answer.code == 404) {
        onAccountNotFound.Raise();
    } else {
        ShowError(engine::Json(answer.code));
    }
}

void IdentitySignIn::ConfirmSignUp() {
    SendProviderUserToServer(providerIdToken, LoginRoute::LOGIN, true);
}

std::optional<std::map<std::string, std::optional<std::string>>> IdentitySignIn::ParseQuery(const std::string& address) {
    std::map<std::string, std::optional<std::string>> out;
    const std::size_t start = address.find('?');
    if (start == std::string::npos) return out;
    const std::size_t end = address.find('?', start + 1);
    const std::string query = address.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    for (std::size_t at = 0; at <= query.size();) {
        std::size_t next = query.find('&', at);
        if (next == std::string::npos) next = query.size();
        const std::string part = query.substr(at, next - at);
        const std::size_t equals = part.find('=');
        std::string key = part.substr(0, equals);
        std::optional<std::string> value;
        if (equals != std::string::npos) value = part.substr(equals + 1);
        if (!out.emplace(std::move(key), std::move(value)).second) return std::nullopt;
        at = next + 1;
    }
    return out;
}

void IdentitySignIn::Configure(std::string endpointBase, std::string apiKey) {
    EndpointBase().Set(std::move(endpointBase));
    ApiKey().Set(std::move(apiKey));
}

const bool IdentitySignIn::kRunReset = engine::AddRunReset([] {
    if (linkSubscription != 0) {
        if (auto links = Velloran::Core::GetService<Velloran::IAppLinksService>())
            links->RemoveAppOpenedWithAppLink(linkSubscription);
        linkSubscription = 0;
    }
    listening = false;
    pending.reset();
    linkIdToken.clear();
    linkAccessToken.clear();
    providerIdToken.clear();
    onTokensReceived.Clear();
    onSignInError.Clear();
    onAccountNotFound.Clear();
});

}  // namespace KorrinSDK
