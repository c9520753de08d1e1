// Two small screens that go with the world map. UIViewPens: the base's pens view of one island,
// with its open share, the number of creatures caught there and a button that travels there.
// MapNotificationPopup: shown once after a new island was unlocked; it consumes the stored
// notification flag and looks again a second later. Screen components; main thread.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/UIPanel.h"
#include "world/islands/IslandScene.h"
#include "world/ui/SmallPanels.h"

class UIViewPens : public UIPanel {
public:
    void Awake() override;
    // The share rounded half to even, followed by "%".
    void Refresh(float islandProgressPercent, int totalAnimalsCaught, IslandScene transitionScene,
                 bool showVistBtn);
    void OnClickVisitWorld();

    static inline engine::Ref<UIViewPens> Instance;

    engine::Ref<engine::GameObject> visitBtn;
    engine::Ref<engine::Text> islandProgressTXT;
    engine::Ref<engine::Text> totalAnimalsUnlockedTXT;
    IslandScene sceneToVisit = IslandScene::GrassLand;
};

class MapNotificationPopup : public LightHapticHidePanel {
public:
    static constexpr float kRecheckSeconds = 1.0f;

    void Awake() override;
    using UIPanel::Show;
    void Show() override;

    static inline engine::Ref<MapNotificationPopup> instance;  // not set by the popup
};
