// KorrinScoreManager: the game's custom score types for the platform and the player's running
// amount of each. Types seen once stay registered across runs through a saved file in the
// encrypted store ("KorrinScoreManager.saveFile"); amounts live under "<scoreType>.amount".
// Static, main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform_client/scores/CustomScoreType.h"

namespace KorrinSDK {

class KorrinScoreManager {
public:
    using CustomScoreType = KorrinSDK::CustomScoreType;
    static constexpr const char* kSaveFileKey = "KorrinScoreManager.saveFile";

    // The saved file: {"allScoreTypes":[{"scoreType":..,"isHighscore":..}, ...]}.
    struct SaveFile {
        std::vector<CustomScoreType> allScoreTypes;
    };

    // Loads the saved types, then registers each type of the platform settings in order.
    static void Init();
    // The saved types replace the registered list, when a file is saved. A file that does not read
    // is logged and ignored (the registered list stays as it is).
    static void Load();
    // Adds the type when its name is new (case-sensitive), then saves.
    static void Register(const CustomScoreType& type);
    static void Save();
    static std::vector<CustomScoreType>& GetScoreTypes();
    // Applies AddScore of the registered type of that name; an unknown name is logged.
    static void AddScore(const std::string& scoreType, int32_t amount);

private:
    // Puts the start-of-process state back at every engine start (stored values are kept).
    static const bool kRunReset;
    static inline std::vector<CustomScoreType> registeredScoreTypes;
};

VELLORAN_JSON_RECORD(KorrinScoreManager::SaveFile, allScoreTypes)

}  // namespace KorrinSDK
