/*
 * Keeps the list of objects interacting at a point and tells the subscribed handlers when each one
 * begins or finishes. A begin appends to the list and a finish erases from it before any handler
 * runs, so handlers see the list already updated. Turning the point off or disabling it finishes
 * everyone through the same path as a single finish. Deciding when to begin is left to callers,
 * who are expected to ask CanInteract first.
 */
#include "world/interaction/InteractionController.h"

#include <algorithm>

#include "characters/character/CharacterBase.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"

ENGINE_REGISTER(InteractionController, "InteractionController", engine::MonoBehaviour) {
    type.Field("interactionAvailableDisplay", &InteractionController::interactionAvailableDisplay)
        .Field("showDebugMessages", &InteractionController::showDebugMessages)
        .Field("interactable", &InteractionController::interactable);
}

std::vector<InteractorKind> InteractionController::GetInteractorTypes() const {
    // The look-up climbs to the parents, so a collider on a child object still leads to its player
    // character.
    return {InteractorKind{"PlayerCharacterBase", [](engine::GameObject* object) -> engine::Component* {
                               return object ? object->GetComponentInParent<PlayerCharacterBase>() : nullptr;
                           }}};
}

bool InteractionController::CanInteract(engine::GameObject* object) const {
    if (!object) return false;
    // Parents are searched here, while BeginInteraction reads the CharacterBase from the object
    // itself: pass the object that carries the component, or the character handlers stay silent.
    const PlayerCharacterBase* player = object->GetComponentInParent<PlayerCharacterBase>();
    return player && !player->IsFrozen;
}

bool InteractionController::IsInteracting(engine::GameObject* object) const {
    return object && std::any_of(interactingObjects.begin(), interactingObjects.end(),
                                 [object](const auto& entry) { return entry.get() == object; });
}

void InteractionController::BeginInteraction(engine::GameObject* object) {
    if (!object) return;
    if (showDebugMessages) engine::Debug::Log("Player Begin Interaction @ " + name(), this);
    // Appended before the handlers run, so one that asks IsInteracting or walks the list already
    // finds the object.
    interactingObjects.emplace_back(object);
    engine::Ref<engine::GameObject> alive(object);
    if (CharacterBase* character = object->GetComponent<CharacterBase>()) onBeginCharacterInteraction.Raise(character);
    // A handler may have destroyed the object; the later lists then hear nothing of it.
    if (!alive) return;
    onBeginObjectInteraction.Raise(object);
    // This form carries no object, so it needs no further test of alive.
    onBeginInteraction.Raise();
}

void InteractionController::FinishInteraction(engine::GameObject* object) {
    if (!object) return;
    if (showDebugMessages) engine::Debug::Log("Player Finish Interaction @ " + name(), this);
    auto it = std::find_if(interactingObjects.begin(), interactingObjects.end(),
                           [object](const auto& entry) { return entry.get() == object; });
    // Only the first match goes: with A, B, A in the list, finishing A leaves B, A. Erasing before
    // the handlers run means that a handler calling FinishInteractionIfActive for an object listed
    // once does not start a second finish.
    if (it != interactingObjects.end()) interactingObjects.erase(it);
    engine::Ref<engine::GameObject> alive(object);
    if (CharacterBase* character = object->GetComponent<CharacterBase>()) onFinishCharacterInteraction.Raise(character);
    if (!alive) return;
    onFinishObjectInteraction.Raise(object);
    onFinishInteraction.Raise();
}

void InteractionController::FinishInteractionIfActive(engine::GameObject* object) {
    if (IsInteracting(object)) FinishInteraction(object);
}

void InteractionController::FinishAllInteractions() {
    // Walks a copy because each finish erases from interactingObjects, which would invalidate the
    // loop's iterators. An object listed twice is in the copy twice and so finishes twice.
    const std::vector<engine::Ref<engine::GameObject>> copy = interactingObjects;
    for (const auto& entry : copy)
        if (engine::GameObject* object = entry.get()) FinishInteractionIfActive(object);
    // Drops what the loop passed over, such as entries whose object has been destroyed.
    interactingObjects.clear();
}

void InteractionController::RefreshAvailabilityDisplay() {
    if (engine::GameObject* display = interactionAvailableDisplay.get()) display->SetActive(interactable);
}

void InteractionController::SetInteractable(bool value) {
    // Stored before anyone is finished, so a finish handler that asks IsInteractable already gets
    // the new value.
    interactable = value;
    RefreshAvailabilityDisplay();
    // Turning the point on begins nobody at this level; a subclass that knows who is standing
    // inside has to do that.
    if (!value && !interactingObjects.empty()) FinishAllInteractions();
}

// The interactable flag keeps its value, so disabling ends the current interactions without
// closing the point.
void InteractionController::OnDisable() { FinishAllInteractions(); }

engine::SubscriptionId InteractionController::AddBeginHandler(Interaction handler, const engine::Object* owner) {
    // Each of the six lists issues and takes back its own ids, so an id belongs with the remove
    // method that matches its add.
    return onBeginInteraction.Subscribe(owner, std::move(handler));
}
void InteractionController::RemoveBeginHandler(engine::SubscriptionId id) { onBeginInteraction.Unsubscribe(id); }
engine::SubscriptionId InteractionController::AddFinishHandler(Interaction handler, const engine::Object* owner) {
    return onFinishInteraction.Subscribe(owner, std::move(handler));
}
void InteractionController::RemoveFinishHandler(engine::SubscriptionId id) { onFinishInteraction.Unsubscribe(id); }
engine::SubscriptionId InteractionController::AddBeginObjectHandler(SceneObjectInteraction handler,
                                                                    const engine::Object* owner) {
    return onBeginObjectInteraction.Subscribe(owner, std::move(handler));
}
void InteractionController::RemoveBeginObjectHandler(engine::SubscriptionId id) {
    onBeginObjectInteraction.Unsubscribe(id);
}
engine::SubscriptionId InteractionController::AddFinishObjectHandler(SceneObjectInteraction handler,
                                                                     const engine::Object* owner) {
    return onFinishObjectInteraction.Subscribe(owner, std::move(handler));
}
void InteractionController::RemoveFinishObjectHandler(engine::SubscriptionId id) {
    onFinishObjectInteraction.Unsubscribe(id);
}
engine::SubscriptionId InteractionController::AddBeginCharacterHandler(CharacterInteraction handler,
                                                                       const engine::Object* owner) {
    return onBeginCharacterInteraction.Subscribe(owner, std::move(handler));
}
void InteractionController::RemoveBeginCharacterHandler(engine::SubscriptionId id) {
    onBeginCharacterInteraction.Unsubscribe(id);
}
engine::SubscriptionId InteractionController::AddFinishCharacterHandler(CharacterInteraction handler,
                                                                        const engine::Object* owner) {
    return onFinishCharacterInteraction.Subscribe(owner, std::move(handler));
}
void InteractionController::RemoveFinishCharacterHandler(engine::SubscriptionId id) {
    onFinishCharacterInteraction.Unsubscribe(id);
}
