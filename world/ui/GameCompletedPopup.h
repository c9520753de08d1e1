// GameCompletedPopup: congratulates the player once, in the base, after the end of the last island
// was reached. The end is marked when it happens (a trigger of the final scene calls
// OnTriggerEndScene) and the popup shows at the next start of the base scene; once shown it never
// shows again. Stored: plain ints "UI.ShownCompletedGame" (1 = shown for good) and
// "UI.ShownCompletedGame.MarkDirty" (1 = due). A screen component; main thread.
#pragma once

#include "foundation/ui/UIPanel.h"

class GameCompletedPopup : public UIPanel {
public:
    static constexpr const char* kShownKey = "UI.ShownCompletedGame";
    static constexpr const char* kDueKey = "UI.ShownCompletedGame.MarkDirty";

    // The end-of-game mark; nothing once the popup has been shown.
    void OnTriggerEndScene();
    void Start() override;
    using UIPanel::Hide;
    // Each hide ends with confetti at the local player, when there is one.
    void Hide() override;
    void HideInstant() override;
};
