#include "platform_client/save/SaveSyncGame.h"

namespace KorrinSDK {
namespace {

std::shared_ptr<SaveSyncGame>& Slot() {
    static std::shared_ptr<SaveSyncGame> game = std::make_shared<SaveSyncGame>();
    return game;
}

}  // namespace

SaveSyncGame& SaveSyncGame::Current() {
    return *Slot();
}

void SaveSyncGame::Install(std::shared_ptr<SaveSyncGame> game) {
    Slot() = game ? std::move(game) : std::make_shared<SaveSyncGame>();
}

}  // namespace KorrinSDK
