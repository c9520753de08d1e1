/*
 * Implements both sides of using a station: the station decides which characters may use it, and
 * the character's sensor decides which station to run next. A touch goes from JoinStations through
 * AddUser and Request to TryBegin, which reports success back through SetCurrent. Ending goes from
 * EndUse to OnStationEnded and StartNextQueued, after which the station offers itself to its
 * listed users. Two waiting lists are kept apart: `users` holds characters waiting for a station,
 * `queue` holds stations waiting for a character. Handlers can re-enter these methods or destroy
 * the station, so loops that call them run on copies and recheck references.
 */
#include "world/interaction/ActionStation.h"

#include <algorithm>

#include "characters/holder/CharacterItemHolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "world/interaction/ActionSensor.h"

// The handlers, checks and user lists are not registered; they are filled in code at run time.
ENGINE_REGISTER(ActionStation, "ActionStation", engine::MonoBehaviour) {
    type.Field("action", &ActionStation::action)
        .Field("animMain", &ActionStation::animMain)
        .Field("allowContinuousActivation", &ActionStation::allowContinuousActivation)
        .Field("active", &ActionStation::active)
        .Field("allowSharedUse", &ActionStation::allowSharedUse);
}
ENGINE_REGISTER(ActionSensor, "ActionSensor", engine::MonoBehaviour) {
    type.Field("supportedActions", &ActionSensor::supportedActions);
}

namespace {

// Gives null both for no character and for a character without a sensor, so callers need a single
// test.
ActionSensor* SensorOf(CharacterBase* character) { return character ? character->actions.get() : nullptr; }

// A null item is never found, so an emptied reference in the list cannot match a null argument.
template <class T>
bool Lists(const std::vector<engine::Ref<T>>& list, const T* item) {
    return item && std::any_of(list.begin(), list.end(), [item](const auto& entry) { return entry.get() == item; });
}

}  // namespace

// ---- ActionStation ----------------------------------------------------------------------------------

ActionStation* ActionStation::SetAction(StationAction what, AnimationType animation, bool allowContinuous) {
    action = what;
    animMain = animation;
    allowContinuousActivation = allowContinuous;
    return this;
}

// Handlers run in the order they were added, and an empty one is skipped so that a caller can
// supply just a begin or just an end.
ActionStation* ActionStation::AddBeginEndHandlers(Handler begin, Handler end) {
    if (begin) onBegin.push_back(std::move(begin));
    if (end) onEnd.push_back(std::move(end));
    return this;
}

ActionStation* ActionStation::SetAllowUseCheck(Check check) {
    if (check) onAllowUse = std::move(check);
    return this;
}

ActionStation* ActionStation::SetAllowBeginCheck(Check check) {
    if (check) onAllowBegin = std::move(check);
    return this;
}

// Unlike the two checks, an empty handler replaces the current one and so switches hits off;
// AnimationHit tests for that.
ActionStation* ActionStation::SetAnimationHitHandler(Handler handler) {
    onAnimationHit = std::move(handler);
    return this;
}

ActionStation* ActionStation::SetHitAnimationSpeedGetter(std::function<float(CharacterBase*)> getter) {
    onGetHitAnimationSpeed = std::move(getter);
    return this;
}

ActionStation* ActionStation::SetAllowSharedUse(bool shared) {
    allowSharedUse = shared;
    return this;
}

void ActionStation::SetActive(bool on) {
    // Set before the uses are ended: EndUse offers the station to its users again, and TryBegin
    // refuses them because the station is already inactive.
    active = on;
    if (on) return;
    // A copy, because the end handlers run inside the loop and may change `users`.
    std::vector<engine::Ref<CharacterBase>> listed = users;
    // A character that began without joining is ended too, after the listed ones.
    if (activeUser && !Lists(users, activeUser.get())) listed.push_back(activeUser);
    for (const auto& user : listed)
        if (CharacterBase* character = user.get()) EndUse(character);
}

// Claims the station before the begin handlers run, so a handler that leads back here for another
// character is refused unless shared use is allowed. With shared use, activeUser holds the
// character that began last. The begin check runs before the occupancy test, so it is also called
// for a station in use.
bool ActionStation::TryBegin(CharacterBase* character) {
    if (!character || !active) return false;
    if (onAllowBegin && !onAllowBegin(character)) return false;
    if (activeUser && !allowSharedUse) return false;
    activeUser = character;
    // A handler may destroy this station; the reference is tested afterwards, before a member is
    // read again.
    engine::Ref<ActionStation> self(this);
    const std::vector<Handler> handlers = onBegin;  // a handler may add handlers
    for (const Handler& handler : handlers)
        if (handler) handler(character);
    // A begin handler that deactivated the station has already ended every listed use.
    if (!self) return false;
    if (!active) {
        // A character that began without joining was not ended by the deactivation.
        if (activeUser.get() == character) activeUser = nullptr;
        return false;
    }
    // The sensor is told last, so a station whose begin was refused or undone by a handler does
    // not become its current one.
    if (ActionSensor* sensor = SensorOf(character)) sensor->SetCurrent(this, animMain);
    return true;
}

void ActionStation::EndUse(CharacterBase* character) {
    // Cleared first so that the station can be begun again from the end handlers or from the
    // sensor's queue.
    activeUser = nullptr;
    engine::Ref<ActionStation> self(this);
    const std::vector<Handler> handlers = onEnd;
    for (const Handler& handler : handlers)
        if (handler) handler(character);
    if (!self) return;
    if (ActionSensor* sensor = SensorOf(character)) sensor->OnStationEnded(this);
    // The sensor may just have restarted this station from its queue; with an active user again,
    // there is nothing to offer.
    if (!self || activeUser || users.empty()) return;
    // Each listed user gets an offer, in joining order. Example: with P and Q both idle and
    // accepted, P begins and Q is refused without shared use; Q stays listed for the next end. If
    // Q is busy elsewhere, its sensor queues the station instead.
    const std::vector<engine::Ref<CharacterBase>> listed = users;
    for (const auto& user : listed) {
        if (!self) return;
        if (CharacterBase* next = user.get()) OfferTo(next);
    }
}

void ActionStation::AddUser(CharacterBase* character) {
    if (character && !Lists(users, character)) users.emplace_back(character);
}

void ActionStation::RemoveUser(CharacterBase* character) {
    auto it = std::find_if(users.begin(), users.end(), [character](const auto& u) { return u.get() == character; });
    if (it != users.end()) users.erase(it);
    // Characters that no longer exist are pruned only here, so code that walks `users` has to skip
    // empty references.
    std::erase_if(users, [](const auto& u) { return !u; });
    if (character && activeUser.get() == character && !users.empty()) TryBegin(users.front().get());
}

// Also true for an active user that never joined, such as one that began through RequestBy.
bool ActionStation::IsUser(CharacterBase* character) const {
    return character && (Lists(users, character) || activeUser.get() == character);
}

void ActionStation::OfferTo(CharacterBase* character) {
    ActionSensor* sensor = SensorOf(character);
    if (!sensor || !sensor->Supports(action)) return;
    if (onAllowUse && !onAllowUse(character)) return;
    sensor->Request(this);
}

// Skips the action and use checks that OfferTo makes; the begin check in TryBegin still applies.
void ActionStation::RequestBy(CharacterBase* character) {
    if (ActionSensor* sensor = SensorOf(character)) sensor->Request(this);
}

void ActionStation::AnimationHit(CharacterBase* character) {
    if (character && onAnimationHit) onAnimationHit(character);
}

// The end handlers are not run. The sensor is released only if this station is its current one, so
// a use of another station is not cut short.
void ActionStation::OnDestroy() {
    CharacterBase* user = activeUser.get();
    activeUser = nullptr;
    if (ActionSensor* sensor = SensorOf(user); sensor && sensor->currentStation.get() == this)
        sensor->OnStationEnded(this);
}

// ---- ActionSensor -----------------------------------------------------------------------------------

void ActionSensor::Awake() {
    owner = gameObject()->GetComponent<CharacterBase>();
    CharacterBase* character = owner.get();
    if (!character) return;
    // A sensor already set on the character is kept.
    if (!character->actions) character->actions = this;
    engine::Ref<ActionSensor> self(this);
    character->onSetAnimation.Subscribe(this, [self] {
        if (self) self->FollowAnimation();
    });
    FollowAnimation();
}

// Runs at Awake and again whenever the character announces an animation change. The animator
// hooked last is remembered, because hooking it a second time would count each hit twice.
void ActionSensor::FollowAnimation() {
    CharacterBase* character = owner.get();
    CharacterAnimator* animation = character ? character->animation.get() : nullptr;
    if (!animation || followedAnimation_.get() == animation) return;
    followedAnimation_ = animation;
    engine::Ref<ActionSensor> self(this);
    // The earlier callback is kept and called first, so other listeners on the same animator still
    // get their hits.
    AnimationPresetPlayer::Action previous = animation->onAnimationActionHit;
    animation->onAnimationActionHit = [self, previous] {
        if (previous) previous();
        if (self) self->OnActionHit();
    };
}

void ActionSensor::OnActionHit() {
    if (ActionStation* station = currentStation.get()) station->AnimationHit(owner.get());
}

// NONE needs no entry in the list: a station without a set action is open to sensors whatever they
// support.
bool ActionSensor::Supports(StationAction what) const {
    return what == StationAction::NONE ||
           std::find(supportedActions.begin(), supportedActions.end(), what) != supportedActions.end();
}

StationAction ActionSensor::CurrentAction() const {
    const ActionStation* station = currentStation.get();
    return station ? station->action : StationAction::NONE;
}

bool ActionSensor::IsQueued(const ActionStation* station) const { return Lists(queue, station); }

void ActionSensor::Request(ActionStation* station) {
    if (!station) return;
    if (!currentStation) {
        station->TryBegin(owner.get());
        return;
    }
    if (!IsQueued(station)) queue.emplace_back(station);
}

// Example: in a queue of A, B, C where A refuses and B accepts, B begins and A, C remain in that
// order.
void ActionSensor::StartNextQueued() {
    std::erase_if(queue, [](const auto& s) { return !s; });
    for (size_t i = 0; i < queue.size(); ++i) {
        engine::Ref<ActionStation> station = queue[i];
        if (!station || !station->TryBegin(owner.get())) continue;
        // Searched again by identity, since the begin handlers may have changed the queue and the
        // index may no longer fit.
        auto it = std::find_if(queue.begin(), queue.end(), [&station](const auto& s) { return s.get() == station.get(); });
        if (it != queue.end()) queue.erase(it);
        return;
    }
}

void ActionSensor::SetCurrent(ActionStation* station, CharacterAnimator::Type animation) {
    currentStation = station;
    CharacterBase* character = owner.get();
    if (CharacterAnimator* animator = character ? character->animation.get() : nullptr)
        animator->PlayResourceAction(animation);
}

void ActionSensor::OnStationEnded(ActionStation*) {
    // The old use is cleared completely before the next station starts at the end; in another
    // order, these steps would wipe the new station's current entry and animation.
    currentStation = nullptr;
    CharacterBase* character = owner.get();
    CharacterAnimator* animator = character ? character->animation.get() : nullptr;
    if (animator) animator->EndAction();
    if (character && character->characterItemHolder) {
        character->characterItemHolder->Clear();
        if (animator) animator->ReturnToMovement();
    }
    StartNextQueued();
}

void ActionSensor::LeaveStation(ActionStation* station) {
    if (station) station->RemoveUser(owner.get());
}

void ActionSensor::JoinStations(engine::Collider* other, bool onlyContinuous) {
    CharacterBase* character = owner.get();
    if (!other || !character) return;
    std::vector<engine::Ref<ActionStation>> found;
    for (ActionStation* station : other->gameObject()->GetComponentsInParent<ActionStation>(false)) found.emplace_back(station);
    for (const auto& entry : found) {
        ActionStation* station = entry.get();
        if (!station || (onlyContinuous && !station->allowContinuousActivation)) continue;
        if (!Supports(station->action)) continue;
        if (station->onAllowUse && !station->onAllowUse(character)) continue;
        // Stops OnTriggerStay, which repeats while the collider stays inside, from joining and
        // requesting again.
        if (station->IsUser(character)) continue;
        // Joined before the request, so a character refused now is still listed and gets an offer
        // when the present use ends.
        station->AddUser(character);
        Request(station);
    }
}

void ActionSensor::OnTriggerEnter(engine::Collider* other) {
    if (!other || Lists(touchingColliders, other)) return;
    touchingColliders.emplace_back(other);
    JoinStations(other, false);
}

void ActionSensor::OnTriggerStay(engine::Collider* other) { JoinStations(other, true); }

void ActionSensor::OnTriggerExit(engine::Collider* other) {
    if (!other) return;
    std::erase_if(touchingColliders, [other](const auto& c) { return !c || c.get() == other; });
    std::vector<engine::Ref<ActionStation>> found;
    for (ActionStation* station : other->gameObject()->GetComponentsInParent<ActionStation>(true)) found.emplace_back(station);
    for (const auto& entry : found) {
        ActionStation* station = entry.get();
        if (!station) continue;
        // The station leaves the queue and the character leaves `users` before the use is ended;
        // otherwise ending it could start the same station again for the character that is walking
        // away.
        std::erase_if(queue, [station](const auto& s) { return s.get() == station; });
        station->RemoveUser(owner.get());
        if (currentStation.get() == station) {
            station->EndUse(owner.get());
            StartNextQueued();
        }
    }
}
