/*
 * Keeps a list of score types in memory, mirrored as JSON in the encrypted store, and folds scores
 * into the amount stored under a type's name. Init fills the list, saved types first and then the
 * configured ones, and AddScore looks a type up there, so Init has to run before scores are added.
 * The amounts sit outside the list, so clearing or reloading it does not change them.
 */
#include "platform_client/scores/KorrinScoreManager.h"

#include <algorithm>

#include "foundation/save/SecurePrefs.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/LogMasker.h"
#include "engine/text/JsonText.h"
#include "engine/core/Engine.h"

namespace KorrinSDK {

int32_t CustomScoreType::GetAmount() const {
    return SecurePrefs::GetInt(scoreType + ".amount", 0);
}

void CustomScoreType::AddScore(int32_t value) const {
    // With 5 stored, a value of 3 leaves a high score at 5 and brings an adding type to 8.
    int32_t current = GetAmount();
    int32_t next = isHighscore ? std::max(current, value) : current + value;
    SecurePrefs::SetInt(scoreType + ".amount", next);
}

void KorrinScoreManager::Init() {
    Load();
    if (KorrinSettings* settings = KorrinSettings::GetInstance()) {
        for (const CustomScoreType& type : settings->customScoreTypes) Register(type);
    }
}

void KorrinScoreManager::Load() {
    std::string text = SecurePrefs::GetString(kSaveFileKey, "");
    if (text.empty()) return;
    try {
        // The assignment comes last, so a throw while parsing or converting leaves the list
        // untouched.
        registeredScoreTypes = engine::ParseLimitedJsonOrThrow(text).get<SaveFile>().allScoreTypes;
    } catch (const std::exception& error) {
        // A damaged file must not stop the platform's start-up: the configured types register anew.
        KorrinLog::Error("the saved custom score types could not be read; they are registered anew");
        KorrinLog::Exception(error);
    }
}

void KorrinScoreManager::Register(const CustomScoreType& type) {
    bool known = std::any_of(registeredScoreTypes.begin(), registeredScoreTypes.end(),
                             [&](const CustomScoreType& t) { return t.scoreType == type.scoreType; });
    // A known name keeps its earlier entry, including its isHighscore, whatever the new one says.
    if (!known) registeredScoreTypes.push_back(type);
    Save();
}

void KorrinScoreManager::Save() {
    SecurePrefs::SetString(kSaveFileKey, engine::Json(SaveFile{registeredScoreTypes}).dump());
}

// This is the live list: Register may reallocate it, which invalidates references into it, and
// direct edits are stored only by the next Save.
std::vector<CustomScoreType>& KorrinScoreManager::GetScoreTypes() {
    return registeredScoreTypes;
}

void KorrinScoreManager::AddScore(const std::string& scoreType, int32_t amount) {
    auto it = std::find_if(registeredScoreTypes.begin(), registeredScoreTypes.end(),
                           [&](const CustomScoreType& t) { return t.scoreType == scoreType; });
    if (it == registeredScoreTypes.end()) {
        KorrinLog::Error("could not add score of type: type, add the type first before setting the score");
        return;
    }
    it->AddScore(amount);
}

const bool KorrinScoreManager::kRunReset = engine::AddRunReset([] {
    registeredScoreTypes.clear();
});

}  // namespace KorrinSDK
