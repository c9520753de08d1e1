#include "characters/character/PlayerCharacter.h"

#include "creatures/squad/SquadFormation.h"
#include "engine/TypeRegistry.h"

void PlayerCharacter::Awake() {
    if (!squad) squad = GetComponent<SquadFormation>();
    if (!animation) animation = gameObject()->GetComponentInChildren<CharacterAnimator>(true);
    PlayerCharacterBase::Awake();
}

ENGINE_REGISTER(PlayerCharacter, "PlayerCharacter", PlayerCharacterBase) {
    type.Field("squad", &PlayerCharacter::squad).Field("animation", &PlayerCharacter::animation);
}
