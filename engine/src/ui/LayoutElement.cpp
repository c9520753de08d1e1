// The layout protocol: the shared passes, the winning sizes, rebuilding, and LayoutElement.
#include "engine/ui/LayoutElement.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"
#include "ui/LayoutSupport.h"
#include "ui/UIRuntime.h"

namespace engine {

namespace detail::layout {



bool IgnoresLayout(const RectTransform* rt) {
    // One live element that asks to be ignored is enough, whatever the others say.
    for (const LayoutElement* e : LiveOf<LayoutElement>(rt->gameObject()))
        if (e->ignoreLayout()) return true;
    return false;
}

bool HasGroup(const RectTransform* rt) {
    return AnyLive<LayoutGroup>(rt->gameObject());
}

bool HasController(const RectTransform* rt) {
    return AnyLive<ILayoutController>(rt->gameObject());
}

// The winning opinion: the highest priority that has one (>= 0), the largest among equals.
float LayoutProperty(const RectTransform* rect, float (ILayoutElement::*get)() const, float fallback) {
    if (!rect) return fallback;
    float value = fallback;
    // Starts at the lowest int, so the first opinion with any higher priority replaces the
    // fallback.
    int priority = INT_MIN;
    for (const ILayoutElement* e : LiveOf<ILayoutElement>(rect->gameObject())) {
        // An element that takes its object out of the layout offers no sizes either.
        if (dynamic_cast<const LayoutElement*>(e) && static_cast<const LayoutElement*>(e)->ignoreLayout())
            continue;
        const float v = (e->*get)();
        // A negative value means no opinion, and its priority isn't counted. If priority 2 says -1
        // and two elements of priority 1 say 40 and 60, the result is 60.
        if (v < 0.0f) continue;
        const int p = e->layoutPriority();
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority) {
            value = std::max(value, v);
        }
    }
    return value;
}

std::vector<RectTransform*> RectChildrenOf(const RectTransform* rt) {
    // Holds direct children only, in sibling order. Inactive ones and those without a
    // RectTransform take no part in layout.
    std::vector<RectTransform*> out;
    for (Transform* c : rt->children())
        if (auto* rc = RectTransform::Of(c); rc && rc->gameObject()->activeInHierarchy())
            out.push_back(rc);
    return out;
}

// Sizes children-first.
void CalculateInputs(RectTransform* rt, bool horizontal) {
    // The children go first because a group adds up its children's sizes, which must be ready by
    // then.
    for (RectTransform* child : RectChildrenOf(rt)) CalculateInputs(child, horizontal);
    for (ILayoutElement* e : LiveOf<ILayoutElement>(rt->gameObject())) {
        if (horizontal)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

// Placements parents-first; an object's own size before the placement of its children.
void Control(RectTransform* rt, bool horizontal) {
    // Self controllers move to the front, since a group places its children inside its own
    // rectangle and needs that size settled. The partition is stable, so the others keep their
    // order.
    auto controllers = LiveOf<ILayoutController>(rt->gameObject());
    std::stable_partition(controllers.begin(), controllers.end(),
                          [](const ILayoutController* c) { return c->IsSelfController(); });
    for (ILayoutController* c : controllers) {
        if (horizontal)
            c->SetLayoutHorizontal();
        else
            c->SetLayoutVertical();
    }
    for (RectTransform* child : RectChildrenOf(rt)) Control(child, horizontal);
}

void MarkClean(RectTransform* rt) {
    // Runs after all the passes, so the sizes they set themselves don't count as changes
    // afterwards.
    for (LayoutGroup* g : LiveOf<LayoutGroup>(rt->gameObject())) g->MarkLaidOut();
    for (RectTransform* child : RectChildrenOf(rt)) MarkClean(child);
}

}  // namespace detail::layout

using namespace detail::layout;

// ---- LayoutUtility ------------------------------------------------------------------------------

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    // Axis 0 is the width, any other value the height. Without an opinion the size is 0.
    return LayoutProperty(rect, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    const float preferred = LayoutProperty(
        rect, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0.0f);
    // The preferred size doesn't go below the minimum: a minimum of 50 and a preferred size of 30
    // give 50.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return LayoutProperty(rect, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight,
                          0.0f);
}

// ---- LayoutRebuilder ----------------------------------------------------------------------------

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (!layoutRoot || !layoutRoot->gameObject()->activeInHierarchy()) return;
    // Lives until the method returns, so it covers all the passes.
    ui::LayoutScope running;
    // Layout code called in a pass may destroy the root, so each later pass checks this first.
    Ref<RectTransform> root(layoutRoot);
    CalculateInputs(layoutRoot, true);
    if (root) Control(layoutRoot, true);
    if (root) CalculateInputs(layoutRoot, false);
    if (root) Control(layoutRoot, false);
    if (root) MarkClean(layoutRoot);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->gameObject() || !rect->gameObject()->activeInHierarchy()) return;
    // A rectangle with a controller of its own is worth rebuilding even when no group is above it.
    RectTransform* root = HasController(rect) ? rect : nullptr;
    // Climbs as long as the direct parent has a layout group, because a changed size can shift
    // every group in that chain. A text in a row in a column in a plain panel schedules the
    // column.
    for (RectTransform* t = rect;;) {
        auto* p = RectTransform::Of(t->parent());
        if (!p || !HasGroup(p)) break;
        root = t = p;
    }
    // With neither a controller nor a group as parent, nothing depends on the layout and nothing
    // is scheduled.
    if (root) ui::ScheduleLayout(root);
}

// ---- LayoutElement ------------------------------------------------------------------------------

void LayoutElement::Set(float& field, float value) {
    // Shared by the size setters: stores the value and asks for a rebuild, even when the value is
    // the same.
    field = value;
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutElement::set_ignoreLayout(bool value) {
    ignoreLayout_ = value;
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutElement::set_layoutPriority(int priority) {
    layoutPriority_ = priority;
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutElement::OnComponentEnabledChanged(bool) {
    // Needed for both states, since the element's sizes and its ignore flag count only while it is
    // live.
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

}  // namespace engine
