/*
 * Fills the static handle on request; while no camera is found, each call looks again.
 */
#include "foundation/util/MainCameraCache.h"

engine::Camera* MainCameraCache::GetMainCamera() {
    if (!cached) cached = engine::Camera::main();
    return cached.get();
}
