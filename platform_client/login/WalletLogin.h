// WalletLogin: the player's wallet address, kept in the plain stored settings as
// "glimmora.imx.address". The wallet sign-in and link flows build on it. Static, main thread.
#pragma once

#include <string>

namespace KorrinSDK {

class WalletLogin {
public:
    static constexpr const char* kAddressKey = "glimmora.imx.address";

    // "" when none is stored.
    static std::string GetWalletAddress();
    static void SetWalletAddress(const std::string& address);
};

}  // namespace KorrinSDK
