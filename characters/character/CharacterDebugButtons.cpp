/*
 * Applies a fixed 10 points of default damage without a source, and does nothing when the
 * character or its health is missing.
 */
#include "characters/character/CharacterDebugButtons.h"

#include "characters/character/CharacterBase.h"
#include "characters/combat/HealthComponent.h"

CharacterDebugButtons::CharacterDebugButtons(CharacterBase* owner) : character(owner) {}

void CharacterDebugButtons::DealTestDamage() const {
    if (character && character->Health) character->Health->TakeDamage(10, nullptr, DamageType::DEFAULT);
}
