/*
 * Registers the ad placement definition, its registry and its reference; the definition adds no
 * fields to those of its base.
 */
#include "foundation/definitions/AdVariant.h"

ENGINE_REGISTER(AdVariant, "AdVariant", Vanto::Core::BaseScriptableType) {}

ENGINE_REGISTER(AdVariantDatabase, "AdVariantDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<AdVariantDatabase>(type);
}

ENGINE_REGISTER(AdVariantReference, "AdVariantReference") {
    type.Field<AdVariantReference, std::string>("type", &AdVariantReference::type);
}
