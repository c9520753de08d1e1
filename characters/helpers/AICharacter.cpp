/*
 * Runs a helper as a loop between following and attacking. Update calls RefreshBehaviour on a
 * timer, which sends the helper to its slot through FollowLeader or lets PickTarget choose an
 * enemy and queue a move job. That job's callback enters AttackStep, and the weapon's callback,
 * AfterAttack, leads back to the decision. Damage events arrive beside this loop; at zero health
 * they set isKnockedOut, which blocks new decisions until Revive clears it. Callbacks hold a Ref
 * to the helper and test it, because they can run after the helper is gone.
 */
#include "characters/helpers/AICharacter.h"

#include <limits>

#include "ads/analytics/GameAnalytics.h"
#include "characters/character/CharacterDebugButtons.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "characters/items/EquipmentComponent.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/screens/SquadPanel.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadFormation.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/effects/Haptics.h"
#include "foundation/events/GlobalFeedbackRegistry.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "world/screens/ScreenRegistry.h"

ENGINE_REGISTER(AICharacter, "AICharacter", AICharacterBase) {
    type.Field("modelPos", &AICharacter::modelPos)
        .Field("follower", &AICharacter::follower)
        .Field("jobRefreshTime", &AICharacter::jobRefreshTime)
        .Field("levelUpFX", &AICharacter::levelUpFX)
        .Field("damageFeedback", &AICharacter::damageFeedback)
        .Field("worldSpaceCanvas", &AICharacter::worldSpaceCanvas)
        .Field("cloudPoof", &AICharacter::cloudPoof);
}

AICharacterDebugButtons::AICharacterDebugButtons(AICharacter* owner) : character(owner) {}

void AICharacterDebugButtons::AssignFirstFreeSlot() const {
    if (character && character->follower) character->follower->AssignSlot(-1);
}

namespace {

float DistanceTo(const engine::Component* a, const engine::Component* b) {
    return engine::Vector3::Distance(a->transform()->position(), b->transform()->position());
}

// A null enemy counts as not fightable, so callers can pass an unset or destroyed target without
// testing it first.
bool Fightable(const WildCreatureCharacter* enemy) {
    return enemy && !enemy->IsDead() && !enemy->IsFrozen;
}

}  // namespace

AICharacter::AICharacter() = default;
AICharacter::~AICharacter() = default;

std::string AICharacter::DeadCallbackId() const {
    return "deadCallback." + std::to_string(GetInstanceID());
}

void AICharacter::Awake() {
    // A follower assigned in the scene is kept; the lookup only fills an empty reference.
    if (!follower) follower = gameObject()->GetComponent<SquadFollower>();
    AICharacterBase::Awake();
}

void AICharacter::Start() {
    engine::Ref<AICharacter> self = this;
    if (Health)
        damageSubscription_ = Health->onTakeDamage.Subscribe(this, [self](double amount, CharacterBase* source) {
            if (self) self->OnTakeDamage(amount, source);
        });
    debugButtons = std::make_unique<AICharacterDebugButtons>(this);
    RefreshBehaviour();
    Animal* animal = currentAnimal.Resolve();
    if (Health && animal) Health->SetMaxHealth(animal->GetMaxHealth(), true);
    if (animal) {
        // The creature subscribed to is remembered here, so OnDestroy unsubscribes from that same
        // one even if currentAnimal has since changed or no longer resolves.
        levelSource_ = animal;
        levelSubscription_ = animal->onLevelledUp.Subscribe(this, [self] {
            if (self) self->OnLevelUp();
        });
    }
    AICharacterBase::Start();
    if (Weapon* weapon = EquippedWeapon())
        if (animal) weapon->SetLevel(animal->GetLevel());
}

void AICharacter::OnDestroy() {
    if (Health) Health->onTakeDamage.Unsubscribe(damageSubscription_);
    if (levelSource_) levelSource_->onLevelledUp.Unsubscribe(levelSubscription_);
    // Drops a knock-out hide that is still waiting for its 3 seconds.
    DelayedInvoker::Cancel(DeadCallbackId());
}

void AICharacter::Update() {
    if (engine::Time::time() - lastRefreshTime >= jobRefreshTime) {
        // The time is stamped after the call: RefreshBehaviour tests the same interval and would
        // turn the call away if the stamp came first. The stamp is still needed here, because
        // RefreshBehaviour returns without setting it while the helper attacks.
        RefreshBehaviour();
        lastRefreshTime = engine::Time::time();
    }
    // Set anew each frame, so the protection ends by itself once the blocking screen closes, and a
    // value written elsewhere lasts only until the next Update.
    if (Health) Health->isInvincible = ScreenRegistry::IsBlockingScreenOpen();
    AICharacterBase::Update();
}

void AICharacter::RefreshStats() {
    AICharacterBase::RefreshStats();
    Animal* animal = currentAnimal.Resolve();
    if (!animal || !Health) return;
    AnimalHealthDatabase* cache = AnimalHealthDatabase::instance();
    const double fraction = cache ? cache->GetCachedHealth(animal) : -1;
    // The cache holds a fraction, not points: 0.25 with a maxHealth of 80 gives 20. Zero is a real
    // value and is applied, while a negative one leaves the health from the base refresh as it is.
    if (fraction >= 0) Health->SetHealth(fraction * Health->maxHealth);
}

engine::GameObject* AICharacter::FirstSkinnedMesh() const {
    // The true argument includes inactive objects. Without it, a body hidden by ShowBody(false)
    // could not be found again to be shown.
    auto* mesh = gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    return mesh ? mesh->gameObject() : nullptr;
}

void AICharacter::ShowBody(bool shown) {
    if (engine::GameObject* body = FirstSkinnedMesh()) body->SetActive(shown);
}

void AICharacter::Revive() {
    isKnockedOut = false;
    // This also cancels a pending hide, which would otherwise make the revived body vanish up to 3
    // seconds later.
    RefillHealth();
    if (SquadPanel* panel = SquadPanel::instance.get()) panel->Refresh();
    ShowBody(true);
    if (animation) animation->ReturnToMovement();
    engine::Ref<AICharacter> self = this;
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->ShowBody(true);
        },
        0, "");
}

void AICharacter::RefillHealth() {
    DelayedInvoker::Cancel(DeadCallbackId());
    if (worldSpaceCanvas) worldSpaceCanvas->SetActive(true);
    if (Health) Health->RefillHealth();
}

// Makes at most one decision per interval, whoever asks. With jobRefreshTime 0.1 and the last
// decision at 2.00, a call from a job callback at 2.05 returns at once and one at 2.15 goes
// through. A call turned away loses nothing lasting, since Update asks again.
void AICharacter::RefreshBehaviour() {
    if (engine::Time::time() - lastRefreshTime < jobRefreshTime || IsDead() || isKnockedOut) return;
    PlayerCharacter* leader = nullptr;
    if (follower)
        if (SquadFormation* formation = follower->assignedLeader.get())
            leader = dynamic_cast<PlayerCharacter*>(formation->leader.get());
    // With no enemies left near the player, a fight is broken off. This has to come before the
    // ATTACKING test below, which would otherwise keep the helper from following.
    if (leader && leader->enemyCharactersInRadius.empty()) {
        CurrentTarget = nullptr;
        State = HelperState::FOLLOWING;
    }
    if (State == HelperState::ATTACKING) return;
    CurrentTarget = nullptr;
    // Stamped before the branches, because both can lead back into this method; the interval test
    // then stops the nested call.
    lastRefreshTime = engine::Time::time();
    if (!leader || leader->enemyCharactersInRadius.empty())
        FollowLeader();
    else
        PickTarget(leader->enemyCharactersInRadius);
}

void AICharacter::FollowLeader() {
    if (IsDead()) return;
    State = HelperState::FOLLOWING;
    if (agent && !agent->enabled()) agent->set_enabled(true);
    CancelCurrentJob();
    Slot* slot = follower ? follower->GetAssignedSlot() : nullptr;
    if (!slot || !slot->transform) return;
    // A helper within 0.5 of its slot gets no new job and stays where it is, the previous job
    // having been cancelled above.
    if (DistanceTo(this, slot->transform.get()) <= 0.5f) return;
    engine::Ref<AICharacter> self = this;
    AddJob(std::make_shared<MoveToObjectJob>(slot->transform.get(), 1.0f,
                                             [self] {
                                                 if (self) self->RefreshBehaviour();
                                             }),
           1, "FollowLeader");
}

void AICharacter::PickTarget(const std::vector<engine::Ref<WildCreatureCharacter>>& enemies) {
    if (enemies.empty()) {
        engine::Debug::Log("No targets available", this);
        FollowLeader();
        return;
    }
    CancelCurrentJob();
    float best = std::numeric_limits<float>::max();
    CurrentTarget = nullptr;
    // Finds the nearest living reference; destroyed enemies are skipped and a tie keeps the
    // earlier one. Distances of 6, 4 and 4 select the second enemy.
    for (const auto& enemy : enemies) {
        if (!enemy) continue;
        const float distance = DistanceTo(this, enemy.get());
        if (distance < best) {
            best = distance;
            CurrentTarget = enemy;
        }
    }
    if (IsDead()) {
        engine::Debug::Log(gameObject()->name() + " is dead", this);
        State = HelperState::FOLLOWING;
        // This cannot loop back here, because RefreshBehaviour returns at once for a dead helper.
        RefreshBehaviour();
        return;
    }
    WildCreatureCharacter* target = CurrentTarget.get();
    const Animal* kind = target ? target->currentAnimal.Resolve() : nullptr;
    const bool rare = kind && kind->unlockRarity == Animal::UnlockRarity::RARE;
    Weapon* weapon = EquippedWeapon();
    // A helper without a weapon of its own borrows the squad's.
    if (!weapon)
        if (SquadManager* squad = SquadManager::instance.get()) weapon = squad->fallbackWeapon.get();
    // Only the nearest enemy is considered. If it is dead, frozen or of a rare kind, the helper
    // follows the leader and does not try the next nearest.
    if (Fightable(target) && !rare && weapon) {
        // State and weapon are set before the job is queued, since the job's callback, AttackStep,
        // reads activeWeapon and gives up without it.
        State = HelperState::ATTACKING;
        activeWeapon = weapon;
        engine::Ref<AICharacter> self = this;
        if (jobRunner)
            jobRunner->AddJob(std::make_shared<MoveToPointJob>(target->transform()->position(), weapon->attackDistance,
                                                               [self] {
                                                                   if (self) self->AttackStep();
                                                               }),
                              0, "", true);
        return;
    }
    FollowLeader();
}

void AICharacter::AttackStep() {
    WildCreatureCharacter* target = CurrentTarget.get();
    // Time has passed since the target was chosen, so it may have died or been frozen, or this
    // helper may have been knocked out. Leaving ATTACKING lets a later refresh choose again.
    if (!Fightable(target) || isKnockedOut || !activeWeapon) {
        State = HelperState::FOLLOWING;
        RefreshBehaviour();
        return;
    }
    // The enemy can move while the helper walks, so the range is measured again and the agent is
    // sent to its present position.
    if (DistanceTo(this, target) > activeWeapon->attackDistance) {
        if (agent) {
            agent->set_isStopped(false);
            agent->SetDestination(target->transform()->position());
        }
        return;
    }
    if (agent) agent->set_isStopped(true);
    // One swing at a time: the flag stays set until AfterAttack, which also releases the agent
    // stopped above.
    if (isAttacking) return;
    isAttacking = true;
    engine::Ref<AICharacter> self = this;
    // The squad's fallback weapon is shared: it strikes for whoever swings it.
    if (activeWeapon->GetOwner() != this) activeWeapon->SetOwner(this);
    activeWeapon->Attack(
        target,
        [self] {
            if (self) self->AfterAttack();
        },
        false);
}

void AICharacter::AfterAttack() {
    if (agent) agent->set_isStopped(false);
    // State has to leave ATTACKING first, because RefreshBehaviour makes no new choice while it is
    // set.
    State = HelperState::FOLLOWING;
    RefreshBehaviour();
    isAttacking = false;
    Haptics::Play(HapticPreset::LightImpact);
}

void AICharacter::OnTakeDamage(double, CharacterBase*) {
    // Later hits on a helper already down are ignored, so the death animation, the analytics entry
    // and the delayed hide are not started again by each of them.
    if (isKnockedOut) return;
    if (damageFeedback) damageFeedback->PlayFeedbacks();
    if (engine::FeedbackPlayer* shared = GlobalFeedbackRegistry::GetPlayer(GlobalFeedbackRegistry::Type::DAMAGE))
        shared->PlayFeedbacks();
    onHelperTakeDamage.Raise(currentAnimal.Resolve(), Health.get());
    // Between swings, a hit makes the helper strike at once if its current target is already in
    // reach, without waiting for the move job.
    if (!isAttacking) {
        if (agent) agent->set_isStopped(true);
        WildCreatureCharacter* target = CurrentTarget.get();
        if (Fightable(target) && activeWeapon && DistanceTo(this, target) <= activeWeapon->attackDistance)
            AttackStep();
    }
    if (Health && Health->health == 0) {
        isKnockedOut = true;
        if (animation) animation->PlayAction("Death", 1, true, nullptr, nullptr);
        if (Animal* animal = currentAnimal.Resolve()) GameAnalytics::LogSquadMemberDied(animal->type);
        engine::Ref<AICharacter> self = this;
        // Scheduled under the helper's own id, so that RefillHealth and OnDestroy can cancel it.
        DelayedInvoker::Schedule(
            [self] {
                if (self) self->HideKnockedOut();
            },
            3, DeadCallbackId());
    }
}

void AICharacter::HideKnockedOut() {
    if (cloudPoof) cloudPoof->Play();
    // Only the mesh object and the canvas are switched off; the helper's own code stays available
    // for Revive.
    ShowBody(false);
    onHelperDead.Raise(currentAnimal.Resolve());
    if (worldSpaceCanvas) worldSpaceCanvas->SetActive(false);
}

void AICharacter::OnLevelUp() {
    Animal* animal = currentAnimal.Resolve();
    if (!animal) return;
    // Repeats what Start applied, with the values of the creature's new level.
    if (Weapon* weapon = EquippedWeapon()) weapon->SetLevel(animal->GetLevel());
    if (Health) Health->SetMaxHealth(animal->GetMaxHealth(), true);
    if (levelUpFX) levelUpFX->Play();
}

namespace {
// A new run has no listeners of the helpers' reports.
ENGINE_RUN_RESET([] {
    AICharacter::onHelperTakeDamage.Clear();
    AICharacter::onHelperDead.Clear();
});
}  // namespace
