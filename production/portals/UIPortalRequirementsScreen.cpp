/*
 * Draws a portal's requirement list as a column of slot copies. The caller passes finished rows to
 * Refresh, which destroys the old slots, clones slotTemplate once per row under listParent and
 * hands each clone its row through SetData. Slots keep their own copy of the row, so they can
 * redraw without the caller's list. Awake publishes the screen through the static Instance, which
 * is emptied again for each run.
 */
#include "production/portals/UIPortalRequirementsScreen.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER(UIBuildRequirementSlot, "UIBuildRequirementSlot", engine::MonoBehaviour) {
    type.Field("image", &UIBuildRequirementSlot::image)
        .Field("desc", &UIBuildRequirementSlot::desc)
        .Field("progressSlider", &UIBuildRequirementSlot::progressSlider);
}
ENGINE_REGISTER(UIPortalRequirementsScreen, "UIPortalRequirementsScreen", UIPanel) {
    type.Field("listParent", &UIPortalRequirementsScreen::listParent)
        .Field("slotTemplate", &UIPortalRequirementsScreen::slotTemplate);
}

void UIBuildRequirementSlot::SetData(const PortalBuildRequirementData& shown) {
    data = shown;
    Refresh();
}

void UIBuildRequirementSlot::Refresh() {
    if (image) image->set_sprite(data.icon.get());
    if (desc) desc->set_text(data.desc);
    // Progress is held within 0 to 1, so a row with 12 of 10 deposited (1.2) shows a full bar.
    if (progressSlider) progressSlider->set_value(std::clamp(data.progress, 0.0f, 1.0f));
}

void UIPortalRequirementsScreen::Awake() {
    UIPanel::Awake();
    Instance = this;
}

void UIPortalRequirementsScreen::Refresh(const std::vector<PortalBuildRequirementData>& rows) {
    if (!listParent || !slotTemplate) return;
    // Runs from the last child down because each destroyed child leaves the list at once and would
    // shift the indexes after it. slotTemplate must not sit under listParent, or it would be
    // destroyed here before it is cloned.
    for (int i = listParent->childCount() - 1; i >= 0; --i)
        if (engine::Transform* child = listParent->GetChild(i)) engine::Object::DestroyImmediate(child->gameObject());
    for (const PortalBuildRequirementData& row : rows) {
        engine::GameObject* copy = engine::Object::Instantiate(slotTemplate->gameObject(), listParent.get(), false);
        copy->SetActive(true);
        if (auto* slot = copy->GetComponent<UIBuildRequirementSlot>()) slot->SetData(row);
    }
}

namespace {
// A new run starts without the last run's scene objects.
ENGINE_RUN_RESET([] { UIPortalRequirementsScreen::Instance = {}; });
}  // namespace
