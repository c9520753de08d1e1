/*
 * Follows a sign-in from the provider's button to the stored tokens. Pressing the button creates a
 * pending attempt with a state and a nonce and opens the provider's page; the answer comes back as
 * a deep link that must match that attempt. One kind of provider has selected link values
 * forwarded to the platform server, while the other has its answer exchanged at an identity host
 * first and the resulting token sent to auth/login. Links reach HandleLink directly in most cases
 * and through the app links service in one. The order matters throughout, since a link without a
 * pending attempt is refused.
 */
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "framework/applinks/HttpUtility.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/login/IdentitySignIn.h"
#include "platform_client/util/SignInCrypto.h"
#include "platform_features/popup/MessagePopup.h"
#include "platform_features/tests/MessagePopupRig.h"
#include "AppLinksCore.h"
#include "FakeServiceHost.h"
#include "LinkQuery.h"

namespace platformtests {
namespace {

using KorrinSDK::AuthObject;
using KorrinSDK::IdentitySignIn;
using KorrinSDK::PlatformAuthManager;
using KorrinSDK::testing::FakeReply;
using KorrinSDK::testing::QueryValue;

// Builds a token of the usual three dot-separated parts, header, claims and signature, the first
// two in Base64Url. The third is fixed text, because these tests vary nothing but the claims,
// namely the nonce.
std::string Jwt(const engine::Json& claims) {
    auto part = [](const std::string& text) {
        return KorrinSDK::SignInCrypto::Base64Url(std::vector<uint8_t>(text.begin(), text.end()));
    };
    return part(R"({"alg":"none"})") + "." + part(claims.dump()) + ".sig";
}

// Configures one provider of each kind and two separate hosts, server_ for the platform and idp_
// for the identity exchange, so that a test can tell which of them was asked and how often.
class IdentitySignInTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        forwarding_.provider = "twitch";
        forwarding_.authUrl = "https://id.example/authorize";
        forwarding_.requiresDeeplink = true;
        forwarding_.deeplinkParameters = {"/twitch", "code,scope", server_->BaseUrl() + "auth/twitch/callback"};
        federated_.provider = "google";
        federated_.authUrl = "https://accounts.example/o/oauth2/auth";
        federated_.requiresDeeplink = true;
        // This flag sends the answer through the identity host; firebaseAuthURL becomes the
        // providerId in that request.
        federated_.firebaseAuth = true;
        federated_.firebaseParameters.firebaseAuthURL = "google.com";
        federated_.deeplinkParameters.deeplinkPrefix = "/google";
        // The list holds copies, so a test that changes forwarding_ afterwards has to assign the
        // list again.
        KorrinSDK::KorrinSettings::KorrinSettingAuthList = KorrinSDK::AuthObjectList{{forwarding_, federated_}};
        IdentitySignIn::Configure(idp_.Url(""), "idp-api-key-for-tests");
        server_->Script("POST", "auth/twitch/callback",
                        FakeReply{200, R"({"accessToken":"access-1","refreshToken":"refresh-1"})"});
    }
    // Presses the provider's button: the attempt and the page the browser opened.
    std::string Press(const AuthObject& provider) {
        // The await has to finish before openedUrls is read, since the page is opened during the
        // login call. Taking the last entry gives a repeated press its own page, with its own
        // state.
        Await(PlatformAuthManager::LoginAuthAsync(provider, "login"));
        return engine::Application::openedUrls().back();
    }
    // The result says whether the link was taken as the answer to the pending attempt, not whether
    // the sign-in succeeded: a link whose values the server refuses still gives true.
    bool Link(const std::string& address) { return Await(IdentitySignIn::HandleLink(address)); }

    AuthObject forwarding_;
    AuthObject federated_;
    KorrinSDK::testing::FakeServiceHost idp_;
};

TEST_F(IdentitySignInTest, TheAuthorisationAddressCarriesTheAttemptsNonceAndState) {
    AuthObject bare;
    bare.authUrl = "https://id.example/auth";
    // Fields left empty add no parameter, so nothing but the nonce and the state follows the
    // address.
    EXPECT_EQ(bare.BuildAuthUrl("n", "s"), "https://id.example/auth?nonce=n&state=s");

    AuthObject full = forwarding_;
    full.authUrl = "https://id.example/auth?prompt=consent";
    full.oAuthClientID = "client 1";
    full.authResponseType = "code";
    full.requestCustomParams = engine::Json::parse(R"({"scope":"user:read email","force_verify":true})");
    // The address already has a query, so parameters are joined with & and not a second question
    // mark. Values are percent-encoded, which turns the nonce a+b/c= into a%2Bb%2Fc%3D; a raw plus
    // could be read back as a space. Custom parameters come last, in the order they were
    // configured, and the boolean is written as the word true.
    EXPECT_EQ(full.BuildAuthUrl("a+b/c=", "s"),
              "https://id.example/auth?prompt=consent&client_id=client%201&response_type=code"
              "&redirect_uri=glimmora%3A%2F%2Fkorrin%2Ftwitch&nonce=a%2Bb%2Fc%3D&state=s"
              "&scope=user%3Aread%20email&force_verify=true");

    const std::string nonce = AuthObject::CreateNonce();
    // 24 characters ending in two padding signs are the Base64 form of 16 bytes: five full groups
    // of three bytes give 20 characters and the one byte left over gives four more.
    EXPECT_EQ(nonce.size(), 24u);
    EXPECT_EQ(nonce.substr(22), "==");
    EXPECT_NE(nonce, AuthObject::CreateNonce());

    const std::string page = Press(forwarding_);
    ASSERT_TRUE(IdentitySignIn::PendingAttempt());
    // The page and the stored attempt must carry the same values, because the returning link is
    // compared with the attempt and not with the page.
    EXPECT_EQ(QueryValue(page, "state"), IdentitySignIn::PendingAttempt()->state);
    EXPECT_EQ(QueryValue(page, "nonce"), IdentitySignIn::PendingAttempt()->nonce);
    EXPECT_EQ(IdentitySignIn::PendingAttempt()->redirect, "glimmora://korrin/twitch");
}

TEST_F(IdentitySignInTest, OnlyTheAnswerToThePendingAttemptIsTakenAndOnlyOnce) {
    EXPECT_FALSE(Link("glimmora://korrin/twitch?code=c&state=s")) << "no attempt is pending";
    const std::string state = QueryValue(Press(forwarding_), "state");
    struct Case {
        std::string link;
        const char* why;
    };
    // Apart from the state cases, the links carry the right state and differ in the address alone.
    // The right state given twice is refused as well, and /twitchy shows that the path is compared
    // whole and not by its beginning.
    for (const Case& c : {Case{"glimmora://korrin/twitch?code=c", "no state"},
                          Case{"glimmora://korrin/twitch?code=c&state=forged", "a forged state"},
                          Case{"glimmora://korrin/twitch?code=c&state=" + state + "&state=" + state, "two states"},
                          Case{"glimmora://evil/twitch?code=c&state=" + state, "another address"},
                          Case{"glimmora://korrin/twitchy?code=c&state=" + state, "a longer path"},
                          Case{"glimmora://korrin/google?code=c&state=" + state, "another provider's address"}}) {
        EXPECT_FALSE(Link(c.link)) << c.why;
    }
    EXPECT_EQ(server_->CountOf("POST", "auth/twitch/callback"), 0u);
    // If a refused link used up the attempt, any stray link arriving first would make the genuine
    // answer fail.
    ASSERT_TRUE(IdentitySignIn::PendingAttempt()) << "a refused link leaves the attempt for the real answer";

    // The values follow a # here instead of a question mark, and both forms are read. Of the four
    // values, code and scope are named in the configuration, so state and extra stay out of the
    // posted body.
    EXPECT_TRUE(Link("glimmora://korrin/twitch#code=the-code&scope=user&state=" + state + "&extra=1"));
    ASSERT_EQ(server_->CountOf("POST", "auth/twitch/callback"), 1u);
    EXPECT_EQ(server_->LastOf("POST", "auth/twitch/callback").body, R"({"code":"the-code","scope":"user"})")
        << "only the configured values are forwarded";
    // The state is still the right one, but the accepted link has ended the attempt, so the same
    // answer cannot be posted twice.
    EXPECT_FALSE(Link("glimmora://korrin/twitch?code=the-code&state=" + state)) << "a replay";
    EXPECT_EQ(server_->CountOf("POST", "auth/twitch/callback"), 1u);

    EXPECT_EQ(PlatformAuthManager::GetAccessToken(), "access-1");
    // 2.5 s goes past the two-second delay before the user is loaded.
    Advance(2.5);
    EXPECT_TRUE(ServerReceives("GET", "Users/Me", 1)) << "LoginUser runs 2 seconds later";
    // The code stands for a sign-in, so it must not appear in the log at any level.
    EXPECT_EQ(AllLogText().find("the-code"), std::string::npos);
}

TEST_F(IdentitySignInTest, ARefusalOfForwardedValuesIsReportedAndAPlainAddressIsNotUsed) {
    std::vector<std::string> errors;
    IdentitySignIn::onSignInError.Subscribe([&](const std::string& text) { errors.push_back(text); });
    // The message is empty on purpose: the text passed to onSignInError then comes from the error
    // field.
    server_->Script("POST", "auth/twitch/callback", FakeReply{401, R"({"message":"","error":"expired code"})"});
    EXPECT_TRUE(Link("glimmora://korrin/twitch?code=c&state=" + QueryValue(Press(forwarding_), "state")));
    EXPECT_EQ(errors, std::vector<std::string>{"expired code"});
    EXPECT_EQ(Logged(engine::LogType::Error, "server sign in failed: AuthTokenData"), 1u);
    EXPECT_EQ(PlatformAuthManager::GetAccessToken(), "");

    forwarding_.deeplinkParameters.deeplinkRedirect = "http://127.0.0.1:1/steal";
    // Needed for the changed redirect to take effect, as the settings keep their own copy of the
    // provider. The errors list runs on from the first part, so one more failure makes two.
    KorrinSDK::KorrinSettings::KorrinSettingAuthList = KorrinSDK::AuthObjectList{{forwarding_}};
    EXPECT_TRUE(Link("glimmora://korrin/twitch?code=c&state=" + QueryValue(Press(forwarding_), "state")));
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(IdentitySignInTest, AFederatedAnswerIsExchangedAtTheProviderAndThenAtThePlatform) {
    // The handler checks the whole exchange request and answers 400 on any mismatch, so a wrong
    // field shows up later as a missing provider token. The access token arrives as a%2Bb, is
    // decoded to a+b and has to be encoded again inside postBody; without that the plus would
    // change its meaning.
    idp_.Serve("POST", "/v1/accounts:signInWithIdp", [](const KorrinSDK::testing::FakeRequest& request) {
        const engine::Json body = engine::Json::parse(request.body);
        const bool ok = request.query == "key=idp-api-key-for-tests" &&
                        body["postBody"].get<std::string>().find("&access_token=a%2Bb&providerId=google.com") !=
                            std::string::npos &&
                        body["requestUri"] == "glimmora://korrin/google" && body["returnSecureToken"] == true;
        return ok ? FakeReply{200, R"({"idToken":"provider-user-token"})"} : FakeReply{400, R"({"error":"bad"})"};
    });
    server_->Script("POST", "auth/login", FakeReply{200, R"({"accessToken":"access-1","refreshToken":"refresh-1"})"});
    const std::string page = Press(federated_);
    // The claim must repeat the nonce of the page just opened, otherwise the link is refused
    // before the identity host is asked.
    const std::string idToken = Jwt({{"nonce", QueryValue(page, "nonce")}});
    EXPECT_TRUE(Link("glimmora://korrin/google#id_token=" + idToken + "&access_token=a%2Bb&state=" + QueryValue(page, "state")));
    ASSERT_EQ(idp_.CountOf("/v1/accounts:signInWithIdp"), 1u);
    ASSERT_TRUE(ServerReceives("POST", "auth/login", 1));
    const engine::Json body = engine::Json::parse(server_->LastOf("POST", "auth/login").body);
    // The token sent on is the one the identity host returned, not the id_token from the link, and
    // confirm stays false on a first login.
    EXPECT_EQ(body, engine::Json::parse(R"({"method":"google","token":"provider-user-token","gameId":"glimmora","confirm":false})"));
    EXPECT_TRUE(PumpUntil([] { return PlatformAuthManager::GetAccessToken() == "access-1"; }));
    EXPECT_TRUE(ServerReceives("GET", "Users/Me", 1));
    const std::string log = AllLogText();
    // Checks the key, the exchanged token and the encoded access token against the complete log
    // text of the flow.
    for (const char* secret : {"idp-api-key-for-tests", "provider-user-token", "a%2Bb"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(IdentitySignInTest, RefusalsOfTheProviderAndOfThePlatformShowTheErrorMessage) {
    MessagePopup* popup = popuprig::MakeMessagePopup();
    idp_.Script("POST", "/v1/accounts:signInWithIdp", FakeReply{400, R"({"message":"INVALID_IDP_RESPONSE"})"});
    const std::string page = Press(federated_);
    // This answer has an access token but no id_token, so there is no nonce to compare and the
    // exchange goes ahead. The link counts as taken even though the provider then refuses it.
    EXPECT_TRUE(Link("glimmora://korrin/google?access_token=t&state=" + QueryValue(page, "state")));
    EXPECT_TRUE(popuprig::IsShown(popup));
    EXPECT_EQ(popuprig::ShownKind(popup), "ERROR");
    EXPECT_EQ(popuprig::ShownDescription(popup), "INVALID_IDP_RESPONSE");
    // Hidden first, so that the popup seen further down must come from the second failure.
    popup->Hide(true);
    EXPECT_EQ(server_->CountOf("POST", "auth/login"), 0u);

    server_->Script("POST", "auth/login", FakeReply{500, R"({"message":"down"})"});
    Await(IdentitySignIn::SendProviderUserToServer("t", KorrinSDK::LoginRoute::LOGIN, false));
    EXPECT_TRUE(popuprig::IsShown(popup));
    // A failure of the platform shows a fixed text, not the server's own "down", whereas the
    // provider's message above is shown as received.
    EXPECT_EQ(popuprig::ShownDescription(popup), "An error occured!");
    popuprig::PressMain(popup);
    EXPECT_FALSE(popuprig::IsShown(popup));
}

TEST_F(IdentitySignInTest, AnIdTokenWithoutTheAttemptsNonceIsRefused) {
    const std::string state = QueryValue(Press(federated_), "state");
    std::vector<std::string> errors;
    IdentitySignIn::onSignInError.Subscribe([&](const std::string& text) { errors.push_back(text); });
    // The state matches, so the link is the answer to this attempt and ends it, unlike a link with
    // a wrong state. The nonce in the token does not match, so the sign-in stops there, with one
    // error and no request to the identity host.
    EXPECT_FALSE(Link("glimmora://korrin/google?id_token=" + Jwt({{"nonce", "replayed"}}) + "&state=" + state));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(IdentitySignIn::PendingAttempt()) << "the attempt is spent";
    EXPECT_TRUE(idp_.Requests().empty());
}

TEST_F(IdentitySignInTest, AnUnknownProviderUserIsOfferedTheSignUpWhichConfirms) {
    int notFound = 0;
    IdentitySignIn::onAccountNotFound.Subscribe([&] { ++notFound; });
    server_->Script("POST", "auth/login", FakeReply{404, R"({"message":"no such user"})"});
    // No button is pressed in this test, so the current provider is set directly.
    PlatformAuthManager::currentAuth = federated_;
    Await(IdentitySignIn::SendProviderUserToServer("t", KorrinSDK::LoginRoute::LOGIN, false));
    EXPECT_EQ(notFound, 1);

    server_->Script("POST", "auth/login", FakeReply{200, R"({"accessToken":"access-1","refreshToken":"refresh-1"})"});
    std::vector<std::string> tokens;
    IdentitySignIn::onTokensReceived.Subscribe([&](const std::string& a, const std::string& r) { tokens = {a, r}; });
    // Takes no arguments and is not awaited: the login it repeats has to come from state left by
    // the calls above, and its outcome is awaited through the server and the event. It must
    // therefore follow the login that was answered with 404.
    IdentitySignIn::ConfirmSignUp();
    ASSERT_TRUE(ServerReceives("POST", "auth/login", 2));
    EXPECT_EQ(engine::Json::parse(server_->LastOf("POST", "auth/login").body)["confirm"], true);
    EXPECT_TRUE(PumpUntil([&] { return !tokens.empty(); }));
    EXPECT_EQ(tokens, (std::vector<std::string>{"access-1", "refresh-1"}));
}

TEST_F(IdentitySignInTest, AnswersArriveThroughTheAppLinksService) {
    KorrinSDK::testing::StartAppLinksCore();
    // The service has to be ready before Init, which connects the sign-in to the links it raises.
    ASSERT_TRUE(PumpUntil([] { return Velloran::Core::IsInitialized(); }));
    IdentitySignIn::Init();
    const std::string state = QueryValue(Press(forwarding_), "state");
    // The link with the wrong state goes first, to show that it neither reaches the server nor
    // ends the attempt that the next link answers.
    KorrinSDK::testing::DeliverLink("glimmora://korrin/twitch?code=c&state=forged");
    Step(3);
    KorrinSDK::testing::DeliverLink("glimmora://korrin/twitch?code=c&state=" + state);
    Step(3);  // the host raises a link a moment after it arrived
    EXPECT_TRUE(ServerReceives("POST", "auth/twitch/callback", 1));
    // A few more steps give a second delivery of the same link the chance to appear before the
    // count is checked.
    Step(5);
    EXPECT_EQ(server_->CountOf("POST", "auth/twitch/callback"), 1u);
    KorrinSDK::testing::StopAppLinksCore();
}

TEST(IdentitySignInQuery, ParsesTheFirstQueryOnly) {
    // The second question mark ends the query, so b is 2, c is not read and three keys remain. A
    // key without an equals sign is kept with no value, which differs from an empty one, and a
    // repeated key makes the whole parse fail.
    auto parsed = IdentitySignIn::ParseQuery("app://x?a=1&flag&b=2?c=3");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->size(), 3u);
    EXPECT_EQ((*parsed)["a"], "1");
    EXPECT_FALSE((*parsed)["flag"].has_value());
    EXPECT_EQ((*parsed)["b"], "2");
    EXPECT_FALSE(IdentitySignIn::ParseQuery("app://x?a=1&a=2")) << "a repeated key";
}

}  // namespace
}  // namespace platformtests
