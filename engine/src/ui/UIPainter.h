// The render phase's call into the UI painter (engine-internal).
#pragma once

#include "engine/math/Math.h"

namespace engine::ui {

// The Canvas UI, then the toolkit's documents over it.
void PaintScreen(int width, int height, Color32* pixels);
// The toolkit's documents (uitk::DrawList) alone.
void PaintToolkit(int width, int height, Color32* pixels);

}  // namespace engine::ui
