// InteractionController: a point of the world that decides when the interaction of a scene object
// begins and finishes, keeps the objects interacting with it in the order they began, and shows
// whether interaction is available there. Interactables register begin and finish handlers with
// it in three forms (with the character, with the scene object, without argument); one begin
// raises every character handler, then every object handler, then every plain handler, each list
// in registration order. EnterInteraction is the concrete trigger-volume point. A scene
// component; main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class CharacterBase;

using Interaction = std::function<void()>;
using CharacterInteraction = std::function<void(CharacterBase*)>;
using SceneObjectInteraction = std::function<void(engine::GameObject*)>;

// A kind of component that makes a colliding object an interactor, with its look-up on an object
// and that object's parents.
struct InteractorKind {
    std::string name;
    std::function<engine::Component*(engine::GameObject*)> findInParents;
};

// The interacting objects that carry a component of one kind, filtered as they are walked, so a
// walk always sees the live list (order kept; destroyed objects are skipped).
template <class T>
class NearbyObjects {
public:
    class iterator {
    public:
        iterator(const std::vector<engine::Ref<engine::GameObject>>* list, size_t index) : list_(list), index_(index) {
            Skip();
        }
        engine::GameObject* operator*() const { return (*list_)[index_].get(); }
        iterator& operator++() {
            ++index_;
            Skip();
            return *this;
        }
        // Any iterator that has run off the end equals end(), even if the list shrank meanwhile.
        bool operator==(const iterator& other) const { return Position() == other.Position(); }

    private:
        size_t Position() const { return index_ >= list_->size() ? static_cast<size_t>(-1) : index_; }
        void Skip() {
            while (index_ < list_->size()) {
                engine::GameObject* object = (*list_)[index_].get();
                if (object && object->GetComponent<T>()) return;
                ++index_;
            }
        }
        const std::vector<engine::Ref<engine::GameObject>>* list_;
        size_t index_;
    };

    explicit NearbyObjects(const std::vector<engine::Ref<engine::GameObject>>& list) : list_(&list) {}
    iterator begin() const { return iterator(list_, 0); }
    iterator end() const { return iterator(list_, list_->size()); }
    std::vector<engine::GameObject*> ToVector() const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* object : *this) out.push_back(object);
        return out;
    }

private:
    const std::vector<engine::Ref<engine::GameObject>>* list_;
};

// What an interaction point offers its interactables. Each add returns the registration's id;
// removing takes that registration out (an unknown id changes nothing). A registration made with
// an owner ends when the owner is destroyed.
class IInteractor {
public:
    virtual ~IInteractor() = default;

    virtual const std::vector<engine::Ref<engine::GameObject>>& GetInteractingObjects() const = 0;
    virtual engine::SubscriptionId AddBeginHandler(Interaction handler, const engine::Object* owner = nullptr) = 0;
    virtual void RemoveBeginHandler(engine::SubscriptionId id) = 0;
    virtual engine::SubscriptionId AddFinishHandler(Interaction handler, const engine::Object* owner = nullptr) = 0;
    virtual void RemoveFinishHandler(engine::SubscriptionId id) = 0;
    virtual engine::SubscriptionId AddBeginObjectHandler(SceneObjectInteraction handler,
                                                         const engine::Object* owner = nullptr) = 0;
    virtual void RemoveBeginObjectHandler(engine::SubscriptionId id) = 0;
    virtual engine::SubscriptionId AddFinishObjectHandler(SceneObjectInteraction handler,
                                                          const engine::Object* owner = nullptr) = 0;
    virtual void RemoveFinishObjectHandler(engine::SubscriptionId id) = 0;
    virtual engine::SubscriptionId AddBeginCharacterHandler(CharacterInteraction handler,
                                                            const engine::Object* owner = nullptr) = 0;
    virtual void RemoveBeginCharacterHandler(engine::SubscriptionId id) = 0;
    virtual engine::SubscriptionId AddFinishCharacterHandler(CharacterInteraction handler,
                                                             const engine::Object* owner = nullptr) = 0;
    virtual void RemoveFinishCharacterHandler(engine::SubscriptionId id) = 0;
    virtual bool CanInteract(engine::GameObject* object) const = 0;
    virtual void FinishInteractionIfActive(engine::GameObject* object) = 0;
    virtual void SetInteractable(bool value) = 0;
    virtual bool IsInteractable() const = 0;

    template <class T>
    NearbyObjects<T> GetNearbyWith() const {
        return NearbyObjects<T>(GetInteractingObjects());
    }
};

class InteractionController : public engine::MonoBehaviour, public IInteractor {
public:
    // The kinds of component that make a colliding object an interactor: the player character.
    virtual std::vector<InteractorKind> GetInteractorTypes() const;

    engine::SubscriptionId AddBeginObjectHandler(SceneObjectInteraction handler,
                                                 const engine::Object* owner = nullptr) override;
    void RemoveFinishObjectHandler(engine::SubscriptionId id) override;
    void RemoveFinishCharacterHandler(engine::SubscriptionId id) override;
    // Appends the object (twice when it is there already) and raises the begin handlers. Callers
    // test CanInteract and IsInteractable first.
    virtual void BeginInteraction(engine::GameObject* object);
    // A non-null object with a player character on itself or a parent that is not frozen.
    bool CanInteract(engine::GameObject* object) const override;
    virtual void RefreshAvailabilityDisplay();
    void RemoveBeginObjectHandler(engine::SubscriptionId id) override;
    engine::SubscriptionId AddBeginHandler(Interaction handler, const engine::Object* owner = nullptr) override;
    engine::SubscriptionId AddFinishCharacterHandler(CharacterInteraction handler,
                                                     const engine::Object* owner = nullptr) override;
    void FinishInteractionIfActive(engine::GameObject* object) override;
    void RemoveFinishHandler(engine::SubscriptionId id) override;
    bool IsInteractable() const override { return interactable; }
    void RemoveBeginCharacterHandler(engine::SubscriptionId id) override;
    void RemoveBeginHandler(engine::SubscriptionId id) override;
    // Takes out the first occurrence and raises the finish handlers; it does not test that the
    // object was interacting.
    virtual void FinishInteraction(engine::GameObject* object);
    engine::SubscriptionId AddFinishObjectHandler(SceneObjectInteraction handler,
                                                  const engine::Object* owner = nullptr) override;
    engine::SubscriptionId AddFinishHandler(Interaction handler, const engine::Object* owner = nullptr) override;
    engine::SubscriptionId AddBeginCharacterHandler(CharacterInteraction handler,
                                                    const engine::Object* owner = nullptr) override;
    const std::vector<engine::Ref<engine::GameObject>>& GetInteractingObjects() const override {
        return interactingObjects;
    }
    virtual void SetInteractingObjects(std::vector<engine::Ref<engine::GameObject>> objects) {
        interactingObjects = std::move(objects);
    }
    // Stores the flag and refreshes the display; turning it off finishes everyone.
    void SetInteractable(bool value) override;
    void OnDisable() override;

    // Finishes every interacting object (one a handler already finished is skipped), then
    // empties the list.
    void FinishAllInteractions();
    bool IsInteracting(engine::GameObject* object) const;

    // Calls the callback with the object's own component of kind T, when it has one.
    template <class T, class Fn>
    static void InvokeIfHas(engine::GameObject* object, Fn&& callback) {
        if (!object) return;
        if (T* component = object->GetComponent<T>()) callback(component);
    }

    engine::Ref<engine::GameObject> interactionAvailableDisplay;
    bool showDebugMessages = false;
    bool interactable = true;
    std::vector<engine::Ref<engine::GameObject>> interactingObjects;
    engine::Event<> onBeginInteraction;
    engine::Event<> onFinishInteraction;
    engine::Event<engine::GameObject*> onBeginObjectInteraction;
    engine::Event<engine::GameObject*> onFinishObjectInteraction;
    engine::Event<CharacterBase*> onBeginCharacterInteraction;
    engine::Event<CharacterBase*> onFinishCharacterInteraction;
};
