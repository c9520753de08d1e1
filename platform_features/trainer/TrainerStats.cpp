#include "platform_features/trainer/TrainerStats.h"

#include "foundation/save/SecurePrefs.h"
#include "platform_client/save/PlatformSaveSync.h"

namespace {
constexpr char kTamedKey[] = "Trainer.TotalAnimalsTamed";
constexpr char kWinsKey[] = "Trainer.consecutiveWins";
}  // namespace

int TrainerStats::GetTotalAnimalsTamed() { return SecurePrefs::GetInt(kTamedKey, 0); }
void TrainerStats::SetTotalAnimalsTamed(int total) {
    SecurePrefs::SetInt(kTamedKey, total);
    KorrinSDK::PlatformSaveSync::setRank(total);  // the tamed total is the player's rank on the platform
}
int TrainerStats::GetConsecutiveWins() { return SecurePrefs::GetInt(kWinsKey, 0); }
void TrainerStats::SetConsecutiveWins(int wins) { SecurePrefs::SetInt(kWinsKey, wins); }
