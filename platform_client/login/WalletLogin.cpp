/*
 * Runs one wallet flow at a time. LoginViaDeeplink opens a flow, connects through the browser
 * while OnApplink feeds the redirect back to the SDK, then either signs in at the platform or
 * links the wallet to the current account. Whichever step ends the flow calls Finish, which
 * completes the shared result and drops the link subscription. When the platform does not know the
 * wallet, the flow stays open while LoginScreen asks the player, and LoginKorrinIdViaIMX completes
 * it.
 */
#include "platform_client/login/WalletLogin.h"

#include <optional>

#include "engine/async/Async.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "framework/applinks/AppLinksService.h"
#include "framework/core/Core.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/login/LoginScreen.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/settings/DeploymentSetting.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/ExternalAddress.h"
#include "engine/core/Engine.h"

namespace KorrinSDK {
namespace {

DeploymentSetting& ClientId() {
    static auto* setting = new DeploymentSetting("KORRIN_WALLET_CLIENT_ID");  // outlives static teardown
    return *setting;
}

DeploymentSetting& ProviderUrl() {
    static auto* setting = new DeploymentSetting("KORRIN_WALLET_URL");
    return *setting;
}

// The result of the flow under way.
std::optional<engine::TaskCompletionSource<bool>>& Flow() {
    static auto* flow = new std::optional<engine::TaskCompletionSource<bool>>();
    return *flow;
}

// Zero means not subscribed; SubscribeLinks and UnsubscribeLinks rely on it to keep at most one
// handler.
Velloran::HandlerId walletLinkSubscription = 0;

engine::Json ImxSignInBody(const std::string& token, bool confirm) {
    engine::Json body = engine::Json::object();
    body["method"] = "imx";
    body["token"] = token;
    body["gameId"] = KorrinSettings::GetGameId();
    body["confirm"] = confirm;
    return body;
}

engine::Json LinkBody(const std::string& token) {
    engine::Json body = engine::Json::object();
    body["accessToken"] = token;
    return body;
}

}  // namespace

std::string WalletLogin::GetWalletAddress() {
    return engine::PlayerPrefs::GetString(kAddressKey, "");
}

void WalletLogin::SetWalletAddress(const std::string& address) {
    engine::PlayerPrefs::SetString(kAddressKey, address);
}

// Has to run before the first Init: the values are read when the SDK is started, and an SDK
// already running keeps its old ones.
void WalletLogin::Configure(std::string clientId, std::string providerUrl) {
    ClientId().Set(std::move(clientId));
    ProviderUrl().Set(std::move(providerUrl));
}

WalletSdkSettings WalletLogin::Settings() {
    const std::string base = KorrinSettings::GetDeepLinkUrl();
    // The endings "onIMXLinked" and "onIMXLogout" are the ones OnApplink searches for, so they
    // have to be changed together.
    return WalletSdkSettings{ClientId().Get(), "production", base + "/onIMXLinked", base + "/onIMXLogout",
                             ProviderUrl().Get()};
}

// Later calls reuse the running SDK. After a failed start sdk is still null, so the next call
// tries again.
engine::Task<bool> WalletLogin::Init() {
    if (!sdk) sdk = WalletSdk::Start(Settings());
    co_return sdk != nullptr;
}

// Safe to call with no flow open: it then does nothing, so a result is set once and a failure is
// raised once. The flow is cleared before the event is raised, so a listener already sees it as
// ended.
void WalletLogin::Finish(bool ok) {
    auto& flow = Flow();
    if (!flow) return;
    flow->SetResult(ok);
    flow.reset();
    UnsubscribeLinks();
    if (!ok && isLoginFlow) onWalletLoginFailed.Raise();
}

void WalletLogin::SubscribeLinks() {
    if (walletLinkSubscription != 0) return;
    if (auto links = Velloran::Core::GetService<Velloran::IAppLinksService>())
        walletLinkSubscription = links->AddAppOpenedWithAppLink(&WalletLogin::OnApplink);
}

void WalletLogin::UnsubscribeLinks() {
    if (walletLinkSubscription == 0) return;
    if (auto links = Velloran::Core::GetService<Velloran::IAppLinksService>())
        links->RemoveAppOpenedWithAppLink(walletLinkSubscription);
    walletLinkSubscription = 0;
}

// The address is stored only after the connection and registration steps are through; a refused
// connection leaves the previously stored address in place.
engine::Task<bool> WalletLogin::Connect(bool useStoredSignIn) {
    const bool connected = co_await sdk->ConnectViaBrowser(useStoredSignIn);
    if (!connected) co_return false;
    co_await RegisterWhenNeeded();
    SetWalletAddress(sdk->WalletAddress());
    co_return true;
}

engine::Task<void> WalletLogin::RegisterWhenNeeded() {
    const bool registered = co_await sdk->IsRegistered();
    if (!registered) co_await sdk->Register();
}

engine::Task<bool> WalletLogin::LoginViaDeeplink(bool isLogin) {
    // Has to come before isLoginFlow is overwritten, because Finish uses the old value to decide
    // whether the ended flow reports a failed login.
    Finish(false);  // an earlier flow still waiting ends here
    engine::TaskCompletionSource<bool> flow;
    Flow() = flow;
    isLoginFlow = isLogin;
    engine::Task<bool> result = flow.Task();
    const bool started = co_await Init();
    if (!started) {
        Finish(false);
        co_return co_await result;
    }
    // Subscribed before the browser opens, since the redirect that completes the connection
    // arrives as an app link during the wait.
    SubscribeLinks();
    const bool connected = co_await Connect(false);
    if (!Flow() || Flow()->Task().State() != result.State()) co_return co_await result;  // superseded
    if (!connected) {
        Finish(false);
        co_return co_await result;
    }
    if (isLogin) {
        const SignInOutcome outcome = co_await SignInAtPlatform(false);
        // With NeedsConfirmation the flow is left open, and the await below lasts until the
        // player's yes leads to Finish or a new flow ends this one.
        if (outcome != SignInOutcome::NeedsConfirmation) Finish(outcome == SignInOutcome::SignedIn);
        co_return co_await result;
    }
    co_await engine::Delay(0.5);
    const bool linked = co_await LinkIMX(sdk->AccessToken());
    // The event follows 2.5 seconds after linking, while the caller gets its result at once.
    if (linked) DelayedInvoker::Schedule([] { onWalletLinked.Raise(); }, 2.5f);
    Finish(linked);
    co_return co_await result;
}

// Run when the player accepts the offer. Its Finish releases the LoginViaDeeplink call that is
// still waiting; another 404 leaves that call waiting and brings the offer up again.
engine::Task<bool> WalletLogin::LoginKorrinIdViaIMX(bool confirm) {
    const SignInOutcome outcome = co_await SignInAtPlatform(confirm);
    if (outcome != SignInOutcome::NeedsConfirmation) Finish(outcome == SignInOutcome::SignedIn);
    co_return outcome == SignInOutcome::SignedIn;
}

engine::Task<WalletLogin::SignInOutcome> WalletLogin::SignInAtPlatform(bool confirm) {
    if (!sdk) co_return SignInOutcome::Failed;
    const std::string token = sdk->AccessToken();
    SetWalletAddress(sdk->WalletAddress());
    engine::Json body = ImxSignInBody(token, confirm);
    auto answer = co_await PlatformApiClient::DoPost<Data::AuthTokenData>("auth/login", std::move(body), true, false, false);
    if (answer.code == 404) {
        // Without a login screen there is nobody to ask, so an unknown wallet counts as a failure.
        if (LoginScreen* screen = LoginScreen::instance()) {
            screen->OfferSignUp([] { LoginKorrinIdViaIMX(true); });
            co_return SignInOutcome::NeedsConfirmation;
        }
        co_return SignInOutcome::Failed;
    }
    if (!answer.success) co_return SignInOutcome::Failed;
    PlatformAuthManager::SetAccessToken(answer.record->accessToken);
    PlatformAuthManager::SetRefreshToken(answer.record->refreshToken);
    co_await engine::Delay(0.5);
    PlatformAuthManager::LoginUser();
    // LoginUser only starts the sign-in; its outcome comes from LoginCompletion, and the wallet is
    // sent to the platform only after that succeeded.
    engine::Task<bool> signedIn = PlatformAuthManager::LoginCompletion();
    const bool userIn = co_await signedIn;
    if (!userIn) co_return SignInOutcome::Failed;
    const bool told = co_await LinkIMX(token);
    // The player is already signed in at this point, so a refused wallet is only logged and the
    // outcome stays SignedIn.
    if (!told) engine::Debug::LogWarning("wallet sign-in: the platform did not take the wallet");
    co_return SignInOutcome::SignedIn;
}

engine::Task<bool> WalletLogin::LinkIMX(std::string accessToken) {
    auto answer = co_await PlatformApiClient::DoPost<engine::Json>("imx", LinkBody(accessToken), true, true, false);
    co_return answer.success;
}

void WalletLogin::OnApplink(std::shared_ptr<Velloran::IAppLink> link, Velloran::AppOpenTrigger) {
    if (!link) return;
    const std::string& path = link->FullPath();
    if (path.find("onIMXLinked") != std::string::npos) {
        if (sdk) sdk->HandleRedirect(path);
    } else if (path.find("onIMXLogout") != std::string::npos) {
        engine::Debug::Log("IMX logged out App Link: " + ExternalAddress::Redacted(path));
    }
}

// Connects the wallet alone: it opens no flow, does not contact the platform and does not store
// the address.
engine::Task<bool> WalletLogin::LoginToWalletViaBrowser() {
    const bool started = co_await Init();
    if (!started) co_return false;
    SubscribeLinks();
    const bool connected = co_await sdk->ConnectViaBrowser(false);
    // The link handler is shared with LoginViaDeeplink, so it is removed only when no flow still
    // waits for its redirect.
    if (!Flow()) UnsubscribeLinks();
    if (!connected) co_return false;
    co_await sdk->ConnectEvm();
    co_await RegisterWhenNeeded();
    co_return true;
}

// Does nothing when the SDK was never started. The stored wallet address is left as it is, so
// GetWalletAddress still returns it afterwards.
engine::Task<void> WalletLogin::LogoutWallet() {
    if (sdk) co_await sdk->Logout();
}

engine::Task<void> WalletLogin::LogoutWalletPKCE() {
    if (sdk) co_await sdk->Logout();
}

// Returns an empty string when no SDK is running and does not start one; GetWalletIDToken does the
// same.
engine::Task<std::string> WalletLogin::GetWalletAccessToken() {
    co_return sdk ? sdk->AccessToken() : std::string();
}

engine::Task<std::string> WalletLogin::GetWalletIDToken() {
    co_return sdk ? sdk->IdToken() : std::string();
}

// Returns the static state to its starting values for a new run. The flow is dropped without
// setting its result, so no failure is raised, and the wallet address in PlayerPrefs survives.
const bool WalletLogin::kRunReset = engine::AddRunReset([] {
    UnsubscribeLinks();
    Flow().reset();
    sdk.reset();
    isLoginFlow = false;
    onWalletLinked.Clear();
    onWalletLoginFailed.Clear();
});

}  // namespace KorrinSDK
