// DuelCreatureCharacter: the creature body the taming games show and walk. Scene character; main
// thread.
#pragma once

#include <functional>

#include "characters/character/AICharacterBase.h"
#include "creatures/definitions/Animal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"

class DuelCreatureCharacter : public AICharacterBase {
public:
    using Arrival = std::function<void()>;

    // Shows the creature's model under modelPos, wakes again and starts next frame, fast agent.
    void SetCreature(const AnimalReference& creature);
    void MoveTo(engine::Transform* target, Arrival onArrived);
    void MoveToPoint(engine::Vector3 point, Arrival onArrived);
    // Win particles and the "Jump" action.
    void Celebrate();

    engine::Ref<engine::Transform> modelPos;
    AnimalReference currentAnimal;
    engine::Ref<engine::ParticleSystem> winParticles;
    engine::Ref<engine::GameObject> modelInstance;
};
