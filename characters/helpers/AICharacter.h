// AICharacter: a squad helper, the body of one squad creature beside the player. This form keeps
// the fields and operations the squad code sets and calls, and reports its damage and knock-out
// through the two static events; walking to its formation slot and fighting join here with the
// characters work. A scene character spawned by the squad manager; main thread.
#pragma once

#include "characters/animation/CharacterAnimator.h"
#include "characters/character/CharacterBase.h"
#include "creatures/definitions/Animal.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class HealthComponent;
class SquadFollower;

class AICharacter : public CharacterBase {
public:
    void Awake() override;

    // Cancels a pending knock-out hide and fills the health.
    void RefillHealth();
    // Back on its feet at full health.
    void Revive();

    static inline engine::Event<Animal*> onHelperDead;
    static inline engine::Event<Animal*, HealthComponent*> onHelperTakeDamage;

    AnimalReference currentAnimal;
    engine::Ref<engine::Transform> modelPos;
    engine::Ref<SquadFollower> follower;
};
