#include "platform_client/login/IdentitySignIn.h"

namespace KorrinSDK {

void IdentitySignIn::Init() {
    listening = true;
}

void IdentitySignIn::ResetProcessState() {
    listening = false;
    onTokensReceived.Clear();
    onSignInError.Clear();
    onAccountNotFound.Clear();
}

}  // namespace KorrinSDK
