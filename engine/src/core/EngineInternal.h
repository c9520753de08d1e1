// Engine-internal calls between the frame loop, the scene manager and the runtime areas.
#pragma once

#include "engine/core/Engine.h"

namespace engine::internal {

// Systems' OnSceneUnloading, before a single load destroys the objects of the other scenes.
void NotifySceneUnloading();

// The engine's runtime areas join the public list of run resets (Engine.h) like the game does.
using ::engine::AddRunReset;
using ::engine::RunReset;

}  // namespace engine::internal
