/*
 * Keeps three counters as integers in SecurePrefs, with no copy of its own, so every read and
 * write goes to the store. An instance is needed only to count tiles: Awake subscribes to the
 * island unlock event, each raise adds one to the stored total, and OnDestroy unsubscribes.
 */
#include "platform_features/trainer/TrainerStats.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "world/islands/IslandUnlockGate.h"

namespace {
// These names are the saved form, the small c of the wins key included; under a changed name the
// counter would read 0.
constexpr char kTamedKey[] = "Trainer.TotalAnimalsTamed";
constexpr char kWinsKey[] = "Trainer.consecutiveWins";
constexpr char kTilesKey[] = "Trainer.TotalTilesBought";
}  // namespace

int TrainerStats::GetTotalAnimalsTamed() { return SecurePrefs::GetInt(kTamedKey, 0); }

void TrainerStats::SetTotalAnimalsTamed(int total) {
    KorrinSDK::PlatformSaveSync::setRank(total);  // the tamed total is the player's rank on the platform
    SecurePrefs::SetInt(kTamedKey, total);
}

int TrainerStats::GetConsecutiveWins() { return SecurePrefs::GetInt(kWinsKey, 0); }
void TrainerStats::SetConsecutiveWins(int wins) { SecurePrefs::SetInt(kWinsKey, wins); }
int TrainerStats::GetTotalTilesBought() { return SecurePrefs::GetInt(kTilesKey, 0); }
void TrainerStats::SetTotalTilesBought(int tiles) { SecurePrefs::SetInt(kTilesKey, tiles); }

void TrainerStats::Awake() {
    IslandUnlockGate::onIslandUnlocked.Subscribe(this, [this](Island* island) { OnIslandUnlocked(island); });
}

void TrainerStats::OnDestroy() { IslandUnlockGate::onIslandUnlocked.UnsubscribeAll(this); }

void TrainerStats::OnIslandUnlocked(Island*) { SetTotalTilesBought(GetTotalTilesBought() + 1); }

ENGINE_REGISTER(TrainerStats, "TrainerStats", engine::MonoBehaviour) {}
