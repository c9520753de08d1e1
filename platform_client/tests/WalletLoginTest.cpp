/*
 * Runs the wallet sign-in and the wallet link from start to end, with two fake servers: wallet_
 * plays the wallet provider and the fixture's server_ plays the platform. A test starts a flow,
 * OpenedPage waits for the authorize page and keeps its challenge, a redirect carries the code and
 * state back, and Finish pumps frames until the flow has a result. The order matters, because the
 * provider's token route accepts a verifier only when it matches the challenge kept by OpenedPage.
 * LoginViaDeeplink(true) ends in a platform session, while LoginViaDeeplink(false) links a wallet
 * to a player already signed in.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "PlatformFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "framework/applinks/AppLinksService.h"
#include "framework/applinks/HttpUtility.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/login/LoginScreen.h"
#include "platform_client/login/WalletLinkButton.h"
#include "platform_client/login/WalletLogin.h"
#include "platform_client/util/SignInCrypto.h"
#include "AppLinksCore.h"
#include "FakeServiceHost.h"
#include "LinkQuery.h"

namespace platformtests {
namespace {

using KorrinSDK::PlatformAuthManager;
using KorrinSDK::WalletLogin;
using KorrinSDK::testing::FakeReply;
using KorrinSDK::testing::QueryValue;
using KorrinSDK::testing::FakeRequest;

// Fixture with a scripted wallet provider beside the platform server. By default the provider
// knows the wallet as unregistered and the platform accepts both the link and the login, so a test
// overrides just the step it wants to fail.
class WalletLoginTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        WalletLogin::Configure("wallet-client-id-0123456789abcdef", wallet_.Url(""));
        // The provider issues tokens only for its code, with the verifier of the page's challenge.
        wallet_.Serve("POST", "/oauth/token", [this](const FakeRequest& request) {
            const auto form = Velloran::HttpUtility::ParseQueryString(request.body);
            // challenge_ is written by OpenedPage on the test's side and read here while a token
            // request is answered, so both take mutex_.
            std::lock_guard lock(mutex_);
            const std::string verifier = form.ContainsKey("code_verifier") ? form["code_verifier"] : "";
            // The proof of the S256 method: the SHA-256 of the verifier, in base64url, must equal
            // the challenge sent in the authorize page. A wrong code or a verifier of another flow
            // gets invalid_grant.
            const bool ok = form.ContainsKey("code") && form["code"] == "wallet-code" &&
                            KorrinSDK::SignInCrypto::Base64Url(KorrinSDK::SignInCrypto::Sha256(verifier)) == challenge_;
            return ok ? FakeReply{200, R"({"access_token":"wallet-access","id_token":"wallet-id","wallet_address":"0xW"})"}
                      : FakeReply{400, R"({"error":"invalid_grant"})"};
        });
        // Answering false makes the flow register the wallet as well, which is why a full sign-in
        // shows two requests to /registration.
        wallet_.Script("GET", "/registration", FakeReply{200, R"({"registered":false})"});
        wallet_.Script("POST", "/registration", FakeReply{200, "{}"});
        server_->Script("POST", "imx", FakeReply{200, R"({"message":"ok"})"});
        // Replaces the server's default answer for this route, which holds a url and no tokens.
        server_->Script("POST", "auth/login", FakeReply{200, R"({"accessToken":"access-1","refreshToken":"refresh-1"})"});
        WalletLogin::onWalletLinked.Subscribe([this] { ++linkedEvents_; });
        WalletLogin::onWalletLoginFailed.Subscribe([this] { ++failedEvents_; });
    }
    // The page the SDK opened; remembers its challenge for the provider.
    std::string OpenedPage() {
        EXPECT_TRUE(PumpUntil([] {
            return !engine::Application::openedUrls().empty() &&
                   engine::Application::openedUrls().back().find("/authorize?") != std::string::npos;
        }));
        // The latest page counts, so after a second flow has opened its own page the challenge and
        // state are those of that flow.
        const std::string page = engine::Application::openedUrls().back();
        std::lock_guard lock(mutex_);
        challenge_ = QueryValue(page, "code_challenge");
        return page;
    }
    // Hands the link straight to WalletLogin, without the app-links service. The test of the
    // service further down uses DeliverLink instead.
    void Redirect(const std::string& address) {
        WalletLogin::OnApplink(std::make_shared<Velloran::AppLink>(address), Velloran::AppOpenTrigger::BackFromBackground);
    }
    // The browser step answered as the provider does.
    void AnswerBrowser(const std::string& code = "wallet-code") {
        // OpenedPage runs while the address is being built, so the challenge is in place before
        // the redirect can lead to a token request. The state comes from the page itself; a test
        // that passes another code therefore fails at the provider and not at the state check.
        Redirect("glimmora://korrin/onIMXLinked?code=" + code + "&state=" + QueryValue(OpenedPage(), "state"));
    }
    // Each round of the pump also advances the time by 0.25 seconds, so waits inside the flow run
    // out without real waiting.
    bool Finish(engine::Task<bool> flow) {
        EXPECT_TRUE(PumpUntil([&] {
            Advance(0.25);
            return flow.IsCompleted();
        }));
        return flow.Result();
    }

    KorrinSDK::testing::FakeServiceHost wallet_;
    std::mutex mutex_;
    std::string challenge_;
    int linkedEvents_ = 0;
    int failedEvents_ = 0;
};

TEST_F(WalletLoginTest, AWalletSignInEndsInAPlatformSessionAndTellsThePlatformTheWallet) {
    EXPECT_EQ(WalletLogin::GetWalletAddress(), "");
    engine::Task<bool> flow = WalletLogin::LoginViaDeeplink(true);
    const std::string page = OpenedPage();
    // Searching backwards from position 0 can match just at the start, so this is a prefix test:
    // the page must be on the provider's own address.
    EXPECT_EQ(page.rfind(wallet_.Url("/authorize?"), 0), 0u);
    EXPECT_EQ(QueryValue(page, "code_challenge_method"), "S256");
    EXPECT_EQ(QueryValue(page, "redirect_uri"), "glimmora://korrin/onIMXLinked");

    const std::string state = QueryValue(page, "state");
    // One thing is wrong in each of the three redirects: the state, the host, then the path. The
    // flow must go on waiting after them, as the good redirect below still has to complete it.
    Redirect("glimmora://korrin/onIMXLinked?code=wallet-code&state=forged");
    Redirect("glimmora://evil/onIMXLinked?code=wallet-code&state=" + state);
    Redirect("glimmora://korrin/somewhere?code=wallet-code&state=" + state);
    Step(3);
    EXPECT_EQ(wallet_.CountOf("/oauth/token"), 0u) << "only the pending state at the exact address is taken";
    EXPECT_FALSE(flow.IsCompleted());

    Redirect("glimmora://korrin/onIMXLinked?code=wallet-code&state=" + state);
    EXPECT_TRUE(Finish(flow));
    EXPECT_EQ(wallet_.CountOf("/oauth/token"), 1u);
    // One GET that finds the wallet unregistered and one POST that registers it.
    EXPECT_EQ(wallet_.CountOf("/registration"), 2u) << "asked, then registered";
    EXPECT_EQ(WalletLogin::GetWalletAddress(), "0xW");
    EXPECT_EQ(PlatformAuthManager::GetAccessToken(), "access-1");
    EXPECT_TRUE(PlatformAuthManager::isLoggedIn);
    ASSERT_EQ(server_->CountOf("POST", "auth/login"), 1u);
    for (const auto& request : server_->Requests()) {
        if (request.route == "auth/login") {
            // The whole text is compared, so the order of the fields matters too. confirm is false
            // on this first login; it turns true after the player agrees to sign up.
            EXPECT_EQ(request.body, R"({"method":"imx","token":"wallet-access","gameId":"glimmora","confirm":false})");
        }
        if (request.route == "imx" && request.method == "POST") {
            EXPECT_EQ(request.body, R"({"accessToken":"wallet-access"})");
        }
    }
    EXPECT_EQ(server_->CountOf("POST", "imx"), 1u) << "the wallet is told once";

    // The same redirect was valid a moment ago, but its state is no longer pending once the flow
    // has used it.
    Redirect("glimmora://korrin/onIMXLinked?code=wallet-code&state=" + state);
    Step(3);
    EXPECT_EQ(wallet_.CountOf("/oauth/token"), 1u) << "a replayed redirect is ignored";
    // The wallet's access token must not show up anywhere in the log.
    EXPECT_EQ(AllLogText().find("wallet-access"), std::string::npos);
}

TEST_F(WalletLoginTest, AFailedLinkIsReportedAsFailed) {
    // A link needs a player who is signed in, so the tokens and the flag are set here without a
    // wallet flow.
    SignInTokens();
    PlatformAuthManager::isLoggedIn = true;
    server_->Script("POST", "imx", FakeReply{500, R"({"message":"down"})"});
    engine::Task<bool> failed = WalletLogin::LoginViaDeeplink(false);
    AnswerBrowser();
    EXPECT_FALSE(Finish(failed));
    // Longer than the 2.5 seconds after which a link is announced, so a late event would be seen.
    Advance(4);
    EXPECT_EQ(linkedEvents_, 0) << "no wallet was linked";

    server_->Script("POST", "imx", FakeReply{200, R"({"message":"ok"})"});
    engine::Task<bool> linked = WalletLogin::LoginViaDeeplink(false);
    AnswerBrowser();
    EXPECT_TRUE(Finish(linked));
    Advance(3);
    EXPECT_EQ(linkedEvents_, 1) << "raised once, 2.5 seconds after the link";
    EXPECT_EQ(failedEvents_, 0) << "a link is no sign-in";
}

// Starting a flow ends the one still waiting, with false as its result and one failure event. The
// second flow then succeeds without adding to the count, and the refused code in the third raises
// it from 1 to 2.
TEST_F(WalletLoginTest, EachFlowHasItsOwnResult) {
    engine::Task<bool> first = WalletLogin::LoginViaDeeplink(true);
    OpenedPage();
    engine::Task<bool> second = WalletLogin::LoginViaDeeplink(true);
    ASSERT_TRUE(PumpUntil([&] { return first.IsCompleted(); }));
    EXPECT_FALSE(first.Result()) << "the abandoned flow ends without a sign-in";
    EXPECT_EQ(failedEvents_, 1);
    AnswerBrowser();
    EXPECT_TRUE(Finish(second));

    engine::Task<bool> badCode = WalletLogin::LoginViaDeeplink(true);
    AnswerBrowser("stolen-code");
    EXPECT_FALSE(Finish(badCode)) << "a later flow does not inherit the earlier success";
    EXPECT_EQ(failedEvents_, 2) << "the login screen unlocks its buttons";
}

// A 404 from the login means the wallet has no account yet: the login screen shows its question
// and the flow stays open. Yes sends the login again with confirm set to true. A 401 is a plain
// refusal, ending the flow with the one failure event of this test.
TEST_F(WalletLoginTest, AnUnknownWalletIsOfferedTheSignUpAndOtherRefusalsFail) {
    auto* object = engine::GameObject::Create("Login");
    auto* screen = object->AddComponent<KorrinSDK::LoginScreen>();
    screen->confirmSignUp = engine::GameObject::Create("Confirm");
    screen->confirmSignUp->SetActive(false);
    screen->signUpYes = engine::GameObject::Create("Yes")->AddComponent<engine::Button>();

    server_->Script("POST", "auth/login", FakeReply{404, R"({"message":"no account"})"});
    engine::Task<bool> flow = WalletLogin::LoginViaDeeplink(true);
    AnswerBrowser();
    ASSERT_TRUE(PumpUntil([&] { return screen->confirmSignUp->activeSelf(); }));
    EXPECT_FALSE(flow.IsCompleted()) << "the flow waits for the player's answer";
    EXPECT_EQ(failedEvents_, 0);

    // The new answer has to be in place before the click, since the click leads to the second
    // login request.
    server_->Script("POST", "auth/login", FakeReply{200, R"({"accessToken":"access-1","refreshToken":"refresh-1"})"});
    screen->signUpYes->onClick.Invoke();
    EXPECT_FALSE(screen->confirmSignUp->activeSelf());
    EXPECT_TRUE(Finish(flow));
    bool confirmed = false;
    for (const auto& request : server_->Requests()) {
        // The login request sent before the question is in the list too, so the loop looks for one
        // that carries confirm as true.
        if (request.route == "auth/login" && engine::Json::parse(request.body)["confirm"] == true) confirmed = true;
    }
    EXPECT_TRUE(confirmed);

    server_->Script("POST", "auth/login", FakeReply{401, R"({"message":"refused"})"});
    engine::Task<bool> refused = WalletLogin::LoginViaDeeplink(true);
    AnswerBrowser();
    EXPECT_FALSE(Finish(refused));
    EXPECT_EQ(failedEvents_, 1);
}

// An empty client id and then an http address: both flows end with false before a page is opened,
// so the player is not sent to a browser for nothing.
TEST_F(WalletLoginTest, WithoutTheProvidersSettingsTheFlowFailsAtOnce) {
    WalletLogin::Configure("", wallet_.Url(""));
    EXPECT_FALSE(Finish(WalletLogin::LoginViaDeeplink(true)));
    WalletLogin::Configure("client", "http://127.0.0.1:1");
    EXPECT_FALSE(Finish(WalletLogin::LoginViaDeeplink(false)));
    EXPECT_TRUE(wallet_.Requests().empty());
    EXPECT_TRUE(engine::Application::openedUrls().empty());
}

TEST_F(WalletLoginTest, TheRedirectArrivesThroughTheAppLinksServiceWhileAFlowRuns) {
    KorrinSDK::testing::StartAppLinksCore();
    // Initialize may return before the core is ready, and a link needs its service running, so the
    // test pumps until then.
    ASSERT_TRUE(PumpUntil([] { return Velloran::Core::IsInitialized(); }));
    engine::Task<bool> flow = WalletLogin::LoginViaDeeplink(true);
    const std::string state = QueryValue(OpenedPage(), "state");
    // Right scheme and host but another path: the link passes through the service and must leave
    // the flow waiting for its own redirect.
    KorrinSDK::testing::DeliverLink("glimmora://korrin/elsewhere?x=1");
    Step(3);
    KorrinSDK::testing::DeliverLink("glimmora://korrin/onIMXLinked?code=wallet-code&state=" + state);
    EXPECT_TRUE(Finish(flow)) << "an unrelated link does not end the wait for the redirect";
    KorrinSDK::testing::StopAppLinksCore();
}

// LoginToWalletViaBrowser stops after the provider's part: tokens and registration, with no
// request to the platform. The logout forgets the tokens and opens the provider's logout page,
// which is told where to return to.
TEST_F(WalletLoginTest, AWalletConnectionWithoutThePlatformAndTheLogout) {
    engine::Task<bool> connected = WalletLogin::LoginToWalletViaBrowser();
    AnswerBrowser();
    EXPECT_TRUE(Finish(connected));
    EXPECT_EQ(Await(WalletLogin::GetWalletAccessToken()), "wallet-access");
    EXPECT_EQ(Await(WalletLogin::GetWalletIDToken()), "wallet-id");
    EXPECT_EQ(wallet_.CountOf("/registration"), 2u);
    EXPECT_TRUE(server_->Requests().empty()) << "the platform is not involved";

    Await(WalletLogin::LogoutWalletPKCE());
    EXPECT_EQ(Await(WalletLogin::GetWalletAccessToken()), "");
    const std::string page = engine::Application::openedUrls().back();
    EXPECT_EQ(page.rfind(wallet_.Url("/logout?"), 0), 0u);
    EXPECT_EQ(QueryValue(page, "returnTo"), "glimmora://korrin/onIMXLogout");
}

TEST_F(WalletLoginTest, TheLinkButtonSignsInFirstAndHidesItsPanelOnceLinked) {
    auto* object = engine::GameObject::Create("WalletLink");
    // The object stays inactive while button and panel are assigned, so both are set by the time
    // the component becomes active.
    object->SetActive(false);
    auto* button = object->AddComponent<KorrinSDK::WalletLinkButton>();
    button->button = object->AddComponent<engine::Button>();
    button->panel = engine::GameObject::Create("Offer");
    object->SetActive(true);

    // The first click comes without a session, so it starts the platform sign-in and opens no
    // wallet page. The second comes with one and runs the link, and the panel disappears when that
    // is done.
    button->button->onClick.Invoke();
    EXPECT_TRUE(ServerReceives("GET", "Users/Me", 1)) << "not signed in: the sign-in starts";
    Step(3);
    EXPECT_TRUE(engine::Application::openedUrls().empty()) << "and no wallet flow";

    PlatformAuthManager::isLoggedIn = true;
    SignInTokens();
    button->button->onClick.Invoke();
    AnswerBrowser();
    EXPECT_TRUE(PumpUntil([&] {
        Advance(0.25);
        return !button->panel->activeSelf();
    }));
    EXPECT_EQ(linkedEvents_, 1);
}

}  // namespace
}  // namespace platformtests
