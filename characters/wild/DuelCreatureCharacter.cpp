/*
 * Drives a creature whose kind can be swapped while the same object lives on. SetCreature replaces
 * the model, finds the movement and animation parts again and schedules the base class's Start;
 * MoveTo and MoveToPoint then send the creature off through its job queue, and Celebrate plays the
 * winning pose. SetCreature has to come first, since Celebrate uses the animator it picks up and
 * its particles run until the next SetCreature stops them.
 */
#include "characters/wild/DuelCreatureCharacter.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "ads/analytics/GameAnalytics.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "characters/helpers/AICharacter.h"
#include "characters/items/EquipmentComponent.h"
#include "characters/items/Weapon.h"
#include "creatures/screens/UIAnimalTamed.h"
#include "creatures/squad/SquadFormation.h"
#include "creatures/taming/SequenceTamingGame.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "foundation/effects/CurrencyExplosion.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/util/CollectionRandomExtensions.h"
#include "progression/balance/GlimmoraSettings.h"
#include "progression/economy/Wallet.h"
#include "world/islands/IslandSceneManager.h"
#include "world/loot/ItemDropper.h"
#include "world/screens/ScreenRegistry.h"

using engine::Vector3;

using engine::Vector3;

ENGINE_REGISTER(DuelCreatureCharacter, "DuelCreatureCharacter", AICharacterBase) {
    type.Field("modelPos", &DuelCreatureCharacter::modelPos)
        .Field("currentAnimal", &DuelCreatureCharacter::currentAnimal)
        .Field("winParticles", &DuelCreatureCharacter::winParticles);
}

// ---- DuelCreatureCharacter ------------------------------------------------------------------

void DuelCreatureCharacter::SetCreature(const AnimalReference& reference) {
    // Ended while the old model is still in place, so no action carries over to the new one.
    if (animation) animation->EndAction();
    if (engine::ParticleSystem* particles = winParticles.get()) particles->emission().rateOverTime = 0;
    currentAnimal = reference;
    if (engine::GameObject* old = modelInstance.get()) engine::Object::Destroy(old);
    // Cleared at once, so a kind that cannot be resolved or has no model leaves no reference to
    // the old one.
    modelInstance = nullptr;
    if (Animal* kind = currentAnimal.Resolve(); kind && kind->model) {
        // Without a modelPos the model hangs directly below the creature. The local values are
        // reset below, so the template's own offset, scale and rotation do not count.
        engine::Transform* parent = modelPos ? modelPos.get() : transform();
        modelInstance = engine::Object::Instantiate(kind->model.get(), parent);
        engine::Transform* placed = modelInstance->transform();
        placed->set_localPosition(Vector3::zero);
        placed->set_localScale(Vector3::one);
        placed->set_localRotation(engine::Quaternion::identity);
        modelInstance->SetActive(true);
    }
    gameObject()->SetActive(true);
    // Waking again finds the new model's parts; the job runner and modules made at the first
    // wake are kept.
    agent = gameObject()->GetComponentInChildren<engine::NavMeshAgent>(false);
    characterController = gameObject()->GetComponentInChildren<engine::CharacterController>(false);
    if (modelInstance)
        if (auto* animator = modelInstance->GetComponentInChildren<CharacterAnimator>(true))
            animation = animator;
    // A Ref and not the bare this: if the creature is destroyed before the scheduled call runs,
    // the call does nothing.
    engine::Ref<DuelCreatureCharacter> self = this;
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->AICharacterBase::Start();
        },
        0);
    if (engine::NavMeshAgent* walker = agent.get()) {
        walker->set_speed(20);
        walker->set_acceleration(100);
    }
}

void DuelCreatureCharacter::MoveTo(engine::Transform* destination, Arrival onArrived) {
    // A null destination leaves the current jobs running, and onArrived is not called.
    if (!destination) return;
    // The position is read once, so a destination that moves later is not followed.
    MoveToPoint(destination->position(), std::move(onArrived));
}

void DuelCreatureCharacter::MoveToPoint(Vector3 point, Arrival onArrived) {
    // A new order replaces whatever was queued; otherwise the creature would still have its
    // earlier jobs beside this one.
    ClearJobs();
    AddJob(std::make_shared<MoveToPointJob>(point, 0.1f, std::move(onArrived)), 0, "");
}

void DuelCreatureCharacter::Celebrate() {
    // The emission keeps running after the jump, until SetCreature sets the rate back to 0.
    // Particles and animator are each optional.
    if (engine::ParticleSystem* particles = winParticles.get()) particles->emission().rateOverTime = 3;
    if (animation) animation->PlayAction("Jump", 1, true, nullptr, nullptr);
}
