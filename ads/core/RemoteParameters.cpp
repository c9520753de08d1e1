/*
 * Fills a scene's list of typed parameters from remote configuration. Start refreshes the whole
 * list at once or on the reader's initialised event; Refresh then handles one entry and
 * reschedules itself until its key is found. Find reads the list of the instance that last ran
 * Awake.
 */
#include "ads/core/RemoteParameters.h"

#include <tuple>

#include "ads/core/RemoteConfigReader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "foundation/scheduling/DelayedInvoker.h"

ENGINE_REGISTER(RemoteParamterConfig, "RemoteParamterConfig") {
    type.Field("id", &RemoteParamterConfig::id)
        .Field("firebaseId", &RemoteParamterConfig::firebaseId)
        .Field("configType", &RemoteParamterConfig::configType)
        .Field("stringValue", &RemoteParamterConfig::stringValue)
        .Field("floatValue", &RemoteParamterConfig::floatValue)
        .Field("intValue", &RemoteParamterConfig::intValue)
        .Field("boolValue", &RemoteParamterConfig::boolValue);
}

ENGINE_REGISTER(RemoteParameters, "RemoteParameters", engine::MonoBehaviour) {
    type.Field("remoteParameters", &RemoteParameters::remoteParameters);
}

void RemoteParameters::Awake() { instance = this; }

void RemoteParameters::Start() {
    // The initialised event is raised once per run, so a listener added after it would wait in
    // vain; readiness is checked first.
    if (RemoteConfigReader::IsReady()) {
        RefreshAll();
        return;
    }
    const engine::Ref<RemoteParameters> self = this;
    readySubscription_ = RemoteConfigReader::AddInitializedListener([self] {
        if (self) self->RefreshAll();
    });
}

void RemoteParameters::OnDestroy() {
    // The id stays 0 when Start found the reader ready and subscribed to nothing.
    if (readySubscription_) RemoteConfigReader::RemoveInitializedListener(readySubscription_);
    readySubscription_ = 0;
}

void RemoteParameters::RefreshAll() {
    for (size_t i = 0; i < remoteParameters.size(); ++i) Refresh(i);
}

void RemoteParameters::Refresh(size_t index) {
    // A retry arrives a second later, when the list may have become shorter. Entries are addressed
    // by position, so reordering the list would redirect pending retries.
    if (index >= remoteParameters.size()) return;
    RemoteParamterConfig& p = remoteParameters[index];
    bool found = false;
    switch (p.configType) {
        // The current value goes in as the default, so a failed read leaves it unchanged. With
        // stringValue "a", a missing key gives {false, "a"} and a retry.
        case RemoteParameterType::STRING: std::tie(found, p.stringValue) = RemoteConfigReader::GetString(p.firebaseId, p.stringValue); break;
        case RemoteParameterType::FLOAT: std::tie(found, p.floatValue) = RemoteConfigReader::GetFloat(p.firebaseId, p.floatValue); break;
        case RemoteParameterType::BOOL: std::tie(found, p.boolValue) = RemoteConfigReader::GetBool(p.firebaseId, p.boolValue); break;
        case RemoteParameterType::INT: std::tie(found, p.intValue) = RemoteConfigReader::GetInt(p.firebaseId, p.intValue); break;
        default:
            engine::Debug::LogError("RemoteParameters :: unknown type of the remote parameter " + p.id);
            return;
    }
    // Text that does not parse still counts as found, so it ends the retries with the old value
    // kept.
    if (found) return;
    // The retry goes through the persistent scheduler: it outlives this scene, so it checks its owner.
    const engine::Ref<RemoteParameters> self = this;
    DelayedInvoker::Schedule(
        [self, index] {
            if (self) self->Refresh(index);
        },
        1.0f);
}

// The result points into the instance's vector, so it must not be kept across changes to the
// list's size or the component's destruction.
RemoteParamterConfig* RemoteParameters::Find(const std::string& id) {
    if (RemoteParameters* current = instance.get())
        for (RemoteParamterConfig& p : current->remoteParameters)
            if (p.id == id) return &p;
    engine::Debug::LogError("Could not find a remote parameter with ID: " + id);
    return nullptr;
}
