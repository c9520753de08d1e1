// Layout groups: place their active children in a row (HorizontalLayoutGroup), a column
// (VerticalLayoutGroup) or a grid (GridLayoutGroup), inside their padding. Owned by their game
// object; main thread only.
#pragma once

#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

// Padding in pixels.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};
void to_json(Json& j, const RectOffset& r);
void from_json(const Json& j, RectOffset& r);

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding() const { return padding_; }
    void set_padding(RectOffset padding);
    TextAnchor childAlignment() const { return childAlignment_; }
    void set_childAlignment(TextAnchor alignment);

    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    void CalculateLayoutInputHorizontal() override;

    // The layout must run again (the UI runtime runs it at the end of the frame).
    void SetDirty();
    // Engine-internal: whether its settings, size or children changed since it was last laid
    // out, and the note that it just was.
    bool ChangedSinceLastLayout() const;
    void MarkLaidOut();

protected:
    void OnComponentEnabledChanged(bool enabled) override;
    void OnBeforeDestroy() override;
    // A fingerprint of the subclass's settings, so a change shows even when made by a copy.
    virtual size_t SettingsHash() const;

    // The active children that take part (not ignoring layout), in sibling order.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
    size_t CurrentFingerprint() const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    float GetAlignmentOnAxis(int axis) const;
    // Where content of that size (padding excluded) starts along the axis, per the alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places a child from the top-left of this rectangle along one axis.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);

private:
    friend struct detail::UIReflect;
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
    size_t lastFingerprint_ = 0;
    bool dirty_ = true;
};

// A row (horizontal) or column (vertical) with spacing; children sized by their layout sizes
// when childControl is on, stretched into spare room when childForceExpand is on.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void set_spacing(float spacing);
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void set_childForceExpandWidth(bool value);
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void set_childForceExpandHeight(bool value);
    bool childControlWidth() const { return childControlWidth_; }
    void set_childControlWidth(bool value);
    bool childControlHeight() const { return childControlHeight_; }
    void set_childControlHeight(bool value);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
    size_t SettingsHash() const override;

private:
    friend struct detail::UIReflect;
    void GetChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    bool ChildControl(int axis) const { return axis == 0 ? childControlWidth_ : childControlHeight_; }
    bool ChildForceExpand(int axis) const {
        return axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    }
    float spacing_ = 0.0f;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Fixed-size cells filling rows (or columns) from a start corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner() const { return startCorner_; }
    void set_startCorner(Corner corner);
    Axis startAxis() const { return startAxis_; }
    void set_startAxis(Axis axis);
    Vector2 cellSize() const { return cellSize_; }
    void set_cellSize(Vector2 size);
    Vector2 spacing() const { return spacing_; }
    void set_spacing(Vector2 spacing);
    Constraint constraint() const { return constraint_; }
    void set_constraint(Constraint constraint);
    int constraintCount() const { return constraintCount_; }
    void set_constraintCount(int count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    size_t SettingsHash() const override;

private:
    friend struct detail::UIReflect;
    void SetCellsAlongAxis(int axis);
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
