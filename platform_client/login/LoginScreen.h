// LoginScreen: the panel through which the player signs in to the platform, creates an account
// there, or attaches one to the games-service guest account. Three ways in: an e-mail address with
// a one-time passcode, one button per identity provider of the platform's sign-in configuration,
// and the wallet. Views follow one another: route choice (selectSetup) -> provider choice
// (loginSetup) -> e-mail entry (emailSetup) -> code entry (codeSetup); confirmSignUp lies over them
// when the platform does not know the player and offers to create the account. Tokens and the
// signed-in state belong to PlatformAuthManager. A PlatformPanel with one static instance; main
// thread; delays run on the delayed-action scheduler in real time and check that the panel still
// exists.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "framework/utility/JsonRecord.h"
#include "platform_client/login/AuthObject.h"
#include "platform_client/login/LoginProviderButton.h"
#include "platform_features/panels/PlatformPanel.h"
#include "platform_features/profile/PlatformGroupedListBuilder.h"
#include "world/ui/SmallPanels.h"

namespace KorrinSDK {

struct LoginResponse {
    std::string message;
};
VELLORAN_JSON_RECORD(LoginResponse, message)

class LoginScreen : public PlatformPanel {
public:
    engine::Ref<LoginProviderButton> imxLoginButton;
    engine::Ref<LoginProviderButton> korrinLoginButton;
    engine::Ref<LoginProviderButton> templateLoginButton;
    engine::Ref<engine::GameObject> selectSetup, loginSetup, emailSetup, codeSetup;
    engine::Ref<engine::GameObject> confirmSignUp;
    engine::Ref<engine::Button> signUpYes;
    engine::Ref<engine::InputField> emailInput, codeInput;
    engine::Ref<engine::Text> codeInstructions;
    std::vector<engine::Ref<engine::Text>> errorMessages;
    engine::Ref<engine::Button> getPasscodeButton, verifyPassCodeButton, loginButton, signupButton;
    engine::Ref<engine::Button> termsAndCondButton, privacyPolicyButton;
    std::vector<engine::Ref<engine::Button>> backButtons;
    std::vector<engine::Ref<engine::RectTransform>> layoutsToRefresh;
    engine::Ref<PlatformGroupedListBuilder> gridBuilder;
    engine::Ref<UIDescriptorBox> failedToOpenUI;
    // The platform's terms-of-service and privacy-policy pages (settings of the scene).
    std::string termsUrl;
    std::string privacyPolicyUrl;

    std::vector<engine::Ref<LoginProviderButton>> items;
    LoginRoute currentRoute = LoginRoute::SIGNUP;
    bool providerLoginPending = false;
    bool loginCompleted = false;
    std::string email;
    int timesShown = 0;

    // The panel of the loaded scene (the last to wake), or null.
    static LoginScreen* instance();

    void Show(bool instant) override;
    void ShowAnimation() override;
    void OnClickBackButton() { Show(false); }
    void OnClickLogin();
    void OnClickSignup();
    engine::Task<void> GetConfig();
    static void OnClickGoToKorrinIdLogin();
    void ShowEmailEntry();
    void ShowCodeEntry(const std::string& address);
    engine::Task<void> OnClickGetPasscode(bool confirmed);
    engine::Task<void> OnClickVerifyCode();
    void OnClickWalletLogin();
    void OnWalletLoginEnded();
    void OnProviderLoginStarted();
    void ShowError(const std::string& text);
    // The platform does not know the provider's player: offer to create the account.
    void AskToConfirmSignUp();
    void OnConfirmProviderSignUp();
    // Shows confirmSignUp with `onYes` as the only listener of signUpYes (hidden again on yes).
    void OfferSignUp(std::function<void()> onYes);
    void OnLoggedIn();
    void ShowLinkedMessage();
    void OpenTerms();
    void OpenPrivacyPolicy();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    void ChooseRoute(LoginRoute route);
    void SetErrors(const std::string& text);
    void SetProviderButtonsInteractable(bool value);
    void RefreshLayouts();
    void PollAllowLink();
    void Rebind();
    bool GuestLinking() const;
};

}  // namespace KorrinSDK
