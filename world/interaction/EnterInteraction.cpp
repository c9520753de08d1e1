#include "world/interaction/EnterInteraction.h"

#include <algorithm>

#include "characters/character/CharacterBase.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/physics/Collider.h"

namespace {

void RemoveFirst(std::vector<engine::Ref<engine::GameObject>>& list, engine::GameObject* object) {
    auto it = std::find_if(list.begin(), list.end(), [object](const auto& entry) { return entry.get() == object; });
    if (it != list.end()) list.erase(it);
}

bool Holds(const std::vector<engine::Ref<engine::GameObject>>& list, engine::GameObject* object) {
    return std::any_of(list.begin(), list.end(), [object](const auto& entry) { return entry.get() == object; });
}

}  // namespace

void InteractionController::BeginInteraction(engine::GameObject* object) {
    if (!object || Holds(interacting, object)) return;
    interacting.push_back(object);
    if (CharacterBase* character = object->GetComponent<CharacterBase>())
        for (const CharacterHandler& handler : beginHandlers_) handler(character);
}

void InteractionController::FinishInteraction(engine::GameObject* object) {
    if (!object || !Holds(interacting, object)) return;
    RemoveFirst(interacting, object);
    if (CharacterBase* character = object->GetComponent<CharacterBase>())
        for (const CharacterHandler& handler : finishHandlers_) handler(character);
}

void InteractionController::SetInteractable(bool value) {
    interactable = value;
    if (value) return;
    std::vector<engine::Ref<engine::GameObject>> finishing = interacting;
    for (const auto& entry : finishing)
        if (engine::GameObject* object = entry.get()) FinishInteraction(object);
    interacting.clear();
}

void EnterInteraction::SetInteractable(bool value) {
    const bool was = interactable;
    InteractionController::SetInteractable(value);
    if (!value || was) return;
    std::vector<engine::Ref<engine::GameObject>> inside = objectsInArea;
    for (const auto& entry : inside)
        if (engine::GameObject* object = entry.get()) BeginInteraction(object);
}

void EnterInteraction::Awake() { framesSinceAwake_ = 0; }

void EnterInteraction::Update() {
    if (framesSinceAwake_ >= 3) return;
    if (++framesSinceAwake_ < 3) return;
    std::vector<engine::Ref<engine::GameObject>> queued;
    queued.swap(queuedEntries_);
    for (const auto& entry : queued)
        if (engine::GameObject* object = entry.get()) Enter(object);
}

engine::GameObject* EnterInteraction::FindInteractor(engine::Collider* other) {
    if (!other) return nullptr;
    CharacterBase* character = other->GetComponentInParent<CharacterBase>();
    return character ? character->gameObject() : nullptr;
}

void EnterInteraction::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* object = FindInteractor(other);
    if (!object) return;
    if (framesSinceAwake_ < 2) {
        queuedEntries_.push_back(object);
        return;
    }
    Enter(object);
}

void EnterInteraction::Enter(engine::GameObject* object) {
    if (Holds(objectsInArea, object)) return;
    OnPlayerEnteredArea(object);
    if (interactable) BeginInteraction(object);
}

void EnterInteraction::OnTriggerExit(engine::Collider* other) {
    engine::GameObject* object = FindInteractor(other);
    if (!object) return;
    RemoveFirst(queuedEntries_, object);
    if (!Holds(objectsInArea, object)) return;
    OnPlayerExitedArea(object);
    FinishInteraction(object);
}

void EnterInteraction::OnPlayerEnteredArea(engine::GameObject* object) {
    if (debugMessages) engine::Debug::Log("Player Entered Area @ " + name());
    objectsInArea.push_back(object);
}

void EnterInteraction::OnPlayerExitedArea(engine::GameObject* object) {
    if (debugMessages) engine::Debug::Log("Player Exited Area @ " + name());
    RemoveFirst(objectsInArea, object);
}

ENGINE_REGISTER(InteractionController, "InteractionController", engine::MonoBehaviour) {
    type.Field("debugMessages", &InteractionController::debugMessages);
}
ENGINE_REGISTER(EnterInteraction, "EnterInteraction", InteractionController) {}
