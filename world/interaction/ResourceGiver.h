// ResourceGiver: the interactive face of a resource producer placed in the world (a tree, a rock,
// a bush): while the player stands in its trigger it hands the producer's products over, a few at
// a fixed rate or on the hits of a character animation, or releases them all at once as loose
// pickups. It keeps its interaction point interactable only while there is something to take.
// An Interactable on the producer's own object; main thread; the rate runs on game time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "world/interaction/Interactable.h"

class CharacterBase;
class ResourceProducer;

enum class ResourceGiveMode { SEND_TO_CHARACTER = 0, MAKE_ALL_COLLECTIBLE = 1 };
enum class ResourceGiveTiming { FIXED = 0, FROM_ANIMATION = 1, NONE = 2 };

class ResourceGiver : public Interactable {
public:
    // Registers with the point, then finds the producer on this object.
    void Start() override;
    void OnFinishCharacterInteraction(CharacterBase* character) override {
        Interactable::OnFinishCharacterInteraction(character);
    }
    // Gives to the players inside, then keeps the point's availability.
    virtual void Update() override;

    // numResourcesToGive of the producer's products, moved to sendResourcesPoint when it is set.
    void GiveTo(CharacterBase* character);

    ResourceGiveMode giveMode = ResourceGiveMode::SEND_TO_CHARACTER;
    ResourceGiveTiming giveTiming = ResourceGiveTiming::FIXED;
    float giveResourceFrequency = 0.25f;
    std::string giveResourceCharacterAnimation;
    int numResourcesToGive = 1;
    bool requireCompleteProductionToUse = true;
    bool makePlayerLookAtTransform = false;
    engine::Ref<engine::Transform> lookAtTransform;
    bool makeCollectiblesHavePhysics = false;
    engine::Ref<engine::Transform> sendResourcesPoint;
    struct LastGive {
        engine::Ref<CharacterBase> character;
        float time = 0;
    };
    std::vector<LastGive> lastGiveTime;
    engine::Ref<ResourceProducer> producer;

private:
    // Step 1 for one character; false stops the giving for this frame and skips the availability.
    bool GiveStep(CharacterBase* character);
    void TurnPlayer(CharacterBase* character);
    void KeepAvailability();
    LastGive& LastGiveOf(CharacterBase* character);
};
