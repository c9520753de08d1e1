// ActionStation: a point of the world where a character performs an activity with an animation
// (harvesting a tile, depositing at a building). Its owner configures it with chained set-up
// calls; a character begins, is called back at each hit of its animation, and ends. This holds
// the station's own side; the characters' sensors and queues are not here yet. A component of
// its owner's object; main thread.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "characters/character/CharacterBase.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

enum class StationAction { NONE = 0, HARVEST = 1, ATTACK = 2, REPAIR = 3, DEPOSIT_RESOURCE = 4, COLLECT_RESOURCE = 5 };

class ActionStation : public engine::MonoBehaviour {
public:
    using Check = std::function<bool(CharacterBase*)>;
    using Handler = std::function<void(CharacterBase*)>;

    // `animation` is the character animator's action type of the user's animation.
    ActionStation* SetAction(StationAction what, int animation, bool allowContinuous) {
        action = what;
        animMain = animation;
        allowContinuousActivation = allowContinuous;
        return this;
    }
    ActionStation* AddBeginEndHandlers(Handler begin, Handler end) {
        if (begin) onBegin.push_back(std::move(begin));
        if (end) onEnd.push_back(std::move(end));
        return this;
    }
    ActionStation* SetAllowUseCheck(Check check) {
        if (check) onAllowUse = std::move(check);
        return this;
    }
    ActionStation* SetAllowBeginCheck(Check check) {
        if (check) onAllowBegin = std::move(check);
        return this;
    }
    ActionStation* SetAnimationHitHandler(Handler handler) {
        onAnimationHit = std::move(handler);
        return this;
    }
    ActionStation* SetHitAnimationSpeedGetter(std::function<float(CharacterBase*)> getter) {
        onGetHitAnimationSpeed = std::move(getter);
        return this;
    }
    ActionStation* SetAllowSharedUse(bool shared) {
        allowSharedUse = shared;
        return this;
    }

    // Deactivating ends the use of every listed user.
    void SetActive(bool on) {
        active = on;
        if (on) return;
        std::vector<engine::Ref<CharacterBase>> listed = users;
        for (const engine::Ref<CharacterBase>& user : listed)
            if (user) EndUse(user.get());
    }
    void Activate() { SetActive(true); }
    bool IsActive() const { return active; }

    // Refused when inactive, when a check rejects the character, or while another one uses it.
    bool TryBegin(CharacterBase* character) {
        if (!active || !character) return false;
        if (onAllowUse && !onAllowUse(character)) return false;
        if (onAllowBegin && !onAllowBegin(character)) return false;
        if (activeUser && !allowSharedUse) return false;
        if (std::find(users.begin(), users.end(), engine::Ref<CharacterBase>(character)) == users.end())
            users.emplace_back(character);
        activeUser = character;
        for (const Handler& begin : onBegin) begin(character);
        return active;
    }
    // A hit of the active user's animation.
    void AnimationHit(CharacterBase* character) {
        if (onAnimationHit && character) onAnimationHit(character);
    }
    void EndUse(CharacterBase* character) {
        if (activeUser.get() == character) activeUser = nullptr;
        std::erase(users, engine::Ref<CharacterBase>(character));
        for (const Handler& end : onEnd) end(character);
    }

    CharacterBase* GetActiveUser() const { return activeUser.get(); }

    Check onAllowUse = [](CharacterBase*) { return true; };
    Check onAllowBegin = [](CharacterBase*) { return true; };
    std::vector<Handler> onBegin;
    std::vector<Handler> onEnd;
    Handler onAnimationHit;
    std::function<float(CharacterBase*)> onGetHitAnimationSpeed = [](CharacterBase*) { return 1.0f; };
    StationAction action = StationAction::NONE;
    int animMain = 0;
    bool allowContinuousActivation = false;
    bool active = true;
    bool allowSharedUse = false;
    engine::Ref<CharacterBase> activeUser;
    std::vector<engine::Ref<CharacterBase>> users;
};
