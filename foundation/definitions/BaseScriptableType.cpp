/*
 * Registers the two definition bases under namespace-qualified names, each exposing its text id as
 * the field `type`.
 */
#include "foundation/definitions/BaseScriptableType.h"

ENGINE_REGISTER(Vanto::Core::BaseScriptableType, "Vanto.Core.BaseScriptableType", engine::ScriptableObject) {
    type.Field("type", &Vanto::Core::BaseScriptableType::type);
}

ENGINE_REGISTER(Vanto::Core::BaseBehaviourType, "Vanto.Core.BaseBehaviourType", engine::MonoBehaviour) {
    type.Field("type", &Vanto::Core::BaseBehaviourType::type);
}
