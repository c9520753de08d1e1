// ContrastColorHelper: black or white text over a given colour, by its relative luminance.
#pragma once

#include "engine/math/Color.h"

namespace KorrinSDK {

class ContrastColorHelper {
public:
    // White (alpha 1) over dark colours (luminance below 0.5), black (alpha 1) otherwise.
    static engine::Color GetContrastColor(const engine::Color& color);
};

}  // namespace KorrinSDK
