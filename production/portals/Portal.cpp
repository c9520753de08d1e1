#include "production/portals/Portal.h"

#include "engine/core/Engine.h"

ENGINE_REGISTER(Portal, "Portal", engine::MonoBehaviour) {}

namespace {
// A new run starts without the last run's scene objects and listeners.
[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] {
    Portal::EndPortal = {};
    Portal::onResourceOnboarded.Clear();
    Portal::onCompletedPortal.Clear();
});
}  // namespace
