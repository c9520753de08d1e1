#include "platform_client/api/HolderApi.h"

#include "engine/core/Engine.h"

namespace {
// Each run starts as a player who holds no token.
[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] { KorrinSDK::HolderApi::knownHolder = false; });
}  // namespace
