#include "platform_features/popup/MessagePopup.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace {
engine::Ref<MessagePopup> current;
}

MessagePopup* MessagePopup::instance() {
    return current.get();
}

void MessagePopup::Hide(bool /*instant*/) {
    gameObject()->SetActive(false);
}

void MessagePopup::ShowPreset(MessagePresetKind kind, const MessageContent& content, std::function<void()> onClose) {
    MessagePopup* popup = instance();
    if (!popup) return;
    popup->shownKind = kind;
    popup->shownContent = content;
    popup->onClose = std::move(onClose);
    ++popup->presetsShown;
    popup->gameObject()->SetActive(true);
}

void MessagePopup::Close() {
    if (auto action = onClose) {
        action();
        return;
    }
    Hide(false);
}

void MessagePopup::Awake() {
    current = engine::Ref<MessagePopup>(this);
}

void MessagePopup::OnDestroy() {
    if (current.get() == this) current = nullptr;
}

ENGINE_REGISTER(MessagePopup, "MessagePopup", engine::MonoBehaviour) {}
