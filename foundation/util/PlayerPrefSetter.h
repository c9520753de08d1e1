// PlayerPrefSetter: a scene object that writes its configured integers to the plain stored
// settings (readable keys, not encrypted) when its scene starts, in list order. Authored with
// the scene; owned by it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/util/RecordJson.h"

struct PlayerPrefSettingI {
    std::string key;
    int32_t value = 0;
};
FOUNDATION_RECORD_JSON(PlayerPrefSettingI)

class PlayerPrefSetter : public engine::MonoBehaviour {
public:
    void Start() override;

    // Integers, whatever the name says.
    std::vector<PlayerPrefSettingI> playerPrefFloatSetting;
};
