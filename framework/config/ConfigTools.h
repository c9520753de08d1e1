// ConfigTools: loads the configuration document (resource "Core/config", or its gzip form
// "Core/compressed_config"), reapplies the saved remote patch of this build, and applies and
// saves new patches with their counter-patches (files in the persistent data folder, ids in the
// stored settings). Main thread; the loaded configuration is cached for the process.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/config/Config.h"

namespace Velloran {

class ConfigTools {
public:
    static constexpr const char* LastPatchFileName = "lastPatch.json";
    static constexpr const char* LastCounterPatchFileName = "lastCounterPatch.json";
    static constexpr const char* PatchedConfigHashKey = "Core_PatchedConfigHash";
    static constexpr const char* LastPatchIdKey = "Core_LastPatchId";

    static std::shared_ptr<Config> LoadConfig(bool forceReload = false);
    // The core's configuration when the core has one, else the loaded document.
    static std::shared_ptr<Config> Current();
    // Forgets the loaded configuration (the text stays cached); the next LoadConfig parses again.
    static void ResetConfig();
    // The configuration text, or nothing. With `fromFile`, "Core/config.json" of the
    // streaming-assets folder is tried first.
    static std::optional<std::string> LoadConfigText(bool fromFile = false);

    // The build's configuration hash (MD5 of the configuration text), or "" when the build has none.
    static std::string GetConfigHash();
    // MD5 of the UTF-8 text, 32 lowercase hexadecimal digits.
    static std::string GetChecksum(std::string_view text);
    static bool ValidateHash(std::string_view text) { return GetChecksum(text) == GetConfigHash(); }
    static bool IsHashValid();
    static bool IsConfigFileUnchanged();

    // Merges a patch text into the core's configuration; with `permanent` also saves it. Keys a
    // limited node does not let patches change are logged and left out (see LimitPatchKeys).
    static void ApplyPatch(std::string_view patchText, bool permanent);
    // From now on a patch may change the top-level node `nodeKey` only in `patchableKeys`
    // ("/"-separated paths below the node; a listed path covers everything under it). Other keys
    // of the node, or a value in place of the whole node, are refused; nodes never named here
    // are patched freely. Called again for the same node, the new list replaces the old one.
    static void LimitPatchKeys(const std::string& nodeKey, std::vector<std::string> patchableKeys);
    // Takes out of `patch` what the limited nodes refuse, logging each refused key; true when
    // anything was taken out.
    static bool RemoveRefusedPatchKeys(PropertyTree& patch);
    // The counter-patch for the key shape of `source`, valued from `firstCheck`, else `secondCheck`.
    static std::shared_ptr<PropertyTree> ThreeWayMerge(const PropertyTree& source,
                                                       const PropertyTree* firstCheck,
                                                       const PropertyTree* secondCheck);

    static std::string PersistentFilePath(std::string_view fileName);
};

// gzip decompression; nothing when the bytes are not a gzip stream.
std::optional<std::string> Gunzip(const void* data, size_t size);

}  // namespace Velloran
