// EnterInteraction: the interaction point of the islands: an interaction begins when a player
// character walks into the trigger volume and finishes when it walks out. Every collider of every
// interactor inside is tracked, so a character with several colliders finishes only when its last
// one leaves; the players standing in the area are listed apart, so that making the point
// interactable again begins the interaction of players already inside; and entries that arrive
// before the point's second frame update are held back and replayed at its third, once the
// scene has settled. A scene component beside a trigger collider; main thread.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "world/interaction/InteractionController.h"

namespace engine {
class Collider;
}

struct PendingTriggerEntry {
    engine::Ref<engine::Component> interactor;  // found on the entering collider or its parents
    engine::Ref<engine::Collider> collider;
};

class EnterInteraction : public InteractionController {
public:
    // A new object "EnterInteraction" with a trigger sphere of the radius and a kinematic rigid
    // body, on the world layer at the position; the handlers (when given) hear the characters'
    // begins and finishes.
    static EnterInteraction* CreateAt(engine::Vector3 position, float radius, CharacterInteraction onBegin,
                                      CharacterInteraction onFinish);

    // Counts the first two updates; from the third on replays the held-back entries.
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    virtual void OnPlayerEnteredArea(engine::GameObject* object);
    virtual void OnPlayerExitedArea(engine::GameObject* object);
    virtual void RecordCollider(engine::Component* interactor, engine::Collider* collider);
    // Whether the collider was listed for the interactor (and is no longer).
    virtual bool ForgetCollider(engine::Component* interactor, engine::Collider* collider);
    // After the base: when turned on, players in the area that may still interact begin.
    void SetInteractable(bool value) override;

    bool HasCollidersInside(engine::Component* interactor) const;
    // Holds the entry back (true) while the point has had fewer than two updates; one entry per
    // interactor.
    bool QueueIfEarly(engine::Component* interactor, engine::Collider* collider);
    bool IsInArea(engine::GameObject* object) const;

    int framesSinceStart = 0;
    std::vector<PendingTriggerEntry> pendingEntries;
    std::vector<engine::Ref<engine::GameObject>> playersInArea;
    struct InteractorColliders {
        engine::Ref<engine::Component> interactor;
        std::vector<engine::Ref<engine::Collider>> colliders;
    };
    // In order of first entry.
    std::vector<InteractorColliders> collidersByInteractor;
    engine::Ref<engine::Component> lastInteractor;

private:
    void HandleEnter(engine::Collider* other);
    InteractorColliders* FindColliders(const engine::Component* interactor);
    const InteractorColliders* FindColliders(const engine::Component* interactor) const;
};
