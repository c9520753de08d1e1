// Buildable objects of the room-building screen: their room category, the definition, its
// registry and the slot view that shows one buildable. This form keeps the category, the lookup by
// category and the slot's reference and icon; placing and paying join here with the building work.
// Definitions are shared assets kept for the process; main thread.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"

enum class BuildableCategory { BEDROOM = 0, LIVING_ROOM = 1, KITCHEN = 2, BATHROOM = 3 };

class BuildableObject : public Vanto::Core::BaseScriptableType {
public:
    BuildableCategory category = BuildableCategory::BEDROOM;
    engine::Ref<engine::Sprite> icon;
};

class BuildableObjectReference : public Vanto::Core::BaseScriptableTypeReference<BuildableObject> {
public:
    BuildableObjectReference() = default;
    explicit BuildableObjectReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};

class BuildableDatabase : public Vanto::Core::DefinitionRegistry<BuildableObject> {
public:
    // Every buildable of the category, in the database's order.
    static std::vector<BuildableObject*> FindByCategory(BuildableCategory category);
};

class BuildableSlotView : public engine::MonoBehaviour {
public:
    void SetBuildable(BuildableObject* buildable);

    engine::Ref<engine::Image> icon;
    BuildableObjectReference buildable;
};
