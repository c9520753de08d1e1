/*
 * Weighs the channels into one luminance, so pure green (0.7152) gets black and pure blue (0.0722)
 * white.
 */
#include "platform_client/settings/ContrastColorHelper.h"

namespace KorrinSDK {

engine::Color ContrastColorHelper::GetContrastColor(const engine::Color& color) {
    float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
    return luminance < 0.5f ? engine::Color(1, 1, 1, 1) : engine::Color(0, 0, 0, 1);
}

}  // namespace KorrinSDK
