/*
 * Brings up a character in two steps and keeps its numbers current. Awake resolves the modules,
 * wires health to this character's positions and joins equipment and skill stats into one combined
 * set; Start attaches the animator and releases the actions queued for it. From then on a stat
 * change runs RefreshStats, which sets maximum health and caches the boost that GetMoveSpeed
 * multiplies in. The player part adds a static instance with its own queue of waiting actions,
 * backpack bindings, respawn and saving.
 */
#include "characters/character/CharacterBase.h"

#include <cmath>

#include "characters/activity/ActivityObjectSwitcher.h"
#include "characters/activity/HoldObjectsComponent.h"
#include "characters/activity/RagdollComponent.h"
#include "characters/combat/HealthComponent.h"
#include "characters/cosmetics/CosmeticsComponent.h"
#include "characters/holder/CharacterItemHolder.h"
#include "characters/items/EquipmentComponent.h"
#include "characters/levels/LevelComponent.h"
#include "characters/skills/SkillsComponent.h"
#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/core/Transform.h"
#include "production/backpack/BackpackStackDisplay.h"
#include "production/inventory/ResourceInventory.h"
#include "production/inventory/ResourceStorage.h"
#include "production/portals/Portal.h"
#include "production/ui/InventoryList.h"
#include "production/ui/InventoryListView.h"
#include "progression/economy/Wallet.h"
#include "world/hud/UIHUDScreen.h"

// The two members speedBoost and inventory are not registered here: RefreshStats computes the
// first, and the player's Awake creates the second.
ENGINE_REGISTER(CharacterBase, "CharacterBase", DamageableEntity) {
    type.Field("characterItemHolder", &CharacterBase::characterItemHolder)
        .Field("baseSpeed", &CharacterBase::baseSpeed)
        .Field("useActivitiesModule", &CharacterBase::useActivitiesModule)
        .Field("activities", &CharacterBase::activities)
        .Field("useHoldObjectsModule", &CharacterBase::useHoldObjectsModule)
        .Field("holdObjects", &CharacterBase::holdObjects)
        .Field("useCurrencyInventoryModule", &CharacterBase::useCurrencyInventoryModule)
        .Field("currencies", &CharacterBase::currencies)
        .Field("useResourceInventoryModule", &CharacterBase::useResourceInventoryModule)
        .Field("resourceInventory", &CharacterBase::resourceInventory)
        .Field("useItemInventoryModule", &CharacterBase::useItemInventoryModule)
        .Field("itemInventory", &CharacterBase::itemInventory)
        .Field("useCharacterEquipmentModule", &CharacterBase::useCharacterEquipmentModule)
        .Field("equipment", &CharacterBase::equipment)
        .Field("useLevelXPModule", &CharacterBase::useLevelXPModule)
        .Field("levelXP", &CharacterBase::levelXP)
        .Field("useSkillCollectionModule", &CharacterBase::useSkillCollectionModule)
        .Field("skills", &CharacterBase::skills)
        .Field("useCharacterCosmeticsModule", &CharacterBase::useCharacterCosmeticsModule)
        .Field("cosmetics", &CharacterBase::cosmetics)
        .Field("useRagdollModule", &CharacterBase::useRagdollModule)
        .Field("ragdoll", &CharacterBase::ragdoll)
        .Field("useCharacterAnimation", &CharacterBase::useCharacterAnimation)
        .Field("animation", &CharacterBase::animation);
}

ENGINE_REGISTER(PlayerCharacterBase, "PlayerCharacterBase", CharacterBase) {
    type.Field("frozenMarker", &PlayerCharacterBase::frozenMarker);
}

using engine::HumanBodyBones;
using engine::Vector3;

CharacterBase::CharacterBase() = default;
CharacterBase::~CharacterBase() = default;

// A module that is switched off keeps whatever its reference already held, and later code tests
// the reference, not the switch.
void CharacterBase::Awake() {
    if (useActivitiesModule) activities = GetModule<ActivityObjectSwitcher>(activities.get());
    if (useHoldObjectsModule) holdObjects = GetModule<HoldObjectsComponent>(holdObjects.get());
    if (useCurrencyInventoryModule) currencies = GetModule<Wallet>(currencies.get());
    if (useItemInventoryModule) itemInventory = GetModule<ItemInventoryComponent>(itemInventory.get());
    if (useResourceInventoryModule) resourceInventory = GetModule<ResourceStorage>(resourceInventory.get());
    if (useCharacterEquipmentModule) equipment = GetModule<EquipmentComponent>(equipment.get());
    if (useLevelXPModule) levelXP = GetModule<LevelComponent>(levelXP.get());
    if (useSkillCollectionModule) skills = GetModule<SkillsComponent>(skills.get());
    if (useCharacterCosmeticsModule) cosmetics = GetModule<CosmeticsComponent>(cosmetics.get());
    if (useRagdollModule) ragdoll = GetModule<RagdollComponent>(ragdoll.get());

    // Health is read only after the base class has woken, because that step prepares it; the
    // modules are resolved before it.
    DamageableEntity::Awake();

    // These callbacks look up positions and colour when health asks for them, so they follow a
    // moving character and any override in a derived class. Death is routed to the virtual OnDeath
    // in the same way.
    if (HealthComponent* health = Health.get()) {
        health->GetPosition = [this] { return transform()->position(); };
        health->GetDamageEffectPosition = [this] { return GetHeadPosition(); };
        health->GetDamageNumberPosition = [this] { return GetOverheadPosition(); };
        health->GetDamageNumberColor = [this] { return damageNumberColor; };
        health->onDeath.Subscribe(this, [this] { OnDeath(); });
        health->SetMaxHealth(baseHealth, true);
    }

    // Both collections join before the first RefreshStats, so equipment and skills already count
    // in the starting health and speed. The listener covers later changes; the direct call sets
    // the first values without waiting for one.
    if (equipment) Stats.AddCollection(&equipment->stats, true);
    if (skills) Stats.AddCollection(&skills->activeStats, true);
    statsListener_ = Stats.AddChangeListener([this] { RefreshStats(); });
    RefreshStats();
}

// An animator that is already assigned is kept; the children are searched only when there is none.
// If none turns up, an error is logged and the queued actions stay queued.
void CharacterBase::Start() {
    if (useCharacterAnimation) {
        if (!animation) animation = gameObject()->GetComponentInChildren<CharacterAnimator>(false);
        if (!animation) {
            engine::Debug::LogError("Character animation cannot be found on " + gameObject()->name(), this);
        } else {
            // The queue is swapped out before it runs, so an action that calls WhenAnimationReady
            // cannot disturb the loop: the animator is known by now and the new action runs at
            // once.
            std::vector<Action> waiting;
            waiting.swap(pendingAnimationActions);
            for (Action& action : waiting)
                if (action) action();
        }
    }
    // Raised even when the character uses no animation or none was found, so a subscriber has to
    // check the animator itself.
    onSetAnimation.Raise();
}

// An empty action is dropped. The action may run inside this call or much later from Start, so
// whatever it captures must still be valid then.
void CharacterBase::WhenAnimationReady(Action action) {
    if (!action) return;
    if (animation)
        action();
    else
        pendingAnimationActions.push_back(std::move(action));
}

engine::Animator* CharacterBase::GetAnimator() const {
    return animation ? animation->animator.get() : nullptr;
}

// Folds the boosts into a local collection, so repeated calls do not compound them. Damage is
// value times boost. Base health is added before the health boost: with a base of 100, a health
// stat of 50 and a multiplier of 1.1, the result is 165, not 160.
Vanto::Stats::StatCollection CharacterBase::GetStats() const {
    Vanto::Stats::StatCollection stats = Stats.Combine();
    const double damage = stats.GetValue("damage") * stats.GetMultiplier("damage.boost");
    const double health = (stats.GetValue("health") + baseHealth) * stats.GetMultiplier("health.boost");
    stats.SetById("damage", damage, false);
    stats.SetById("health", health, false);
    return stats;
}

// The health passed on already includes the base health and its boost. The speed multiplier is
// cached here so that GetMoveSpeed need not combine all the stats each time it is called.
void CharacterBase::RefreshStats() {
    const Vanto::Stats::StatCollection stats = GetStats();
    if (Health) Health->SetMaxHealth(stats.GetValue("health"), true);
    speedBoost = static_cast<float>(stats.GetMultiplier("speed.boost"));
}

float CharacterBase::GetMoveSpeed() const {
    float slowed = 1;
    if (Health && Health->affects.Has(StatusEffects::Type::SLOWED))
        slowed = static_cast<float>(Health->affects.GetLowestValue(StatusEffects::Type::SLOWED));
    return slowed * baseSpeed * speedModifier * speedBoost;
}

float CharacterBase::GetHarvestFactor(const ResourceReference&) const {
    return 1;
}

// The upgrade's value is a percentage: 150 gives a factor of 1.5. An unknown resource or one
// without an upgrade gives the neutral 1.
float PlayerCharacterBase::GetHarvestFactor(const ResourceReference& resource) const {
    const Resource* definition = resource.GetResource();
    if (!definition || !definition->upgrade) return 1;
    return definition->upgrade->GetAffect2(-1) / 100.0f;
}

engine::Transform* CharacterBase::Bone(HumanBodyBones bone) const {
    engine::Animator* animator = GetAnimator();
    return animator ? animator->GetBoneTransform(bone) : nullptr;
}

// Without an animator or the requested bone, the character's own position is returned, so callers
// get a usable point; Bone returns null in the same case.
Vector3 CharacterBase::BonePosition(HumanBodyBones bone) const {
    engine::Transform* found = Bone(bone);
    return found ? found->position() : transform()->position();
}

Vector3 CharacterBase::GetSpinePosition() const { return BonePosition(HumanBodyBones::Spine); }
Vector3 CharacterBase::GetRightFootPosition() const { return BonePosition(HumanBodyBones::RightFoot); }
Vector3 CharacterBase::GetLeftFootPosition() const { return BonePosition(HumanBodyBones::LeftFoot); }
Vector3 CharacterBase::GetRightHandPosition() const { return BonePosition(HumanBodyBones::RightHand); }
Vector3 CharacterBase::GetLeftHandPosition() const { return BonePosition(HumanBodyBones::LeftHand); }
engine::Transform* CharacterBase::GetSpineBone() const { return Bone(HumanBodyBones::Spine); }
engine::Transform* CharacterBase::GetHeadBone() const { return Bone(HumanBodyBones::Head); }
engine::Transform* CharacterBase::GetRightFootBone() const { return Bone(HumanBodyBones::RightFoot); }
engine::Transform* CharacterBase::GetLeftFootBone() const { return Bone(HumanBodyBones::LeftFoot); }
engine::Transform* CharacterBase::GetRightHandBone() const { return Bone(HumanBodyBones::RightHand); }
engine::Transform* CharacterBase::GetLeftHandBone() const { return Bone(HumanBodyBones::LeftHand); }

Vector3 CharacterBase::GetHeadPosition() const {
    // A rig without a head bone is not humanoid: one unit above the character stands in.
    if (engine::Transform* head = Bone(HumanBodyBones::Head)) return head->position();
    return transform()->position() + Vector3::up;
}

// A fixed two units above the character's origin, independent of the rig, so the point does not
// bob with the head during animations.
Vector3 CharacterBase::GetOverheadPosition() const {
    return transform()->position() + Vector3(0, 2, 0);
}

// Without an animator nothing plays and neither callback runs, so a caller must not rely on
// onFinished as its only way forward.
void CharacterBase::PlayAnimation(const std::string& animationType, float speed, bool force, Action onFinished,
                                  Action onHit) {
    if (animation) animation->Play(animationType, speed, force, std::move(onFinished), std::move(onHit));
}

void CharacterBase::PlayDefaultAnimation(const std::string& animationType, Action onFinished, Action onHit) {
    if (animation) animation->PlayDefault(animationType, std::move(onFinished), std::move(onHit));
}

bool CharacterBase::IsPlayingAnimation(const std::string& animationType) const {
    return animation && animation->IsPlaying(animationType);
}

void CharacterBase::Teleport(Vector3 position) {
    transform()->set_position(position);
}

// Height is removed first, so the character never tilts: a point 3 units along x and 4 up gives
// the direction (1, 0, 0). A point straight above or below, or closer than about 0.00001 units on
// the plane, leaves the rotation unchanged, since no direction can be taken from it.
void CharacterBase::LookAt(Vector3 point) {
    const Vector3 position = transform()->position();
    Vector3 direction = point - position;
    direction.y = 0;
    if (direction.sqrMagnitude() < 1e-10f) return;
    transform()->set_rotation(engine::Quaternion::LookRotation(direction.normalized(), Vector3::up));
}

// The flag changes at once, while the animation speed waits for the animator if it is not known
// yet. The speed is set to 0 on freezing and on release alike; the movement code raises it again
// afterwards. The look point is applied in both cases too.
void CharacterBase::SetFrozen(bool frozen, std::optional<Vector3> lookPoint) {
    IsFrozen = frozen;
    WhenAnimationReady([this] {
        if (animation) animation->SetSpeed(0);
    });
    if (lookPoint) LookAt(*lookPoint);
}

// ---- PlayerCharacterBase -------------------------------------------------------------------

void PlayerCharacterBase::Awake() {
    // The instance is published and the spawn point stored before the base class wakes, so code
    // run during that step can already use both. A player that wakes later replaces the earlier
    // one.
    localPlayer = this;
    spawnPosition = transform()->position();
    CharacterBase::Awake();
    // An inventory that is already set is kept. It has to exist by the end of Awake because Start
    // binds the displays to it.
    if (!inventory) inventory = std::make_shared<ResourceInventory>(type);
}

void PlayerCharacterBase::Start() {
    CharacterBase::Start();
    if (!backpackDisplay) backpackDisplay = gameObject()->GetComponentInChildren<BackpackStackDisplay>(true);
    if (backpackDisplay) backpackDisplay->Bind(inventory);
    // The storage module and the backpack are separate stores: this list view shows the first, the
    // displays around it the second.
    if (resourceInventory)
        if (InventoryListView* list = engine::Object::FindObjectOfType<InventoryListView>(true))
            list->Bind(resourceInventory.get(), std::nullopt);
    // The heads-up screen's backpack list follows the carried resources.
    if (UIHUDScreen* hud = UIHUDScreen::Instance.get())
        if (InventoryList* backpackList = hud->inventoryDisplay.get()) {
            backpackList->Bind(inventory.get(), std::nullopt);
            backpackList->ForceParentRefresh();
        }
    // The handler holds an engine reference and checks it before use, so a portal completed after
    // this player is gone clears nothing.
    engine::Ref<PlayerCharacterBase> self(this);
    Portal::onCompletedPortal.Subscribe(this, [self](Portal*) {
        if (self && self->inventory) self->inventory->Clear();
    });
    // Actions may queue further actions; those run at once now that the player exists.
    std::vector<std::function<void()>> ready;
    // Actions queued before this player woke run last, once the backpack and displays are bound.
    ready.swap(pendingLocalPlayerActions);
    for (auto& action : ready)
        if (action) action();
}

// The test is on the instance, which is set in Awake. An action passed between Awake and Start
// therefore runs immediately, before the displays are bound and ahead of those still queued.
void PlayerCharacterBase::WhenLocalPlayerReady(std::function<void()> action) {
    if (!action) return;
    if (localPlayer)
        action();
    else
        pendingLocalPlayerActions.push_back(std::move(action));
}

// Does nothing for a living player, so a late or repeated call cannot move one. Teleport is
// virtual, which lets a derived class handle its controller during the move.
void PlayerCharacterBase::Respawn() {
    if (!IsDead()) return;
    Teleport(spawnPosition);
    if (Health) Health->SetHealth(baseHealth);
}

// Respawn is timed by the end of the death animation, not by a timer. The reference is checked
// because the player may be destroyed while the animation plays.
void PlayerCharacterBase::OnDeath() {
    engine::Ref<PlayerCharacterBase> self = this;
    PlayDefaultAnimation(
        "Death",
        [self] {
            if (self) self->Respawn();
        },
        nullptr);
}

// The marker follows the flag in both directions: shown on freezing, hidden on release.
void PlayerCharacterBase::SetFrozen(bool frozen, std::optional<Vector3> lookPoint) {
    CharacterBase::SetFrozen(frozen, lookPoint);
    if (frozenMarker) frozenMarker->SetActive(frozen);
}

void PlayerCharacterBase::OnApplicationQuit() {
    Save();
}

// Mobile systems can end a paused application without a quit call, so progress is written on the
// way out. Losing focus may save again right after; resuming saves nothing.
void PlayerCharacterBase::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void PlayerCharacterBase::OnApplicationFocus(bool focused) {
    if (!focused) Save();
}

namespace {
// A new run has no local player until one wakes, and nothing waits for one.
ENGINE_RUN_RESET([] {
    // Static members outlive a scene, so without this reset a second run in the same process would
    // start with the old queue and its stale captures.
    PlayerCharacterBase::localPlayer = {};
    PlayerCharacterBase::pendingLocalPlayerActions.clear();
});
}  // namespace
