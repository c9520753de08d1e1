/*
 * Sets the key during static initialisation, replacing any value already in the environment.
 */
#include "TestPrefsKey.h"

#include <cstdlib>

namespace {
const bool kKeySet = [] {
    setenv("GAME_PREFS_KEY", kTestPrefsKey, 1);
    return true;
}();
}  // namespace
