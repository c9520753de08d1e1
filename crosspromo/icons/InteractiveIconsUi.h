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
#include "engine/uitk/UIDocument.h"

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
    bool forceHide = false;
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

// A row of icons in a toolkit document: every element of class "icon" under the document's root
// gets one icon (elements that are buttons take its taps). The row shows once every icon's picture
// has loaded or failed; an icon whose picture failed stays out of the row, and the row shows
// without it. Icons stay until UnloadAll or the overlay's end.
class InteractiveIconsUiOverlay : public engine::MonoBehaviour {
public:
    static constexpr float MmInInch = 25.4f;
    static constexpr const char* IconClassname = "icon";

    int iconCount = 4;
    bool showIconsOnStart = false;
    bool overrideIconSizeInLayout = false;
    float iconSizeInMm = 15.0f;
    engine::Ref<engine::uitk::UIDocument> iconLayoutDocument;

    static inline engine::Ref<InteractiveIconsUiOverlay> Instance;
    static MulticastEvent<>& Init();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void ShowAll();
    void HideAll();
    void UnloadAll();

    const std::vector<std::shared_ptr<engine::uitk::VisualElement>>& icons() const { return icons_; }
    const std::vector<std::shared_ptr<InteractiveIcon>>& ads() const { return ads_; }

private:
    engine::Routine PrepareAds();
    engine::Routine ShowWhenReady();
    void ApplyRow();
    void SetRowVisible(bool visible);
    void DestroyAds();
    bool Settled() const;

    std::vector<std::shared_ptr<engine::uitk::VisualElement>> icons_;
    std::vector<std::shared_ptr<InteractiveIcon>> ads_;
    std::vector<bool> failed_;
    std::vector<std::pair<std::weak_ptr<engine::uitk::Button>, uint64_t>> taps_;
    bool preparing_ = false;
};

}  // namespace Velloran::CrossPromo
