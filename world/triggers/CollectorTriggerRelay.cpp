/*
 * Registers the relay type and exposes maxFrequency to the registry by name.
 */
#include "world/triggers/CollectorTriggerRelay.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(CollectorTriggerRelay, "CollectorTriggerRelay", engine::MonoBehaviour) {
    type.Field("maxFrequency", &CollectorTriggerRelay::maxFrequency);
}
