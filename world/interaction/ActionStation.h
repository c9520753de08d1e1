// ActionStation: a point of the world where a character performs an activity with an animation
// (harvesting a tile, depositing at a building, collecting at a portal). Its owner adds it to its
// own object when it wakes and configures it through chained set-up calls. A station is used by
// one character at a time (unless shared use is allowed); the characters that joined it wait in
// `users`, and when a use ends the station is offered to them in order. Characters find stations
// with their ActionSensor. A scene component; main thread.
#pragma once

#include <functional>
#include <vector>

#include "characters/animation/CharacterAnimator.h"
#include "characters/character/CharacterBase.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

enum class StationAction { NONE = 0, HARVEST = 1, ATTACK = 2, REPAIR = 3, DEPOSIT_RESOURCE = 4, COLLECT_RESOURCE = 5 };

class ActionStation : public engine::MonoBehaviour {
public:
    using Check = std::function<bool(CharacterBase*)>;
    using Handler = std::function<void(CharacterBase*)>;
    using AnimationType = CharacterAnimator::Type;

    ActionStation* SetAction(StationAction what, AnimationType animation, bool allowContinuous);
    // Adds each handler that is given; the lists keep what they held.
    ActionStation* AddBeginEndHandlers(Handler begin, Handler end);
    // Replace the checks; none keeps the current one.
    ActionStation* SetAllowUseCheck(Check check);
    ActionStation* SetAllowBeginCheck(Check check);
    ActionStation* SetAnimationHitHandler(Handler handler);
    ActionStation* SetHitAnimationSpeedGetter(std::function<float(CharacterBase*)> getter);
    ActionStation* SetAllowSharedUse(bool shared);

    // Deactivating ends the use of every listed user, active or not.
    void SetActive(bool on);
    void Activate() { SetActive(true); }
    bool IsActive() const { return active; }
    // Refused when inactive, when the begin check rejects the character, while another character
    // uses it (without shared use), or when a begin handler deactivated it.
    bool TryBegin(CharacterBase* character);
    // Ends the character's use and offers the station to the listed users.
    void EndUse(CharacterBase* character);
    void AddUser(CharacterBase* character);
    // When the active user leaves, the first remaining user is tried.
    void RemoveUser(CharacterBase* character);
    bool IsUser(CharacterBase* character) const;
    // The character's sensor requests the station when it supports the action and the use check
    // accepts the character.
    void OfferTo(CharacterBase* character);
    void RequestBy(CharacterBase* character);
    // One hit of the user's animation.
    void AnimationHit(CharacterBase* character);

    CharacterBase* GetActiveUser() const { return activeUser.get(); }

    // A station that goes while in use lets its user's sensor go.
    void OnDestroy() override;

    Check onAllowUse = [](CharacterBase*) { return true; };
    Check onAllowBegin = [](CharacterBase*) { return true; };
    std::vector<Handler> onBegin{[](CharacterBase*) {}};
    std::vector<Handler> onEnd{[](CharacterBase*) {}};
    Handler onAnimationHit = [](CharacterBase*) {};
    // Kept for the owners; the station and the sensor do not consult it.
    std::function<float(CharacterBase*)> onGetHitAnimationSpeed = [](CharacterBase*) { return 1.0f; };
    StationAction action = StationAction::NONE;
    AnimationType animMain = AnimationType::IDLE;
    bool allowContinuousActivation = false;
    bool active = true;
    bool allowSharedUse = false;
    engine::Ref<CharacterBase> activeUser;
    std::vector<engine::Ref<CharacterBase>> users;
};
