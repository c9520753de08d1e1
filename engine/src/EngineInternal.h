// Engine-internal calls between the frame loop and the scene manager.
#pragma once

namespace engine::internal {

// Systems' OnSceneUnloading, before a single load destroys the objects of the other scenes.
void NotifySceneUnloading();

}  // namespace engine::internal
