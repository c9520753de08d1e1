/*
 * Hands a producer's products to the player characters interacting at the point, and opens or
 * closes that point as the stock changes. Each update first collects the players inside, then lets
 * GiveStep act for each according to the give mode and timing, and finally adjusts availability.
 * Gives go through GiveTo, either at once or from an animation callback, while the collectible
 * mode releases the products instead.
 */
#include "world/interaction/ResourceGiver.h"

#include "characters/character/CharacterBase.h"
#include "engine/core/TypeRegistry.h"
#include "engine/time/Time.h"
#include "production/producers/ResourceProducer.h"

ENGINE_REGISTER(ResourceGiver, "ResourceGiver", Interactable) {
    type.Field("giveMode", &ResourceGiver::giveMode)
        .Field("giveTiming", &ResourceGiver::giveTiming)
        .Field("giveResourceFrequency", &ResourceGiver::giveResourceFrequency)
        .Field("giveResourceCharacterAnimation", &ResourceGiver::giveResourceCharacterAnimation)
        .Field("numResourcesToGive", &ResourceGiver::numResourcesToGive)
        .Field("requireCompleteProductionToUse", &ResourceGiver::requireCompleteProductionToUse)
        .Field("makePlayerLookAtTransform", &ResourceGiver::makePlayerLookAtTransform)
        .Field("lookAtTransform", &ResourceGiver::lookAtTransform)
        .Field("makeCollectiblesHavePhysics", &ResourceGiver::makeCollectiblesHavePhysics)
        .Field("sendResourcesPoint", &ResourceGiver::sendResourcesPoint);
}

void ResourceGiver::Start() {
    Interactable::Start();
    // The producer is looked up once, on this same object; without one, Update does nothing.
    producer = gameObject()->GetComponent<ResourceProducer>();
}

void ResourceGiver::GiveTo(CharacterBase* character) {
    ResourceProducer* source = producer.get();
    if (!source || !character) return;
    // Stays empty when no sendResourcesPoint is set, so HarvestFor is then told of no position.
    std::optional<engine::Vector3> position;
    if (sendResourcesPoint) position = sendResourcesPoint->position();
    source->HarvestFor(character, numResourcesToGive, position);
}

ResourceGiver::LastGive& ResourceGiver::LastGiveOf(CharacterBase* character) {
    for (LastGive& entry : lastGiveTime)
        if (entry.character.get() == character) return entry;
    // A new entry starts at time 0, so with a frequency of 2 a player first seen at time 5 is
    // given to at once, since 2 <= 5 - 0.
    return lastGiveTime.emplace_back(LastGive{character, 0});
}

void ResourceGiver::TurnPlayer(CharacterBase* character) {
    if (makePlayerLookAtTransform && lookAtTransform) character->FaceTowards(lookAtTransform->position());
}

void ResourceGiver::Update() {
    ResourceProducer* source = producer.get();
    InteractionController* point = interactionPoint.get();
    if (!source || !point) return;
    if (source->GetProducedCount() > 0) {
        // Taken before giving: a give may change the list of interacting objects.
        std::vector<engine::Ref<CharacterBase>> inside;
        for (engine::GameObject* object : point->GetNearbyWith<PlayerCharacterBase>())
            inside.emplace_back(object->GetComponent<PlayerCharacterBase>());
        for (const auto& entry : inside)
            if (CharacterBase* character = entry.get())
                if (!GiveStep(character)) return;
    }
    KeepAvailability();
}

bool ResourceGiver::GiveStep(CharacterBase* character) {
    const std::string& animation = giveResourceCharacterAnimation;
    const bool animated = !animation.empty();
    if (giveMode == ResourceGiveMode::MAKE_ALL_COLLECTIBLE) {
        ResourceProducer* source = producer.get();
        if (source->productsReleased) return false;
        if (!animated || character->IsPlayingAnimation(animation)) return true;
        TurnPlayer(character);
        source->ReleaseProducts(makeCollectiblesHavePhysics);
        character->PlayAnimation(animation, 1, true, nullptr, nullptr);
        return true;
    }
    switch (giveTiming) {
        case ResourceGiveTiming::FIXED: {
            LastGive& last = LastGiveOf(character);
            const float now = engine::Time::time();
            // With a frequency of 0.5 and a last give at 10.0, an update at 10.25 waits and one at
            // 10.75 gives. The next is then due at 11.25, because the time stored is that of the
            // give, not the moment it fell due.
            if (giveResourceFrequency <= now - last.time) {
                TurnPlayer(character);
                GiveTo(character);
                // Looked up again rather than written through last, because the give runs other
                // code and the reference might not survive a change to the list.
                LastGiveOf(character).time = now;
            }
            if (animated && !character->IsPlayingAnimation(animation))
                character->PlayAnimation(animation, 1, true, nullptr, nullptr);
            break;
        }
        case ResourceGiveTiming::FROM_ANIMATION: {
            // The animation sets the pace: while it plays no new give is started.
            if (!animated || character->IsPlayingAnimation(animation)) break;
            TurnPlayer(character);
            // The callback can run after this update, when the giver or the character may be gone,
            // so it holds Refs and tests both.
            engine::Ref<ResourceGiver> self(this);
            engine::Ref<CharacterBase> taker(character);
            character->PlayDefaultAnimation(animation, nullptr, [self, taker] {
                if (self && taker) self->GiveTo(taker.get());
            });
            break;
        }
        case ResourceGiveTiming::NONE:
            break;
    }
    return true;
}

// Relies on Update having found both the producer and the point. Closing the point also finishes
// everyone interacting there.
void ResourceGiver::KeepAvailability() {
    ResourceProducer* source = producer.get();
    InteractionController* point = interactionPoint.get();
    if ((!source->HasProduced() || source->productsReleased) && point->IsInteractable()) point->SetInteractable(false);
    if (point->IsInteractable()) return;
    // With this set, a closed point waits until the producer is full; otherwise it opens as soon
    // as something has been produced. Fullness matters only for opening: an open point is not
    // closed for being partly emptied.
    if (requireCompleteProductionToUse) {
        if (source->IsFull()) point->SetInteractable(true);
        return;
    }
    if (source->HasProduced()) point->SetInteractable(true);
}
