// Small trigger components the islands place around the player, who is recognised by the name of
// its trigger collider, "Collector": a relay that turns the player's entering and leaving into
// authored events (entries at most once per maxFrequency seconds of game time), a trigger around a
// rare wild creature that offers its capture, a pad that offers a speed boost for a rewarded
// video, a component that plays a haptic when an authored
// event calls it, and spawn-location markers kept in one process-wide list. Scene components;
// main thread.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"

class WildCreatureCharacter;

namespace engine {
class Collider;
}

class CollectorTriggerRelay : public engine::MonoBehaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    engine::UIEvent<> actionEnter;
    engine::UIEvent<> actionExit;
    float maxFrequency = 0;
    float lastTriggerTime = 0;
};

class RareCreatureTrigger : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnDestroy() override;
    // The capture offer for an untamed rare creature, withdrawn when the player leaves (only the
    // offer this trigger made: leaving looks nothing up, so a scene being torn down stays quiet).
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    engine::Ref<WildCreatureCharacter> enemyRef;

private:
    bool OffersCapture() const;
    bool offered_ = false;  // this trigger showed the offer and has not withdrawn it
    engine::SubscriptionId shownSubscription_ = 0;
    engine::SubscriptionId hiddenSubscription_ = 0;
};

// Offers a speed boost for a rewarded video while the player stands on the pad; each reward
// multiplies the local player's base speed by 1.5, for as long as the player object lasts.
class SpeedBoostPad : public engine::MonoBehaviour {
public:
    static constexpr float kBoostFactor = 1.5f;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

class HapticsTrigger : public engine::MonoBehaviour {
public:
    // Called by authored and animation events.
    void PlayMediumHaptics();
};

class SpawnerLocation : public engine::MonoBehaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every enabled location, in order of enabling; locations of scenes that are gone drop out.
    static const std::vector<engine::Ref<SpawnerLocation>>& Locations();

    static inline std::vector<engine::Ref<SpawnerLocation>> spawnerLocations;
};
