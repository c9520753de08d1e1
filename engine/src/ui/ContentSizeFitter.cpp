// ContentSizeFitter: sizing a rectangle to its content.
#include "engine/ui/ContentSizeFitter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"
#include "ui/LayoutSupport.h"
#include "ui/UIRuntime.h"

namespace engine {

using namespace detail::layout;

// Sizes a rectangle to its content's minimum or preferred size, separately for each axis. Changing
// a fit mode or the enabled state only marks the rectangle for a layout rebuild; the size itself
// is set when the layout calls run, both of which go through one shared routine.
void ContentSizeFitter::set_horizontalFit(FitMode mode) {
    horizontalFit_ = mode;
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void ContentSizeFitter::set_verticalFit(FitMode mode) {
    verticalFit_ = mode;
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void ContentSizeFitter::OnComponentEnabledChanged(bool) {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    HandleSelfFitting(0);
}

void ContentSizeFitter::SetLayoutVertical() {
    HandleSelfFitting(1);
}

// Axis 0 is horizontal and 1 is vertical. An unconstrained axis returns before measuring, so its
// size is left as it was set elsewhere.
void ContentSizeFitter::HandleSelfFitting(int axis) {
    RectTransform* rt = rectTransform();
    const FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
    if (!rt || fit == FitMode::Unconstrained) return;
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                               : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

}  // namespace engine
