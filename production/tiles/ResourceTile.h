// ResourceTile: a patch of an island that fills with one resource at a fixed rate of game time,
// then opens a harvest station; each hit of the harvester's animation moves a random yield into
// the harvester's backpack. Emptied, it closes and resumes after a pause of real time that grows
// with the resource's tier. CropTile shows its units as crops that grow one by one and are picked
// by walking close to them. Nothing is saved. Scene components; main thread.
#pragma once

#include <vector>

#include "characters/animation/CharacterAnimator.h"
#include "characters/character/CharacterBase.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/render/Sprite.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "foundation/world/BuildProgressAnimator.h"
#include "production/resources/Resource.h"
#include "world/interaction/ActionStation.h"

enum class ResourceTileState { PRODUCING = 0, HARVESTING = 1 };

class ResourceTile : public engine::MonoBehaviour {
public:
    virtual void BuildHarvestPoints();
    // The deposit introduction is done and the island's portal still needs inputs.
    virtual bool CanCharacterUse(CharacterBase* character);
    void OnEnable() override;
    void Awake() override;
    virtual void ProduceUnit();
    // Moves `amount` units (already known to fit) into the active user's backpack.
    virtual void GiveHarvest(int amount);
    void OnDisable() override;
    void Update() override;
    virtual void OnHarvestHit(CharacterBase* character);
    virtual void CompleteHarvest();
    virtual float GetHarvestAnimationSpeed(CharacterBase* character);
    virtual void OnStationUseEnded(CharacterBase* character);
    virtual void RefreshHarvestAnimation();
    virtual void RefreshProductionAnimation();
    virtual void BeginProduction();
    virtual void NotifyProductionComplete();
    void Start() override;
    void OnDestroy() override;

    bool HasProduced() const { return producedAmount > 0; }
    // How full the tile is, from 0 to 1; 0 for a tile without capacity.
    float FillFraction() const;
    ActionStation* GetActionStation() const { return actionStation.get(); }
    const std::vector<engine::Ref<engine::Transform>>& GetHarvestPoints() const { return harvestPoints; }
    void SetPromptVisible(bool visible);
    // What of `yield` the character's backpack takes now (all of it without limits).
    static int FittingYield(const CharacterBase* character, const ResourceReference& resource, int yield);

    static inline std::vector<engine::Ref<ResourceTile>> objects;  // every enabled tile
    static inline engine::Event<ResourceReference> onFirstResourceUnlock;
    static inline engine::Event<ResourceTile*> onPurchased;

    ResourceReference resourceType;
    int maxProduction = 10;
    float timeToMaxProduction = 5;
    int minHarvestYield = 1;
    int maxHarvestYield = 1;  // inclusive
    float timeToProductionAfterHarvest = 10;  // replaced at start by the tier rule
    engine::Ref<engine::Transform> defaultHarvestPoint;
    engine::Ref<BuildProgressAnimator> productionAnimation;
    engine::Ref<BuildProgressAnimator> harvestAnimation;
    engine::Ref<engine::GameObject> UIHarvestPrompt;
    engine::Event<> onBeginProduction;
    engine::Event<> onProduce;
    engine::Event<> onProductionComplete;
    engine::Event<> onBeginHarvest;
    engine::Event<> onHarvest;
    engine::Event<> onHarvestComplete;
    CharacterAnimator::Type characterHarvestAnimation = CharacterAnimator::Type::IDLE;  // the harvester's action
    engine::Ref<engine::Sprite> onCompleteIcon;

    // run time
    std::vector<engine::Ref<engine::Transform>> harvestPoints;
    ResourceTileState state = ResourceTileState::PRODUCING;
    engine::Ref<ActionStation> actionStation;
    float lastProductionTime = 0;
    int producedAmount = 0;
    float lastHarvestTime = 0;
    bool productionEnabled = true;
    bool hasHarvestedThisResourceType = false;
    engine::Ref<engine::Image> promptIcon;

protected:
    // Station closed, prompt hidden, production resumes after the pause (real time).
    void EndHarvest();
    void SubscribePortalEvents();

private:
    engine::SubscriptionId onboardedSubscription_ = 0;
    engine::SubscriptionId completedSubscription_ = 0;
};

class CropTile : public ResourceTile {
public:
    void BuildHarvestPoints() override;
    void OnEnable() override;
    void Awake() override;
    void Update() override;
    void Start() override;
    void RefreshProductionAnimation() override;
    void BeginProduction() override;
    void RestoreUserSpeed(CharacterBase* character);
    void SlowUser(CharacterBase* character);

    std::vector<engine::Ref<engine::GameObject>> crops;  // one per unit, at least maxProduction
    float harvestReach = 0.5f;  // before the harvester's factor
    engine::Vector3 cropModelPosOffset{0, 0, 0};

private:
    void FitCropModel(engine::GameObject* crop, engine::GameObject* model) const;
};
