/*
 * Runs the sign-in flow end to end against the fixture's fake server. A typical test stores a
 * token pair, sets what the server will answer, calls LoginUser and waits on LoginCompletion, then
 * checks the user, the stored tokens, the request counts and the tracked events. The manager, the
 * request runner and the analytics log are reached through static members, so a test sets up the
 * state it depends on before it starts a sign-in. Effects that may follow completion are pumped
 * for, while checks that nothing happened first let time pass.
 */
#include "platform_client/auth/PlatformAuthManager.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "ads/analytics/AnalyticsLogger.h"
#include "sims/AndroidSims.h"
#include "engine/platform/Application.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/connectivity/ConnectionChecker.h"
#include "platform_client/login/LoginScreen.h"
#include "platform_client/login/IdentitySignIn.h"
#include "platform_client/login/WalletLogin.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/services/PlatformFacades.h"
#include "platform_features/community/CommunityMissionsPanel.h"

namespace platformtests {
namespace {

using KorrinSDK::PlatformApiClient;
using KorrinSDK::PlatformAuthManager;
using KorrinSDK::testing::FakeReply;

class PlatformAuthManagerTest : public PlatformTest {
protected:
    // Signs in with the platform's current tokens and waits for the whole flow.
    void SignIn() {
        SignInTokens(server_->AccessToken(), server_->RefreshToken());
        PlatformAuthManager::LoginUser();
        // A fatal assertion leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(Await(PlatformAuthManager::LoginCompletion()));
    }
    // Matches by name alone, so neither parameters nor repeats are checked. Callers poll it
    // through PumpUntil because an event can be sent some frames after the sign-in ends.
    bool Tracked(const std::string& name) const {
        for (const auto& event : AnalyticsLogger::sentEvents)
            if (event.name == name) return true;
        return false;
    }
};

TEST_F(PlatformAuthManagerTest, AFirst401RefreshesTheTokensOnceWhileTheCallerStillGetsIt) {
    // The server does not accept "expired", which makes the next request fail with 401, while
    // "refresh-1" can still be exchanged.
    SignInTokens("expired", "refresh-1");
    auto first = Await(PlatformApiClient::DoGet<KorrinSDK::Data::User>("Users/Me", true));
    EXPECT_FALSE(first.success);
    EXPECT_EQ(first.code, 401);
    EXPECT_TRUE(first.record.has_value()) << "the error body is read like any other";
    EXPECT_EQ(Logged(engine::LogType::Log, "attempting refresh token"), 1u);

    // The caller has its 401 already, but the refresh runs on separately, so its result has to be
    // pumped for.
    ASSERT_TRUE(PumpUntil([] { return PlatformAuthManager::IsLoggedInAsUser(); }));
    EXPECT_EQ(server_->CountOf("POST", "users/refreshToken"), 1u);
    EXPECT_EQ(PlatformAuthManager::GetAccessToken(), "access-2");
    EXPECT_EQ(PlatformAuthManager::GetRefreshToken(), "refresh-2");

    // The stored "refresh-2" is left in place, so a missing refresh token cannot be why the count
    // stays at 1.
    KorrinSDK::PlatformAuthManager::SetAccessToken("expired again");
    EXPECT_EQ(Await(PlatformApiClient::DoGet<engine::Json>("imx", true)).code, 401);
    Advance(1);
    EXPECT_EQ(server_->CountOf("POST", "users/refreshToken"), 1u) << "a later 401 starts nothing";
}

TEST_F(PlatformAuthManagerTest, ASuccessfulSignInRaisesItsEventAndSendsLoggedInOncePerTransition) {
    Advance(11);  // past the score reporter's spacing at the start of a run
    // The panel has to exist before the sign-in, since its new-day request is made in response to
    // it.
    engine::GameObject::Create("Community")->AddComponent<CommunityMissionsPanel>();
    int loggedIn = 0;
    PlatformAuthManager::onLoggedIn.Subscribe([&] { ++loggedIn; });
    SignIn();
    EXPECT_EQ(loggedIn, 1);
    EXPECT_TRUE(PlatformAuthManager::isLoggedIn);
    EXPECT_EQ(PlatformAuthManager::currentUser->name, "Player");
    EXPECT_TRUE(ServerReceives("GET", "discord/shouldStartNewDay", 1)) << "the community panel checks for a new day";
    EXPECT_EQ(server_->CountOf("GET", "imx"), 1u);
    EXPECT_EQ(server_->CountOf("GET", "gameDailyStreaks/glimmora/canClaim"), 1u);

    Advance(1.5);
    // The LOGGED_IN report is seen here as a POST to updatePlayTime.
    ASSERT_TRUE(ServerReceives("POST", "updatePlayTime", 1));

    // Signing in again while signed in still raises onLoggedIn, taking the counter to 2, but it is
    // no transition from signed out to signed in.
    PlatformAuthManager::LoginUser();
    ASSERT_TRUE(Await(PlatformAuthManager::LoginCompletion()));
    EXPECT_EQ(loggedIn, 2);
    // Longer than the 11 seconds used above to get past the reporter's spacing, so a second report
    // would have had time to go out.
    Advance(12);
    EXPECT_EQ(server_->CountOf("POST", "updatePlayTime"), 1u) << "already signed in: no second LOGGED_IN";
}

TEST_F(PlatformAuthManagerTest, AFailedSignInClearsTheStaleUserAndFallsBackToTheGamesService) {
    // Gives the later failure a user to clear.
    SignIn();
    int loggedOut = 0;
    PlatformAuthManager::onLoggedOut.Subscribe([&] { ++loggedOut; });

    // The server's access token moves on, so the stored one goes stale, and the emptied refresh
    // token leaves nothing to renew it with.
    server_->SetTokens("access-9", "");
    PlatformAuthManager::SetRefreshToken("");
    PlatformAuthManager::LoginUser();
    EXPECT_FALSE(Await(PlatformAuthManager::LoginCompletion())) << "no games service is set up: signed out";
    EXPECT_FALSE(PlatformAuthManager::currentUser.has_value());
    EXPECT_FALSE(PlatformAuthManager::IsLoggedInAsUser());
    EXPECT_EQ(loggedOut, 1);

    // Handlers are installed only now: the attempt above had no games service to turn to, and this
    // one exchanges a code at auth/googlePlay.
    KorrinSDK::PlatformServicesSetup::InstallHandlers();
    PlatformAuthManager::LoginUser();
    EXPECT_TRUE(Await(PlatformAuthManager::LoginCompletion()));
    EXPECT_EQ(server_->CountOf("POST", "auth/googlePlay"), 1u);
    // Waited for separately, so the test does not assume that the user is loaded by the time
    // completion reports true.
    EXPECT_TRUE(PumpUntil([&] { return PlatformAuthManager::IsLoggedInAsUser(); }));
    EXPECT_TRUE(PlatformAuthManager::IsGooglePlayLogin());
    EXPECT_EQ(PlatformAuthManager::GetAccessToken(), "access-9");
    ASSERT_TRUE(PumpUntil([&] { return Tracked("Play_Games_Login"); }));
}

TEST_F(PlatformAuthManagerTest, ARejectedGamesServiceCodeEndsSignedOutWithItsEvent) {
    KorrinSDK::PlatformServicesSetup::InstallHandlers();
    SignInTokens("expired", "");
    // Marks the automatic refresh as already used, so a 401 in this test does not start a second
    // sign-in chain beside the one being awaited.
    KorrinSDK::KorrinRequestRunner::refreshAttempted = true;
    server_->Script("POST", "auth/googlePlay", FakeReply{401, R"({"message":"bad code"})"});
    PlatformAuthManager::LoginUser();
    EXPECT_FALSE(Await(PlatformAuthManager::LoginCompletion()));
    EXPECT_EQ(Logged(engine::LogType::Error, "Play Games server code Login Failed"), 1u);
    ASSERT_TRUE(PumpUntil([&] { return Tracked("Play_Games_Login_Failed"); }));
}

TEST_F(PlatformAuthManagerTest, OverLongTokensAreNeverStoredAndTheSignInFailsCleanly) {
    // One byte above the limit, the shortest text that must be refused.
    const std::string huge(KorrinSDK::Data::kMaxStoredTextBytes + 1, 'a');
    KorrinSDK::PlatformServicesSetup::InstallHandlers();
    SignInTokens("expired", "refresh-1");
    KorrinSDK::KorrinRequestRunner::refreshAttempted = true;  // one chain: the sign-in's own refresh
    server_->SetTokens(huge, huge);  // what the refresh and the games service hand out
    PlatformAuthManager::LoginUser();

    EXPECT_FALSE(Await(PlatformAuthManager::LoginCompletion()));
    // Both routes were tried, once each: the refresh answered with over-long tokens, then the
    // games service did the same.
    EXPECT_EQ(server_->CountOf("POST", "users/refreshToken"), 1u);
    EXPECT_EQ(server_->CountOf("POST", "auth/googlePlay"), 1u);
    EXPECT_FALSE(PlatformAuthManager::IsLoggedInAsUser());
    EXPECT_EQ(PlatformAuthManager::GetAccessToken(), "expired") << "the answer's tokens are not kept";
    EXPECT_EQ(PlatformAuthManager::GetRefreshToken(), "refresh-1");

    // Only the access token is too long, yet "refresh-2" is dropped too: a pair is stored whole or
    // not at all.
    PlatformAuthManager::SetTokensAndLogin(huge, "refresh-2");
    EXPECT_EQ(PlatformAuthManager::GetRefreshToken(), "refresh-1") << "a deep link's over-long pair is refused";
    // Writes straight to the store, past the setter's length check, so that the getter's own check
    // is exercised.
    SecurePrefs::SetString(PlatformAuthManager::kAccessTokenKey, huge);
    EXPECT_EQ(PlatformAuthManager::GetAccessToken(), "") << "one an older build stored reads as none";
}

TEST_F(PlatformAuthManagerTest, TheTestSignInIsTriedOnlyByDeveloperBuildsOutsideProduction) {
    KorrinSDK::KorrinRequestRunner::refreshAttempted = true;
    settings().devMode = true;
    settings().currentEnvironment = KorrinSDK::KorrinEnvironment::PRODUCTION;
    // The fixture gives two deployments a "dev/" or "prod/" path. With one bare URL for all three,
    // changing the environment leaves the counted routes as they are.
    KorrinSDK::KorrinSettings::SetDeploymentUrls(server_->BaseUrl(), server_->BaseUrl(), server_->BaseUrl());
    SignInTokens("expired", "");
    PlatformAuthManager::LoginUser();
    EXPECT_FALSE(Await(PlatformAuthManager::LoginCompletion()));
    EXPECT_EQ(server_->CountOf("GET", "auth/googlePlay/test"), 0u) << "never in production";

    // The environment is the only setting changed, so a different outcome comes from it alone.
    settings().currentEnvironment = KorrinSDK::KorrinEnvironment::DEVELOPMENT;
    PlatformAuthManager::LoginUser();
    // Whether the test sign-in exists depends on the build, so each kind of build has its own
    // expected result.
    if (PlatformAuthManager::HasTestSignIn()) {
        EXPECT_TRUE(Await(PlatformAuthManager::LoginCompletion()));
        EXPECT_EQ(server_->CountOf("GET", "auth/googlePlay/test"), 1u);
        EXPECT_EQ(PlatformAuthManager::GetAccessToken(), "access-1");
    } else {
        EXPECT_FALSE(Await(PlatformAuthManager::LoginCompletion()));
        EXPECT_EQ(server_->CountOf("GET", "auth/googlePlay/test"), 0u) << "compiled out of release builds";
    }
}

TEST_F(PlatformAuthManagerTest, AnOfflineStartWaitsForThePlatformToBeReachable) {
    engine::Application::facts().reachability = engine::NetworkReachability::NotReachable;
    SignInTokens();
    PlatformAuthManager::LoginUser();
    // Twenty frames of 0.25 s, enough to show that the sign-in is held back and not merely slow.
    Advance(5);
    EXPECT_EQ(server_->CountOf("GET", "Users/Me"), 0u);
    ASSERT_TRUE(PumpUntil([&] { return Tracked("Login_No_Connection"); }));

    // Set before the event is raised, so code that runs in response finds the network reachable.
    engine::Application::facts().reachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    KorrinSDK::ConnectionChecker::onConnected.Raise();
    // A connection may be reported more than once; a sign-in that answered both raises would
    // request Users/Me twice.
    KorrinSDK::ConnectionChecker::onConnected.Raise();
    ASSERT_TRUE(PumpUntil([] { return PlatformAuthManager::IsLoggedInAsUser(); }));
    EXPECT_EQ(server_->CountOf("GET", "Users/Me"), 1u) << "the waiting sign-in runs once";
}

TEST_F(PlatformAuthManagerTest, AServerErrorOnTheUserIsRetriedEveryThreeSeconds) {
    SignInTokens();
    server_->Script("GET", "Users/Me", FakeReply{502, "{}"});
    PlatformAuthManager::LoginUser();
    ASSERT_TRUE(ServerReceives("GET", "Users/Me", 1));
    // The server counts a request before the client has handled the 502. Settling first makes sure
    // the retry wait has begun before time is advanced.
    ASSERT_TRUE(Settle());
    Advance(2.5);
    EXPECT_EQ(server_->CountOf("GET", "Users/Me"), 1u);
    server_->ClearScript("GET", "Users/Me");
    // Brings the wait to 2.5 + 1 = 3.5 s, past the three-second mark that 2.5 s had not reached.
    Advance(1);
    ASSERT_TRUE(PumpUntil([] { return PlatformAuthManager::IsLoggedInAsUser(); }));
}

TEST_F(PlatformAuthManagerTest, OnlyTheExactRolesCountAsASignedInUser) {
    struct Case {
        const char* role;
        bool user;
    };
    for (Case c : {Case{"USER", true}, Case{"ADMIN", true}, Case{"user", false}, Case{"GUEST", false}, Case{"", false}}) {
        // Sets the user directly, with no sign-in, so the role is the only thing that varies. The
        // comparison is case-sensitive: "USER" counts and "user" does not.
        PlatformAuthManager::currentUser = KorrinSDK::Data::User{};
        PlatformAuthManager::currentUser->role = c.role;
        EXPECT_EQ(PlatformAuthManager::IsLoggedInAsUser(), c.user) << c.role;
    }
}

TEST_F(PlatformAuthManagerTest, AProviderSignInOpensThePageOrAsksThePlatformForIt) {
    KorrinSDK::AuthObject outside;
    outside.provider = "twitch";
    outside.authUrl = "https://id.example/authorize";
    outside.oAuthClientID = "client 1";
    outside.authResponseType = "token";
    // This page lies outside the platform's base URL, so it is opened directly and the server sees
    // no request.
    Await(PlatformAuthManager::LoginAuthAsync(outside, "login"));
    ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::openedUrls()[0].find(' '), std::string::npos);
    // rfind with position 0 tests for a prefix. The space in "client 1" must arrive as %20.
    EXPECT_EQ(engine::Application::openedUrls()[0].rfind("https://id.example/authorize?client_id=client%20", 0), 0u);
    EXPECT_EQ(PlatformAuthManager::currentAuth->route, KorrinSDK::LoginRoute::LOGIN);
    EXPECT_TRUE(server_->Requests().empty());

    KorrinSDK::AuthObject onPlatform = outside;
    // An address under the platform's own base URL makes the client ask the platform for the page
    // instead of opening this one.
    onPlatform.authUrl = server_->BaseUrl() + "auth/discord";
    onPlatform.deeplinkParameters.deeplinkPrefix = "/discord";
    Await(PlatformAuthManager::LoginAuthAsync(onPlatform, "login"));
    // With the games-service flag set, "link" goes to auth/linkGuest.
    PlatformAuthManager::SetGooglePlayLogin(1);
    Await(PlatformAuthManager::LoginAuthAsync(onPlatform, "link"));
    auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].route, "auth/login");
    engine::Json first = engine::Json::parse(requests[0].body);
    EXPECT_EQ(first["gameId"], "glimmora");
    EXPECT_EQ(first["method"], "twitch");
    EXPECT_EQ(first["redirect"], "glimmora://korrin/discord");
    EXPECT_EQ(first["state"].get<std::string>().size(), 22u) << "the attempt's state goes to the platform";
    EXPECT_EQ(requests[1].route, "auth/linkGuest") << "a games-service guest links the account";
    // The pending attempt is the latest one, so it matches the second request's state and differs
    // from the first's.
    EXPECT_EQ(engine::Json::parse(requests[1].body)["state"], KorrinSDK::IdentitySignIn::PendingAttempt()->state);
    EXPECT_NE(first["state"], KorrinSDK::IdentitySignIn::PendingAttempt()->state) << "each attempt has its own state";
    // One page opened directly plus one for each of the two platform requests.
    EXPECT_EQ(engine::Application::openedUrls().size(), 3u);
}

TEST_F(PlatformAuthManagerTest, TheWalletIsStoredOnlyForARealAddress) {
    SignInTokens();
    server_->Script("GET", "imx", FakeReply{200, R"({"address":"0xabc","isRealAddress":false})"});
    // The refresh reports success although nothing is stored: true means the platform answered,
    // not that a wallet exists.
    EXPECT_TRUE(Await(PlatformAuthManager::RefreshWallet()));
    EXPECT_EQ(KorrinSDK::WalletLogin::GetWalletAddress(), "");
    // Same address as before; only the flag differs, so it alone decides whether the address is
    // kept.
    server_->Script("GET", "imx", FakeReply{200, R"({"address":"0xabc","isRealAddress":true})"});
    EXPECT_TRUE(Await(PlatformAuthManager::RefreshWallet()));
    EXPECT_EQ(KorrinSDK::WalletLogin::GetWalletAddress(), "0xabc");
    EXPECT_TRUE(PlatformAuthManager::HasWallet());
}

TEST_F(PlatformAuthManagerTest, TheLoginScreenOpensOnlyForAPlayerWhoIsNotSignedIn) {
    auto* object = engine::GameObject::Create("Login");
    // The screen must be in the scene before OpenLoginScreen is called, since its counter is what
    // shows the call's effect.
    auto screen = object->AddComponent<KorrinSDK::LoginScreen>();
    PlatformAuthManager::OpenLoginScreen();
    EXPECT_EQ(screen->timesShown, 1);
    SignIn();
    PlatformAuthManager::OpenLoginScreen();
    EXPECT_EQ(screen->timesShown, 1);
}

}  // namespace
}  // namespace platformtests
