/*
 * Start walks the authored list and stores each pair; the record type is registered apart from the
 * component because the list's JSON conversion looks it up and throws without it.
 */
#include "foundation/util/PlayerPrefSetter.h"

#include "engine/storage/PlayerPrefs.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(PlayerPrefSettingI, "PlayerPrefSettingI") {
    type.Field("key", &PlayerPrefSettingI::key).Field("value", &PlayerPrefSettingI::value);
}
ENGINE_REGISTER(PlayerPrefSetter, "PlayerPrefSetter", engine::MonoBehaviour) {
    type.Field("playerPrefFloatSetting", &PlayerPrefSetter::playerPrefFloatSetting);
}

void PlayerPrefSetter::Start() {
    // Values already stored are overwritten on each start, and of two entries with the same key
    // the later one stays.
    for (const PlayerPrefSettingI& setting : playerPrefFloatSetting)
        engine::PlayerPrefs::SetInt(setting.key, setting.value);
}
