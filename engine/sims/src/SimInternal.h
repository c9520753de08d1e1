// Helpers shared by the simulated platform classes.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/platform/AndroidBridge.h"

namespace engine::sim {

// Runs `fn` here, or on a new thread that is joined before returning.
void RunMaybeOnThread(bool fromOtherThread, const std::function<void()>& fn);
// The entries of a simulated "android.os.Bundle", as text.
std::map<std::string, std::string> BundleEntries(const AndroidValue& bundle);

}  // namespace engine::sim
