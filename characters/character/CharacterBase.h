// CharacterBase: the world character: a damageable entity that switches on the modules it needs
// (activity objects, held objects, wallet, item inventory, resource storage, equipment, level and
// experience, skills, cosmetics, ragdoll, animator), derives its combat stats from its equipment
// and skills, keeps its maximum health and move speed in step with them, and gives bone and
// anchor positions, teleport, flat look-at, freezing and animation shortcuts. PlayerCharacterBase
// is the local player: one static instance, the actions waiting for it, respawn after death and
// saving when the application pauses, loses focus or quits. Owned by the scene; main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/animation/CharacterAnimator.h"
#include "characters/entity/SaveableEntity.h"
#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "progression/stats/StatCollection.h"

class ActionSensor;
class ActivityObjectSwitcher;
class BackpackStackDisplay;
class CharacterItemHolder;
class CosmeticsComponent;
class EquipmentComponent;
class HoldObjectsComponent;
class ItemInventoryComponent;
class LevelComponent;
class RagdollComponent;
class ResourceInventory;
class ResourceReference;
class ResourceStorage;
class SkillsComponent;
class Wallet;

class CharacterBase : public DamageableEntity {
public:
    using Action = std::function<void()>;

    CharacterBase();
    ~CharacterBase() override;

    // Modules, then health and the saved record, then the stats that set health and speed.
    void Awake() override;
    // Finds the animator and runs the actions that waited for it.
    void Start() override;

    virtual Vanto::Stats::StatCollection GetStats() const;
    virtual float GetHarvestFactor(const ResourceReference& resource) const;
    float GetHarvestMultiplier(const ResourceReference& resource) const {
        return GetHarvestFactor(resource);
    }
    virtual engine::Vector3 GetSpinePosition() const;
    virtual void PlayAnimation(const std::string& animationType, float speed, bool force, Action onFinished, Action onHit);
    virtual engine::Vector3 GetHeadPosition() const;
    virtual engine::Transform* GetHeadBone() const;
    virtual engine::Transform* GetRightFootBone() const;
    virtual engine::Vector3 GetRightFootPosition() const;
    virtual engine::Vector3 GetRightHandPosition() const;
    virtual engine::Vector3 GetOverheadPosition() const;
    virtual void OnDeath() {}
    virtual float GetMoveSpeed() const;
    virtual void Teleport(engine::Vector3 position);
    virtual engine::Vector3 GetLeftHandPosition() const;
    virtual engine::Transform* GetSpineBone() const;
    // Turns about the vertical axis to face the point held at the character's own height.
    virtual void LookAt(engine::Vector3 point);
    void FaceTowards(engine::Vector3 point) { LookAt(point); }
    virtual engine::Vector3 GetLeftFootPosition() const;
    virtual void SetFrozen(bool frozen, std::optional<engine::Vector3> lookPoint = std::nullopt);
    // Maximum health from the stats (refilling health) and the speed boost.
    virtual void RefreshStats();
    virtual engine::Transform* GetLeftHandBone() const;
    virtual engine::Transform* GetRightHandBone() const;
    virtual void PlayDefaultAnimation(const std::string& animationType, Action onFinished, Action onHit);
    virtual engine::Transform* GetLeftFootBone() const;
    virtual bool IsPlayingAnimation(const std::string& animationType) const;

    // At once when the animator is known; otherwise at the start step.
    void WhenAnimationReady(Action action);
    engine::Animator* GetAnimator() const;

    engine::Ref<CharacterItemHolder> characterItemHolder;
    engine::Ref<ActionSensor> actions;
    float baseSpeed = 5;  // units per second before modifiers
    // The carried resources: the player's backpack, made by the player character when it wakes.
    std::shared_ptr<ResourceInventory> inventory;
    engine::Event<> onSetAnimation;

    bool useActivitiesModule = false;
    engine::Ref<ActivityObjectSwitcher> activities;
    bool useHoldObjectsModule = false;
    engine::Ref<HoldObjectsComponent> holdObjects;
    bool useCurrencyInventoryModule = true;
    engine::Ref<Wallet> currencies;
    bool useResourceInventoryModule = false;
    engine::Ref<ResourceStorage> resourceInventory;
    bool useItemInventoryModule = false;
    engine::Ref<ItemInventoryComponent> itemInventory;
    bool useCharacterEquipmentModule = false;
    engine::Ref<EquipmentComponent> equipment;
    bool useLevelXPModule = false;
    engine::Ref<LevelComponent> levelXP;
    bool useSkillCollectionModule = false;
    engine::Ref<SkillsComponent> skills;
    bool useCharacterCosmeticsModule = false;
    engine::Ref<CosmeticsComponent> cosmetics;
    bool useRagdollModule = false;
    engine::Ref<RagdollComponent> ragdoll;
    bool useCharacterAnimation = true;
    engine::Ref<CharacterAnimator> animation;

    float speedModifier = 1;  // set through SetSpeedModifier of computer-driven characters
    float speedBoost = 1;     // multiplier of "speed.boost" at the last stats refresh
    Vanto::Stats::CombinedStatCollection Stats;  // the equipment's and the skills' stats
    std::vector<Action> pendingAnimationActions;
    engine::Ref<BackpackStackDisplay> backpackDisplay;
    // Frozen: no joystick input, locomotion held at 0, and no hostile or helper aggroes on it.
    bool IsFrozen = false;

protected:
    engine::Transform* Bone(engine::HumanBodyBones bone) const;
    engine::Vector3 BonePosition(engine::HumanBodyBones bone) const;

private:
    engine::SubscriptionId statsListener_ = 0;
};

class PlayerCharacterBase : public CharacterBase {
public:
    // Becomes the local player, remembers where it woke, wakes as a character, then opens its
    // backpack (stored under its type id).
    void Awake() override;
    // Starts as a character; binds the backpack display among its children to the backpack and
    // the scene's inventory list view (an inactive one too) to its resource storage; empties the
    // backpack whenever a portal is completed; then runs the actions that waited.
    void Start() override;
    // The resource's sale upgrade's harvest speed / 100; 1 before the upgrade is built.
    float GetHarvestFactor(const ResourceReference& resource) const override;
    void OnDeath() override;
    void SetFrozen(bool frozen, std::optional<engine::Vector3> lookPoint = std::nullopt) override;

    void Update() override {}
    // Back at the spawn position with the base health, when dead.
    virtual void Respawn();
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    // At once when the local player exists; otherwise when one starts.
    static void WhenLocalPlayerReady(std::function<void()> action);

    static inline engine::Ref<PlayerCharacterBase> localPlayer;
    // Kept across scene changes until a player character starts.
    static inline std::vector<std::function<void()>> pendingLocalPlayerActions;

    engine::Ref<engine::GameObject> frozenMarker;
    engine::Vector3 spawnPosition;
};
