// GpuFlushWorkaround: on the two mobile GPUs that need it (device names containing "GE8322" or
// "GE8320"), flushes the graphics command queue at the end of every frame, after rendering, for
// as long as its object lives; on every other device it removes itself when it starts. A scene
// behaviour owned by its object; main thread only.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/async/Coroutine.h"

class GpuFlushWorkaround : public engine::MonoBehaviour {
public:
    // Flushes issued so far by this component.
    int flushCount = 0;

    static bool IsAffectedDevice(std::string_view graphicsDeviceName);

    void Start() override;
    // Never ends: waits for the end of each frame, then flushes.
    engine::Routine CallGLFlushAtEndOfFrames();
};
