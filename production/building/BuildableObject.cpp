#include "production/building/BuildableObject.h"

#include "engine/core/TypeRegistry.h"

std::vector<BuildableObject*> BuildableDatabase::FindByCategory(BuildableCategory category) {
    std::vector<BuildableObject*> found;
    if (auto* database = instance())
        for (const auto& entry : database->list)
            if (entry && entry->category == category) found.push_back(entry.get());
    return found;
}

void BuildableSlotView::SetBuildable(BuildableObject* definition) {
    buildable = BuildableObjectReference(definition ? definition->type : "NONE");
    if (icon && definition) icon->set_sprite(definition->icon.get());
}

ENGINE_REGISTER(BuildableDatabase, "BuildableDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<BuildableDatabase>(type);
}
ENGINE_REGISTER(BuildableSlotView, "BuildableSlotView", engine::MonoBehaviour) {
    type.Field("icon", &BuildableSlotView::icon);
}
