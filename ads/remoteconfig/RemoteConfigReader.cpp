/*
 * Holds the parameters and the ready flag in one function-local static that is built on first use,
 * so even a call made during static initialisation finds it constructed.
 */
#include "ads/remoteconfig/RemoteConfigReader.h"

namespace {

struct State {
    bool ready = false;
    std::map<std::string, std::string> parameters;
};

State& TheState() {
    static State state;
    return state;
}

}  // namespace

bool RemoteConfigReader::IsReady() {
    return TheState().ready;
}

std::pair<bool, std::string> RemoteConfigReader::TryGetString(const std::string& key) {
    const State& state = TheState();
    if (!state.ready) return {false, ""};
    auto it = state.parameters.find(key);
    if (it == state.parameters.end()) return {false, ""};
    return {true, it->second};
}

// The given map replaces the old one whole; keys missing from it are gone.
void RemoteConfigReader::SetParameters(std::map<std::string, std::string> parameters) {
    TheState().parameters = std::move(parameters);
    TheState().ready = true;
}

void RemoteConfigReader::Reset() {
    TheState() = {};
}
