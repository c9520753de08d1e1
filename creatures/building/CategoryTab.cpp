/*
 * Turns a tap on a tab into a category selection that every subscriber hears. Select stores the
 * choice in the static currentCategory and raises the static onCategorySelected; each tab answers
 * by redrawing its own highlight, and the list answers by rebuilding its slots. Tabs and list
 * share nothing but that event, so neither holds a reference to the other.
 */
#include "creatures/building/CategoryTab.h"

#include "creatures/encyclopedia/GroupedListBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

// ---- CategoryTab ---------------------------------------------------------------------------------

void CategoryTab::Awake() {
    if (button) button->onClick.AddListener(this, [this] { Select(); });
    onCategorySelected.Subscribe(this, [this](BuildableCategory selected) { UpdateHighlight(selected); });
    if (selectedBorder) selectedBorder->set_enabled(false);
}

// The event is static and outlives this tab, while the subscribed lambda holds a raw this, so the
// subscription must end here.
void CategoryTab::OnDestroy() { onCategorySelected.UnsubscribeAll(this); }

void CategoryTab::Select() {
    // Stored before the event is raised, so a handler that reads currentCategory already sees the
    // new value.
    currentCategory = category;
    onCategorySelected.Raise(category);
}

void CategoryTab::UpdateHighlight(BuildableCategory selected) {
    const bool isSelected = selected == category;
    if (selectedBorder) selectedBorder->set_enabled(isSelected);
    if (icon) icon->set_color(isSelected ? selectedColor : engine::Color{1, 1, 1, 1});
}

// ---- CategoryTabList -----------------------------------------------------------------------------

void CategoryTabList::Awake() {
    CategoryTab::onCategorySelected.Subscribe(this, [this](BuildableCategory category) { ShowCategory(category); });
    if (itemTemplate) itemTemplate->gameObject()->SetActive(false);
}

void CategoryTabList::OnDestroy() { CategoryTab::onCategorySelected.UnsubscribeAll(this); }

void CategoryTabList::ShowCategory(BuildableCategory category) {
    // Returns before slotItems is cleared, so the previous list stays as it was.
    if (!gridBuilder || !itemTemplate) return;
    const std::vector<BuildableObject*> buildables = BuildableDatabase::FindByCategory(category);
    const std::vector<engine::GameObject*> copies =
        gridBuilder->Build(itemTemplate->gameObject(), static_cast<int>(buildables.size()), 0);
    slotItems.clear();
    // Bounded by both sizes: with 5 buildables and 4 copies, indexes 0 to 3 are filled.
    for (size_t i = 0; i < copies.size() && i < buildables.size(); ++i) {
        auto* view = copies[i]->GetComponent<BuildableSlotView>();
        if (!view) continue;
        view->set_enabled(true);
        // Awake switched the template off, so each copy is switched on explicitly.
        view->gameObject()->SetActive(true);
        view->SetBuildable(buildables[i]);
        slotItems.push_back(view);
    }
}

ENGINE_REGISTER(CategoryTab, "Glimmora.CategoryTab", engine::MonoBehaviour) {
    type.Field("button", &CategoryTab::button)
        .Field("selectedBorder", &CategoryTab::selectedBorder)
        .Field("icon", &CategoryTab::icon)
        .Field("selectedColor", &CategoryTab::selectedColor);
}
ENGINE_REGISTER(CategoryTabList, "Glimmora.CategoryTabList", engine::MonoBehaviour) {
    type.Field("itemTemplate", &CategoryTabList::itemTemplate).Field("gridBuilder", &CategoryTabList::gridBuilder);
}

namespace {
// A new run starts from the process-start values.
ENGINE_RUN_RESET([] {
    CategoryTab::currentCategory = BuildableCategory::BEDROOM;
});
}  // namespace
