#include "platform_client/login/AuthObject.h"

#include "platform_client/net/PlatformPath.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/SignInCrypto.h"

namespace KorrinSDK {

std::string AuthObject::BuildAuthUrl(const std::string& nonce, const std::string& state) const {
    std::string url = authUrl;
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    auto add = [&](const std::string& key, const std::string& value) {
        url += separator;
        url += PlatformPath::EncodeQueryValue(key) + "=" + PlatformPath::EncodeQueryValue(value);
        separator = '&';
    };
    if (!oAuthClientID.empty()) add("client_id", oAuthClientID);
    if (!authResponseType.empty()) add("response_type", authResponseType);
    if (requiresDeeplink) add("redirect_uri", RedirectAddress());
    add("nonce", nonce);
    add("state", state);
    if (requestCustomParams.is_object()) {
        for (auto it = requestCustomParams.begin(); it != requestCustomParams.end(); ++it) {
            add(it.key(), it.value().is_string() ? it.value().get<std::string>() : it.value().dump());
        }
    }
    return url;
}

std::string AuthObject::RedirectAddress() const {
    return KorrinSettings::GetDeepLinkUrl() + deeplinkParameters.deeplinkPrefix;
}

std::string AuthObject::CreateNonce() {
    return SignInCrypto::Base64(SignInCrypto::RandomBytes(16));
}

}  // namespace KorrinSDK
