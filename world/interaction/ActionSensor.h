// ActionSensor: the trigger volume a character carries to use action stations. It notices the
// stations on the objects it touches, joins each one it may use as a user, runs one station at a
// time and queues the others in order of request; leaving a station's volume ends the use and
// starts the next queued station. Each hit of the character's action animation calls the current
// station's hit handler. The character keeps it as its `actions`. A scene component on the
// character's object; main thread.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "world/interaction/ActionStation.h"

namespace engine {
class Collider;
}

class ActionSensor : public engine::MonoBehaviour {
public:
    // Finds the character on this object, becomes its sensor and follows its animation's hits.
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // With no current station, begins it (a refusal queues nothing); else queues it once.
    void Request(ActionStation* station);
    // Begins the first queued station that accepts; it leaves the queue, refusing ones stay.
    void StartNextQueued();
    void SetCurrent(ActionStation* station, CharacterAnimator::Type animation);
    // Whatever station is passed: no current station, the action animation ended, the held item
    // put away; then the next queued station.
    void OnStationEnded(ActionStation* station);
    bool Supports(StationAction what) const;
    StationAction CurrentAction() const;
    void LeaveStation(ActionStation* station);
    bool IsQueued(const ActionStation* station) const;

    std::vector<StationAction> supportedActions;
    engine::Ref<CharacterBase> owner;
    engine::Ref<ActionStation> currentStation;
    std::vector<engine::Ref<ActionStation>> queue;
    std::vector<engine::Ref<engine::Collider>> touchingColliders;

private:
    // The stations on the collider's object and its parents that the owner may join, joined.
    void JoinStations(engine::Collider* other, bool onlyContinuous);
    void FollowAnimation();
    void OnActionHit();

    engine::Ref<CharacterAnimator> followedAnimation_;
};
