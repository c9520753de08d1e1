/*
 * Builds a second asset through the factory in the original's registered type record, then copies
 * its fields and name and hands it to the engine's registry. An unregistered class is logged and
 * gives nullptr.
 */
#include "foundation/definitions/DefinitionCopy.h"

namespace Vanto::Core::detail {

engine::ScriptableObject* CopyAsset(const engine::ScriptableObject& original) {
    const engine::TypeInfo* type = original.GetType();
    if (!type || !type->createObject) {
        engine::Debug::LogError("Cannot copy " + original.name() +
                                ": its class is not registered with a factory");
        return nullptr;
    }
    std::unique_ptr<engine::Object> made = type->createObject();
    auto* asset = dynamic_cast<engine::ScriptableObject*>(made.get());
    if (!asset) return nullptr;
    // Ownership moves only after the cast has succeeded; on the failed path above, made still
    // destroys the object.
    made.release();
    std::unique_ptr<engine::ScriptableObject> copy(asset);
    // Registered fields are addressed from the most-derived object, which is the registered type.
    engine::TypeRegistry::CopyFields(*type, dynamic_cast<void*>(copy.get()),
                                     dynamic_cast<const void*>(&original), KeepReferences());
    copy->set_name(original.name());
    return engine::ObjectRegistryAdopt(std::move(copy));
}

}  // namespace Vanto::Core::detail
