// MessagePopup: the one popup through which the platform screens tell the player something (a
// sign-in prompt, an offerwall deal's details, a platform error, the account-linked notice). A
// caller names a preset kind, hands a content that supplies the texts and an action for the main
// button; the popup takes the authored preset of that kind, fills the message view of the preset's
// style and shows itself. The texts are text-variable bindings, so they follow the user record
// until the next fill of the same view. OfflineNotice shows itself while the platform cannot be
// reached and nobody is signed in, and retries the sign-in. A PlatformPanel; main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "foundation/util/RecordListTraits.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_features/panels/PlatformPanel.h"
#include "platform_features/text/TextVariables.h"

enum class PresetMessageType {
    INSUFFICIENT_FUNDS = 0,
    INSUFFICIENT_FUNDS_DEPOSIT = 1,
    CONFIRM_INSTANT_PRIZE = 2,
    EMAIL_CHANGE = 3,
    CONFIRM_DRAW = 4,
    SUCCESS = 5,
    OFFERWALL_INFO = 6,
    OFFERWALL_INFO_DISMISS = 7,
    GENERIC_CONFIRM = 8,
    PLAY_GAMES_LOGIN = 9,
    PLAY_GAMES_LOGIN_SUCCESS = 10,
    ERROR = 11,
};
const char* PresetMessageTypeName(PresetMessageType kind);

enum class MessageStyle { REGULAR = 0, SUCCESS = 1, INFO = 2 };

// One authored preset.
struct PresetMessage {
    PresetMessageType messageType = PresetMessageType::INSUFFICIENT_FUNDS;
    MessageStyle type = MessageStyle::REGULAR;
    engine::Ref<engine::Sprite> image;
    std::string title;
    bool showInputField = false;
    bool showEmailButton = false;
    bool showButton = false;
    std::string buttonText;
    bool showDismissButton = false;
};

// The texts of one message. The base binds the empty text; Clear unbinds both fields.
class MessageContent {
public:
    virtual ~MessageContent() = default;
    virtual void SetDescription(engine::Text* field);
    virtual void SetDisclaimer(engine::Text* field);
    virtual void Clear();
    // The templates bound by the setters.
    virtual std::string Description() const { return ""; }
    virtual std::string Disclaimer() const { return ""; }

    std::unique_ptr<TextVariableBinding> descriptionBinding;
    std::unique_ptr<TextVariableBinding> disclaimerBinding;
};

// A platform reply: its "message" when present and not empty, else "An error occured!".
class ErrorMessageContent : public MessageContent {
public:
    explicit ErrorMessageContent(const engine::Json& reply);
    std::string Description() const override { return text_; }
    std::string Disclaimer() const override { return text_; }

private:
    std::string text_;
};

class SignInPromptContent : public MessageContent {
public:
    std::string Description() const override { return "Sign in to earn MOTE, join events & win big rewards!"; }
};

// An offerwall deal: its instructions as bullets, its disclaimer in the warning colour, its icon.
class OfferwallDealContent : public MessageContent {
public:
    OfferwallDealContent(KorrinSDK::Data::AdGemDeal deal, std::string imageAddress, engine::Texture2D* placeholder);
    std::string Description() const override;
    std::string Disclaimer() const override { return "<color=#FF501E>" + deal.disclaimer; }

    KorrinSDK::Data::AdGemDeal deal;
    std::string imageAddress;
    engine::Ref<engine::Texture2D> placeholder;
};

class EmailNoticeContent : public MessageContent {
public:
    explicit EmailNoticeContent(std::string text = "") : text_(std::move(text)) {}
    std::string Description() const override {
        return text_.empty() ? "Please make sure that you're entering a valid email address" : text_;
    }

private:
    std::string text_;
};

class PortalWifiNoticeContent : public MessageContent {
public:
    std::string Description() const override {
        return "Portal starting, please connect to wifi to check for any app content updates...";
    }
};

class ItemBoughtContent : public MessageContent {
public:
    std::string Description() const override {
        return "Item succesfully bought, check your email for instructions on how to redeem";
    }
};

class AccountLinkedContent : public MessageContent {
public:
    std::string Description() const override {
        return "Account linked! Your progress will be saved across other korrin games you sign in to, you now "
               "have access to all features!";
    }
};

class MessagePopup;

// One authored message view per style.
struct MessageSetup {
    using Action = std::function<void()>;

    MessageStyle type = MessageStyle::REGULAR;
    engine::Ref<engine::GameObject> parent;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::RawImage> rawIcon;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Button> changeEmailButton;  // optional
    engine::Ref<engine::InputField> inputField;     // optional
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> buttonText;
    engine::Ref<engine::Text> disclaimer;
    engine::Ref<engine::Button> dismissButton;  // optional
    std::shared_ptr<MessageContent> lastContent;  // the last fill that was not an e-mail change

    void Refresh(MessagePopup* popup, const PresetMessage& preset, std::shared_ptr<MessageContent> content, Action action);

    // The e-mail change message in this view (nothing without an EMAIL_CHANGE preset).
    void ShowEmailChange(MessagePopup* popup);

private:
    void ShowIcon(const PresetMessage& preset, const std::shared_ptr<MessageContent>& content);
};

class MessagePopup : public PlatformPanel {
public:
    using Action = std::function<void()>;

    std::vector<PresetMessage> presetMessages;
    std::vector<MessageSetup> messageSetups;
    engine::Ref<engine::GameObject> loadingWheel;

    static MessagePopup* instance();
    // Fills and shows the popup; with no popup in the scene, or no preset of the kind, it logs an
    // error and shows nothing.
    static void ShowPreset(PresetMessageType kind, std::shared_ptr<MessageContent> content, Action action);
    // Hides every message view and its dismiss button and shows the loading wheel.
    static void ShowLoading();

    const PresetMessage* FindPreset(PresetMessageType kind) const;
    // The view of the preset shown last (null before the first fill).
    MessageSetup* CurrentView();
    // The view itself while it is still one of messageSetups, else null.
    MessageSetup* ViewAt(const MessageSetup* view);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int currentView_ = -1;
};

// Shown while the platform cannot be reached and nobody is signed in; its button retries the
// sign-in when the platform is reachable again.
class OfflineNotice : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> button;

    void ShowNotice();
    void HideNotice();
    void Retry();

protected:
    void Awake() override;
    void OnDestroy() override;
};

FOUNDATION_RECORD_LIST_TRAITS(PresetMessage);
FOUNDATION_RECORD_LIST_TRAITS(MessageSetup);
