// A message popup as the scenes author it, for tests of the screens that show messages: one
// message view per style (title, description, disclaimer, main, dismiss and change-e-mail buttons,
// an input field, icons) and one preset per kind whose title is the kind's name (the main and
// dismiss buttons shown; the e-mail kind with its input field). Built inactive-panel first, so the
// popup starts hidden. Helpers read what the shown view says.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "platform_features/popup/MessagePopup.h"
#include "platform_features/tests/ScreenParts.h"

namespace popuprig {

using screenparts::Part;

inline MessagePopup* MakeMessagePopup() {
    engine::GameObject* root = engine::GameObject::Create("MessagePopup");
    root->SetActive(false);
    engine::GameObject* panel = engine::GameObject::Create("PopupPanel");
    panel->transform()->SetParent(root->transform());
    auto* popup = root->AddComponent<MessagePopup>();
    popup->panel = panel;
    popup->playSound = false;
    engine::GameObject* wheel = engine::GameObject::Create("LoadingWheel");
    wheel->transform()->SetParent(panel->transform());
    wheel->SetActive(false);
    popup->loadingWheel = wheel;
    for (MessageStyle style : {MessageStyle::REGULAR, MessageStyle::SUCCESS, MessageStyle::INFO}) {
        MessageSetup view;
        view.type = style;
        engine::GameObject* parent = engine::GameObject::Create("View" + std::to_string(static_cast<int>(style)));
        parent->transform()->SetParent(panel->transform());
        view.parent = parent;
        view.icon = Part<engine::Image>(parent, "Icon");
        view.rawIcon = Part<engine::RawImage>(parent, "RawIcon");
        view.title = Part<engine::Text>(parent, "Title");
        view.description = Part<engine::Text>(parent, "Description");
        view.changeEmailButton = Part<engine::Button>(parent, "ChangeEmail");
        view.inputField = Part<engine::InputField>(parent, "Input");
        view.button = Part<engine::Button>(parent, "Main");
        view.buttonText = Part<engine::Text>(parent, "MainLabel");
        view.disclaimer = Part<engine::Text>(parent, "Disclaimer");
        view.dismissButton = Part<engine::Button>(parent, "Dismiss");
        popup->messageSetups.push_back(std::move(view));
    }
    for (int kind = 0; kind <= static_cast<int>(PresetMessageType::ERROR); ++kind) {
        PresetMessage preset;
        preset.messageType = static_cast<PresetMessageType>(kind);
        preset.title = PresetMessageTypeName(preset.messageType);
        preset.type = preset.messageType == PresetMessageType::OFFERWALL_INFO ? MessageStyle::INFO : MessageStyle::REGULAR;
        preset.showButton = true;
        preset.buttonText = "OK";
        preset.showDismissButton = true;
        preset.showInputField = preset.messageType == PresetMessageType::EMAIL_CHANGE;
        popup->presetMessages.push_back(std::move(preset));
    }
    root->SetActive(true);
    panel->SetActive(false);
    return popup;
}

inline bool IsShown(MessagePopup* popup) {
    return popup && popup->PanelObject()->activeSelf();
}

inline MessageSetup* View(MessagePopup* popup) {
    return popup ? popup->CurrentView() : nullptr;
}

// The title of the shown view: the name of the preset's kind.
inline std::string ShownKind(MessagePopup* popup) {
    MessageSetup* view = View(popup);
    return view && view->title ? view->title->text() : "";
}

inline std::string ShownDescription(MessagePopup* popup) {
    MessageSetup* view = View(popup);
    return view && view->description ? view->description->text() : "";
}

inline std::string ShownDisclaimer(MessagePopup* popup) {
    MessageSetup* view = View(popup);
    return view && view->disclaimer ? view->disclaimer->text() : "";
}

inline void PressMain(MessagePopup* popup) {
    if (MessageSetup* view = View(popup)) view->button->onClick.Invoke();
}

}  // namespace popuprig
