// IdentitySignIn: receives the identity provider's answer when the browser sends the player back
// into the app through a deep link, and raises the platform tokens it obtains (onTokensReceived).
// This form keeps the events and the start-up hook; the link handling builds on it. Static, main
// thread.
#pragma once

#include <string>

#include "engine/core/Event.h"

namespace KorrinSDK {

class IdentitySignIn {
public:
    static inline engine::Event<const std::string&, const std::string&> onTokensReceived;  // access, refresh
    static inline engine::Event<const std::string&> onSignInError;
    static inline engine::Event<> onAccountNotFound;

    // Starts listening for app links; once per process.
    static void Init();
    static bool IsListening() { return listening; }

    static void ResetProcessState();

private:
    static inline bool listening = false;
};

}  // namespace KorrinSDK
