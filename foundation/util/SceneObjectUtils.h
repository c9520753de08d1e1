// SceneObjectUtils: questions and adjustments of scene objects that the touch controls and the
// rendering helpers share: whether the pointer is over the UI, and the size of an object by the
// bounds of its renderers. Stateless; main thread only.
#pragma once

#include "engine/Bounds.h"
#include "engine/GameObject.h"

namespace SceneObjectUtils {

// Whether the default pointer is over a UI element, or the first touch has just begun over one;
// false without a current event system.
bool IsPointerOverUI();

// The world bounds of the object's first active renderer grown to enclose those of every active
// renderer of the object and its descendants; false when it has none.
bool TryGetCombinedBounds(const engine::GameObject* object, engine::Bounds& bounds);

// Multiplies the local scale so that the bounds' largest side becomes `size` (a tie for the largest
// falls to z). An object without an active renderer is left as it is.
void ScaleToSize(engine::GameObject* object, float size);

}  // namespace SceneObjectUtils
