// UIPortalRequirementsScreen: the list of what a portal still needs: one row per required
// resource with its icon, text and progress bar, or a single "Waiting for portal" row while the
// portal builds. The portal builds the rows and shows or hides the screen; the screen only draws
// them, rebuilding every row on each refresh. Scene components; main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "foundation/ui/UIPanel.h"

struct PortalBuildRequirementData {
    engine::Ref<engine::Sprite> icon;
    std::string desc;
    float progress = 0;  // 0 empty, 1 full; above 1 shows full
};

class UIBuildRequirementSlot : public engine::MonoBehaviour {
public:
    void SetData(const PortalBuildRequirementData& shown);
    void Refresh();

    PortalBuildRequirementData data;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> desc;
    engine::Ref<engine::Slider> progressSlider;
};

class UIPortalRequirementsScreen : public UIPanel {
public:
    void Awake() override;
    void Refresh(const std::vector<PortalBuildRequirementData>& rows);

    static inline engine::Ref<UIPortalRequirementsScreen> Instance;
    engine::Ref<engine::Transform> listParent;
    engine::Ref<UIBuildRequirementSlot> slotTemplate;
};
