/*
 * Resolves a message kind to its authored preset, then to the first view of that preset's style,
 * and fills that view before the panel is shown. The static entry points reach the scene's popup
 * through shownPopup, which Awake sets and OnDestroy clears, so a message asked for before Awake
 * has nowhere to go. Refresh unbinds the view's previous texts, rewires its buttons and binds the
 * new content. Its click listeners outlive the call, so they check the popup again when clicked,
 * and the e-mail ones also look up their view. The e-mail change re-enters Refresh on the same
 * view. OfflineNotice works apart from the popup, driven by connection events.
 */
#include "platform_features/popup/MessagePopup.h"

#include "engine/core/GameObject.h"
#include "engine/diag/Debug.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/connectivity/ConnectionChecker.h"
#include "platform_client/images/RawImageGIFHelper.h"
#include "platform_client/images/RemoteImageCache.h"

namespace {

engine::Ref<MessagePopup> shownPopup;

void MessagePopupSetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Switches the whole game object that carries the component, not just the component. An unset
// reference is skipped.
template <class C>
void MessagePopupSetActive(const engine::Ref<C>& component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

// Lays the element out at once instead of waiting for the next layout pass. A transform without a
// RectTransform is left alone.
void Rebuild(engine::Transform* transform) {
    if (engine::RectTransform* rect = engine::RectTransform::Of(transform))
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

// The search resumes behind the inserted text, so a replacement that contains the searched string
// is not replaced again. The searched string must not be empty, since an empty one matches at
// every position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

const char* PresetMessageTypeName(PresetMessageType kind) {
    switch (kind) {
        case PresetMessageType::INSUFFICIENT_FUNDS: return "INSUFFICIENT_FUNDS";
        case PresetMessageType::INSUFFICIENT_FUNDS_DEPOSIT: return "INSUFFICIENT_FUNDS_DEPOSIT";
        case PresetMessageType::CONFIRM_INSTANT_PRIZE: return "CONFIRM_INSTANT_PRIZE";
        case PresetMessageType::EMAIL_CHANGE: return "EMAIL_CHANGE";
        case PresetMessageType::CONFIRM_DRAW: return "CONFIRM_DRAW";
        case PresetMessageType::SUCCESS: return "SUCCESS";
        case PresetMessageType::OFFERWALL_INFO: return "OFFERWALL_INFO";
        case PresetMessageType::OFFERWALL_INFO_DISMISS: return "OFFERWALL_INFO_DISMISS";
        case PresetMessageType::GENERIC_CONFIRM: return "GENERIC_CONFIRM";
        case PresetMessageType::PLAY_GAMES_LOGIN: return "PLAY_GAMES_LOGIN";
        case PresetMessageType::PLAY_GAMES_LOGIN_SUCCESS: return "PLAY_GAMES_LOGIN_SUCCESS";
        case PresetMessageType::ERROR: return "ERROR";
    }
    // Reached only by a value outside the enum, for example 12 cast to the type.
    return "UNKNOWN";
}

// ---- Contents ------------------------------------------------------------------------------------

void MessageContent::SetDescription(engine::Text* field) {
    // Description() is virtual, so this one setter binds the subclass's template. Refresh hands
    // over the field unchecked, so it can be null here. When a content is used again, the new
    // binding is built before the old one is destroyed.
    descriptionBinding = std::make_unique<TextVariableBinding>(Description(), field);
}

void MessageContent::SetDisclaimer(engine::Text* field) {
    disclaimerBinding = std::make_unique<TextVariableBinding>(Disclaimer(), field);
}

// Unbinds but keeps the binding objects, so a second Clear calls Unbind on them again. That
// happens when a message follows an e-mail change, because Refresh then clears the same
// lastContent twice.
void MessageContent::Clear() {
    if (descriptionBinding) descriptionBinding->Unbind();
    if (disclaimerBinding) disclaimerBinding->Unbind();
}

ErrorMessageContent::ErrorMessageContent(const engine::Json& reply) : text_("An error occured!") {
    if (reply.is_object()) {
        auto message = reply.find("message");
        // The type is tested before the value is read as a string. A reply such as {"message": 5},
        // or one that is an array, keeps the default text.
        if (message != reply.end() && message->is_string() && !message->get<std::string>().empty())
            text_ = message->get<std::string>();
    }
}

OfferwallDealContent::OfferwallDealContent(KorrinSDK::Data::AdGemDeal dealRecord, std::string address,
                                           engine::Texture2D* placeholderTexture)
    : deal(std::move(dealRecord)), imageAddress(std::move(address)), placeholder(placeholderTexture) {}

std::string OfferwallDealContent::Description() const {
    // Each comma starts a new bullet and each star starts a bullet in italics; the prefix added in
    // between makes the first bullet. "Install,Play*Note" becomes the bullets Install, Play and an
    // italic Note. A comma inside a sentence splits it as well. The inserted markup holds neither
    // a comma nor a star, so the second pass cannot hit text added by the first.
    std::string text = ReplaceAll(deal.instructions, ",", "\n <br>  <indent=0%>- <indent=5%> ");
    text = "<indent=0%>- <indent=5%> " + text;
    return ReplaceAll(text, "*", "\n <br> <indent=0%>- <indent=5%> <i>");
}

// ---- One message view ----------------------------------------------------------------------------

void MessageSetup::Refresh(MessagePopup* popup, const PresetMessage& preset, std::shared_ptr<MessageContent> content,
                           Action action) {
    // A null content is replaced by the base class, so the calls below need no null checks.
    if (!content) content = std::make_shared<MessageContent>();
    // The old content is unbound before the new one is bound, otherwise both would go on writing
    // to the same text fields. Clearing first also allows the same content object to be passed
    // twice.
    if (lastContent) lastContent->Clear();
    // An e-mail change is not recorded, so lastContent still holds the message it covered.
    if (preset.messageType != PresetMessageType::EMAIL_CHANGE) lastContent = content;

    engine::Ref<MessagePopup> owner(popup);
    if (button) {
        // Views are reused, so the listeners of the previous message must go first, or one click
        // would run the old action too. Without an action the button stays without a listener.
        // Nothing here hides the popup after the action; an action that wants that must do it
        // itself.
        button->onClick.RemoveAllListeners();
        if (action) button->onClick.AddListener(action);
    }
    if (changeEmailButton) {
        changeEmailButton->onClick.RemoveAllListeners();
        // The view's address serves only as a key. ViewAt compares it with the current elements of
        // messageSetups, so it is not dereferenced if the list has changed since the fill.
        changeEmailButton->onClick.AddListener([self = this, owner] {
            if (MessageSetup* view = owner ? owner->ViewAt(self) : nullptr) view->ShowEmailChange(owner.get());
        });
    }
    if (dismissButton) {
        dismissButton->onClick.RemoveAllListeners();
        dismissButton->onClick.AddListener([owner] {
            if (owner) owner->Hide(true);
        });
    }
    MessagePopupSetActive(parent.get(), true);
    if (title) title->set_text(preset.title);
    content->SetDescription(description.get());
    if (inputField) MessagePopupSetActive(inputField, preset.showInputField);
    MessagePopupSetActive(button, preset.showButton);
    if (buttonText) buttonText->set_text(preset.buttonText);
    MessagePopupSetActive(disclaimer, true);
    content->SetDisclaimer(disclaimer.get());
    if (dismissButton) MessagePopupSetActive(dismissButton, preset.showDismissButton);
    if (changeEmailButton) MessagePopupSetActive(changeEmailButton, preset.showEmailButton);

    const auto& user = KorrinSDK::PlatformAuthManager::currentUser;
    // For a signed-in user without an e-mail address, a preset that shows both buttons turns its
    // main button into the way to set one. This has to come after the normal wiring and label,
    // because it replaces both; the caller's action is then dropped for this fill.
    if (preset.showEmailButton && preset.showButton && user && user->email.empty()) {
        if (buttonText) buttonText->set_text("SET EMAIL");
        if (button) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([self = this, owner] {
                if (MessageSetup* view = owner ? owner->ViewAt(self) : nullptr) view->ShowEmailChange(owner.get());
            });
        }
    }
    ShowIcon(preset, content);

    // Layout is rebuilt from the inside out, since the size of the view depends on the heights of
    // the texts within it.
    if (description) {
        Rebuild(description->transform());
        Rebuild(description->transform()->parent());
    }
    if (disclaimer) Rebuild(disclaimer->transform());
    if (parent) Rebuild(parent->transform());
    engine::Ref<engine::GameObject> view = parent;
    // A second rebuild 0.1 seconds later picks up size changes that come after this call. The
    // lambda holds its own reference to the view and tests it, as the view may be gone by then.
    DelayedInvoker::Schedule([view] {
        if (view) Rebuild(view->transform());
    }, 0.1f, "");
}

// Ordinary messages take the preset's sprite, and a preset without one clears the icon. Offerwall
// messages use the raw icon and need an OfferwallDealContent; with any other content the raw icon
// keeps its texture.
void MessageSetup::ShowIcon(const PresetMessage& preset, const std::shared_ptr<MessageContent>& content) {
    const bool offerwall = preset.messageType == PresetMessageType::OFFERWALL_INFO ||
                           preset.messageType == PresetMessageType::OFFERWALL_INFO_DISMISS;
    if (!offerwall) {
        if (icon) icon->set_sprite(preset.image.get());
        return;
    }
    auto deal = std::dynamic_pointer_cast<OfferwallDealContent>(content);
    if (!deal || !rawIcon) return;
    // The placeholder goes in before the request, so it stays visible while loading and also when
    // the download yields no image.
    rawIcon->set_texture(deal->placeholder.get());
    engine::Ref<engine::RawImage> target = rawIcon;
    KorrinSDK::RemoteImageCache::DownloadIconImage(deal->imageAddress, [target](const KorrinSDK::RemoteImageCache::Image& image) {
        engine::RawImage* shown = target.get();
        if (!shown || !image) return;
        auto* helper = shown->GetComponent<KorrinSDK::RawImageGIFHelper>();
        // An animated image reuses the helper left by an earlier one, or adds it. For a still
        // image the helper is removed first, so that it does not go on animating over the new
        // texture.
        if (image->HasFrames()) {
            if (!helper) helper = shown->gameObject()->AddComponent<KorrinSDK::RawImageGIFHelper>();
            helper->Play(image, 1);
            return;
        }
        if (helper) engine::Object::Destroy(helper);
        if (image->texture) shown->set_texture(image->texture.get());
    }, true);
}

// Refills this view whatever style the EMAIL_CHANGE preset has, so the popup's currentView_ stays
// right. The main button then switches the popup to the loading wheel.
void MessageSetup::ShowEmailChange(MessagePopup* popup) {
    const PresetMessage* preset = popup->FindPreset(PresetMessageType::EMAIL_CHANGE);
    if (!preset) return;
    Refresh(popup, *preset, std::make_shared<EmailNoticeContent>(""), [] { MessagePopup::ShowLoading(); });
}

// ---- The popup -----------------------------------------------------------------------------------

MessagePopup* MessagePopup::instance() {
    return shownPopup.get();
}

const PresetMessage* MessagePopup::FindPreset(PresetMessageType kind) const {
    // The first match wins, so a second preset of the same kind is never used. The result points
    // into presetMessages and is valid only while that list is unchanged.
    for (const PresetMessage& preset : presetMessages) {
        if (preset.messageType == kind) return &preset;
    }
    return nullptr;
}

MessageSetup* MessagePopup::ViewAt(const MessageSetup* view) {
    for (MessageSetup& each : messageSetups) {
        if (&each == view) return &each;
    }
    return nullptr;
}

MessageSetup* MessagePopup::CurrentView() {
    // The upper bound is checked too, because messageSetups is public and may have shrunk since
    // the index was stored.
    if (currentView_ < 0 || currentView_ >= static_cast<int>(messageSetups.size())) return nullptr;
    return &messageSetups[static_cast<std::size_t>(currentView_)];
}

void MessagePopup::ShowPreset(PresetMessageType kind, std::shared_ptr<MessageContent> content, Action action) {
    MessagePopup* popup = instance();
    if (!popup) {
        engine::Debug::LogError("Tried to show message but there does not seem to be a message object in the scene...");
        return;
    }
    // Done before the lookup, so a kind without a preset still ends the loading state.
    MessagePopupSetActive(popup->loadingWheel.get(), false);
    const PresetMessage* found = popup->FindPreset(kind);
    if (!found) {
        engine::Debug::LogError(std::string("Preset message: ") + PresetMessageTypeName(kind) + " not found!");
        return;
    }
    const PresetMessage preset = *found;
    for (MessageSetup& view : popup->messageSetups) MessagePopupSetActive(view.parent.get(), false);
    // Reset first, so that CurrentView returns null if no view has the preset's style, rather than
    // the view of an earlier message.
    popup->currentView_ = -1;
    for (std::size_t i = 0; i < popup->messageSetups.size(); ++i) {
        if (popup->messageSetups[i].type != preset.type) continue;
        popup->currentView_ = static_cast<int>(i);
        // Content and action are moved from, which is valid only because the loop breaks right
        // after the first matching view.
        popup->messageSetups[i].Refresh(popup, preset, std::move(content), std::move(action));
        break;
    }
    if (popup->currentView_ < 0)
        engine::Debug::LogError(std::string("Preset message: ") + PresetMessageTypeName(kind) + " has no message view of its style");
    popup->Show(false);
}

void MessagePopup::ShowLoading() {
    MessagePopup* popup = instance();
    if (!popup) return;
    for (MessageSetup& view : popup->messageSetups) {
        MessagePopupSetActive(view.parent.get(), false);
        // The next Refresh turns the dismiss button on again if its preset asks for it.
        if (view.dismissButton) MessagePopupSetActive(view.dismissButton, false);
    }
    MessagePopupSetActive(popup->loadingWheel.get(), true);
    popup->Show(false);
}

void MessagePopup::Awake() {
    shownPopup = engine::Ref<MessagePopup>(this);
    PlatformPanel::Awake();
}

void MessagePopup::OnDestroy() {
    // Only the registered popup clears the reference. If a newer popup has already taken over in
    // Awake, destroying the older one leaves the newer in place.
    if (shownPopup.get() == this) shownPopup = nullptr;
}

// ---- Offline notice ------------------------------------------------------------------------------

void OfflineNotice::Awake() {
    // The subscriptions last from Awake to OnDestroy rather than only while the object is active,
    // because ShowNotice has to run while the notice is switched off.
    KorrinSDK::ConnectionChecker::onConnectionLost.Subscribe(this, [this] { ShowNotice(); });
    KorrinSDK::ConnectionChecker::onConnected.Subscribe(this, [this] { HideNotice(); });
    if (button) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, [this] { Retry(); });
    }
}

void OfflineNotice::OnDestroy() {
    KorrinSDK::ConnectionChecker::onConnectionLost.UnsubscribeAll(this);
    KorrinSDK::ConnectionChecker::onConnected.UnsubscribeAll(this);
}

void OfflineNotice::ShowNotice() {
    // A player who is already signed in does not see the notice when the connection drops.
    if (!KorrinSDK::PlatformAuthManager::isLoggedIn) gameObject()->SetActive(true);
}

void OfflineNotice::HideNotice() {
    gameObject()->SetActive(false);
}

void OfflineNotice::Retry() {
    // A press while the server is unreachable does nothing. The notice is not hidden here; that is
    // left to the onConnected event.
    if (KorrinSDK::ConnectionChecker::isServerReachable) KorrinSDK::PlatformAuthManager::LoginUser();
}

// ---- Registration --------------------------------------------------------------------------------

ENGINE_REGISTER(PresetMessage, "KorrinSDK.PresetMessage") {
    type.Field("messageType", &PresetMessage::messageType)
        .Field("type", &PresetMessage::type)
        .Field("image", &PresetMessage::image)
        .Field("title", &PresetMessage::title)
        .Field("showInputField", &PresetMessage::showInputField)
        .Field("showEmailButton", &PresetMessage::showEmailButton)
        .Field("showButton", &PresetMessage::showButton)
        .Field("buttonText", &PresetMessage::buttonText)
        .Field("showDismissButton", &PresetMessage::showDismissButton);
}

ENGINE_REGISTER(MessageSetup, "KorrinSDK.MessageSetup") {
    // lastContent is not registered, as it is set at run time by Refresh and not authored.
    type.Field("type", &MessageSetup::type)
        .Field("parent", &MessageSetup::parent)
        .Field("icon", &MessageSetup::icon)
        .Field("rawIcon", &MessageSetup::rawIcon)
        .Field("title", &MessageSetup::title)
        .Field("description", &MessageSetup::description)
        .Field("changeEmailButton", &MessageSetup::changeEmailButton)
        .Field("inputField", &MessageSetup::inputField)
        .Field("button", &MessageSetup::button)
        .Field("buttonText", &MessageSetup::buttonText)
        .Field("disclaimer", &MessageSetup::disclaimer)
        .Field("dismissButton", &MessageSetup::dismissButton);
}

ENGINE_REGISTER(MessagePopup, "MessagePopup", PlatformPanel) {
    type.Field("presetMessages", &MessagePopup::presetMessages)
        .Field("messageSetups", &MessagePopup::messageSetups)
        .Field("loadingWheel", &MessagePopup::loadingWheel);
}

ENGINE_REGISTER(OfflineNotice, "OfflineNotice", engine::MonoBehaviour) {
    type.Field("button", &OfflineNotice::button);
}
