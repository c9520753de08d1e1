/*
 * Holds the one current save-sync object and writes the default settings keys for restored items.
 * Callers reach the object through Current, and Install swaps it. The writers set flags and never
 * clear them, so the import empties the settings before calling them.
 */
#include "platform_client/save/SaveSyncGame.h"

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/save/PlayerSaveData.h"

namespace KorrinSDK {
namespace {

// Built on first use and never left null, so Current can dereference it without a check.
std::shared_ptr<SaveSyncGame>& Slot() {
    static std::shared_ptr<SaveSyncGame> game = std::make_shared<SaveSyncGame>();
    return game;
}

// A new run starts with the game's plain save sync until the platform start installs its own.
ENGINE_RUN_RESET([] { Slot() = std::make_shared<SaveSyncGame>(); });

}  // namespace

// The reference can dangle after an Install or a run reset, so fetch it again instead of storing
// it.
SaveSyncGame& SaveSyncGame::Current() {
    return *Slot();
}

void SaveSyncGame::SkipOnboarding() {
    engine::PlayerPrefs::SetInt("Onboarding.HubWorld", 1);
    engine::PlayerPrefs::SetInt("Onboarding.Encyclopedia", 1);
    engine::PlayerPrefs::SetInt("Onboarding.Profile", 1);
}

// Island "GrassLand" with segment "12" sets "GrassLand.unlocked" and
// "Island.GrassLand.12.unlocked", then stores the completion under
// "IslandProgressForScene.GrassLand".
void SaveSyncGame::UnlockIsland(const IslandProgress& island) {
    SecurePrefs::SetInt(island.island + ".unlocked", 1);
    for (const IslandSegment& segment : island.segments)
        SecurePrefs::SetInt("Island." + island.island + "." + segment.id + ".unlocked", 1);
    engine::PlayerPrefs::SetFloat("IslandProgressForScene." + island.island, island.progress);
}

void SaveSyncGame::UnlockHat(const std::string& id) {
    SecurePrefs::SetInt(id + ".purchased", 1);
}

void SaveSyncGame::FinishEgg(const std::string& id) {
    SecurePrefs::SetInt("egg." + id + ".finished", 1);
}

void SaveSyncGame::CollectTreasure(const std::string& id) {
    SecurePrefs::SetInt("Treasure." + id + ".Collected", 1);
}

void SaveSyncGame::Install(std::shared_ptr<SaveSyncGame> game) {
    // Installing null brings back the plain object.
    Slot() = game ? std::move(game) : std::make_shared<SaveSyncGame>();
}

}  // namespace KorrinSDK
