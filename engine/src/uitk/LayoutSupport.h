// The toolkit's layout pass, shared by the panel and the controls that place their own children
// (scroll views, list views). Engine-internal; main thread.
#pragma once

#include "engine/uitk/VisualElement.h"

namespace engine::uitk::detail {

// The border-box size an element wants when `availableWidth` pixels are free beside it.
Vector2 Measure(const VisualElement& element, float availableWidth);
// Places the element's border box at `box` (panel coordinates) and lays out its subtree.
void LayoutBox(VisualElement& element, const Rect& box);

}  // namespace engine::uitk::detail
