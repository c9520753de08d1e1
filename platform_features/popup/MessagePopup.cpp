#include "platform_features/popup/MessagePopup.h"

#include "engine/core/GameObject.h"
#include "engine/diag/Debug.h"

namespace {
engine::Ref<MessagePopup> current;
}

ErrorMessageContent::ErrorMessageContent(const engine::Json& reply) : text_("An error occured!") {
    if (reply.is_object()) {
        auto message = reply.find("message");
        if (message != reply.end() && message->is_string() && !message->get<std::string>().empty())
            text_ = message->get<std::string>();
    }
}

MessagePopup* MessagePopup::instance() {
    return current.get();
}

void MessagePopup::ShowPreset(PresetMessageType kind, std::shared_ptr<MessageContent> content, Action action) {
    MessagePopup* popup = instance();
    if (!popup) {
        engine::Debug::LogError("Tried to show message but there does not seem to be a message object in the scene...");
        return;
    }
    popup->lastKind = kind;
    popup->description = content ? content->Description() : "";
    popup->disclaimer = content ? content->Disclaimer() : "";
    popup->action = std::move(action);
    ++popup->timesShown;
    popup->Show(false);
}

void MessagePopup::OnClickMainButton() {
    if (action) action();
}

void MessagePopup::Awake() {
    current = engine::Ref<MessagePopup>(this);
    PlatformPanel::Awake();
}

void MessagePopup::OnDestroy() {
    if (current.get() == this) current = nullptr;
}

ENGINE_REGISTER(MessagePopup, "MessagePopup", PlatformPanel) {}
