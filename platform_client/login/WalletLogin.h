// WalletLogin: the player's blockchain wallet. It drives the wallet-login SDK, keeps the wallet
// address on the device ("glimmora.imx.address" in the plain stored settings), exchanges the
// wallet's access token for platform tokens (POST "auth/login" with the method "imx") and tells
// the platform about the wallet (POST "imx"). Each flow (a sign-in or a link) has a result of its
// own: true only when it did what it set out to do; a flow started while another is pending ends
// the earlier one with false. The SDK's redirect comes back through the app-links service and is
// handed to the SDK, which takes it only for the pending connection. Static, main thread. The
// wallet provider's client id and address are deployment settings (KORRIN_WALLET_CLIENT_ID,
// KORRIN_WALLET_URL, or Configure).
#pragma once

#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "platform_client/login/WalletSdk.h"

namespace Velloran {
class IAppLink;
enum class AppOpenTrigger;
}  // namespace Velloran

namespace KorrinSDK {

class WalletLogin {
public:
    static constexpr const char* kAddressKey = "glimmora.imx.address";

    static inline engine::Event<> onWalletLinked;       // shortly after a wallet was linked
    static inline engine::Event<> onWalletLoginFailed;  // a wallet sign-in ended without a platform sign-in

    // "" when none is stored.
    static std::string GetWalletAddress();
    static void SetWalletAddress(const std::string& address);

    static engine::Task<bool> Init();
    // The wallet flow for a sign-in (true) or a link of the signed-in account (false).
    static engine::Task<bool> LoginViaDeeplink(bool isLogin);
    // The platform sign-in with the wallet's access token; false also while a sign-up confirmation
    // is offered (its answer then ends the flow).
    static engine::Task<bool> LoginKorrinIdViaIMX(bool confirm);
    static engine::Task<bool> LinkIMX(std::string accessToken);
    static void OnApplink(std::shared_ptr<Velloran::IAppLink> link, Velloran::AppOpenTrigger trigger);
    // A wallet connection without the platform.
    static engine::Task<bool> LoginToWalletViaBrowser();
    static engine::Task<void> LogoutWallet();
    static engine::Task<void> LogoutWalletPKCE();
    static engine::Task<std::string> GetWalletAccessToken();
    static engine::Task<std::string> GetWalletIDToken();

    static bool IsInitialised() { return sdk != nullptr; }
    static void Configure(std::string clientId, std::string providerUrl);
    static WalletSdkSettings Settings();

private:
    // Puts the start-of-process state back at every engine start (stored values are kept).
    static const bool kRunReset;
    enum class SignInOutcome { SignedIn, NeedsConfirmation, Failed };
    static engine::Task<SignInOutcome> SignInAtPlatform(bool confirm);
    static engine::Task<bool> Connect(bool useStoredSignIn);
    static engine::Task<void> RegisterWhenNeeded();
    static void Finish(bool ok);
    static void SubscribeLinks();
    static void UnsubscribeLinks();

    static inline std::shared_ptr<IWalletSdk> sdk;
    static inline bool isLoginFlow = false;
};

}  // namespace KorrinSDK
