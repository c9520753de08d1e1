// Automatic layout of UI rectangles. Layout elements report minimum, preferred and flexible sizes
// (images, texts, groups, LayoutElement overrides); layout groups place their active children in a
// row, a column or a grid; ContentSizeFitter sizes a rectangle to its content. A layout runs in
// two passes per axis (sizes gathered children-first, then placed parents-first), horizontal
// before vertical. The UI runtime re-runs, at the end of each frame, the layouts that changed (a
// setting, a child added, removed, switched on or off or resized); ForceRebuildLayoutImmediate
// runs one at once. Components are owned by their game object; main thread only.
//
// Everything of the layout in one include.
#pragma once

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
