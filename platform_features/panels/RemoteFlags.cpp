/*
 * Answers questions about remote values by asking a handler created for each read, and turns the
 * text it gets into a flag or a version comparison. A caller can tell a missing value from a false
 * one by the found flag or the empty optional.
 */
#include "platform_features/panels/RemoteFlags.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/platform/Application.h"
#include "platform_client/services/PlatformFacades.h"
#include "platform_client/settings/KorrinSettings.h"

namespace {

std::shared_ptr<KorrinSDK::Interfaces::IFirebaseManager> MakeHandler() {
    KorrinSDK::KorrinSettings* settings = KorrinSDK::KorrinSettings::GetInstance();
    // Null when there are no settings; both callers check the result before using it.
    return settings ? settings->firebaseManager.CreateInstance() : nullptr;
}

}  // namespace

std::pair<bool, std::string> PlatformRemoteFlags::Read(const std::string& key) {
    auto handler = MakeHandler();
    if (!handler) return {false, ""};
    return handler->GetRemoteValue(key);
}

bool PlatformRemoteFlags::IsReady() {
    auto handler = MakeHandler();
    return handler && handler->IsRemoteConfigReady();
}

// " TRUE " reads as true; "1", "yes" and an empty text read as false.
bool PlatformRemoteFlags::ReadsTrue(const std::string& value) {
    std::size_t begin = 0, end = value.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(value[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(value[end - 1]))) --end;
    static const std::string kTrue = "true";
    // The lengths are compared first, so std::equal cannot run past the end of the value. The cast
    // matters because std::tolower is undefined for negative char values.
    return end - begin == kTrue.size() && std::equal(kTrue.begin(), kTrue.end(), value.begin() + static_cast<long>(begin),
                                                     [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::optional<bool> PlatformRemoteFlags::AppIsAtLeast(const std::string& version) {
    if (version.find('.') == std::string::npos) return std::nullopt;
    auto remote = KorrinSDK::PlatformRemoteConfig::ParseVersion(version);
    auto app = KorrinSDK::PlatformRemoteConfig::ParseVersion(engine::Application::version());
    if (!remote || !app) return std::nullopt;
    // Equal versions count as at least.
    return KorrinSDK::PlatformRemoteConfig::CompareVersions(*app, *remote) >= 0;
}
