/*
 * Reports a fixed device name, without asking any hardware.
 */
#include "engine/Application.h"

namespace engine {

std::string SystemInfo::graphicsDeviceName() {
    return "Software Rasterizer";
}

}  // namespace engine
