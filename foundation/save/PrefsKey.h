// The key text of the encrypted preferences. A build configured with one (GAME_PREFS_KEY at
// configure time, as a release build is) uses it; a build configured without one uses the
// user's own key, created once in the user's configuration folder (owner-only) and shared by
// every build folder. The environment variable GAME_PREFS_KEY overrides either at run time.
// Resolved once, on first use; never logged or shown.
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
// The user's key file, in the user's configuration folder of the app.
inline constexpr const char* kUserKeyFile = "prefs-key";

// Exactly 32 ASCII letters and digits.
bool IsValid(std::string_view key);

// The key to use: the run-time value when present and not empty, else the build value. Throws
// PrefsKeyError when neither is set or the chosen one is not valid.
std::string Resolve(const char* runtimeValue, std::string_view buildValue);

// The user's key kept in `folder` (created with the folder when missing: the folder and the file
// readable by the owner only; two processes creating it at once agree on one key). Throws
// PrefsKeyError when `folder` is "" or the file cannot be made or does not hold a valid key.
std::string UserKey(const std::string& folder);

// The process's key, resolved on the first successful call and kept for the life of the process.
const std::string& Current();

// For a run whose key cannot be used (nothing of it is saved): a fresh random key from here on,
// so the run plays with values it keeps in memory.
void UseRunOnlyKey();

}  // namespace PrefsKey
