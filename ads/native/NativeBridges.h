// The kit's small bridges to native Android pieces, each stateless: the device's region from the
// native utility plug-in (DeviceRegionMechanism, a component of the kit's host object), the
// ad-quality SDK's start and consent (AdQualityBridge), the audience ad SDK's data-processing
// options (FacebookDataProcessingConsent), native hash maps of plain values and the build's store
// (NativeMapConverter), and two utilities (SdkDebugLog, StringSplitHelpers). Native failures are
// not caught here: they reach the caller; every native handle is released either way.
// Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/AndroidBridge.h"
#include "framework/utility/TextFormat.h"

namespace Fernwick::Brisklite {

class DeviceRegionMechanism : public engine::MonoBehaviour {
public:
    static constexpr const char* DefaultNativeUtilityClass = "com.velloran.utility.NativeUtility";

    // The two-letter country code of the device ("US" when the code is not known).
    std::string GetRegion() const;
    // The two-letter code of a three-letter one; "US" for a code outside the table or none.
    static std::string ToAlpha2(std::string_view code);

    // The native utility plug-in's class (a setting of the build).
    std::string nativeUtilityClassName = DefaultNativeUtilityClass;
};

class AdQualityBridge {
public:
    static constexpr const char* SdkClass = "com.velloran.adquality.AdQuality";
    static constexpr const char* PlayerClass = "com.velloran.engine.EnginePlayer";
    static void Initialize(const std::string& appKey);
    static void SetUserConsent(bool granted);
};

class FacebookDataProcessingConsent {
public:
    // The consent platform's id of the audience ad SDK's data-processing service.
    static constexpr const char* ServiceId = "zi5Iuvzu4neK_d";
    static constexpr const char* SettingsClass = "com.velloran.audience.AdSettings";
    // Sets the SDK's data-processing options to "no restriction" when its consent is granted.
    static void Apply();
    static bool IsConsentGranted(const std::string& serviceIdentifier);
};

enum class Store : int32_t { GooglePlayStore = 0 };

// A plain value for the platform; monostate stands for no value, which has no native class.
using NativeValue = std::variant<std::monostate, std::string, bool, int32_t, int64_t, float, double>;

class NativeMapConverter {
public:
    // A "java.util.HashMap" of the entries, in the map's order (throws for a value without a
    // native class).
    static engine::AndroidJavaObject ToNativeMap(const std::map<std::string, NativeValue>& map);
    static engine::AndroidJavaObject ToNativeMap(const std::map<std::string, std::string>& map);
    static Store CurrentStore() { return Store::GooglePlayStore; }
};

class SdkDebugLog {
public:
    static void Log(const std::string& message);
    template <class... A>
    static void LogFormat(std::string_view format, const A&... args) {
        Log(Velloran::Format(format, args...));
    }
};

enum class SplitOptions { None, RemoveEmptyEntries };

class StringSplitHelpers {
public:
    static std::vector<std::string> SplitRemoveEmpty(std::string_view text, char separator);
    static std::vector<std::string> SplitKeepEmpty(std::string_view text, std::string_view separator);
    static std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options);
};

}  // namespace Fernwick::Brisklite
