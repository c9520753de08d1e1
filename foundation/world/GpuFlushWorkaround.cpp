/*
 * Start picks one of two outcomes by device name: an endless coroutine that flushes once a frame,
 * or removal of the component.
 */
#include "foundation/world/GpuFlushWorkaround.h"

#include "engine/platform/Application.h"
#include "engine/render/Graphics.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(GpuFlushWorkaround, "GpuFlushWorkaround", engine::MonoBehaviour) {}

// Case-sensitive search anywhere in the name, so "GPU GE8320 v2" matches and "ge8320" does not.
bool GpuFlushWorkaround::IsAffectedDevice(std::string_view name) {
    return name.find("GE8322") != std::string_view::npos || name.find("GE8320") != std::string_view::npos;
}

void GpuFlushWorkaround::Start() {
    if (IsAffectedDevice(engine::SystemInfo::graphicsDeviceName())) {
        StartCoroutine(CallGLFlushAtEndOfFrames());
        return;
    }
    engine::Object::Destroy(this);
}

engine::Routine GpuFlushWorkaround::CallGLFlushAtEndOfFrames() {
    for (;;) {
        co_yield engine::WaitForEndOfFrame();
        engine::GL::Flush();
        ++flushCount;
    }
}
