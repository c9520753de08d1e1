// WildCreatureCharacter: a wild creature of an island, placed by its spawner. This form keeps the
// fields, events and operations the creature code hands over or listens to; its fighting,
// wandering, loot and capture join here with the items and wild-creature work. A scene character;
// main thread.
#pragma once

#include <string>

#include "characters/character/AICharacterBase.h"
#include "creatures/definitions/Animal.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class WildCreatureCharacter : public HostileAICharacter {
public:
    static inline engine::Event<WildCreatureCharacter*> OnEnemyTamed;
    static inline engine::Event<WildCreatureCharacter*> OnEnemyCharacterDead;

    AnimalReference currentAnimal;
    int level = 1;
};
