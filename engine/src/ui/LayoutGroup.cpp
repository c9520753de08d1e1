// Layout groups: gathering their children's sizes and placing them in a row, a column or a grid.
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"
#include "ui/LayoutSupport.h"
#include "ui/UIRuntime.h"

namespace engine {

void to_json(Json& j, const RectOffset& r) {
    j = Json{{"left", r.left}, {"right", r.right}, {"top", r.top}, {"bottom", r.bottom}};
}

void from_json(const Json& j, RectOffset& r) {
    if (!j.is_object()) throw std::invalid_argument(std::string("expected an object, got ") + j.type_name());
    // Starts from the present values, so missing keys keep them. r is written at the very end, so
    // a value of the wrong type throws and leaves it unchanged.
    RectOffset v = r;
    if (j.contains("left")) v.left = j.at("left").get<int>();
    if (j.contains("right")) v.right = j.at("right").get<int>();
    if (j.contains("top")) v.top = j.at("top").get<int>();
    if (j.contains("bottom")) v.bottom = j.at("bottom").get<int>();
    r = v;
}

using namespace detail::layout;

// ---- LayoutGroup --------------------------------------------------------------------------------

void LayoutGroup::set_padding(RectOffset padding) {
    padding_ = padding;
    SetDirty();
}

void LayoutGroup::set_childAlignment(TextAnchor alignment) {
    childAlignment_ = alignment;
    SetDirty();
}

// Called by the setters. The flag stays set until MarkLaidOut, so the group still counts as
// changed if the request has no effect, for example while the object is inactive.
void LayoutGroup::SetDirty() {
    dirty_ = true;
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// Hashes the settings of the base group. Derived groups start from this value and add their own,
// so a new setting has to be added to the hash as well for a change to show in the fingerprint.
size_t LayoutGroup::SettingsHash() const {
    Fingerprint f;
    f.Add(padding_).Add(childAlignment_);
    return f.h;
}

// Condenses what the placement depends on into one number: settings, own size, and the children
// with their order, active state and size. Child positions are left out, so moving a child by hand
// doesn't count as a change.
size_t LayoutGroup::CurrentFingerprint() const {
    RectTransform* rt = rectTransform();
    if (!rt) return 0;
    Fingerprint f;
    f.Add(SettingsHash());
    const Rect r = rt->rect();
    f.Add(r.width).Add(r.height);
    for (Transform* c : rt->children()) {
        auto* rc = RectTransform::Of(c);
        if (!rc) continue;
        const bool active = rc->gameObject()->activeSelf();
        f.Add(rc->GetInstanceID()).Add(active);
        // An inactive child adds its id and state but not its size, as it takes no room. Switching
        // it on changes the fingerprint.
        if (!active) continue;
        const Vector2 size = rc->sizeDelta();
        f.Add(size.x).Add(size.y).Add(IgnoresLayout(rc));
    }
    return f.h;
}

bool LayoutGroup::ChangedSinceLastLayout() const {
    // The flag is tested first, which saves walking the children when the answer is already known.
    return dirty_ || CurrentFingerprint() != lastFingerprint_;
}

void LayoutGroup::MarkLaidOut() {
    // Must be taken after the placement, because placing can change the children's sizes, which
    // are part of the fingerprint. Taken earlier, it would differ on the next check and cause
    // another rebuild.
    lastFingerprint_ = CurrentFingerprint();
    dirty_ = false;
}

void LayoutGroup::OnComponentEnabledChanged(bool enabled) {
    if (enabled)
        ui::LayoutGroups().Add(this);
    else
        ui::LayoutGroups().Remove(this);
    // Children may have changed while the group was off, so enabling it must not rely on the old
    // fingerprint.
    dirty_ = true;
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutGroup::OnBeforeDestroy() {
    ui::LayoutGroups().Remove(this);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The list is built in the horizontal pass and used again by the vertical pass and both
    // placements, so this has to run first in every rebuild.
    rectChildren_.clear();
    if (RectTransform* rt = rectTransform())
        for (RectTransform* child : RectChildrenOf(rt))
            if (!IgnoresLayout(child)) rectChildren_.push_back(child);
}

// Index 0 holds the width totals and index 1 the height totals. The placement passes read back
// what was stored here.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Reads the anchor as a cell in a three by three table, row by row: value 5 is column 2, row
    // 1, giving 1.0 across and 0.5 down. The order of the enum values matters for this.
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Says where content of the given size starts, measured from the left or top edge. With a width of
// 200, padding of 10 on both sides and content of 100, the surplus is 80; centered, the content
// starts at 10 + 40 = 50. Content that is too large gives a negative surplus, so centered it
// sticks out on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float padding = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    const float available = rectTransform()->rect().size()[axis];
    const float surplus = available - (requiredSpaceWithoutPadding + padding);
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    // Positions are insets from the left or top edge, so they grow to the right and downwards.
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                         pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    // Moves the child and keeps the size it has.
    if (child) SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

// ---- HorizontalOrVerticalLayoutGroup ------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::set_spacing(float spacing) {
    spacing_ = spacing;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::set_childForceExpandWidth(bool value) {
    childForceExpandWidth_ = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::set_childForceExpandHeight(bool value) {
    childForceExpandHeight_ = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::set_childControlWidth(bool value) {
    childControlWidth_ = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::set_childControlHeight(bool value) {
    childControlHeight_ = value;
    SetDirty();
}

size_t HorizontalOrVerticalLayoutGroup::SettingsHash() const {
    Fingerprint f;
    f.Add(LayoutGroup::SettingsHash()).Add(spacing_).Add(childForceExpandWidth_).Add(childForceExpandHeight_);
    f.Add(childControlWidth_).Add(childControlHeight_);
    return f.h;
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, float& min,
                                                    float& preferred, float& flexible) const {
    // A child whose size isn't controlled counts with its present size as both minimum and
    // preferred, so it neither shrinks nor grows.
    if (!ChildControl(axis)) {
        min = preferred = child->sizeDelta()[axis];
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives every child at least one share of the spare room. For a child that
    // isn't controlled the slot grows, not the child.
    if (ChildForceExpand(axis)) flexible = std::max(flexible, 1.0f);
}

// Adds up what the group itself asks of its parent on one axis. The sizes of the children must
// have been calculated before.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0.0f;
    // Across the row's own direction the largest child decides; along it the sizes add up.
    const bool across = isVertical != (axis == 1);
    for (RectTransform* child : rectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        if (across) {
            // Padding is added to each child before comparing, as the total already starts with
            // it.
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after every child, but gaps belong only between them, so one is taken
    // off. With padding of 10, children of 30 and 50 and spacing of 5, the total is 10 + 35 + 55 -
    // 5 = 95. Without children just the padding remains.
    if (!across && !rectChildren().empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps the preferred total from falling below the minimum, which the placement relies on when
    // it blends between the two.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Places the children on one axis from the totals that CalcAlongAxis stored, so that must have run
// for the same axis.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = rectTransform()->rect().size()[axis];
    // True for the height of a row and the width of a column: there each child is placed on its
    // own, not one after another.
    const bool across = isVertical != (axis == 1);
    const float alignment = GetAlignmentOnAxis(axis);
    if (across) {
        const float inner =
            size - static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
        for (RectTransform* child : rectChildren()) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, min, preferred, flexible);
            // A flexible child fills the inner room, others stop at their preferred size. With an
            // inner size of 100, a minimum of 20 and a preferred size of 60, that is 100 or 60.
            // The minimum holds even when the room is smaller.
            const float required = Mathf::Clamp(inner, min, flexible > 0.0f ? size : preferred);
            const float start = GetStartOffset(axis, required);
            // A controlled child takes the computed size. Otherwise it keeps its own and is
            // aligned within the slot.
            if (ChildControl(axis))
                SetChildAlongAxis(child, axis, start, required);
            else
                SetChildAlongAxis(child, axis, start + (required - child->sizeDelta()[axis]) * alignment);
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float flexibleShare = 0.0f;
    // Room beyond the preferred total. If there is none, the children start at the padding and may
    // shrink towards their minimum.
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f) {
        // Nobody takes the spare room, so the row as a whole is aligned in it.
        if (GetTotalFlexibleSize(axis) == 0.0f) {
            // The total includes the padding, which GetStartOffset adds again by itself, so it is
            // taken out here.
            const float content =
                GetTotalPreferredSize(axis) -
                static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
            pos = GetStartOffset(axis, content);
        } else {
            // Room per unit of flexibility: 60 spare with children of 1 and 2 gives 20 each unit,
            // so 20 and 40.
            flexibleShare = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minToPreferred = 0.0f;
    // Equal totals would divide by zero. Otherwise this tells how far the group gets from minimum
    // to preferred: totals of 100 and 200 in a size of 150 give 0.5.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minToPreferred = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                        (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (RectTransform* child : rectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        // At 0.5, a child with a minimum of 20 and a preferred size of 60 gets 40. The flexible
        // part is zero unless there is spare room beyond the preferred total.
        float childSize = Mathf::Lerp(min, preferred, minToPreferred) + flexible * flexibleShare;
        if (ChildControl(axis))
            SetChildAlongAxis(child, axis, pos, childSize);
        else
            SetChildAlongAxis(child, axis, pos + (childSize - child->sizeDelta()[axis]) * alignment);
        // Advances by the slot, not by the child's own size, so an uncontrolled child doesn't
        // shift the ones after it.
        pos += childSize + spacing_;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call gathers the children that CalcAlongAxis then goes through, so it has to come
    // first.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    // Uses the children gathered in the horizontal pass.
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // As in the horizontal group, the children must be gathered before they are measured.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// ---- GridLayoutGroup ----------------------------------------------------------------------------

void GridLayoutGroup::set_startCorner(Corner corner) {
    startCorner_ = corner;
    SetDirty();
}
void GridLayoutGroup::set_startAxis(Axis axis) {
    startAxis_ = axis;
    SetDirty();
}
void GridLayoutGroup::set_cellSize(Vector2 size) {
    cellSize_ = size;
    SetDirty();
}
void GridLayoutGroup::set_spacing(Vector2 spacing) {
    spacing_ = spacing;
    SetDirty();
}
void GridLayoutGroup::set_constraint(Constraint constraint) {
    constraint_ = constraint;
    SetDirty();
}
void GridLayoutGroup::set_constraintCount(int count) {
    // At least one, because the count is used as a divisor when cells are placed.
    constraintCount_ = std::max(1, count);
    SetDirty();
}

size_t GridLayoutGroup::SettingsHash() const {
    Fingerprint f;
    f.Add(LayoutGroup::SettingsHash()).Add(startCorner_).Add(startAxis_).Add(cellSize_.x).Add(cellSize_.y);
    f.Add(spacing_.x).Add(spacing_.y).Add(constraint_).Add(constraintCount_);
    return f.h;
}

namespace {

int CeilDiv(int a, int b) {
    // Rounds up for non-negative a: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines.
    return b > 0 ? (a + b - 1) / b : a;
}

// Cells that fit along the axis in `space`; one when a cell and its spacing take no room (any
// number would fit, and counts derived from it would overflow).
int CellsThatFit(float space, float padding, float cell, float spacing) {
    // Written as a negated test so that a NaN also ends up here.
    if (!(cell + spacing > 0.0f)) return 1;
    // The last cell needs no gap behind it, so one spacing is added to the room. For a space of
    // 100, no padding, cells of 30 and spacing of 5, it is 105 / 35 = 3 cells. The small extra
    // keeps rounding errors from losing a cell that fits exactly.
    return std::max(1, static_cast<int>(std::floor((space - padding + spacing + 0.001f) / (cell + spacing))));
}

}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren().size());
    // Used when nothing is constrained: the grid can shrink to a single column.
    int minColumns = 1, preferredColumns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, constraintCount_);
    } else {
        // Prefers a roughly square grid: 10 children ask for 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float pad = static_cast<float>(padding().horizontal());
    auto width = [&](int columns) {
        // One gap fewer than columns: 3 columns of 30 with spacing of 5 take 35 * 3 - 5 = 100 plus
        // the padding.
        return pad + (cellSize_.x + spacing_.x) * static_cast<float>(columns) - spacing_.x;
    };
    // The flexible size of -1 means no opinion to LayoutProperty, so other elements on the object
    // can still supply one.
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren().size());
    int rows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        rows = CeilDiv(count, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
    } else {
        // Reads the width that the horizontal pass has just settled, so the number of rows follows
        // from the real width and not from the preferred one.
        const int columns = CellsThatFit(rectTransform()->rect().width,
                                         static_cast<float>(padding().horizontal()), cellSize_.x, spacing_.x);
        rows = CeilDiv(count, columns);
    }
    const float height = static_cast<float>(padding().vertical()) +
                         (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
    // The height can't be squeezed: minimum and preferred are the same.
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}

void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes first; the positions of both axes are set in the vertical pass.
        for (RectTransform* child : children) {
            // With both anchors at the top left corner, sizeDelta is the plain size of the child
            // and doesn't depend on the size of the group.
            child->set_anchorMin(Vector2(0.0f, 1.0f));
            child->set_anchorMax(Vector2(0.0f, 1.0f));
            child->set_sizeDelta(cellSize_);
        }
        return;
    }
    const Rect r = rectTransform()->rect();
    int columns = 1, rows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        columns = constraintCount_;
        // One row is enough while the children fit in it, so the starting value stays.
        if (count > columns) rows = CeilDiv(count, columns);
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
        if (count > rows) columns = CeilDiv(count, rows);
    } else {
        columns = CellsThatFit(r.width, static_cast<float>(padding().horizontal()), cellSize_.x, spacing_.x);
        rows = CellsThatFit(r.height, static_cast<float>(padding().vertical()), cellSize_.y, spacing_.y);
    }
    // The corner's number is split in two: its remainder picks left or right, its half top or
    // bottom. Value 3 turns both around.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int perLine, actualColumns, actualRows;
    if (startAxis_ == Axis::Horizontal) {
        // perLine is how many children go along the start axis before the next line begins. It
        // keeps the full count, while the actual counts are cut to what the children fill.
        perLine = columns;
        // Two children in a grid of 5 columns occupy 2, so the alignment below centers those and
        // not the empty cells. The lower bound of 1 covers a grid without children.
        actualColumns = std::clamp(columns, 1, std::max(count, 1));
        actualRows = std::clamp(rows, 1, std::max(CeilDiv(count, perLine), 1));
    } else {
        perLine = rows;
        actualRows = std::clamp(rows, 1, std::max(count, 1));
        actualColumns = std::clamp(columns, 1, std::max(CeilDiv(count, perLine), 1));
    }
    // The size of the occupied block without padding, which is what GetStartOffset expects.
    const Vector2 required(
        static_cast<float>(actualColumns) * cellSize_.x + static_cast<float>(actualColumns - 1) * spacing_.x,
        static_cast<float>(actualRows) * cellSize_.y + static_cast<float>(actualRows - 1) * spacing_.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        // Child 5 with 3 per line lands in column 2, row 1 when lines run across, and in column 1,
        // row 2 when they run down.
        int x = startAxis_ == Axis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis_ == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirrors the column within the occupied block: with 3 columns, 0 becomes 2. Rows work the
        // same way below.
        if (cornerX == 1) x = actualColumns - 1 - x;
        if (cornerY == 1) y = actualRows - 1 - y;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0,
                          start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1,
                          start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
    }
}

}  // namespace engine
