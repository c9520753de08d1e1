#include "platform_client/login/AuthObject.h"

#include "platform_client/net/PlatformPath.h"
#include "platform_client/settings/KorrinSettings.h"

namespace KorrinSDK {

std::string AuthObject::BuildAuthUrl() const {
    std::string url = authUrl;
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    auto add = [&](const std::string& key, const std::string& value) {
        url += separator;
        url += PlatformPath::EncodeQueryValue(key) + "=" + PlatformPath::EncodeQueryValue(value);
        separator = '&';
    };
    add("client_id", oAuthClientID);
    if (requiresDeeplink) add("redirect_uri", KorrinSettings::GetDeepLinkUrl() + deeplinkParameters.deeplinkPrefix);
    add("response_type", authResponseType);
    if (requestCustomParams.is_object()) {
        for (auto it = requestCustomParams.begin(); it != requestCustomParams.end(); ++it) {
            add(it.key(), it.value().is_string() ? it.value().get<std::string>() : it.value().dump());
        }
    }
    return url;
}

}  // namespace KorrinSDK
