// CategoryTab and CategoryTabList: the room-building screen's row of tabs, one per room category,
// and the list of the selected category's buildables laid out in rows; the list is rebuilt on
// every tap, also of the tab already selected. Scene components of the building screen; main
// thread.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "production/building/BuildableObject.h"

class GroupedListBuilder;

class CategoryTab : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    void Select();
    void UpdateHighlight(BuildableCategory selected);

    BuildableCategory category = BuildableCategory::BEDROOM;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> selectedBorder;
    engine::Ref<engine::Image> icon;
    engine::Color selectedColor{1, 0.85f, 0.2f, 1};

    static inline BuildableCategory currentCategory = BuildableCategory::BEDROOM;
    static inline engine::Event<BuildableCategory> onCategorySelected;
};

class CategoryTabList : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    void ShowCategory(BuildableCategory category);

    engine::Ref<BuildableSlotView> itemTemplate;
    engine::Ref<GroupedListBuilder> gridBuilder;
    std::vector<engine::Ref<BuildableSlotView>> slotItems;
};
