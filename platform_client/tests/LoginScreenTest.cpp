/*
 * Drives the login panel through its buttons and input fields against a fake platform server,
 * covering the e-mail passcode, the provider list, the wallet and the linking of a games-service
 * guest. The fixture creates the objects the panel refers to, activates it and shows it, so a test
 * starts at the choice between login and sign-up. Tests either press a button and pump until the
 * effect shows, or await the handler itself. They then compare the visible view, the error text
 * and the last body sent to a route. Messages that appear after a delay are tested by advancing
 * time to just before and just after it.
 */
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "framework/applinks/AppLinksService.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/images/RemoteImageCache.h"
#include "platform_client/login/IdentitySignIn.h"
#include "platform_client/login/LoginProviderButton.h"
#include "platform_client/login/LoginScreen.h"
#include "platform_client/login/WalletLogin.h"
#include "platform_features/popup/MessagePopup.h"
#include "platform_features/tests/MessagePopupRig.h"
#include "FakeServiceHost.h"
#include "LinkQuery.h"

namespace platformtests {
namespace {

using KorrinSDK::LoginProviderButton;
using KorrinSDK::LoginRoute;
using KorrinSDK::LoginScreen;
using KorrinSDK::PlatformAuthManager;
using KorrinSDK::testing::FakeReply;
using engine::GameObject;

// A provider button's object: the button, the logo and the label.
LoginProviderButton* MakeProviderButton(const std::string& name) {
    GameObject* object = GameObject::Create(name);
    auto* button = object->AddComponent<LoginProviderButton>();
    button->button = object->AddComponent<engine::Button>();
    button->logo = object->AddComponent<engine::RawImage>();
    GameObject* label = GameObject::Create(name + "Label");
    label->transform()->SetParent(object->transform());
    button->displayText = label->AddComponent<engine::Text>();
    return button;
}

class LoginScreenTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        GameObject* object = GameObject::Create("Login");
        // The object stays inactive while its references are assigned, so that its activation at
        // the end of the wiring finds them all in place.
        object->SetActive(false);
        screen_ = object->AddComponent<LoginScreen>();
        auto view = [](const char* name) { return engine::Ref<GameObject>(GameObject::Create(name)); };
        auto button = [](const char* name) { return engine::Ref<engine::Button>(GameObject::Create(name)->AddComponent<engine::Button>()); };
        screen_->selectSetup = view("Select");
        screen_->loginSetup = view("Providers");
        screen_->emailSetup = view("Email");
        screen_->codeSetup = view("Code");
        screen_->confirmSignUp = view("Confirm");
        screen_->signUpYes = button("Yes");
        screen_->emailInput = GameObject::Create("EmailInput")->AddComponent<engine::InputField>();
        screen_->codeInput = GameObject::Create("CodeInput")->AddComponent<engine::InputField>();
        screen_->codeInstructions = GameObject::Create("Instructions")->AddComponent<engine::Text>();
        // Two fields are needed to tell whether a message reaches all of them or just the first.
        screen_->errorMessages = {GameObject::Create("Error1")->AddComponent<engine::Text>(),
                                  GameObject::Create("Error2")->AddComponent<engine::Text>()};
        screen_->getPasscodeButton = button("GetCode");
        screen_->verifyPassCodeButton = button("Verify");
        screen_->loginButton = button("LoginRoute");
        screen_->signupButton = button("SignupRoute");
        screen_->backButtons = {button("Back")};
        screen_->imxLoginButton = MakeProviderButton("Wallet");
        screen_->korrinLoginButton = MakeProviderButton("Email");
        // The template is kept inactive, so it does not count as a button on offer; the provider
        // buttons appear in items once the list has loaded.
        LoginProviderButton* templateButton = MakeProviderButton("Template");
        templateButton->gameObject()->SetActive(false);
        screen_->templateLoginButton = templateButton;
        screen_->gridBuilder = GameObject::Create("Grid")->AddComponent<PlatformGroupedListBuilder>();
        // The notice is its own panel and starts hidden, so a test can read from activeSelf
        // whether the screen has opened it.
        auto* failed = GameObject::Create("FailedToOpen")->AddComponent<UIDescriptorBox>();
        failed->panel = failed->gameObject();
        failed->gameObject()->SetActive(false);
        screen_->failedToOpenUI = failed;
        object->SetActive(true);
        popup_ = popuprig::MakeMessagePopup();
        // A correct code is the default here. Tests of a refusal script this route again.
        server_->Script("POST", "auth/verifyOTP", FakeReply{200, R"({"accessToken":"access-1","refreshToken":"refresh-1"})"});
        screen_->Show(false);
    }
    void Type(engine::InputField* field, const std::string& text) { field->set_text(text); }
    // Reads the second field on purpose: a message written to the first field alone would be
    // missed here and fail the test.
    std::string Error() const { return screen_->errorMessages[1]->text(); }
    // Searches from the newest request backwards, because a route can be called more than once in
    // a test. If no request went to it, the result is a null value, which equals none of the
    // expected bodies.
    engine::Json LastBody(const std::string& route) const {
        // The list is held in a local first, so that rbegin and rend belong to the same container
        // even if each call hands out a new one.
        const auto requests = server_->Requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            if (it->route == route) return engine::Json::parse(it->body);
        }
        return nullptr;
    }

    LoginScreen* screen_ = nullptr;
    MessagePopup* popup_ = nullptr;
};

TEST_F(LoginScreenTest, APasscodeSignInGoesFromTheAddressToTheCodeToTheSession) {
    screen_->korrinLoginButton->button->onClick.Invoke();
    EXPECT_TRUE(screen_->emailSetup->activeSelf());
    EXPECT_FALSE(screen_->selectSetup->activeSelf());

    // The three inputs lack a dot in the domain, lack the @, and are empty. The expected message
    // is compared letter for letter with the panel's own spelling.
    for (const char* refused : {"player@example", "player.example.com", ""}) {
        Type(screen_->emailInput.get(), refused);
        screen_->getPasscodeButton->onClick.Invoke();
        // The click hands back nothing to wait for, so a few frames are run before the error is
        // read.
        Step(2);
        EXPECT_EQ(Error(), "please enter a vaid email address") << refused;
    }
    // All three refusals were decided locally, before anything was sent.
    EXPECT_TRUE(server_->Requests().empty());

    Type(screen_->emailInput.get(), "player@example.com");
    // Awaiting the handler lets the test continue exactly when the request is done. Its argument
    // arrives in the body as confirm.
    Await(screen_->OnClickGetPasscode(false));
    EXPECT_EQ(LastBody("auth/login"),
              engine::Json::parse(R"({"method":"korrinId","korrinId":"player@example.com","gameId":"glimmora","confirm":false})"));
    EXPECT_TRUE(screen_->codeSetup->activeSelf());
    EXPECT_EQ(screen_->codeInstructions->text(), "An email with your one time passcode was sent to: player@example.com");

    // Four and six characters are both refused, which pins the accepted length to five.
    for (const char* refused : {"1234", "123456"}) {
        Type(screen_->codeInput.get(), refused);
        Await(screen_->OnClickVerifyCode());
        EXPECT_EQ(Error(), "please enter a vaid code") << refused;
    }
    EXPECT_EQ(server_->CountOf("POST", "auth/verifyOTP"), 0u);
    // Only the length counts: letters, a dash and a trailing space make five characters and pass.
    // The text is sent untrimmed, once as code and once as otpCode.
    Type(screen_->codeInput.get(), "a1-B ");
    Await(screen_->OnClickVerifyCode());
    EXPECT_EQ(LastBody("auth/verifyOTP"),
              engine::Json::parse(R"({"method":"korrinId","korrinId":"player@example.com","gameId":"glimmora","code":"a1-B ","otpCode":"a1-B "})"));
    EXPECT_EQ(PlatformAuthManager::GetAccessToken(), "access-1");
    EXPECT_FALSE(screen_->gameObject()->activeSelf()) << "the panel closes";
    // Completing the sign-in also starts a request for the player's profile, which the test has to
    // wait for because nothing awaits it.
    EXPECT_TRUE(ServerReceives("GET", "Users/Me", 1));
}

TEST_F(LoginScreenTest, AnUnknownAddressIsOfferedTheSignUpAndOtherRefusalsShowThePlatformsMessage) {
    screen_->ShowEmailEntry();
    Type(screen_->emailInput.get(), "new@example.com");
    // A 404 from this route means that the address has no account. The panel then offers the
    // sign-up as well as showing the message, and releases the button for another try.
    server_->Script("POST", "auth/login", FakeReply{404, R"({"message":"no account"})"});
    Await(screen_->OnClickGetPasscode(false));
    EXPECT_TRUE(screen_->confirmSignUp->activeSelf());
    EXPECT_EQ(Error(), "Error: no account");
    EXPECT_TRUE(screen_->getPasscodeButton->interactable());

    server_->Script("POST", "auth/login", FakeReply{200, R"({"message":"sent"})"});
    // Agreeing repeats the passcode request for the same address with confirm set to true. That
    // makes two calls to auth/login, counting the refused one.
    screen_->signUpYes->onClick.Invoke();
    EXPECT_FALSE(screen_->confirmSignUp->activeSelf());
    ASSERT_TRUE(ServerReceives("POST", "auth/login", 2));
    EXPECT_EQ(LastBody("auth/login")["confirm"], true);
    EXPECT_TRUE(PumpUntil([&] { return screen_->codeSetup->activeSelf(); }));

    // Replaces the good reply from SetUp. After the refusal the verify button works again and no
    // token has been stored, so the player can enter another code.
    server_->Script("POST", "auth/verifyOTP", FakeReply{401, R"({"message":"wrong code"})"});
    Type(screen_->codeInput.get(), "00000");
    Await(screen_->OnClickVerifyCode());
    EXPECT_EQ(Error(), "Error: wrong code");
    EXPECT_EQ(screen_->errorMessages[0]->text(), Error()) << "every error field shows it";
    EXPECT_TRUE(screen_->verifyPassCodeButton->interactable());
    EXPECT_EQ(PlatformAuthManager::GetAccessToken(), "");

    screen_->backButtons[0]->onClick.Invoke();
    EXPECT_TRUE(screen_->selectSetup->activeSelf());
    // Going back also clears the message, so an old refusal does not follow the player into the
    // next attempt.
    EXPECT_EQ(Error(), "");
}

TEST_F(LoginScreenTest, AGamesServiceGuestLinksTheAccountInstead) {
    // Together with the GUEST role, this makes the panel verify the code on a linking route
    // instead of auth/verifyOTP.
    PlatformAuthManager::SetGooglePlayLogin(1);
    server_->SetUserRole("GUEST");  // the sign-in after each code keeps the player a guest
    struct Case {
        LoginRoute route;
        const char* verifyPath;
    };
    // The chosen route decides the path: LOGIN verifies on auth/linkGuest and SIGNUP on auth/link.
    // Both passes run in one fixture, and the count stays at 1 because their paths differ.
    for (const Case& c : {Case{LoginRoute::LOGIN, "auth/linkGuest"}, Case{LoginRoute::SIGNUP, "auth/link"}}) {
        server_->Script("POST", c.verifyPath, FakeReply{200, R"({"accessToken":"access-1","refreshToken":"refresh-1"})"});
        // The route is set directly, which skips loading the provider list that a press of the
        // route button would start.
        screen_->currentRoute = c.route;
        Type(screen_->emailInput.get(), "guest@example.com");
        Await(screen_->OnClickGetPasscode(false));
        EXPECT_EQ(LastBody("auth/login")["korrinId"], "guest@example.com");
        Type(screen_->codeInput.get(), "12345");
        Await(screen_->OnClickVerifyCode());
        EXPECT_EQ(server_->CountOf("POST", c.verifyPath), 1u) << c.verifyPath;
    }
    EXPECT_EQ(server_->CountOf("POST", "auth/verifyOTP"), 0u);
}

TEST_F(LoginScreenTest, TheProviderListBecomesDressedButtonsThatStartTheProviderSignIn) {
    // The icons come from a host of their own, since providerIcon holds a complete URL and not a
    // platform route.
    KorrinSDK::testing::FakeServiceHost icons;
    engine::Texture2D logo(4, 4);
    // The body has to be a real PNG, because the test later waits for a texture made from the
    // downloaded bytes.
    const std::vector<uint8_t> png = logo.EncodeToPNG();
    icons.Script("GET", "/twitch.png", FakeReply{200, std::string(png.begin(), png.end())});
    // Four entries give three buttons: the first discord entry is dropped, twitch comes first, the
    // second discord entry follows, and apple is last.
    engine::Json config = engine::Json::array();
    config.push_back({{"provider", "discord"}});
    config.push_back({{"provider", "twitch"},
                      {"authUrl", "https://id.example/authorize"},
                      {"UIParameters", {{"providerIcon", icons.Url("/twitch.png")}, {"buttonCol", "#FF0000"}}}});
    config.push_back({{"provider", "discord"}, {"UIParameters", {{"buttonCol", "white"}}}});
    config.push_back({{"provider", "apple"}, {"UIParameters", {{"buttonCol", "not a colour"}}}});
    server_->Script("GET", "auth/getConfig", FakeReply{200, config.dump()});

    screen_->loginButton->onClick.Invoke();
    // The button is locked while the provider list is being fetched.
    EXPECT_FALSE(screen_->loginButton->interactable());
    ASSERT_TRUE(PumpUntil([&] { return screen_->items.size() == 3; }));
    EXPECT_TRUE(screen_->loginSetup->activeSelf());
    EXPECT_FALSE(screen_->selectSetup->activeSelf());

    // A Ref tests false once its object has been destroyed, which is what the end of this test
    // relies on.
    engine::Ref<LoginProviderButton> twitch = screen_->items[0];
    EXPECT_EQ(twitch->displayText->text(), "twitch");
    EXPECT_EQ(twitch->displayText->color(), engine::Color::white) << "white reads on red";
    EXPECT_EQ(twitch->button->colors().normalColor, engine::Color(1, 0, 0, 1));
    // The pressed colour is the normal one darkened by 20 percent: red goes from 1 to 0.8 and
    // alpha stays 1.
    EXPECT_EQ(twitch->button->colors().pressedColor, engine::Color(0.8f, 0, 0, 1));
    EXPECT_EQ(twitch->route, LoginRoute::LOGIN);
    EXPECT_EQ(screen_->items[1]->displayText->text(), "discord") << "only the first discord entry is dropped";
    EXPECT_EQ(screen_->items[1]->displayText->color(), engine::Color::black);
    // A colour that cannot be parsed falls back to white and logs an error naming the provider, so
    // one bad entry does not cost the player the button.
    EXPECT_EQ(screen_->items[2]->button->colors().normalColor, engine::Color::white);
    EXPECT_GE(Logged(engine::LogType::Error, "could not parse hex to color not a colour from auth: apple"), 1u);
    EXPECT_TRUE(PumpUntil([&] { return twitch->logo->texture() != nullptr; })) << "the icon is downloaded";

    twitch->button->onClick.Invoke();
    twitch->button->onClick.Invoke();
    EXPECT_EQ(engine::Application::openedUrls().size(), 1u) << "the first press disables the button";
    // rfind with position 0 is a test for a prefix. The value of the nonce is not compared.
    EXPECT_EQ(engine::Application::openedUrls()[0].rfind("https://id.example/authorize?nonce=", 0), 0u);
    // One press locks the other providers and the wallet too, so that two sign-ins cannot be
    // started side by side.
    for (const auto& item : screen_->items) EXPECT_FALSE(item->button->interactable());
    EXPECT_FALSE(screen_->imxLoginButton->button->interactable());
    // No sign-in was completed here, so the buttons come back by themselves after a few seconds.
    Advance(5.5);
    for (const auto& item : screen_->items) EXPECT_TRUE(item->button->interactable());

    screen_->Show(false);
    screen_->OnClickSignup();
    // The wait looks at the route of the first item and not at the number of items: the old list
    // also held three, so a wait for three could end before the new list is there.
    ASSERT_TRUE(PumpUntil([&] { return !screen_->items.empty() && screen_->items[0]->route == LoginRoute::SIGNUP; }));
    Step(1);
    EXPECT_FALSE(twitch) << "the earlier buttons are destroyed";
    EXPECT_EQ(screen_->items.size(), 3u);
}

TEST_F(LoginScreenTest, AProviderPageThatDoesNotComeBackShowsTheNotice) {
    screen_->OnProviderLoginStarted();
    // Losing and regaining focus stands for the player going to the provider's page and coming
    // back.
    engine::Engine::SetFocused(false);
    engine::Engine::SetFocused(true);
    Advance(2.5);
    EXPECT_TRUE(screen_->failedToOpenUI->gameObject()->activeSelf());

    // Hidden by hand, since the last check would otherwise still see the notice from the first
    // half.
    screen_->failedToOpenUI->gameObject()->SetActive(false);
    screen_->OnProviderLoginStarted();
    // Set after the start and before the focus change, as a sign-in completed during the trip
    // would do it. The same focus sequence then leaves the notice closed.
    screen_->loginCompleted = true;
    engine::Engine::SetFocused(false);
    engine::Engine::SetFocused(true);
    Advance(2.5);
    EXPECT_FALSE(screen_->failedToOpenUI->gameObject()->activeSelf());
}

TEST_F(LoginScreenTest, ASignInShowsTheAccountLinkedMessageTwoSecondsLaterWhileThePanelExists) {
    screen_->OnClickLogin();
    PlatformAuthManager::onLoggedIn.Raise();
    // The checks lie on both sides of the two-second delay: at 1.5 seconds nothing is shown, and
    // at 2.5 the message is.
    Advance(1.5);
    EXPECT_FALSE(popuprig::IsShown(popup_));
    Advance(1);
    EXPECT_TRUE(popuprig::IsShown(popup_));
    EXPECT_EQ(popuprig::ShownKind(popup_), "PLAY_GAMES_LOGIN_SUCCESS");
    EXPECT_EQ(popuprig::ShownDescription(popup_).rfind("Account linked!", 0), 0u);
    EXPECT_FALSE(screen_->gameObject()->activeSelf());
    // Closing the message gives the second half a hidden popup to start from; otherwise its final
    // check would say nothing.
    popuprig::PressMain(popup_);
    EXPECT_FALSE(popuprig::IsShown(popup_));

    screen_->OnClickLogin();
    PlatformAuthManager::onLoggedIn.Raise();
    // The panel is destroyed while its message is still pending, and three seconds then pass the
    // moment at which it would have appeared.
    engine::Object::Destroy(screen_->gameObject());
    Advance(3);
    EXPECT_FALSE(popuprig::IsShown(popup_)) << "no message for a panel that is gone";
}

TEST_F(LoginScreenTest, TheWalletButtonLocksTheButtonsUntilTheWalletSignInFails) {
    KorrinSDK::testing::FakeServiceHost wallet;
    // The wallet host refuses the exchange of the code, which is the failure that has to release
    // the buttons.
    wallet.Script("POST", "/oauth/token", FakeReply{400, R"({"error":"invalid_grant"})"});
    // Has to come before the press, because the press already opens the sign-in page at the
    // configured host.
    KorrinSDK::WalletLogin::Configure("wallet-client", wallet.Url(""));
    screen_->imxLoginButton->button->onClick.Invoke();
    EXPECT_FALSE(screen_->imxLoginButton->button->interactable());
    ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
    // The state is created during the press, so the test reads it from the opened URL and returns
    // it in the link, as the wallet page would.
    const std::string state = KorrinSDK::testing::QueryValue(engine::Application::openedUrls()[0], "state");
    KorrinSDK::WalletLogin::OnApplink(
        std::make_shared<Velloran::AppLink>("glimmora://korrin/onIMXLinked?code=c&state=" + state),
        Velloran::AppOpenTrigger::BackFromBackground);
    EXPECT_TRUE(PumpUntil([&] { return screen_->imxLoginButton->button->interactable(); }))
        << "a refused wallet sign-in unlocks the buttons";
}

TEST(LoginProviderButtonTest, ColoursRoutesAndAnUnsetButton) {
    engine::testing::LogCapture log;
    struct Shade {
        engine::Color color;
        float percent;
        engine::Color expected;
    };
    // Darken scales the colour channels and leaves alpha alone: 20 percent turns 1 into 0.8 and
    // 0.5 into 0.4 with alpha still 0.5, and 100 percent gives black that is still opaque.
    for (const Shade& s : {Shade{{1, 0.5f, 0, 0.5f}, 20, {0.8f, 0.4f, 0, 0.5f}}, Shade{{1, 1, 1, 1}, 100, {0, 0, 0, 1}}})
        EXPECT_EQ(LoginProviderButton::Darken(s.color, s.percent), s.expected);
    // SIGNUP and LOGIN share one text. A value outside the enumeration gives an empty text.
    EXPECT_EQ(LoginProviderButton::RouteText(LoginRoute::SIGNUP), "login");
    EXPECT_EQ(LoginProviderButton::RouteText(LoginRoute::LOGIN), "login");
    EXPECT_EQ(LoginProviderButton::RouteText(LoginRoute::LINK), "link");
    EXPECT_EQ(LoginProviderButton::RouteText(static_cast<LoginRoute>(7)), "");
}

}  // namespace
}  // namespace platformtests
