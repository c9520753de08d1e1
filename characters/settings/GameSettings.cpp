#include "characters/settings/GameSettings.h"

ENGINE_REGISTER(GameSettings, "GameSettings", engine::ScriptableObject) {
    type.Field("useDeveloperMode", &GameSettings::useDeveloperMode)
        .Field("transferAnimationTime", &GameSettings::transferAnimationTime)
        .Field("transferAnimationHeight", &GameSettings::transferAnimationHeight)
        .Field("transferAnimationRotation", &GameSettings::transferAnimationRotation)
        .Field("maxItemsPerTransferAnimation", &GameSettings::maxItemsPerTransferAnimation)
        .Field("modelsPerItemTransferAnimation", &GameSettings::modelsPerItemTransferAnimation)
        .Field("layerPlayer", &GameSettings::layerPlayer)
        .Field("layerWorld", &GameSettings::layerWorld)
        .Field("layerDebris", &GameSettings::layerDebris)
        .Field("layerRagdoll", &GameSettings::layerRagdoll)
        .Field("layerHitbox", &GameSettings::layerHitbox);
}
