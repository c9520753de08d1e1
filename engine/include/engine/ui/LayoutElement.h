// The layout protocol: what an element reports (ILayoutElement) and what sets rectangles
// (ILayoutController); LayoutElement, which overrides an object's sizes; LayoutUtility, which reads
// the winning sizes; and LayoutRebuilder, which runs a layout now or at the end of the frame.
// Components are owned by their game object; main thread only.
#pragma once

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Sizes an element asks for; a negative value means "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return 0.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return 0.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    // Among the elements of one object, the highest priority with an opinion wins.
    virtual int layoutPriority() const { return 0; }
};

// Sets rectangles: a group places its children, a self controller sizes its own rectangle.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    virtual bool IsSelfController() const { return false; }
};

// Overrides the layout sizes of its object (a negative value leaves them alone), or takes the
// object out of its parent's layout.
class LayoutElement : public UIBehaviour, public ILayoutElement {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void set_ignoreLayout(bool value);
    float minWidth() const override { return minWidth_; }
    void set_minWidth(float v) { Set(minWidth_, v); }
    float minHeight() const override { return minHeight_; }
    void set_minHeight(float v) { Set(minHeight_, v); }
    float preferredWidth() const override { return preferredWidth_; }
    void set_preferredWidth(float v) { Set(preferredWidth_, v); }
    float preferredHeight() const override { return preferredHeight_; }
    void set_preferredHeight(float v) { Set(preferredHeight_, v); }
    float flexibleWidth() const override { return flexibleWidth_; }
    void set_flexibleWidth(float v) { Set(flexibleWidth_, v); }
    float flexibleHeight() const override { return flexibleHeight_; }
    void set_flexibleHeight(float v) { Set(flexibleHeight_, v); }
    int layoutPriority() const override { return layoutPriority_; }
    void set_layoutPriority(int priority);

protected:
    void OnComponentEnabledChanged(bool enabled) override;

private:
    friend struct detail::UIReflect;
    void Set(float& field, float value);
    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
    int layoutPriority_ = 1;
};

class LayoutRebuilder {
public:
    // Runs the layout of `layoutRoot`'s subtree now (sizes, then places, per axis).
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    // Schedules the layout that places `rect` (the outermost group above it) for the end of the
    // frame.
    static void MarkLayoutForRebuild(RectTransform* rect);
};

class LayoutUtility {
public:
    // axis 0 = width, 1 = height; the winning opinion of the object's active layout elements
    // (preferred is at least min; flexible and the others at least 0).
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
};

}  // namespace engine
