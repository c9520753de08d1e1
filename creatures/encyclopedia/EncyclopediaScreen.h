// EncyclopediaScreen: the creature encyclopedia. This form is the panel with its static instance
// (set when it wakes) and the event raised when it opens; the lists join here with the creatures.
// A screen component; main thread.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/ui/UIPanel.h"

class EncyclopediaScreen : public UIPanel {
public:
    void Awake() override;
    using UIPanel::Show;
    void Show() override;

    engine::Event<> onScreenOpen;

    static inline engine::Ref<EncyclopediaScreen> Instance;
};
