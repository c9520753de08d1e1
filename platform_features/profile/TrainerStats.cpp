/*
 * Reads and writes the trainer's counters straight through SecurePrefs and keeps no copy in
 * memory.
 */
#include "platform_features/profile/TrainerStats.h"

#include "foundation/save/SecurePrefs.h"
#include "platform_client/save/PlatformSaveSync.h"

int32_t TrainerStats::GetTotalAnimalsTamed() {
    return SecurePrefs::GetInt("Trainer.TotalAnimalsTamed", 0);
}

// The total replaces the stored one instead of adding to it, so a caller that counts up has to
// read the old total first.
void TrainerStats::SetTotalAnimalsTamed(int32_t total) {
    SecurePrefs::SetInt("Trainer.TotalAnimalsTamed", total);
    KorrinSDK::PlatformSaveSync::setRank(total);
}

int32_t TrainerStats::GetConsecutiveWins() {
    return SecurePrefs::GetInt("Trainer.consecutiveWins", 0);
}

void TrainerStats::SetConsecutiveWins(int32_t wins) {
    SecurePrefs::SetInt("Trainer.consecutiveWins", wins);
}
