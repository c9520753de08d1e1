// The render phase's call into the UI painter (engine-internal).
#pragma once

#include "engine/math/Math.h"

namespace engine::ui {

void PaintScreen(int width, int height, Color32* pixels);

}  // namespace engine::ui
