// The key text of the encrypted preferences: a build setting (the configure-time GAME_PREFS_KEY,
// or a random key generated once per build folder), which the environment variable
// GAME_PREFS_KEY overrides at run time. Resolved once, on first use; never logged or shown.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// A missing or malformed key: the message says which setting to fix, never the key itself.
class PrefsKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace PrefsKey {

inline constexpr const char* kEnvironmentVariable = "GAME_PREFS_KEY";

// Exactly 32 ASCII letters and digits.
bool IsValid(std::string_view key);

// The key to use: the run-time value when present and not empty, else the build value. Throws
// PrefsKeyError when neither is set or the chosen one is not valid.
std::string Resolve(const char* runtimeValue, std::string_view buildValue);

// The process's key, resolved on the first successful call and kept for the life of the process.
const std::string& Current();

}  // namespace PrefsKey
