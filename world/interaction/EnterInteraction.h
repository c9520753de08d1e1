// InteractionController and EnterInteraction: a trigger volume that keeps the scene objects inside
// it and begins an interaction with each object that carries a character, finishing it when the
// object leaves. This form keeps the area list, the two area operations subclasses override, the
// character begin and finish handlers and the replay of entries that arrive in the volume's first
// two frames; interactor types and stations join here with the world's interaction work. Scene
// components; main thread.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class CharacterBase;

namespace engine {
class Collider;
}

class InteractionController : public engine::MonoBehaviour {
public:
    using CharacterHandler = std::function<void(CharacterBase*)>;

    void AddCharacterBeginHandler(CharacterHandler handler) { beginHandlers_.push_back(std::move(handler)); }
    void AddCharacterFinishHandler(CharacterHandler handler) { finishHandlers_.push_back(std::move(handler)); }

    // Objects within reach, in the order they came.
    const std::vector<engine::Ref<engine::GameObject>>& GetObjectsInArea() const { return objectsInArea; }
    // Objects whose interaction has begun, in the order they began.
    const std::vector<engine::Ref<engine::GameObject>>& GetInteractingObjects() const { return interacting; }
    // The interacting objects that carry a component of kind T, in order.
    template <class T>
    std::vector<engine::GameObject*> GetNearbyWith() const {
        std::vector<engine::GameObject*> found;
        for (const auto& entry : interacting)
            if (engine::GameObject* object = entry.get(); object && object->GetComponent<T>()) found.push_back(object);
        return found;
    }
    bool IsInteractable() const { return interactable; }
    // Turning it off finishes everyone interacting.
    virtual void SetInteractable(bool value);
    void FinishInteractionIfActive(engine::GameObject* object) { FinishInteraction(object); }

    std::vector<engine::Ref<engine::GameObject>> objectsInArea;
    std::vector<engine::Ref<engine::GameObject>> interacting;
    bool debugMessages = false;
    bool interactable = true;

protected:
    void BeginInteraction(engine::GameObject* object);
    // The object has left the interacting list when the handlers run.
    void FinishInteraction(engine::GameObject* object);

private:
    std::vector<CharacterHandler> beginHandlers_;
    std::vector<CharacterHandler> finishHandlers_;
};

class EnterInteraction : public InteractionController {
public:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    virtual void OnPlayerEnteredArea(engine::GameObject* object);
    virtual void OnPlayerExitedArea(engine::GameObject* object);
    // Turning it on begins the interaction of everyone already within reach.
    void SetInteractable(bool value) override;

private:
    // The object of the collider's parents that carries a character, or none.
    static engine::GameObject* FindInteractor(engine::Collider* other);
    void Enter(engine::GameObject* object);

    int framesSinceAwake_ = 0;
    std::vector<engine::Ref<engine::GameObject>> queuedEntries_;
};
