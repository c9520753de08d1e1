// UIAchievementScreen: the achievements screen. This form is the panel with its static instance
// (set when it wakes) and the event raised each time it has opened; the badge list joins here with
// the progression. A screen component; main thread.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/ui/UIPanel.h"

class UIAchievementScreen : public UIPanel {
public:
    void Awake() override;
    using UIPanel::Show;
    void Show() override;

    engine::Event<> onOpenScreen;

    static inline engine::Ref<UIAchievementScreen> instance;
};
