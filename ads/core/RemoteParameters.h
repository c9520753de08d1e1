// RemoteParameters: the scene's authored list of remote parameters (a local id, the remote key,
// a type and a value). When it starts it refreshes each from remote configuration (once the
// reader is ready); a parameter whose key is not there yet is asked again every second of real
// time until it is. `Find` looks a parameter up by its local id. A scene component, one per scene;
// main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/util/RecordJson.h"
#include "framework/utility/MulticastEvent.h"

enum class RemoteParameterType : int32_t { STRING = 0, FLOAT = 1, BOOL = 2, INT = 3 };

struct RemoteParamterConfig {
    std::string id;          // the local name the game finds it by
    std::string firebaseId;  // the remote key
    RemoteParameterType configType = RemoteParameterType::STRING;
    // The authored value, replaced by the remote one when found; only configType's is used.
    std::string stringValue;
    float floatValue = 0;
    int32_t intValue = 0;
    bool boolValue = false;
};
FOUNDATION_RECORD_JSON(RemoteParamterConfig)

class RemoteParameters : public engine::MonoBehaviour {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The first parameter of the current instance's list with that id; none (with an error) when
    // there is no such parameter or no instance.
    static RemoteParamterConfig* Find(const std::string& id);

    static inline engine::Ref<RemoteParameters> instance;
    std::vector<RemoteParamterConfig> remoteParameters;

private:
    void RefreshAll();
    void Refresh(size_t index);
    Velloran::HandlerId readySubscription_ = 0;
};
