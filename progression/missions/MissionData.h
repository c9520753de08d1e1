// MissionData: the authored texts of a mission (icon, title and progress templates with "{p}",
// "{t}" and the plural marker "(s)") and what advances a mission of its kind (a resource added to
// the player's backpack, or each creature tamed), its registry and its reference by id. Shared
// assets kept for the process; main thread.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"
#include "production/resources/Resource.h"

namespace Vanto::Missions {

class MissionData : public Vanto::Core::BaseScriptableType {
public:
    // The templates filled with the progress (not capped at the target) and the target.
    virtual std::string GetTitle(double progress, double target) const;
    virtual std::string GetProgressText(double progress, double target) const;

    engine::Ref<engine::Sprite> icon;
    std::string title = "Collect {t} bone(s)";
    std::string progressString = "{p}/{t} Bone(s)";
    // What its missions count: this resource added to the backpack ("NONE": none), and/or each
    // creature tamed. A mission of a kind that counts nothing advances only through AddProgress.
    ResourceReference resource;
    bool countsTamedCreatures = false;
};

class MissionDataDatabase : public Vanto::Core::DefinitionRegistry<MissionData> {};

class MissionDataReference : public Vanto::Core::BaseScriptableTypeReference<MissionData> {
public:
    MissionDataReference() = default;
    explicit MissionDataReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};

}  // namespace Vanto::Missions

VANTO_REFERENCE_HASH(Vanto::Missions::MissionDataReference);
