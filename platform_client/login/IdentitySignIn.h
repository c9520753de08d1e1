// IdentitySignIn: the sign-in through an outside identity provider. LoginAuth opens a sign-in
// attempt (BeginAttempt: the provider pressed, its exact redirect address, and a fresh random
// state and nonce sent in the authorisation address); the provider's page sends the player back
// into the app through a deep link. A link is taken only while an attempt is pending, only when its
// address before the query is exactly the attempt's redirect address and its "state" matches,
// and only once; an ID token in it must carry the attempt's nonce. The link's tokens are then
// exchanged at the identity provider's sign-in endpoint and at the platform, or the configured
// values of the link are forwarded to the platform; the platform's tokens end in
// onTokensReceived or in the token store and LoginUser. No token, code or key is logged.
// Static, main thread. The endpoint's base address and API key are deployment settings
// (KORRIN_IDP_URL, KORRIN_IDP_API_KEY, or Configure).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "platform_client/login/AuthObject.h"

namespace Velloran {
class IAppLink;
enum class AppOpenTrigger;
}  // namespace Velloran

namespace KorrinSDK {

class IdentitySignIn {
public:
    static inline engine::Event<const std::string&, const std::string&> onTokensReceived;  // access, refresh
    static inline engine::Event<const std::string&> onSignInError;
    static inline engine::Event<> onAccountNotFound;

    // One provider sign-in between the press and the link that answers it.
    struct Attempt {
        AuthObject provider;
        std::string redirect;  // the exact app address the answer must come to
        std::string state;
        std::string nonce;
    };

    // Starts listening for app links (through the framework's app-links service); once per process.
    static void Init();
    static bool IsListening() { return listening; }

    // A new attempt for the provider, replacing any pending one.
    static const Attempt& BeginAttempt(const AuthObject& provider);
    static const std::optional<Attempt>& PendingAttempt() { return pending; }
    static void CancelAttempt() { pending.reset(); }

    // The app-links handler.
    static void AppOpenedWithAppLink(std::shared_ptr<Velloran::IAppLink> link, Velloran::AppOpenTrigger trigger);
    // Handles one link against the pending attempt; completes when its requests have ended. False
    // when the link was not taken.
    static engine::Task<bool> HandleLink(std::string fullPath);
    // The platform sign-in with a provider token (route as in LoginRoute).
    static engine::Task<void> SendProviderUserToServer(std::string token, LoginRoute route, bool confirm);
    // The sign-up confirmation: the last provider token again, with "confirm" true.
    static void ConfirmSignUp();

    // The text between the first "?" and the next "?", split at "&" and "="; none when a key
    // repeats.
    static std::optional<std::map<std::string, std::optional<std::string>>> ParseQuery(const std::string& address);

    static void Configure(std::string endpointBase, std::string apiKey);

private:
    // Puts the start-of-process state back at every engine start (stored values are kept).
    static const bool kRunReset;
    static engine::Task<void> SignInWithIDP(std::string idToken, std::string providerId, std::string accessToken,
                                            std::string prefix);
    static engine::Task<void> ForwardLinkValues(AuthObject provider, engine::Json body);
    static void OnIdpReply(bool success, const engine::Json& reply);
    static void ShowError(const engine::Json& reply);

    static inline bool listening = false;
    static inline std::optional<Attempt> pending;
    static inline std::string linkIdToken;
    static inline std::string linkAccessToken;
    static inline std::string providerIdToken;
};

}  // namespace KorrinSDK
