/*
 * Runs AI characters on queued jobs and gives hostile ones a loop of idling, chasing and
 * attacking. The base class finds the movement components and feeds their speed to the animator in
 * Update. A hostile moves on through callbacks: a waiting job tests CheckAggro, success starts
 * Chase, arrival starts AttackTarget, and the attack's callback leads back to Chase. Chase and
 * AttackTarget fall back to StartIdle when the target is unfit or no weapon is equipped. Enabled
 * hostiles sit in a shared list that GetNearest scans.
 */
#include "characters/character/AICharacterBase.h"

#include <algorithm>
#include <limits>

#include "characters/combat/HealthComponent.h"
#include "characters/items/EquipmentComponent.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"
#include "foundation/effects/Haptics.h"

ENGINE_REGISTER(AICharacterBase, "AICharacterBase", CharacterBase) {
    type.Field("debug", &AICharacterBase::debug)
        .Field("agent", &AICharacterBase::agent)
        .Field("characterController", &AICharacterBase::characterController);
}
ENGINE_REGISTER(HostileAICharacter, "HostileAICharacter", AICharacterBase) {
    type.Field("aggroRadius", &HostileAICharacter::aggroRadius)
        .Field("weaponBaseDamage", &HostileAICharacter::weaponBaseDamage);
}

void AICharacterBase::Awake() {
    CharacterBase::Awake();
    agent = gameObject()->GetComponentInChildren<engine::NavMeshAgent>(false);
    characterController = gameObject()->GetComponentInChildren<engine::CharacterController>(false);
    jobRunner = gameObject()->AddComponent<JobRunner>();
}

void AICharacterBase::Start() {
    CharacterBase::Start();
    SetSpeedModifier(1);
}

void AICharacterBase::CancelCurrentJob() {
    if (jobRunner) jobRunner->CancelCurrent();
}

bool AICharacterBase::AddJob(std::shared_ptr<Job> job, int priority, const std::string& description) {
    // Gives false when there is no runner, as before Awake; otherwise the runner decides.
    return jobRunner && jobRunner->AddJob(std::move(job), priority, description, true);
}

void AICharacterBase::ClearJobs() {
    if (jobRunner) jobRunner->ClearJobs();
}

void AICharacterBase::SetSpeedModifier(float value) {
    speedModifier = value;
    // The agent keeps its own speed, so writing speedModifier directly would not change how fast
    // it moves.
    if (agent) agent->set_speed(GetMoveSpeed());
}

void AICharacterBase::Teleport(engine::Vector3 position) {
    if (agent) agent->Warp(position);
    if (characterController) {
        // An enabled CharacterController can override a position written straight to the
        // transform, so it is off during the move.
        characterController->set_enabled(false);
        transform()->set_position(position);
        characterController->set_enabled(true);
    }
}

void AICharacterBase::Update() {
    // The animator gets speed as a fraction of baseSpeed, which must not be zero: moving at 3 with
    // a base of 4 gives 0.75.
    if (agent)
        if (animation) animation->SetSpeed(IsFrozen ? 0 : agent->velocity().magnitude() / baseSpeed);
    if (characterController) {
        engine::Vector3 velocity = characterController->velocity();
        const float targetSpeed = IsFrozen ? 0 : velocity.magnitude() / baseSpeed;
        // Closes part of the gap each frame: at a deltaTime of 0.02 the factor is 0.1, so a value
        // going from 0 to 1 reads 0.1, then 0.19. The clamp stops frames longer than 0.2 s from
        // overshooting.
        smoothedSpeed += (targetSpeed - smoothedSpeed) * engine::Mathf::Clamp01(5 * engine::Time::deltaTime());
        if (animation) animation->SetSpeed(smoothedSpeed);
    }
}

Weapon* AICharacterBase::EquippedWeapon() const {
    return equipment ? equipment->GetWeapon() : nullptr;
}

// ---- HostileAICharacter --------------------------------------------------------------------

void HostileAICharacter::OnEnable() {
    objects.push_back(this);
}

void HostileAICharacter::OnDisable() {
    // GetNearest uses the entries without a null test, so a hostile has to leave the list when it
    // is disabled.
    std::erase(objects, this);
}

void HostileAICharacter::Start() {
    AICharacterBase::Start();
    StartIdle();
}

HostileAICharacter* HostileAICharacter::GetNearest(engine::Vector3 position, bool skipDead) {
    HostileAICharacter* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (HostileAICharacter* hostile : objects) {
        if (skipDead && hostile->IsDead()) continue;
        const float distance = (hostile->transform()->position() - position).sqrMagnitude();
        // Squared distances order the same way as real ones and need no square root. On a tie the
        // earlier entry stays, and an empty list gives null.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = hostile;
        }
    }
    return best;
}

bool HostileAICharacter::TargetFit() const {
    const CharacterBase* current = target.get();
    return current && !current->IsDead() && !current->IsFrozen;
}

void HostileAICharacter::StartIdle() {
    target = nullptr;
    engine::Ref<HostileAICharacter> self = this;
    // CheckAggro also stores the target, so Chase already has one when the wait ends.
    AddJob(std::make_shared<WaitJob>([self] { return self && self->CheckAggro(); },
                                     [self] {
                                         if (self) self->Chase();
                                     }),
           0, "");
}

bool HostileAICharacter::CheckAggro() {
    if (!equipment || !equipment->HasWeapon()) return false;
    PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    if (!player) return false;
    const float distance = (player->transform()->position() - transform()->position()).sqrMagnitude();
    // Both sides are squared and the edge is outside: a player 3 and 4 units away on two axes
    // gives 25, which a radius of 5 rejects.
    if (distance >= aggroRadius * aggroRadius || player->IsDead() || player->IsFrozen) return false;
    target = player;
    return true;
}

void HostileAICharacter::Chase() {
    // An attack's callback may arrive after death, and without this test it would queue new jobs
    // after OnDeath cleared them.
    if (IsDead()) return;
    Weapon* weapon = EquippedWeapon();
    if (!TargetFit() || !weapon) {
        StartIdle();
        return;
    }
    engine::Ref<HostileAICharacter> self = this;
    AddJob(std::make_shared<MoveToObjectJob>(target->transform(), weapon->attackDistance,
                                             [self] {
                                                 if (self) self->AttackTarget();
                                             }),
           0, "");
}

void HostileAICharacter::AttackTarget() {
    Weapon* weapon = EquippedWeapon();
    // Tested again because the target may have died or the weapon may have gone during the
    // approach.
    if (!TargetFit() || !weapon) {
        StartIdle();
        return;
    }
    engine::Ref<HostileAICharacter> self = this;
    weapon->Attack(
        target.get(),
        [self] {
            if (self) self->Chase();
        },
        false);
}

void HostileAICharacter::OnDeath() {
    ClearJobs();
    if (agent) {
        // ResetPath needs an enabled agent that is on the NavMesh, hence the test and its place
        // before disabling.
        if (agent->isOnNavMesh()) agent->ResetPath();
        agent->set_enabled(false);
    }
    Haptics::Play(HapticPreset::MediumImpact);
    OnDeathHook();
}
