/*
 * Turns trigger events into begin and finish calls on top of InteractionController. An entering
 * collider is resolved to an interactor through each kind's findInParents and recorded; its object
 * is then begun, held back during the first frames, or kept in playersInArea until the point
 * becomes interactable. collidersByInteractor remembers which colliders are inside, playersInArea
 * which objects are present, and pendingEntries which early entries wait for Update. The exit path
 * reads the same records, so an interaction finishes when the interactor's last live collider has
 * left.
 */
#include "world/interaction/EnterInteraction.h"

#include <algorithm>

#include "characters/character/CharacterBase.h"
#include "characters/settings/GameSettings.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

ENGINE_REGISTER(EnterInteraction, "EnterInteraction", InteractionController) {}

namespace {

// Removing one entry is enough, because HandleEnter adds an object only when IsInArea does not
// find it.
void RemoveFirst(std::vector<engine::Ref<engine::GameObject>>& list, engine::GameObject* object) {
    auto it = std::find_if(list.begin(), list.end(), [object](const auto& entry) { return entry.get() == object; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

// Builds a complete point in code: a trigger sphere with a kinematic body, which physics forces do
// not move. An empty handler is not added, and without game settings the object keeps its default
// layer. The returned component belongs to the new object and goes with it.
EnterInteraction* EnterInteraction::CreateAt(engine::Vector3 position, float radius, CharacterInteraction onBegin,
                                             CharacterInteraction onFinish) {
    engine::GameObject* object = engine::GameObject::Create("EnterInteraction");
    auto* point = object->AddComponent<EnterInteraction>();
    auto* sphere = object->AddComponent<engine::SphereCollider>();
    auto* body = object->AddComponent<engine::Rigidbody>();
    if (const GameSettings* settings = GameSettings::instance()) object->set_layer(settings->layerWorld);
    object->transform()->set_position(position);
    if (onBegin) point->AddBeginCharacterHandler(std::move(onBegin));
    if (onFinish) point->AddFinishCharacterHandler(std::move(onFinish));
    sphere->set_isTrigger(true);
    sphere->set_radius(radius);
    body->set_isKinematic(true);
    return point;
}

bool EnterInteraction::IsInArea(engine::GameObject* object) const {
    return object && std::any_of(playersInArea.begin(), playersInArea.end(),
                                 [object](const auto& entry) { return entry.get() == object; });
}

// The pointer refers into the vector, so it is valid only until an entry is added or erased.
EnterInteraction::InteractorColliders* EnterInteraction::FindColliders(const engine::Component* interactor) {
    for (InteractorColliders& entry : collidersByInteractor)
        if (entry.interactor.get() == interactor) return &entry;
    return nullptr;
}

const EnterInteraction::InteractorColliders* EnterInteraction::FindColliders(const engine::Component* interactor) const {
    for (const InteractorColliders& entry : collidersByInteractor)
        if (entry.interactor.get() == interactor) return &entry;
    return nullptr;
}

// An interactor can have several colliders, and each is listed once. Example: with colliders A and
// B inside, the exit of A leaves B in the list, so the interaction goes on until B leaves as well.
void EnterInteraction::RecordCollider(engine::Component* interactor, engine::Collider* collider) {
    if (!interactor) return;
    // Entries of interactors that are gone are dropped as the map is touched.
    std::erase_if(collidersByInteractor, [](const InteractorColliders& entry) { return !entry.interactor; });
    // Looked up after the pruning, which moves entries and would leave an earlier pointer aimed at
    // the wrong one.
    InteractorColliders* entry = FindColliders(interactor);
    if (!entry) entry = &collidersByInteractor.emplace_back(InteractorColliders{interactor, {}});
    auto& list = entry->colliders;
    if (std::none_of(list.begin(), list.end(), [collider](const auto& c) { return c.get() == collider; }))
        list.emplace_back(collider);
}

// Returns whether the collider was listed. An emptied entry stays for the interactor's next visit
// and is pruned once the interactor is gone.
bool EnterInteraction::ForgetCollider(engine::Component* interactor, engine::Collider* collider) {
    if (!interactor) return false;
    InteractorColliders* entry = FindColliders(interactor);
    if (!entry) return false;
    auto& list = entry->colliders;
    auto it = std::find_if(list.begin(), list.end(), [collider](const auto& c) { return c.get() == collider; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool EnterInteraction::HasCollidersInside(engine::Component* interactor) const {
    const InteractorColliders* entry = interactor ? FindColliders(interactor) : nullptr;
    // A collider destroyed while inside no longer counts.
    return entry && std::any_of(entry->colliders.begin(), entry->colliders.end(), [](const auto& c) { return c; });
}

// While the frame counter is 0 or 1 the entry is held back and true tells the caller to stop. Each
// interactor waits once, so two of its colliders entering early lead to one replay.
bool EnterInteraction::QueueIfEarly(engine::Component* interactor, engine::Collider* collider) {
    if (framesSinceStart > 1) return false;
    const bool pending = std::any_of(pendingEntries.begin(), pendingEntries.end(),
                                     [interactor](const PendingTriggerEntry& e) { return e.interactor.get() == interactor; });
    if (!pending) pendingEntries.push_back(PendingTriggerEntry{interactor, collider});
    return true;
}

void EnterInteraction::Update() {
    // The Update that raises the counter to 2 still returns, so the replay happens in the Update
    // after it. By then QueueIfEarly returns false, and replayed entries are not queued again.
    if (framesSinceStart < 2) {
        ++framesSinceStart;
        return;
    }
    if (pendingEntries.empty()) return;
    std::vector<PendingTriggerEntry> replay;
    // Emptied before the replay, so the loop does not run over a list that handlers might change.
    replay.swap(pendingEntries);
    for (const PendingTriggerEntry& entry : replay) {
        engine::Component* interactor = entry.interactor.get();
        if (!interactor) continue;
        // An entry whose collider has left since is replayed with one still inside, or not at all:
        // a player who walked out in the first frames must not be begun.
        engine::Collider* collider = entry.collider.get();
        const InteractorColliders* listed = FindColliders(interactor);
        const bool stillInside =
            collider && listed && std::any_of(listed->colliders.begin(), listed->colliders.end(),
                                              [collider](const auto& c) { return c.get() == collider; });
        if (!stillInside) {
            collider = nullptr;
            if (listed)
                for (const auto& c : listed->colliders)
                    if (c) {
                        collider = c.get();
                        break;
                    }
        }
        // Goes through the full entry path again, so a point that has become non-interactable, or
        // an object that already interacts, is not begun.
        if (collider) HandleEnter(collider);
    }
}

void EnterInteraction::OnTriggerEnter(engine::Collider* other) { HandleEnter(other); }

void EnterInteraction::HandleEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* entering = other->gameObject();
    for (const InteractorKind& kind : GetInteractorTypes()) {
        engine::Component* interactor = kind.findInParents ? kind.findInParents(entering) : nullptr;
        lastInteractor = interactor;
        // Recorded before the checks that can end this method, so the exit finds the collider even
        // when no interaction began.
        RecordCollider(interactor, other);
        engine::GameObject* object = interactor ? interactor->gameObject() : nullptr;
        if (showDebugMessages && interactor) engine::Debug::Log(entering->name() + " entered the trigger", this);
        // Presence is noted before the interactable test: SetInteractable(true) later begins the
        // objects listed here, without a new trigger event.
        if (object && !IsInArea(object) && CanInteract(object)) OnPlayerEnteredArea(object);
        if (!interactable) {
            if (showDebugMessages) engine::Debug::Log("not interactible - aborting interaction begin", this);
            return;
        }
        if (!object) continue;
        // A second collider of an interacting object ends up here and does not begin it twice.
        if (IsInteracting(object)) continue;
        if (!CanInteract(object)) return;
        // Comes after the collider and the area are recorded, so Update can tell whether the
        // interactor is still inside.
        if (QueueIfEarly(interactor, other)) return;
        BeginInteraction(object);
    }
}

void EnterInteraction::OnTriggerExit(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* leaving = other->gameObject();
    for (const InteractorKind& kind : GetInteractorTypes()) {
        engine::Component* interactor = kind.findInParents ? kind.findInParents(leaving) : nullptr;
        // Must precede the HasCollidersInside tests below, which would otherwise count the
        // collider that is leaving.
        ForgetCollider(interactor, other);
        if (!interactor) continue;
        engine::GameObject* object = interactor->gameObject();
        if (showDebugMessages)
            engine::Debug::Log(leaving->name() + " exited the trigger (interacting players contains us = " +
                                   (IsInteracting(object) ? "True" : "False") + ")",
                               this);
        // `interactable` is not consulted, so an interaction under way still finishes when the
        // point has been switched off meanwhile.
        if (IsInteracting(object) && !HasCollidersInside(interactor)) FinishInteraction(object);
        if (IsInArea(object) && !HasCollidersInside(interactor)) OnPlayerExitedArea(object);
    }
}

void EnterInteraction::OnPlayerEnteredArea(engine::GameObject* object) {
    if (showDebugMessages) engine::Debug::Log("Player Entered Area @ " + name(), this);
    playersInArea.emplace_back(object);
}

void EnterInteraction::OnPlayerExitedArea(engine::GameObject* object) {
    if (showDebugMessages) engine::Debug::Log("Player Exited Area @ " + name(), this);
    RemoveFirst(playersInArea, object);
}

// Switching off only passes the value to the base class. Switching on begins the objects already
// inside that may still interact, after dropping the others from the area list.
void EnterInteraction::SetInteractable(bool value) {
    InteractionController::SetInteractable(value);
    if (!value) return;
    std::erase_if(playersInArea, [this](const auto& entry) { return !CanInteract(entry.get()); });
    // A copy, because beginning an interaction runs handlers that may change playersInArea.
    const std::vector<engine::Ref<engine::GameObject>> inside = playersInArea;
    for (const auto& entry : inside)
        if (engine::GameObject* object = entry.get(); object && !IsInteracting(object)) BeginInteraction(object);
}
