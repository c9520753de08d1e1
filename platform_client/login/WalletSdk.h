// The wallet-login SDK as the game uses it: browser authorisation with code exchange (PKCE) at the
// wallet provider. ConnectViaBrowser opens the provider's page with a fresh random state and code
// challenge and completes when the provider's redirect comes back into the app (HandleRedirect):
// the redirect is taken only while a connection is pending, only at exactly the configured
// redirect address, only with the matching state, and only once; its code is then exchanged for
// the account's tokens and wallet address with the code verifier. Tokens stay in memory and are
// never logged. Main thread; requests run on the platform client's HTTP client.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"

namespace KorrinSDK {

struct WalletSdkSettings {
    std::string clientId;           // the wallet provider's client id
    std::string environment;        // "production"
    std::string redirectUri;        // the app address after sign-in (ends in "/onIMXLinked")
    std::string logoutRedirectUri;  // the app address after logout (ends in "/onIMXLogout")
    std::string providerUrl;        // the wallet provider's https base address
};

class IWalletSdk {
public:
    virtual ~IWalletSdk() = default;
    // useStoredSignIn: succeed at once when this run already holds the account's tokens.
    virtual engine::Task<bool> ConnectViaBrowser(bool useStoredSignIn) = 0;
    // The redirect into the app; true when it answered the pending connection.
    virtual bool HandleRedirect(const std::string& fullPath) = 0;
    virtual engine::Task<void> ConnectEvm() = 0;
    virtual engine::Task<bool> IsRegistered() = 0;
    virtual engine::Task<void> Register() = 0;
    virtual std::string AccessToken() const = 0;
    virtual std::string IdToken() const = 0;
    virtual std::string WalletAddress() const = 0;
    virtual engine::Task<void> Logout() = 0;
};

class WalletSdk {
public:
    // The SDK for these settings; none (logged) when they are incomplete or the provider is not https.
    static std::shared_ptr<IWalletSdk> Start(const WalletSdkSettings& settings);
};

}  // namespace KorrinSDK
