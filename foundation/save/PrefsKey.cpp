#include "foundation/save/PrefsKey.h"

#include <cstdlib>

#include "PrefsKeySetting.h"

namespace PrefsKey {

bool IsValid(std::string_view key) {
    if (key.size() != 32) return false;
    for (char c : key) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit) return false;
    }
    return true;
}

std::string Resolve(const char* runtimeValue, std::string_view buildValue) {
    if (runtimeValue && *runtimeValue) {
        if (!IsValid(runtimeValue))
            throw PrefsKeyError(
                "The preferences key from the environment variable GAME_PREFS_KEY must be exactly 32 "
                "letters and digits");
        return runtimeValue;
    }
    if (buildValue.empty())
        throw PrefsKeyError(
            "No preferences key is set: configure the build with -DGAME_PREFS_KEY=<32 letters and "
            "digits> or set the environment variable GAME_PREFS_KEY");
    if (!IsValid(buildValue))
        throw PrefsKeyError(
            "The preferences key of the build (GAME_PREFS_KEY) must be exactly 32 letters and digits");
    return std::string(buildValue);
}

const std::string& Current() {
    // A failed resolution throws out of the initialiser, so the next call tries again.
    static const std::string key = Resolve(std::getenv(kEnvironmentVariable), kBuildPrefsKey);
    return key;
}

}  // namespace PrefsKey
