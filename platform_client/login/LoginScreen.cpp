/*
 * Moves the player between the sign-in views by switching scene objects on and off. Show resets to
 * the route choice, ChooseRoute stores the route that GetConfig hands to the provider buttons, and
 * the e-mail path runs from OnClickGetPasscode through ShowCodeEntry to OnClickVerifyCode. The
 * e-mail path stores the tokens and hides the panel itself; provider and wallet sign-ins report
 * back through PlatformAuthManager::onLoggedIn, so that event is subscribed before either can
 * start. Network waits and delayed actions hold a Ref to the panel and test it before touching
 * members, because the panel may be destroyed meanwhile.
 */
#include "platform_client/login/LoginScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/ui/LayoutElement.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/login/IdentitySignIn.h"
#include "platform_client/login/WalletLogin.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/services/PlatformFacades.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/ExternalAddress.h"
#include "platform_features/popup/MessagePopup.h"

namespace KorrinSDK {
namespace {

// Replaced by each panel that wakes; OnDestroy clears it only when it still refers to the panel
// being destroyed.
engine::Ref<LoginScreen> current;

// Scene references may be unassigned, so both overloads skip a null one and callers need no check
// of their own.
void SetInteractable(const engine::Ref<engine::Button>& button, bool value) {
    if (button) button->set_interactable(value);
}

void SetInteractable(const engine::Ref<engine::InputField>& input, bool value) {
    if (input) input->set_interactable(value);
}

// `confirm` is false on the first request. It turns true when the player accepts the offer that
// follows a 404, and the same request is then sent again.
engine::Json PasscodeBody(const std::string& address, bool confirm) {
    engine::Json body = engine::Json::object();
    body["method"] = "korrinId";
    body["korrinId"] = address;
    body["gameId"] = KorrinSettings::GetGameId();
    body["confirm"] = confirm;
    return body;
}

// The code goes out under both "code" and "otpCode" with the same value. `address` has to be the
// one the passcode was requested for, so the caller passes the stored email and not the current
// text of the input.
engine::Json CodeBody(const std::string& address, const std::string& code) {
    engine::Json body = engine::Json::object();
    body["method"] = "korrinId";
    body["korrinId"] = address;
    body["gameId"] = KorrinSettings::GetGameId();
    body["code"] = code;
    body["otpCode"] = code;
    return body;
}

}  // namespace

LoginScreen* LoginScreen::instance() {
    return current.get();
}

void LoginScreen::Awake() {
    // Set before the base class wakes, so instance() already returns this panel to whatever
    // PlatformPanel::Awake runs.
    current = engine::Ref<LoginScreen>(this);
    PlatformPanel::Awake();
    Rebind();
    SetActive(confirmSignUp, false);
    IdentitySignIn::onAccountNotFound.Subscribe(this, [this] { AskToConfirmSignUp(); });
    PollAllowLink();
}

void LoginScreen::Rebind() {
    // Clears a button's listeners before adding the handler, so a press calls it once even if
    // Rebind runs again. Buttons missing from the scene are skipped.
    auto bind = [this](const engine::Ref<engine::Button>& button, void (LoginScreen::*handler)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, [this, handler] { (this->*handler)(); });
    };
    if (imxLoginButton) bind(imxLoginButton->button, &LoginScreen::OnClickWalletLogin);
    if (korrinLoginButton) bind(korrinLoginButton->button, &LoginScreen::ShowEmailEntry);
    // Bound by hand because bind takes only handlers without parameters that return void;
    // OnClickGetPasscode needs its `confirmed` argument, and OnClickVerifyCode below returns a
    // Task.
    if (getPasscodeButton) {
        getPasscodeButton->onClick.RemoveAllListeners();
        getPasscodeButton->onClick.AddListener(this, [this] { OnClickGetPasscode(false); });
    }
    if (emailInput) emailInput->onSubmit.AddListener(this, [this](std::string) { OnClickGetPasscode(false); });
    if (verifyPassCodeButton) {
        verifyPassCodeButton->onClick.RemoveAllListeners();
        verifyPassCodeButton->onClick.AddListener(this, [this] { OnClickVerifyCode(); });
    }
    bind(loginButton, &LoginScreen::OnClickLogin);
    bind(signupButton, &LoginScreen::OnClickSignup);
    bind(privacyPolicyButton, &LoginScreen::OpenPrivacyPolicy);
    bind(termsAndCondButton, &LoginScreen::OpenTerms);
    for (const auto& back : backButtons) bind(back, &LoginScreen::OnClickBackButton);
}

void LoginScreen::PollAllowLink() {
    if (PlatformRemoteConfig::GetValue("KORRIN_ALLOW_LINK").first) return;
    engine::Ref<LoginScreen> self(this);
    DelayedInvoker::Schedule([self] {
        if (self) self->PollAllowLink();
    }, 3.0f);
}

void LoginScreen::OnDestroy() {
    // With two panels alive, the older one may be destroyed after the newer one woke; the test
    // keeps it from clearing the newer panel's entry.
    if (current.get() == this) current = nullptr;
    // These events are static and outlive the panel, while the subscribed lambdas capture a bare
    // `this`. An event that gains a subscription elsewhere in the class needs its line here too.
    IdentitySignIn::onSignInError.UnsubscribeAll(this);
    IdentitySignIn::onAccountNotFound.UnsubscribeAll(this);
    WalletLogin::onWalletLoginFailed.UnsubscribeAll(this);
    PlatformAuthManager::onLoggedIn.UnsubscribeAll(this);
}

// Also serves as the back button's action, so going back from any view leads to the route choice
// and not to the previous view. The four buttons are enabled again here because the steps behind
// them disable them, and after a success nothing else turns them back on. The e-mail and code
// inputs are enabled later, when their own views open.
void LoginScreen::Show(bool instant) {
    ++timesShown;
    for (auto* button : {&loginButton, &signupButton, &verifyPassCodeButton, &getPasscodeButton})
        SetInteractable(*button, true);
    SetActive(confirmSignUp, false);
    SetActive(selectSetup, true);
    SetErrors("");
    SetActive(emailSetup, false);
    SetActive(codeSetup, false);
    SetActive(loginSetup, false);
    PanelObject()->SetActive(true);
    PlatformPanel::Show(instant);
}

void LoginScreen::ShowAnimation() {
    PanelObject()->SetActive(true);
    RefreshLayouts();
    if (animator) animator->Play("Show");
}

void LoginScreen::RefreshLayouts() {
    for (const auto& rect : layoutsToRefresh) {
        if (rect) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect.get());
    }
}

void LoginScreen::SetErrors(const std::string& text) {
    for (const auto& field : errorMessages) {
        if (field) field->set_text(text);
    }
}

void LoginScreen::OnClickLogin() {
    ChooseRoute(LoginRoute::LOGIN);
}

void LoginScreen::OnClickSignup() {
    ChooseRoute(LoginRoute::SIGNUP);
}

// Both route buttons stay disabled from here until the next Show, which keeps a second press from
// starting another GetConfig while the first one waits.
void LoginScreen::ChooseRoute(LoginRoute route) {
    currentRoute = route;
    GetConfig();
    SetInteractable(loginButton, false);
    SetInteractable(signupButton, false);
    // Removing the old subscription first keeps a single one per panel; going back and choosing
    // again would otherwise run OnLoggedIn twice for one sign-in.
    PlatformAuthManager::onLoggedIn.UnsubscribeAll(this);
    PlatformAuthManager::onLoggedIn.Subscribe(this, [this] { OnLoggedIn(); });
}

// Leaves the route choice on screen until the configuration has arrived, then switches to the
// provider view and rebuilds its buttons from the template. Nothing changes on screen when no
// configuration comes.
engine::Task<void> LoginScreen::GetConfig() {
    engine::Ref<LoginScreen> self(this);
    std::optional<AuthObjectList> config = co_await KorrinSettings::GetAuthConfig();
    if (!self || !config) co_return;
    std::vector<AuthObject>& providers = config->list;
    // Discord gets no button. Only the first match is erased, and only from this call's own list:
    // with four providers, one of them discord, three copies are built.
    auto discord = std::find_if(providers.begin(), providers.end(), [](const AuthObject& p) { return p.provider == "discord"; });
    if (discord != providers.end()) providers.erase(discord);
    SetActive(selectSetup, false);
    SetActive(loginSetup, true);
    // Buttons of an earlier visit are destroyed first. An entry may already be null if its object
    // went away by other means.
    for (auto& item : items) {
        if (item) engine::Object::Destroy(item->gameObject());
    }
    items.clear();
    if (!gridBuilder || !templateLoginButton) {
        engine::Debug::LogError("login screen: no provider list to fill");
        co_return;
    }
    std::vector<engine::GameObject*> copies =
        gridBuilder->Build(templateLoginButton->gameObject(), static_cast<int>(providers.size()));
    // Stops at the shorter of the two lists, so a builder that returns fewer copies than there are
    // providers is not read past its end.
    for (std::size_t i = 0; i < providers.size() && i < copies.size(); ++i) {
        auto* button = copies[i]->GetComponent<LoginProviderButton>();
        if (!button) continue;
        // The route goes in before the copy is activated, so the button cannot be pressed while it
        // still has its default route, SIGNUP.
        button->route = currentRoute;
        button->Setup(providers[i]);
        copies[i]->SetActive(true);
        button->onClicked.Subscribe(this, [this] { OnProviderLoginStarted(); });
        items.emplace_back(button);
    }
    RefreshLayouts();
}

void LoginScreen::OnClickGoToKorrinIdLogin() {
    if (LoginScreen* screen = instance()) screen->ShowEmailEntry();
}

// Can be entered from the route choice or the provider choice, so the other views are switched off
// whichever was open. The input and button are enabled again because an earlier passcode request
// may have left them disabled.
void LoginScreen::ShowEmailEntry() {
    SetInteractable(emailInput, true);
    SetInteractable(getPasscodeButton, true);
    SetErrors("");
    SetActive(selectSetup, false);
    SetActive(loginSetup, false);
    SetActive(codeSetup, false);
    SetActive(emailSetup, true);
}

// True for a player who came in through Google Play but has no user account yet. For such a player
// the e-mail steps attach an account to the guest, which changes the request paths and the error
// handling.
bool LoginScreen::GuestLinking() const {
    return PlatformAuthManager::IsGooglePlayLogin() && !PlatformAuthManager::IsLoggedInAsUser();
}

engine::Task<void> LoginScreen::OnClickGetPasscode(bool confirmed) {
    engine::Ref<LoginScreen> self(this);
    SetErrors("");
    const std::string address = emailInput ? emailInput->text() : "";
    // A rough check that both characters occur, in any order: "a.b@c" passes, "a@b" is refused.
    // The real decision is left to the platform.
    if (address.find('@') == std::string::npos || address.find('.') == std::string::npos) {
        SetErrors("please enter a vaid email address");
        co_return;
    }
    SetInteractable(emailInput, false);
    SetInteractable(getPasscodeButton, false);
    // Read once before the wait, so that the path and the handling of the answer go by the same
    // state even if the sign-in state changes meanwhile.
    const bool guest = GuestLinking();
    // On the LINK route `confirmed` is dropped and false is sent.
    engine::Json body = PasscodeBody(address, currentRoute == LoginRoute::LINK ? false : confirmed);
    // Only a player who is not such a guest and is on the LINK route gets "auth/link". A guest on
    // LINK, and anyone on LOGIN or SIGNUP, goes to "auth/login".
    const std::string path = guest || currentRoute != LoginRoute::LINK ? "auth/login" : "auth/link";
    auto answer = co_await PlatformApiClient::DoPost<LoginResponse>(path, std::move(body), true, false, false);
    if (!self) co_return;
    if (answer.success) {
        ShowCodeEntry(address);
        co_return;
    }
    // 404 means the platform has no account for this address. Accepting the offer calls this
    // method again with `confirmed` true, which reads the address from the input once more.
    if (answer.code == 404) {
        OfferSignUp([self] {
            if (self) self->OnClickGetPasscode(true);
        });
    }
    SetInteractable(emailInput, true);
    if (guest) {
        if (answer.record) SetErrors("Error: " + answer.record->message);
        co_return;
    }
    SetErrors(answer.record ? "Error: " + answer.record->message : "An error occured, check email and try again");
    SetInteractable(getPasscodeButton, true);
}

void LoginScreen::ShowCodeEntry(const std::string& address) {
    // Kept for OnClickVerifyCode, which must send the same address along with the code.
    email = address;
    SetInteractable(codeInput, true);
    SetErrors("");
    if (codeInstructions) codeInstructions->set_text("An email with your one time passcode was sent to: " + address);
    SetActive(loginSetup, false);
    SetActive(emailSetup, false);
    SetActive(codeSetup, true);
}

// Exchanges the five-character code for tokens. On failure the input and button are enabled again
// for another try; on success the panel closes with them still disabled, and ShowCodeEntry and
// Show enable them later.
engine::Task<void> LoginScreen::OnClickVerifyCode() {
    engine::Ref<LoginScreen> self(this);
    SetErrors("");
    const std::string code = codeInput ? codeInput->text() : "";
    if (code.size() != 5) {
        SetErrors("please enter a vaid code");
        co_return;
    }
    SetInteractable(codeInput, false);
    SetInteractable(verifyPassCodeButton, false);
    const bool guest = GuestLinking();
    engine::Json body = CodeBody(email, code);
    std::string path = "auth/verifyOTP";
    // A guest on LOGIN uses "auth/linkGuest" and a guest on SIGNUP or LINK uses "auth/link"; a
    // player who is not a guest uses "auth/verifyOTP" on every route.
    if (guest) path = currentRoute == LoginRoute::LOGIN ? "auth/linkGuest" : "auth/link";
    auto answer = co_await PlatformApiClient::DoPost<Data::AuthTokenData>(path, std::move(body), true, true, false);
    if (!self) co_return;
    if (answer.success) {
        // Both tokens are stored before LoginUser, so the sign-in it starts finds the new ones.
        PlatformAuthManager::SetAccessToken(answer.record->accessToken);
        PlatformAuthManager::SetRefreshToken(answer.record->refreshToken);
        PlatformAuthManager::LoginUser();
        Hide(true);
        co_return;
    }
    SetInteractable(codeInput, true);
    SetInteractable(verifyPassCodeButton, true);
    if (answer.record) SetErrors("Error: " + answer.record->message);
    if (guest && KorrinSettings::IsDebugMode())
        engine::Debug::LogError("passcode link of the guest account failed with " + std::to_string(answer.code));
}

// Reached by provider and wallet sign-ins. loginCompleted is set at once and not after the delay,
// because the check started by OnApplicationFocus may run within those two seconds and would
// otherwise show the failure box.
void LoginScreen::OnLoggedIn() {
    IdentitySignIn::onSignInError.UnsubscribeAll(this);
    loginCompleted = true;
    engine::Ref<LoginScreen> self(this);
    DelayedInvoker::Schedule([self] {
        if (self) self->ShowLinkedMessage();
    }, 2.0f);
}

void LoginScreen::ShowLinkedMessage() {
    Hide(true);
    MessagePopup::ShowPreset(PresetMessageType::PLAY_GAMES_LOGIN_SUCCESS, std::make_shared<AccountLinkedContent>(), [] {
        if (MessagePopup* popup = MessagePopup::instance()) popup->Hide(true);
    });
}

void LoginScreen::SetProviderButtonsInteractable(bool value) {
    for (const auto& item : items) {
        if (item) SetInteractable(item->button, value);
    }
    if (imxLoginButton) SetInteractable(imxLoginButton->button, value);
}

// Blocks the provider and wallet buttons for five seconds so that a second press does not start a
// parallel sign-in. They come back by timer, since a player who abandons the provider's page may
// cause no event at all.
void LoginScreen::OnProviderLoginStarted() {
    providerLoginPending = true;
    // Each press would otherwise add one more error listener.
    IdentitySignIn::onSignInError.UnsubscribeAll(this);
    IdentitySignIn::onSignInError.Subscribe(this, [this](const std::string& text) { ShowError(text); });
    SetProviderButtonsInteractable(false);
    engine::Ref<LoginScreen> self(this);
    DelayedInvoker::Schedule([self] {
        if (self) self->SetProviderButtonsInteractable(true);
    }, 5.0f);
}

// Detects a provider sign-in that came to nothing. The first return of focus after a provider
// button was pressed clears the pending flag and allows two seconds for onLoggedIn: if it arrives
// after one second no box appears, if it has not arrived after two the box is shown. Later focus
// changes do nothing until another provider button is pressed.
void LoginScreen::OnApplicationFocus(bool focused) {
    if (!focused || !providerLoginPending) return;
    providerLoginPending = false;
    engine::Ref<LoginScreen> self(this);
    DelayedInvoker::Schedule([self] {
        if (self && !self->loginCompleted && self->failedToOpenUI) self->failedToOpenUI->Show();
    }, 2.0f);
}

void LoginScreen::ShowError(const std::string& text) {
    SetErrors(text);
}

void LoginScreen::OfferSignUp(std::function<void()> onYes) {
    SetActive(confirmSignUp, true);
    if (!signUpYes) return;
    // Drops the answer of an earlier offer. The e-mail, provider and wallet sign-ins share this
    // one button, and a leftover listener would confirm the wrong one.
    signUpYes->onClick.RemoveAllListeners();
    engine::Ref<LoginScreen> self(this);
    signUpYes->onClick.AddListener(this, [self, onYes = std::move(onYes)] {
        // Hidden before onYes runs, so that a new offer raised by onYes stays visible.
        if (self) SetActive(self->confirmSignUp, false);
        if (onYes) onYes();
    });
}

void LoginScreen::AskToConfirmSignUp() {
    engine::Ref<LoginScreen> self(this);
    OfferSignUp([self] {
        if (self) self->OnConfirmProviderSignUp();
    });
}

void LoginScreen::OnConfirmProviderSignUp() {
    SetActive(confirmSignUp, false);
    IdentitySignIn::ConfirmSignUp();
}

// Sets no timer of its own, unlike OnProviderLoginStarted: a failed flow unlocks the buttons
// through OnWalletLoginEnded, and a successful one closes the panel through OnLoggedIn.
void LoginScreen::OnClickWalletLogin() {
    // Subscribed before the flow starts: a flow that cannot start fails at once.
    SetProviderButtonsInteractable(false);
    WalletLogin::onWalletLoginFailed.UnsubscribeAll(this);
    WalletLogin::onWalletLoginFailed.Subscribe(this, [this] { OnWalletLoginEnded(); });
    PlatformAuthManager::onLoggedIn.UnsubscribeAll(this);
    PlatformAuthManager::onLoggedIn.Subscribe(this, [this] { OnLoggedIn(); });
    WalletLogin::LoginViaDeeplink(true);
}

void LoginScreen::OnWalletLoginEnded() {
    SetProviderButtonsInteractable(true);
    WalletLogin::onWalletLoginFailed.UnsubscribeAll(this);
}

void LoginScreen::OpenTerms() {
    ExternalAddress::Open(termsUrl);
}

void LoginScreen::OpenPrivacyPolicy() {
    ExternalAddress::Open(privacyPolicyUrl);
}

}  // namespace KorrinSDK

// Registers the scene references and the two page addresses. The run-time state (items,
// currentRoute, the two login flags, email and timesShown) is left out and starts from its
// defaults.
ENGINE_REGISTER(KorrinSDK::LoginScreen, "KorrinSDK.LoginScreen", PlatformPanel) {
    using KorrinSDK::LoginScreen;
    type.Field("imxLoginButton", &LoginScreen::imxLoginButton)
        .Field("korrinLoginButton", &LoginScreen::korrinLoginButton)
        .Field("templateLoginButton", &LoginScreen::templateLoginButton)
        .Field("selectSetup", &LoginScreen::selectSetup)
        .Field("loginSetup", &LoginScreen::loginSetup)
        .Field("emailSetup", &LoginScreen::emailSetup)
        .Field("codeSetup", &LoginScreen::codeSetup)
        .Field("confirmSignUp", &LoginScreen::confirmSignUp)
        .Field("signUpYes", &LoginScreen::signUpYes)
        .Field("emailInput", &LoginScreen::emailInput)
        .Field("codeInput", &LoginScreen::codeInput)
        .Field("codeInstructions", &LoginScreen::codeInstructions)
        .Field("errorMessages", &LoginScreen::errorMessages)
        .Field("getPasscodeButton", &LoginScreen::getPasscodeButton)
        .Field("verifyPassCodeButton", &LoginScreen::verifyPassCodeButton)
        .Field("loginButton", &LoginScreen::loginButton)
        .Field("signupButton", &LoginScreen::signupButton)
        .Field("termsAndCondButton", &LoginScreen::termsAndCondButton)
        .Field("privacyPolicyButton", &LoginScreen::privacyPolicyButton)
        .Field("backButtons", &LoginScreen::backButtons)
        .Field("layoutsToRefresh", &LoginScreen::layoutsToRefresh)
        .Field("gridBuilder", &LoginScreen::gridBuilder)
        .Field("failedToOpenUI", &LoginScreen::failedToOpenUI)
        .Field("termsUrl", &LoginScreen::termsUrl)
        .Field("privacyPolicyUrl", &LoginScreen::privacyPolicyUrl);
}
