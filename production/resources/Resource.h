// Resources: the authored definitions of the islands' gatherable materials (wood, stone, crops,
// ...), the scene's ResourceDatabase that lists them, and the ResourceReference by id that every
// producer, tile, inventory and display holds. A definition carries authored data, one run-time
// sale-price upgrade (built when the value factors wake) and a stored harvest counter.
// Definitions are shared assets kept for the process; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/math/Vector.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"
#include "foundation/util/RecordJson.h"
#include "progression/upgrades/ItemUpgrade.h"

class Resource;

class ResourceDatabase : public Vanto::Core::DefinitionRegistry<Resource> {
public:
    // Logs whether reference equality behaves: "Pass:" and six comparisons that must hold, then
    // "Fail:" and seven that must not.
    void CheckReferences() const;
};

class ResourceReference : public Vanto::Core::BaseScriptableTypeReference<Resource> {
public:
    ResourceReference() = default;
    explicit ResourceReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}

    // The registry's definition with this id, or none ("NONE" and unknown ids resolve to none).
    Resource* GetResource() const { return const_cast<ResourceReference*>(this)->Resolve(); }
};
VANTO_REFERENCE_HASH(ResourceReference);

class Resource : public Vanto::Core::BaseScriptableType {
public:
    // Free-form authored key/value pairs.
    struct UserData {
        std::string key;
        std::string val;

        // Number reads of `val`; text that is no number is an authoring error (logged, 0).
        double AsDouble() const;
        float AsFloat() const { return static_cast<float>(AsDouble()); }
        int AsInt() const;
        const std::string& AsString() const { return val; }
    };

    // The first of worldModels: every resource has at least one.
    virtual engine::GameObject* GetWorldModel() const;

    // tier / 18, not clamped.
    float GetTierFraction() const { return tier / 18.0f; }
    // The boosted factor while the "income" boost runs, else the standard one; 1 without factors.
    float GetValueFactor() const;
    // Whether some enabled resource tile produces this resource.
    bool HasResourceTile() const;
    int GetTotalHarvested() const;
    void SetTotalHarvested(int total) const;
    UserData* FindUserData(std::string_view key);
    void SetUserData(const std::string& key, const std::string& value);
    // Builds `upgrade`, the sale price (first affect) and harvest speed (second affect), and loads
    // its stored level.
    void BuildSaleUpgrade();

    float tier = 0;
    float baseValue = 0;
    float unlockValue = 0;
    float idleProductionTime = 0;
    engine::Ref<engine::GameObject> worldModel;
    engine::Ref<engine::GameObject> worldObj;
    engine::Vector3 backpackModelRotation{0, 0, 0};  // Euler degrees
    engine::Vector3 backpackModelOffset{0, 0, 0};
    float backpackModelScale = 1;
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Sprite> backPackIcon;
    engine::Ref<engine::Sprite> npcIcon128;
    engine::Ref<engine::Sprite> npcIcon512;
    std::string npcName;
    engine::Ref<engine::GameObject> npcModel;
    engine::Ref<engine::GameObject> npcModelHighRes;
    std::vector<std::string> npcWorkingThoughts;
    std::vector<UserData> userData;
    std::shared_ptr<ItemUpgrade> upgrade;  // none until the value factors woke
    std::vector<engine::Ref<engine::GameObject>> worldModels;

    static inline engine::Event<Resource*> onResourceFirstUnlocked;
};
FOUNDATION_RECORD_JSON(Resource::UserData)
