#include "world/fishing/FishingManager.h"

#include "engine/core/Engine.h"

namespace {
// Each run starts with no listeners of the catches.
[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] { FishingManager::onFishCompleted.Clear(); });
}  // namespace
