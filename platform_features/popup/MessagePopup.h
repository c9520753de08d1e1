// MessagePopup: the platform's message popup: a preset (error, information) filled from a message
// content, with an action run when it is closed. This form keeps the scene instance, the preset
// shown and Hide; the preset layouts build on it. A scene object; main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

enum class MessagePresetKind { INFO = 0, ERROR = 1 };

// What a popup says.
struct MessageContent {
    std::string title;
    std::string description;
};

struct PortalWifiNoticeContent : MessageContent {
    PortalWifiNoticeContent() {
        description = "Portal starting, please connect to wifi to check for any app content updates...";
    }
};

class MessagePopup : public engine::MonoBehaviour {
public:
    static MessagePopup* instance();
    // Shows the scene's popup with the preset filled from the content; nothing without a popup.
    static void ShowPreset(MessagePresetKind kind, const MessageContent& content, std::function<void()> onClose);
    void Hide(bool instant);
    // The close button: hides through the close action when there is one.
    void Close();

    MessagePresetKind shownKind = MessagePresetKind::INFO;
    MessageContent shownContent;
    std::function<void()> onClose;
    int presetsShown = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
};
