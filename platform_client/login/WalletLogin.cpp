#include "platform_client/login/WalletLogin.h"

#include "engine/storage/PlayerPrefs.h"

namespace KorrinSDK {

std::string WalletLogin::GetWalletAddress() {
    return engine::PlayerPrefs::GetString(kAddressKey, "");
}

void WalletLogin::SetWalletAddress(const std::string& address) {
    engine::PlayerPrefs::SetString(kAddressKey, address);
}

}  // namespace KorrinSDK
