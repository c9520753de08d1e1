// Scene components that show interactive icons in the screen-space UI: a single icon slot
// (InteractiveIconsUiSingleDisplay: a raw image in a canvas group, tappable) and a container
// (IconContainer) that is visible while any of its slots is. Slots of one scene that load at start
// take their icons in priority order (lowest value first), so they show different games; a tapped
// slot opens the game and shows the next one. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "crosspromo/icons/InteractiveIcons.h"
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace Velloran::CrossPromo {

class InteractiveIconsUiSingleDisplay : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::RawImage> image;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool loadAdAtStart = true;
    int priority = 1;

    MulticastEvent<InteractiveIconsUiSingleDisplay*> Shown, Hidden;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    void Show();
    void Hide();
    void NextAd();
    void Unload();
    bool IsVisible() const { return isVisible_; }
    const std::shared_ptr<InteractiveIcon>& ad() const { return ad_; }

    // Slots waiting for the shared start-up, and whether it runs.
    static bool alreadyStartedInit;

private:
    static engine::Routine SharedStartUp();
    void Load();
    void ShowIcon(std::shared_ptr<InteractiveIcon> icon);
    void ChangeVisibility(bool visible);
    void PutTexture();

    std::shared_ptr<InteractiveIcon> ad_;
    bool forceHide_ = false;
    bool isVisible_ = false;
};

class IconContainer : public engine::MonoBehaviour {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::vector<engine::Ref<InteractiveIconsUiSingleDisplay>> Icons;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetVisible(bool visible);
    std::vector<std::pair<HandlerId, HandlerId>> subscriptions_;
};

}  // namespace Velloran::CrossPromo
