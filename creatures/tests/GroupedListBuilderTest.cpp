/*
 * Builds lists of several sizes one after another on the same grid and compares the length of each
 * row with the expected split. The template row has to stay hidden throughout.
 */
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "CreatureScreensFixture.h"
#include "creatures/building/CategoryTab.h"
#include "creatures/encyclopedia/EncyclopediaScreen.h"
#include "creatures/encyclopedia/GroupedListBuilder.h"
#include "creatures/screens/SquadSlotGrid.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

using creatures_test::kFrame;

TEST_F(CreatureScreensTest, GroupedListsFillRowsOfTheLimitAndAnExactFitEndsWithAnEmptyRow) {
    struct Case {
        int count;
        std::vector<int> rows;
    };
    GroupedListBuilder* grid = MakeGrid("Grid");
    engine::GameObject* item = engine::GameObject::Create("Item");
    // Seven items split into 3, 3 and 1; six fill two rows and still open a third one holding 0.
    // Zero items leave a single empty row.
    for (const Case& c : {Case{7, {3, 3, 1}}, Case{6, {3, 3, 0}}, Case{0, {0}}, Case{2, {2}}}) {
        const std::vector<engine::GameObject*> items = grid->Build(item, c.count, 0);
        Step(1, kFrame);  // the previous rows go at the end of the frame
        EXPECT_EQ(static_cast<int>(items.size()), c.count);
        EXPECT_EQ(RowSizes(grid), c.rows) << c.count << " items";
    }
    EXPECT_FALSE(grid->rowTemplate->activeSelf());
}

}  // namespace
