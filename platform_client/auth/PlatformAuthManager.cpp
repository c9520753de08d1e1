/*
 * Runs the sign-in as a chain of coroutines that hand over to one another through the stored
 * tokens: a flow that obtains tokens stores them and starts LoginUser again, and only
 * LoginUserAsync fills in currentUser. The flows share one completion, which stays pending while a
 * delayed retry is waiting and gets false when the games service, the last fallback, fails. A
 * provider sign-in stands apart from that chain: LoginAuthAsync opens an address, and the tokens
 * come in later through the event of IdentitySignIn, which leads to SetTokensAndLogin.
 */
#include "platform_client/auth/PlatformAuthManager.h"

#include <algorithm>

#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/api/DailyStreakApi.h"
#include "platform_client/connectivity/ConnectionChecker.h"
#include "platform_client/login/IdentitySignIn.h"
#include "platform_client/login/LoginScreen.h"
#include "platform_client/login/WalletLogin.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/scores/ScoreReporter.h"
#include "platform_client/services/PlatformFacades.h"
#include "platform_client/services/PlatformHandlers.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/ExternalAddress.h"
#include "platform_client/util/LogMasker.h"
#include "platform_features/community/CommunityMissionsPanel.h"
#include "platform_features/popup/MessagePopup.h"
#include "engine/core/Engine.h"

namespace KorrinSDK {
namespace {

// The completion the flows share. It is empty until the first LoginUser or LoginCompletion creates
// it, so code that sets a result must check for it first.
std::optional<engine::TaskCompletionSource<bool>>& Completion() {
    static std::optional<engine::TaskCompletionSource<bool>> completion;
    return completion;
}

// Ids of the one reconnect handler and the one token handler kept at a time; both start at 0,
// before anything is subscribed.
engine::SubscriptionId onConnectedSubscription = 0;
engine::SubscriptionId tokensSubscription = 0;

// Removes double quotes wherever they stand, not just at the ends: "abc" with its quotes becomes
// abc, five characters down to three.
std::string WithoutQuotes(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

// Request bodies are built outside the coroutines that send them: a braced JSON list held across a
// suspension point does not compile everywhere.
engine::Json RefreshBody() {
    return engine::Json{{"refreshToken", PlatformAuthManager::GetRefreshToken()}};
}

engine::Json GamesServiceBody(const std::string& code) {
    return engine::Json{{"code", code}, {"gameId", KorrinSettings::GetGameId()}};
}

engine::Json ProviderBody(const IdentitySignIn::Attempt& attempt) {
    return engine::Json{{"gameId", KorrinSettings::GetGameId()},
                        {"method", attempt.provider.provider},
                        {"redirect", attempt.redirect},
                        {"state", attempt.state},
                        {"nonce", attempt.nonce}};
}

void ScheduleLoggedInScore(float delaySeconds) {
    DelayedInvoker::Schedule([] { ScoreReporter::SendScore("LOGGED_IN", 1, false); }, delaySeconds);
}

}  // namespace

namespace {

// The limit counts bytes and is inclusive: a token of exactly kMaxStoredTextBytes is still kept.
bool Storable(const std::string& token) {
    return token.size() <= Data::kMaxStoredTextBytes;
}

// A stored token past the limit (an older build kept any) reads as none: the sign-in starts afresh.
std::string StoredToken(const char* key) {
    std::string token = WithoutQuotes(SecurePrefs::GetString(key, ""));
    return Storable(token) ? token : std::string();
}

void StoreToken(const char* key, const std::string& token) {
    // A refused token leaves the earlier stored value in place, so a caller that needs to know
    // must test Storable itself, as SetTokensAndLogin does.
    if (!Storable(token)) {
        KorrinLog::Error("a sign-in token longer than " + std::to_string(Data::kMaxStoredTextBytes) +
                         " bytes is not kept");
        return;
    }
    SecurePrefs::SetString(key, token);
}

}  // namespace

std::string PlatformAuthManager::GetAccessToken() {
    return StoredToken(kAccessTokenKey);
}

std::string PlatformAuthManager::GetRefreshToken() {
    return StoredToken(kRefreshTokenKey);
}

void PlatformAuthManager::SetAccessToken(const std::string& token) {
    StoreToken(kAccessTokenKey, token);
}

void PlatformAuthManager::SetRefreshToken(const std::string& token) {
    StoreToken(kRefreshTokenKey, token);
}

bool PlatformAuthManager::IsGooglePlayLogin() {
    // A flag never written reads as 0 and so as false; any stored value other than 1 counts as
    // false too.
    return engine::PlayerPrefs::GetInt(kGooglePlayLoginKey, 0) == 1;
}

bool PlatformAuthManager::IsAppCheckLogin() {
    return engine::PlayerPrefs::GetInt(kAppCheckLoginKey, 0) == 1;
}

void PlatformAuthManager::SetGooglePlayLogin(int value) {
    engine::PlayerPrefs::SetInt(kGooglePlayLoginKey, value);
}

bool PlatformAuthManager::HasWallet() {
    return engine::PlayerPrefs::GetInt(kHasWalletKey, 0) == 1;
}

void PlatformAuthManager::SetHasWallet(int value) {
    engine::PlayerPrefs::SetInt(kHasWalletKey, value);
}

bool PlatformAuthManager::HasTestSignIn() {
#if KORRIN_TEST_SIGN_IN
    return true;
#else
    return false;
#endif
}

// A player can be signed in and still get false here: with a role other than these two,
// currentUser is set and isLoggedIn is true, yet the player does not count as a user.
bool PlatformAuthManager::IsLoggedInAsUser() {
    return currentUser && (currentUser->role == "USER" || currentUser->role == "ADMIN");
}

engine::Task<bool> PlatformAuthManager::LoginCompletion() {
    // A caller may wait before any sign-in has begun. The completion made here is pending, so the
    // next LoginUser keeps it and its outcome reaches that caller.
    if (!Completion()) Completion().emplace();
    return Completion()->Task();
}

// Both fields are reset before the event is raised, so handlers already see the signed-out state.
// When there was no user to begin with, as in a first sign-in that fails, no event is raised.
void PlatformAuthManager::ClearUser() {
    // A stale user would keep answering IsLoggedInAsUser for a player who is signed out.
    bool hadUser = currentUser.has_value();
    currentUser.reset();
    isLoggedIn = false;
    if (hadUser) onLoggedOut.Raise();
}

// Ends the wait with false. It touches neither the user nor the tokens; LoginUserAsync has already
// cleared the user before it starts a fallback.
void PlatformAuthManager::FinishSignedOut() {
    if (Completion()) Completion()->SetResult(false);
}

void PlatformAuthManager::StoreWallet(const IMXData& wallet) {
    if (wallet.address.size() > Data::kMaxStoredTextBytes) {
        KorrinLog::Error("the platform's wallet address is longer than a stored text may be; it is not kept");
        return;
    }
    // An address that is empty or not marked as real changes nothing: an earlier stored address
    // and the wallet flag stay as they were.
    if (wallet.isRealAddress && !wallet.address.empty()) {
        WalletLogin::SetWalletAddress(wallet.address);
        SetHasWallet(1);
    }
}

void PlatformAuthManager::LoginUser() {
    LoginUserAsync();
}

engine::Task<void> PlatformAuthManager::LoginUserAsync() {
    // A new sign-in replaces a finished completion; one still pending carries on, so whoever waits
    // on it learns how the chain of flows (refresh, games service, sign-in again) ended.
    if (!Completion() || Completion()->Task().IsCompleted()) Completion().emplace();
    // Dropping the earlier handler first keeps at most one reconnect handler. Without this, two
    // sign-ins tried offline would both start again on the next connection, and a later reconnect
    // would start yet another.
    ConnectionChecker::onConnected.Unsubscribe(onConnectedSubscription);
    onConnectedSubscription = 0;
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        PlatformHandlers::TrackEvent("Login_No_Connection", {}, false);
        // The completion stays pending here, so whoever waits on it is answered by the sign-in
        // that runs after the reconnect.
        onConnectedSubscription = ConnectionChecker::onConnected.Subscribe([] { LoginUser(); });
        co_return;
    }

    auto me = co_await PlatformApiClient::DoGet<Data::User>("Users/Me", true, false, true);
    // A server error says nothing about the token, so the user, the tokens and the pending
    // completion are left alone and the same request is tried again in 3 seconds. A 503 takes this
    // path; a 401 goes on to the fallbacks below.
    if (me.code >= 500 && me.code <= 599) {
        DelayedInvoker::Schedule([] { LoginUser(); }, 3.0f);
        co_return;
    }
    if (!me.success) {
        // This must come before the fallbacks: LoginRefreshTokenAsync and LoginPlayGames return at
        // once while isLoggedIn is true, so a signed-in player whose token has failed would
        // otherwise get no new one.
        ClearUser();
#if KORRIN_TEST_SIGN_IN
        if (KorrinSettings::GetEnvironment() != KorrinEnvironment::PRODUCTION && KorrinSettings::IsDevMode()) {
            auto test = co_await PlatformApiClient::DoGet<Data::AuthTokenData>("auth/googlePlay/test", false, false, true);
            if (test.success) {
                SetAccessToken(test.record->accessToken);
                SetRefreshToken(test.record->refreshToken);
                LoginUser();
                co_return;
            }
        }
#endif
        // The refresh comes first when there is a token for it, and it goes on to the games
        // service itself if it fails. Starting both here would run two sign-ins side by side.
        if (!GetRefreshToken().empty()) {
            LoginRefreshToken();
        } else {
            LoginPlayGames();
        }
        co_return;
    }

    // The flag is already true when the games service flow has just scheduled this score, or when
    // a signed-in player runs LoginUser again; the score is then not sent a second time from here.
    if (!isLoggedIn) ScheduleLoggedInScore(1.0f);
    currentUser = me.record;
    isLoggedIn = true;
    // Raised after currentUser and isLoggedIn are set, so handlers can read both. The wallet and
    // the daily streak are still to come at this point.
    onLoggedIn.Raise();
    if (CommunityMissionsPanel* panel = CommunityMissionsPanel::instance.get()) panel->RefreshNewDay();
    auto wallet = co_await PlatformApiClient::DoGet<IMXData>("imx", false, false, true);
    // A failed wallet request does not fail the sign-in; the stored wallet then stays as it is.
    if (wallet.success) StoreWallet(*wallet.record);
    co_await DailyStreakApi::CheckAndClaimDailyStreak();
    // Set last, so that whoever waits on this result finds the wallet stored and the daily streak
    // check finished.
    if (Completion()) Completion()->SetResult(true);
}

void PlatformAuthManager::LoginRefreshToken() {
    LoginRefreshTokenAsync();
}

engine::Task<void> PlatformAuthManager::LoginRefreshTokenAsync() {
    if (isLoggedIn) co_return;
    KorrinLog::Debug("access token failed, trying refresh");
    engine::Json body = RefreshBody();
    auto tokens = co_await PlatformApiClient::DoPost<Data::AuthTokenData>("users/refreshToken", std::move(body), true,
                                                                          true, false);
    if (tokens.success) {
        ScheduleLoggedInScore(5.0f);
        // Both tokens are replaced before LoginUser runs, because its request is made with the
        // stored access token.
        SetAccessToken(tokens.record->accessToken);
        SetRefreshToken(tokens.record->refreshToken);
        if (Completion()) Completion()->SetResult(true);
        LoginUser();
        co_return;
    }
    KorrinLog::Debug("failed to get new tokens, retrying login via play games");
    LoginPlayGames();
}

// The last step of the chain: it has no further fallback, so each failure in it, from a missing
// handler to a refused code, ends in FinishSignedOut to release those who wait.
void PlatformAuthManager::LoginPlayGames() {
    if (isLoggedIn) return;
    KorrinLog::Debug("trying play games login...");
    if (!PlayGamesService::HasHandler()) {
        KorrinLog::DebugError("Play Games server code Login Failed");
        FinishSignedOut();
        return;
    }
    PlayGamesService::RequestServerAuthCode([](bool success, std::string code) {
        if (!success) {
            KorrinLog::DebugError("Play Games server code Login Failed");
            FinishSignedOut();
            return;
        }
        // The coroutine takes the code as a parameter and captures nothing. Parameters are moved
        // into the coroutine's frame and outlive the suspension, while captures would belong to
        // the lambda object, which is gone once this statement ends.
        [](std::string serverCode) -> engine::Task<void> {
            engine::Json body = GamesServiceBody(serverCode);
            auto tokens = co_await PlatformApiClient::DoPost<Data::AuthTokenData>("auth/googlePlay", std::move(body),
                                                                                  true, true, false);
            if (!tokens.success) {
                PlatformHandlers::TrackEvent("Play_Games_Login_Failed", {}, false);
                KorrinLog::Error("Play Games server code Login Failed");
                FinishSignedOut();
                co_return;
            }
            ScheduleLoggedInScore(5.0f);
            // Set before LoginUser so that it does not schedule the score again; LoginUser still
            // has to fetch the user, and clears the flag if that fails.
            isLoggedIn = true;
            SetAccessToken(tokens.record->accessToken);
            SetRefreshToken(tokens.record->refreshToken);
            PlatformHandlers::TrackEvent("Play_Games_Login", {}, false);
            // Reads the token back instead of trusting the answer: an empty token, or one
            // StoreToken refused with nothing stored before, does not mark the player as signed in
            // through the games service.
            if (!GetAccessToken().empty()) SetGooglePlayLogin(1);
            LoginUser();
        }(std::move(code));
    });
}

void PlatformAuthManager::LoginAuth(const AuthObject& provider, const std::string& route) {
    LoginAuthAsync(provider, route);
}

// Both arguments are taken by value, since the caller's objects may be gone when the coroutine
// resumes after the request.
engine::Task<void> PlatformAuthManager::LoginAuthAsync(AuthObject provider, std::string route) {
    // Replaces the handler of an earlier call; otherwise every further LoginAuth would add one
    // more sign-in for the same received tokens.
    IdentitySignIn::onTokensReceived.Unsubscribe(tokensSubscription);
    tokensSubscription = IdentitySignIn::onTokensReceived.Subscribe(
        [](const std::string& access, const std::string& refresh) { SetTokensAndLogin(access, refresh); });
    provider.route = LoginRoute::LOGIN;
    currentAuth = provider;
    const IdentitySignIn::Attempt attempt = IdentitySignIn::BeginAttempt(provider);
    const std::string base = KorrinSettings::GetBaseUrl();
    // A provider whose address does not contain the platform's base URL is opened directly with
    // the attempt's nonce and state. For the others the platform is asked for the address to open.
    if (base.empty() || provider.authUrl.find(base) == std::string::npos) {
        std::string address = provider.BuildAuthUrl(attempt.nonce, attempt.state);
        // The search resumes 3 characters on, just past the inserted text: "a b c" becomes "a%20b
        // c", the search goes on at index 4 and finds the next space at 5.
        for (std::size_t at = address.find(' '); at != std::string::npos; at = address.find(' ', at + 3))
            address.replace(at, 1, "%20");
        if (!ExternalAddress::Open(address)) IdentitySignIn::CancelAttempt();
        co_return;
    }
    engine::Json body = ProviderBody(attempt);
    // A player who came in through the games service and is not yet a user is linked instead of
    // signed in, and the given route is then ignored.
    const std::string path = IsGooglePlayLogin() && !IsLoggedInAsUser() ? "auth/linkGuest" : "auth/" + route;
    auto answer = co_await PlatformApiClient::DoPost<AuthResponse>(path, std::move(body), true, true, false);
    // Success ends nothing here: the attempt stays open until its tokens arrive. Only a failed
    // request or an address that cannot be opened cancels it.
    if (!answer.success || !ExternalAddress::Open(answer.record->url)) IdentitySignIn::CancelAttempt();
}

engine::Task<bool> PlatformAuthManager::RefreshWallet() {
    auto wallet = co_await PlatformApiClient::DoGet<IMXData>("imx", true, false, true);
    if (wallet.success) StoreWallet(*wallet.record);
    co_return true;
}

void PlatformAuthManager::SetTokensAndLogin(const std::string& accessToken, const std::string& refreshToken) {
    // Both are tested before either is stored, so a new access token never ends up beside the
    // refresh token of an earlier sign-in.
    if (!Storable(accessToken) || !Storable(refreshToken)) {
        KorrinLog::Error("the sign-in's tokens are longer than a stored text may be; the sign-in failed");
        FinishSignedOut();
        return;
    }
    SetAccessToken(accessToken);
    SetRefreshToken(refreshToken);
    DelayedInvoker::Schedule([] { LoginUser(); }, 0.0f);
}

void PlatformAuthManager::OpenLoginScreen() {
    if (IsLoggedInAsUser()) return;
    if (MessagePopup* popup = MessagePopup::instance()) popup->Hide(false);
    if (LoginScreen* screen = LoginScreen::instance()) screen->Show(false);
}

// The ids are set to 0 without unsubscribing; for the reconnect handler, ConnectionChecker's own
// reset clears the event it was subscribed to.
const bool PlatformAuthManager::kRunReset = engine::AddRunReset([] {
    currentUser.reset();
    isLoggedIn = false;
    onLoggedIn.Clear();
    onLoggedOut.Clear();
    currentAuth.reset();
    Completion().reset();
    onConnectedSubscription = 0;
    tokensSubscription = 0;
});

}  // namespace KorrinSDK
