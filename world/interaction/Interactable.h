// Interactable: the thing that reacts to an interaction point. It names its point
// (`interactionPoint`) and, when it starts, registers its six handlers there: begin and finish,
// each with the character, with the scene object and without argument. Subclasses (pickups, the
// resource giver, the collect, convert and payment points) override the handlers they need.
// EventInteractable raises authored events from all six, so scenes wire reactions without code.
// Scene components; main thread.
#pragma once

#include "characters/entity/SaveableEntity.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIEvent.h"
#include "world/interaction/InteractionController.h"

class CharacterBase;

class Interactable : public SaveableEntity {
public:
    // The entity's start, then the registration with the point (through the virtual handlers, so
    // a subclass's override is what the point calls). Without a point: one error, and inert.
    void Start() override;

    virtual void OnBeginCharacterInteraction(CharacterBase* /*character*/) {}
    virtual void OnFinishCharacterInteraction(CharacterBase* /*character*/) {}
    virtual void OnBeginObjectInteraction(engine::GameObject* /*object*/) {}
    virtual void OnFinishObjectInteraction(engine::GameObject* /*object*/) {}
    virtual void OnBeginInteraction() {}
    virtual void OnFinishInteraction() {}

    engine::Ref<InteractionController> interactionPoint;

protected:
    // Registers the handlers with the point once; false (logged) without a point.
    bool RegisterWithPoint();

private:
    bool registered_ = false;
};

enum class EventExposeMode { GENERIC = 0, SCENE_OBJECT = 1, PLAYER = 2 };

class EventInteractable : public Interactable {
public:
    using PlayerEvent = engine::UIEvent<CharacterBase*>;
    using SceneObjectEvent = engine::UIEvent<engine::GameObject*>;

    void OnBeginCharacterInteraction(CharacterBase* character) override { onBeginInteractPlayer.Invoke(character); }
    void OnFinishCharacterInteraction(CharacterBase* character) override { onFinishInteractPlayer.Invoke(character); }
    void OnBeginObjectInteraction(engine::GameObject* object) override { onBeginInteractSceneObject.Invoke(object); }
    void OnFinishObjectInteraction(engine::GameObject* object) override { onFinishInteractSceneObject.Invoke(object); }
    void OnBeginInteraction() override { onBeginInteract.Invoke(); }
    void OnFinishInteraction() override { onFinishInteract.Invoke(); }

    // The author's choice of event group; all six are raised whatever it holds.
    EventExposeMode exposeEvents = EventExposeMode::GENERIC;
    PlayerEvent onBeginInteractPlayer;
    PlayerEvent onFinishInteractPlayer;
    SceneObjectEvent onBeginInteractSceneObject;
    SceneObjectEvent onFinishInteractSceneObject;
    engine::UIEvent<> onBeginInteract;
    engine::UIEvent<> onFinishInteract;
};
