// Layout groups place their children at once when rebuilt, and again at the end of a frame in
// which their children or settings changed; content size fitters size to the content.
#include <gtest/gtest.h>

#include "UIFixture.h"

namespace engine::testing {
namespace {

class LayoutTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas_ = MakeCanvas("Canvas");
    }
    // A child with a preferred size, as rows and icons have.
    RectTransform* Item(const std::string& name, Component* parent, float preferredWidth,
                        float preferredHeight) {
        auto* image = Make<Image>(name, parent, Rect(0, 0, 10, 10));
        auto* element = image->gameObject()->AddComponent<LayoutElement>();
        element->set_preferredWidth(preferredWidth);
        element->set_preferredHeight(preferredHeight);
        return image->rectTransform();
    }
    Canvas* canvas_ = nullptr;
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenOnRebuild) {
    auto* row = Make<HorizontalLayoutGroup>("Row", canvas_, Rect(0, 0, 300, 100));
    row->set_padding({10, 10, 5, 5});
    row->set_spacing(5);
    row->set_childForceExpandWidth(false);
    RectTransform* a = Item("A", row, 50, 20);
    RectTransform* b = Item("B", row, 60, 20);
    RectTransform* c = Item("C", row, 70, 20);

    LayoutRebuilder::ForceRebuildLayoutImmediate(row->rectTransform());
    // Heights expand to the row (100 - 5 - 5); widths are the preferred ones.
    ExpectRect(RectInParent(a), {10, 5, 50, 90});
    ExpectRect(RectInParent(b), {65, 5, 60, 90});
    ExpectRect(RectInParent(c), {130, 5, 70, 90});
    EXPECT_NEAR(row->preferredWidth(), 10 + 50 + 5 + 60 + 5 + 70 + 10, 1e-3f);

    // Centred: the spare 90 pixels split on both sides; children keep their own height.
    row->set_childAlignment(TextAnchor::MiddleCenter);
    row->set_childControlHeight(false);
    row->set_childForceExpandHeight(false);
    for (RectTransform* item : {a, b, c}) item->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 10);
    LayoutRebuilder::ForceRebuildLayoutImmediate(row->rectTransform());
    ExpectRect(RectInParent(a), {55, 45, 50, 10});
    ExpectRect(RectInParent(c), {175, 45, 70, 10});

    // Spare room shared by flexible children.
    row->set_childAlignment(TextAnchor::UpperLeft);
    row->set_childForceExpandWidth(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(row->rectTransform());
    ExpectRect(RectInParent(a), {10, 85, 50 + 30, 10});
    ExpectRect(RectInParent(c), {10 + 80 + 5 + 90 + 5, 85, 70 + 30, 10});
}

TEST_F(LayoutTest, VerticalGroupStacksFromTheTop) {
    auto* column = Make<VerticalLayoutGroup>("Column", canvas_, Rect(0, 0, 100, 300));
    column->set_spacing(10);
    column->set_childForceExpandHeight(false);
    RectTransform* a = Item("A", column, 20, 50);
    RectTransform* b = Item("B", column, 20, 70);
    LayoutRebuilder::ForceRebuildLayoutImmediate(column->rectTransform());
    ExpectRect(RectInParent(a), {0, 250, 100, 50});
    ExpectRect(RectInParent(b), {0, 170, 100, 70});
}

TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner) {
    auto* grid = Make<GridLayoutGroup>("Grid", canvas_, Rect(0, 0, 320, 200));
    grid->set_cellSize({100, 50});
    grid->set_spacing({10, 10});
    grid->set_constraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->set_constraintCount(3);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(Make<Image>("Cell" + std::to_string(i), grid, Rect(0, 0, 1, 1))->rectTransform());
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid->rectTransform());
    // Top row at y 150 (from the bottom), second row 60 pixels lower.
    ExpectRect(RectInParent(cells[0]), {0, 150, 100, 50});
    ExpectRect(RectInParent(cells[2]), {220, 150, 100, 50});
    ExpectRect(RectInParent(cells[3]), {0, 90, 100, 50});
    ExpectRect(RectInParent(cells[4]), {110, 90, 100, 50});
    EXPECT_NEAR(grid->preferredHeight(), 110, 1e-3f);

    grid->set_startCorner(GridLayoutGroup::Corner::UpperRight);
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid->rectTransform());
    ExpectRect(RectInParent(cells[0]), {220, 150, 100, 50});
    ExpectRect(RectInParent(cells[3]), {220, 90, 100, 50});
}

TEST_F(LayoutTest, AFlexibleGridWhoseCellsTakeNoWidthLaysOutOneColumn) {
    // A cell width plus spacing of zero or less fits any number of cells in a row; the grid
    // stacks them in one column instead.
    for (float spacing : {-100.0f, -150.0f}) {
        auto* grid = Make<GridLayoutGroup>("Grid", canvas_, Rect(0, 0, 320, 200));
        grid->set_cellSize({100, 50});
        grid->set_spacing({spacing, 10});
        std::vector<RectTransform*> cells;
        for (int i = 0; i < 3; ++i)
            cells.push_back(Make<Image>("Cell" + std::to_string(i), grid, Rect(0, 0, 1, 1))->rectTransform());
        LayoutRebuilder::ForceRebuildLayoutImmediate(grid->rectTransform());
        EXPECT_NEAR(grid->preferredHeight(), 170, 1e-3f) << spacing;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(RectInParent(cells[static_cast<size_t>(i)]).y, 150.0f - 60.0f * static_cast<float>(i),
                        1e-3f)
                << spacing << " cell " << i;
        Object::DestroyImmediate(grid->gameObject());
    }
}

TEST_F(LayoutTest, ChangesAreLaidOutAtTheEndOfTheFrame) {
    auto* column = Make<VerticalLayoutGroup>("Column", canvas_, Rect(0, 0, 100, 300));
    column->set_childForceExpandHeight(false);
    RectTransform* a = Item("A", column, 20, 50);
    Step();
    ExpectRect(RectInParent(a), {0, 250, 100, 50});

    // A copy of a row lands after it; a row switched off leaves its place.
    GameObject* copy = Object::Instantiate(a->gameObject(), column->transform());
    auto* b = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(b, nullptr);
    Step();
    ExpectRect(RectInParent(b), {0, 200, 100, 50});
    a->gameObject()->SetActive(false);
    Step();
    ExpectRect(RectInParent(b), {0, 250, 100, 50});

    // A child's preferred size and the group's own settings count as changes too.
    b->GetComponent<LayoutElement>()->set_preferredHeight(80);
    Step();
    ExpectRect(RectInParent(b), {0, 220, 100, 80});
    column->set_padding({0, 0, 20, 0});
    Step();
    ExpectRect(RectInParent(b), {0, 200, 100, 80});
}

TEST_F(LayoutTest, ContentSizeFitterSizesToTheContent) {
    auto* column = Make<VerticalLayoutGroup>("Column", canvas_, Rect(0, 0, 100, 10));
    column->set_spacing(10);
    column->set_padding({0, 0, 5, 5});
    column->set_childForceExpandHeight(false);
    auto* fitter = column->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Item("A", column, 20, 50);
    Item("B", column, 20, 70);
    Step();
    EXPECT_NEAR(column->rectTransform()->rect().height, 5 + 50 + 10 + 70 + 5, 1e-3f);

    // A text's size comes from its content.
    auto* label = Make<Text>("Label", canvas_, Rect(0, 0, 1, 1));
    label->set_fontSize(20);
    label->set_text("<b>abcd</b>\nxy");
    auto* labelFitter = label->gameObject()->AddComponent<ContentSizeFitter>();
    labelFitter->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    labelFitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step();
    EXPECT_EQ(label->text(), "<b>abcd</b>\nxy");
    EXPECT_NEAR(label->rectTransform()->rect().width, 4 * 10, 1e-3f);
    EXPECT_NEAR(label->rectTransform()->rect().height, 2 * 24, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
