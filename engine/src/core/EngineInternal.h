// Engine-internal calls between the frame loop, the scene manager and the runtime areas.
#pragma once

namespace engine::internal {

// Systems' OnSceneUnloading, before a single load destroys the objects of the other scenes.
void NotifySceneUnloading();

// Process-wide state of a runtime area (settings, records, queued input, the walkable area) lives
// outside any object, so Shutdown cannot reach it. Each such area adds its reset here from a static
// initialiser of its own source file, and Engine::Initialize runs them all, so a new run (a test,
// a restarted host) never inherits the last one's. Returns true so that it can initialise a
// namespace-scope constant.
using RunReset = void (*)();
bool AddRunReset(RunReset reset);

}  // namespace engine::internal
