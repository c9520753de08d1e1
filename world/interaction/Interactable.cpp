#include "world/interaction/Interactable.h"

#include "engine/diag/Debug.h"

ENGINE_REGISTER(Interactable, "Interactable", SaveableEntity) {
    type.Field("interactionPoint", &Interactable::interactionPoint);
}

void Interactable::Start() {
    SaveableEntity::Start();
    InteractionController* point = interactionPoint.get();
    if (!point) {
        engine::Debug::LogError("'" + name() + "' does not have a playerInteraction set!", this);
        return;
    }
    if (registered_) return;
    registered_ = true;
    engine::Ref<Interactable> self(this);
    point->AddCharacterBeginHandler([self](CharacterBase* character) {
        if (Interactable* interactable = self.get()) interactable->OnBeginCharacterInteraction(character);
    });
    point->AddCharacterFinishHandler([self](CharacterBase* character) {
        if (Interactable* interactable = self.get()) interactable->OnFinishCharacterInteraction(character);
    });
}
