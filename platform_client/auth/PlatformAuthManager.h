// PlatformAuthManager: the player's platform sign-in and the one owner of its tokens. The access and
// refresh tokens live in the encrypted store; the current user, the signed-in flag and events are
// process-wide. LoginUser asks for "Users/Me" with the stored token and, when that fails, falls
// back to the test sign-in (development builds outside production only), a token refresh, or the
// games service. Flows are started and left to run; each ends on its own. Tokens are never logged.
// Static, main thread; delays run on the delayed-action scheduler in real time.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/async/Task.h"
#include "framework/utility/JsonRecord.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_client/login/AuthObject.h"

namespace KorrinSDK {

struct IMXData {
    std::string address;
    bool isRealAddress = false;
};
VELLORAN_JSON_RECORD(IMXData, address, isRealAddress)

struct AuthResponse {
    std::string url;
};
VELLORAN_JSON_RECORD(AuthResponse, url)

class PlatformAuthManager {
public:
    // Stored keys: the tokens in the encrypted store, the two flags in the plain settings.
    static constexpr const char* kAccessTokenKey = "PlayKorrin.accessToken";
    static constexpr const char* kRefreshTokenKey = "PlayKorrin.refreshToken";
    static constexpr const char* kGooglePlayLoginKey = "PlayKorrin.isGooglePlayLogin";
    static constexpr const char* kAppCheckLoginKey = "PlayKorrin.isAppCheckLogin";
    static constexpr const char* kHasWalletKey = "PlayKorrin.hasWallet";

    // The record of "Users/Me" from the last successful LoginUser; cleared when a sign-in fails.
    static inline std::optional<Data::User> currentUser;
    static inline bool isLoggedIn = false;
    static inline engine::Event<> onLoggedIn;   // every time LoginUser receives the user
    static inline engine::Event<> onLoggedOut;  // when a sign-in ends without a user
    // The provider of the last LoginAuth.
    static inline std::optional<AuthObject> currentAuth;

    // The stored token without double quotes; empty when none is stored.
    static std::string GetAccessToken();
    static std::string GetRefreshToken();
    static void SetAccessToken(const std::string& token);
    static void SetRefreshToken(const std::string& token);
    static bool IsGooglePlayLogin();
    static void SetGooglePlayLogin(int value);
    static bool IsAppCheckLogin();
    static bool HasWallet();
    static void SetHasWallet(int value);
    // A current user whose role is exactly "USER" or "ADMIN".
    static bool IsLoggedInAsUser();

    // Start their flow and return at once.
    static void LoginUser();
    static void LoginRefreshToken();
    static void LoginPlayGames();
    static void LoginAuth(const AuthObject& provider, const std::string& route);
    // Fetches the wallet state (always asked of the server); true when done, whatever the outcome.
    static engine::Task<bool> RefreshWallet();
    // Stores both tokens and runs LoginUser in the next step of the delayed-action scheduler.
    static void SetTokensAndLogin(const std::string& accessToken, const std::string& refreshToken);
    // When not signed in as a user: hides the message popup and shows the login screen.
    static void OpenLoginScreen();

    // Completed with true once a flow has the user in place, with false when it ends signed out.
    // A LoginUser starts a new one unless the current one is still pending.
    static engine::Task<bool> LoginCompletion();

    // Whether this build has the test sign-in (development builds only).
    static bool HasTestSignIn();

    // Flows, awaited by tests and by the callers that need the end of a step.
    static engine::Task<void> LoginUserAsync();
    static engine::Task<void> LoginRefreshTokenAsync();
    static engine::Task<void> LoginAuthAsync(AuthObject provider, std::string route);

private:
    // Puts the start-of-process state back at every engine start (stored values are kept).
    static const bool kRunReset;
    static void StoreWallet(const IMXData& wallet);
    static void ClearUser();
    static void FinishSignedOut();
};

}  // namespace KorrinSDK
