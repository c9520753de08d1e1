#include "characters/helpers/AICharacter.h"

#include "characters/combat/HealthComponent.h"
#include "creatures/squad/SquadFormation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/scheduling/DelayedInvoker.h"

void AICharacter::Awake() {
    if (!follower) follower = GetComponent<SquadFollower>();
    CharacterBase::Awake();
    if (HealthComponent* health = Health.get()) {
        engine::Ref<AICharacter> self = this;
        health->onValueChanged.Subscribe(this, [self] {
            AICharacter* helper = self.get();
            if (!helper || !helper->Health) return;
            onHelperTakeDamage.Raise(helper->currentAnimal.Resolve(), helper->Health.get());
        });
        health->onDeath.Subscribe(this, [self] {
            if (AICharacter* helper = self.get()) onHelperDead.Raise(helper->currentAnimal.Resolve());
        });
    }
}

void AICharacter::RefillHealth() {
    DelayedInvoker::Cancel("deadCallback");
    if (HealthComponent* health = Health.get()) health->RefillHealth();
}

void AICharacter::Revive() {
    RefillHealth();
    if (animation) animation->ReturnToMovement();
}

ENGINE_REGISTER(AICharacter, "AICharacter", CharacterBase) {
    type.Field("modelPos", &AICharacter::modelPos).Field("follower", &AICharacter::follower);
}
