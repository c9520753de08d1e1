// Remote values read for the platform screens through a remote-configuration handler made anew
// from the platform settings at every read (no settings or no handler: nothing is there).
// Main thread.
#pragma once

#include <optional>
#include <string>
#include <utility>

class PlatformRemoteFlags {
public:
    // (found, value).
    static std::pair<bool, std::string> Read(const std::string& key);
    static bool IsReady();
    // The word true in any letter case, surrounding white space ignored.
    static bool ReadsTrue(const std::string& value);
    // Whether the app's version is at least `version`; none when `version` has no "." or either does
    // not read as a version.
    static std::optional<bool> AppIsAtLeast(const std::string& version);
};
