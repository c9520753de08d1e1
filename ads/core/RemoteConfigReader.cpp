#include "ads/core/RemoteConfigReader.h"

#include "engine/core/Engine.h"

void RemoteConfigReader::Initialize() {
    if (configArrived) ready = true;
}

std::pair<bool, std::string> RemoteConfigReader::GetString(const std::string& key,
                                                          const std::string& defaultValue) {
    const auto it = values.find(key);
    if (!ready || it == values.end()) return {false, defaultValue};
    return {true, it->second.empty() ? defaultValue : it->second};
}

std::pair<bool, std::string> RemoteConfigReader::TryGetString(const std::string& key) {
    const auto it = values.find(key);
    if (!ready || it == values.end()) return {false, ""};
    return {true, it->second};
}

void RemoteConfigReader::ApplyRemoteConfig(std::map<std::string, std::string> parameters) {
    values = std::move(parameters);
    configArrived = true;
    ready = true;
    onInitialized.Raise();
}

const bool RemoteConfigReader::kRunReset = engine::AddRunReset([] {
    ready = false;
    configArrived = false;
    values.clear();
    onInitialized.Clear();
});
