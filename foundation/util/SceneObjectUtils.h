// SceneObjectUtils: questions and adjustments of scene objects that the touch controls and the
// rendering helpers share: whether the pointer is over the UI, safe destruction, and the size and
// placement of an object by the bounds of its renderers. Stateless; main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/core/GameObject.h"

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

// Destroys at the end of the frame while the game runs, at once outside play.
void DestroySafe(engine::Object* object);

// Stands the object on the point: the bounds' horizontal centre over it, their bottom on it.
void PlaceOnPoint(engine::GameObject* object, engine::Vector3 point);

// The size of the combined bounds; zero for an object without an active renderer.
engine::Vector3 GetBoundsSize(const engine::GameObject* object);

// Multiplies the local scale so that the bounds fit the target size on the axis ScaleToSize picks.
void ScaleToFit(engine::GameObject* object, engine::Vector3 targetSize);

// The first character in upper case and the rest in lower case; a text shorter than two
// characters is returned as it is.
std::string Capitalize(std::string_view text);

// Editor-only checks and labels: nothing in the game.
inline bool EditorOnlyCheck(const engine::GameObject*) {
    return false;
}
inline void DebugText(std::string_view, engine::Vector3, float, engine::Color = engine::Color::white) {}

}  // namespace SceneObjectUtils
