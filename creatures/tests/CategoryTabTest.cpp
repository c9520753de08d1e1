/*
 * Taps category tabs above a small set of buildables and checks the list, its grid rows and the
 * tab highlight. The chosen category is static state shared by the tabs, and the list is read one
 * frame after each choice.
 */
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "CreatureScreensFixture.h"
#include "creatures/building/CategoryTab.h"
#include "creatures/screens/SquadPanel.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

using creatures_test::kFrame;

TEST_F(CreatureScreensTest, ATabHighlightsItselfAndListsItsCategoryEveryTimeItIsTapped) {
    auto* database = engine::GameObject::Create("Buildables")->AddComponent<BuildableDatabase>();
    // The kitchen entries sit between other categories, so the filtered list must skip both ends
    // and keep the database order: oven, sink, fridge.
    const std::pair<const char*, BuildableCategory> authored[] = {
        {"bed", BuildableCategory::BEDROOM}, {"oven", BuildableCategory::KITCHEN},
        {"sink", BuildableCategory::KITCHEN}, {"fridge", BuildableCategory::KITCHEN}, {"sofa", BuildableCategory::LIVING_ROOM}};
    for (const auto& [id, category] : authored) {
        auto* buildable = engine::ScriptableObject::CreateInstance<BuildableObject>();
        buildable->type = id;
        buildable->category = category;
        database->list.push_back(buildable);
    }
    std::vector<CategoryTab*> tabs;
    for (BuildableCategory category : {BuildableCategory::BEDROOM, BuildableCategory::KITCHEN, BuildableCategory::BATHROOM}) {
        engine::GameObject* host = engine::GameObject::Create("Tab");
        // Kept inactive until the fields are set, so the tab wakes with its button, border and
        // icon in place.
        host->SetActive(false);
        auto* tab = host->AddComponent<CategoryTab>();
        tab->category = category;
        tab->button = host->AddComponent<engine::Button>();
        tab->selectedBorder = MakeWidget<engine::Image>("Border");
        tab->icon = MakeWidget<engine::Image>("TabIcon");
        host->SetActive(true);
        tabs.push_back(tab);
    }
    engine::GameObject* listHost = engine::GameObject::Create("TabList");
    listHost->SetActive(false);
    auto* list = listHost->AddComponent<CategoryTabList>();
    list->gridBuilder = MakeGrid("BuildableRows");
    list->itemTemplate = engine::GameObject::Create("Slot")->AddComponent<BuildableSlotView>();
    listHost->SetActive(true);
    EXPECT_TRUE(list->slotItems.empty()) << "nothing until a tab is tapped";

    // The second tap hits the tab that is already selected: the list must be rebuilt, not
    // extended, so it holds 3 slots again and not 6.
    for (int tap = 0; tap < 2; ++tap) {
        tabs[1]->button->onClick.Invoke();
        Step(1, kFrame);
        EXPECT_EQ(CategoryTab::currentCategory, BuildableCategory::KITCHEN);
        ASSERT_EQ(list->slotItems.size(), 3u);
        EXPECT_EQ(list->slotItems[0]->currentObject.type, "oven");
        EXPECT_EQ(list->slotItems[2]->currentObject.type, "fridge");
        // The three slots share the first row and an empty second row follows it, which the
        // expected sizes count too.
        EXPECT_EQ(RowSizes(list->gridBuilder.get()), (std::vector<int>{3, 0}));
    }
    EXPECT_TRUE(tabs[1]->selectedBorder->enabled());
    EXPECT_EQ(tabs[1]->icon->color(), tabs[1]->selectedColor);
    // The bedroom tab was never chosen, so its border is off and its icon plain white.
    EXPECT_FALSE(tabs[0]->selectedBorder->enabled());
    EXPECT_EQ(tabs[0]->icon->color(), engine::Color(1, 1, 1, 1));

    // Selects without the button, on a category no buildable has, so the kitchen slots left from
    // the taps must be cleared.
    tabs[2]->Select();
    Step(1, kFrame);
    EXPECT_TRUE(list->slotItems.empty());
    EXPECT_EQ(RowSizes(list->gridBuilder.get()), std::vector<int>{0}) << "an empty category leaves one empty row";
}

}  // namespace
