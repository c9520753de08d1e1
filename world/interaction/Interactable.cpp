/*
 * Connects an interactable to its interaction point at start: six lambdas subscribed there forward
 * the point's begins and finishes to the virtual handlers, and a flag keeps them from being
 * subscribed twice. The fields of both interactable types are also registered here by name.
 */
#include "world/interaction/Interactable.h"

#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"

ENGINE_REGISTER(Interactable, "Interactable", SaveableEntity) {
    type.Field("interactionPoint", &Interactable::interactionPoint);
}
ENGINE_REGISTER(EventInteractable, "EventInteractable", Interactable) {
    type.Field("exposeEvents", &EventInteractable::exposeEvents)
        .Field("onBeginInteractPlayer", &EventInteractable::onBeginInteractPlayer)
        .Field("onFinishInteractPlayer", &EventInteractable::onFinishInteractPlayer)
        .Field("onBeginInteractSceneObject", &EventInteractable::onBeginInteractSceneObject)
        .Field("onFinishInteractSceneObject", &EventInteractable::onFinishInteractSceneObject)
        .Field("onBeginInteract", &EventInteractable::onBeginInteract)
        .Field("onFinishInteract", &EventInteractable::onFinishInteract);
}

void Interactable::Start() {
    SaveableEntity::Start();
    RegisterWithPoint();
}

bool Interactable::RegisterWithPoint() {
    // A second subscription would make each begin and finish call the handlers twice.
    if (registered_) return true;
    InteractionController* point = interactionPoint.get();
    if (!point) {
        engine::Debug::LogError("'" + name() + "' does not have a playerInteraction set!", this);
        return false;
    }
    // Set only once a point was found, so a call that failed can be repeated after
    // interactionPoint is assigned.
    registered_ = true;
    // Registered with this object as owner, so a destroyed interactable is never called.
    point->AddBeginCharacterHandler([this](CharacterBase* c) { OnBeginCharacterInteraction(c); }, this);
    point->AddFinishCharacterHandler([this](CharacterBase* c) { OnFinishCharacterInteraction(c); }, this);
    point->AddBeginObjectHandler([this](engine::GameObject* o) { OnBeginObjectInteraction(o); }, this);
    point->AddFinishObjectHandler([this](engine::GameObject* o) { OnFinishObjectInteraction(o); }, this);
    // For a player's begin this runs last, after the character and object handlers; an object
    // without a CharacterBase reaches only the object handler and this one.
    point->AddBeginHandler([this] { OnBeginInteraction(); }, this);
    point->AddFinishHandler([this] { OnFinishInteraction(); }, this);
    return true;
}
