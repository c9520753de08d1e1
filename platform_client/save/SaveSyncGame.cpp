#include "platform_client/save/SaveSyncGame.h"

#include "engine/core/Engine.h"

namespace KorrinSDK {
namespace {

std::shared_ptr<SaveSyncGame>& Slot() {
    static std::shared_ptr<SaveSyncGame> game = std::make_shared<SaveSyncGame>();
    return game;
}

// A new run starts with the game's plain save sync until the platform start installs its own.
[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] { Slot() = std::make_shared<SaveSyncGame>(); });

}  // namespace

SaveSyncGame& SaveSyncGame::Current() {
    return *Slot();
}

void SaveSyncGame::Install(std::shared_ptr<SaveSyncGame> game) {
    Slot() = game ? std::move(game) : std::make_shared<SaveSyncGame>();
}

}  // namespace KorrinSDK
