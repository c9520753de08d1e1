// MessagePopup: the platform's one message popup. A caller names a preset kind, hands a content
// that supplies the texts and an action for the main button; the popup keeps them and shows
// itself. This form keeps the kind, the texts and the action of the last message (the authored
// presets and message views build on it). A PlatformPanel; main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "platform_features/panels/PlatformPanel.h"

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

// The texts of one message.
class MessageContent {
public:
    virtual ~MessageContent() = default;
    virtual std::string Description() const { return ""; }
    virtual std::string Disclaimer() const { return ""; }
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

class PortalWifiNoticeContent : public MessageContent {
public:
    std::string Description() const override {
        return "Portal starting, please connect to wifi to check for any app content updates...";
    }
};

class AccountLinkedContent : public MessageContent {
public:
    std::string Description() const override {
        return "Account linked! Your progress will be saved across other korrin games you sign in to, you now "
               "have access to all features!";
    }
};

class MessagePopup : public PlatformPanel {
public:
    using Action = std::function<void()>;

    static MessagePopup* instance();
    // Fills and shows the popup; with no popup in the scene it logs an error and shows nothing.
    static void ShowPreset(PresetMessageType kind, std::shared_ptr<MessageContent> content, Action action);

    // The last message shown.
    PresetMessageType lastKind = PresetMessageType::ERROR;
    std::string description;
    std::string disclaimer;
    Action action;
    int timesShown = 0;

    // The main button: runs the message's action (it does not hide the popup).
    void OnClickMainButton();

protected:
    void Awake() override;
    void OnDestroy() override;
};
