// StatusEffects: the timed effects on one health component (iced, on fire, stunned, weakened,
// slowed, poisoned), at most one per (type, source) pair. Each effect ends through a removal
// scheduled on the delayed-action scheduler (real time); its end time is also noted on the game
// clock. Owned by its HealthComponent; main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/scheduling/DelayedInvoker.h"

class CharacterBase;

class StatusEffects {
public:
    enum class Type { ICED = 0, ON_FIRE = 1, STUNNED = 2, WEAKENED = 3, SLOWED = 4, POISONED = 5 };

    struct Affector {
        engine::Ref<CharacterBase> dealer;  // may be absent
        Type affect = Type::ICED;
        float expiry = 0;  // game time (seconds) when it ends
        double value = 0;
        std::string source;
        DelayedInvoker::Handle timer;  // its removal
    };

    StatusEffects() = default;
    StatusEffects(const StatusEffects&) = delete;
    StatusEffects& operator=(const StatusEffects&) = delete;
    // Pending removals are cancelled, so none fires into a freed list.
    ~StatusEffects();

    // A new (type, source) pair starts an effect (onEffectStarted when the type was not present);
    // an existing one only has its end moved to now + duration, keeping its value and dealer.
    void Apply(CharacterBase* dealer, Type type, float duration, double value, const std::string& source);
    bool Has(Type type) const;
    bool Has(Type type, const std::string& source) const;
    // Removes that pair; onEffectEnded when no effect of the type is left. True when one was
    // removed. Its pending removal is cancelled, so it cannot end a later effect of the same pair.
    bool Remove(Type type, const std::string& source);
    void EndIfNone(Type type);
    // 0 when no effect of the type is present.
    double GetHighestValue(Type type) const;
    double GetLowestValue(Type type) const;
    void RemoveFirst(Type type);
    // Cancels every removal and ends each type present once.
    void ClearAll();

    const std::vector<Affector>& affectors() const { return affectors_; }

    engine::Event<Type> onEffectStarted;
    engine::Event<Type> onEffectEnded;
    // Set by the owning health component: ends the burn of a source when its ON_FIRE effect is
    // taken away before its time.
    std::function<void(const std::string& source)> endBurn;

private:
    // The scheduled end of one effect: the effect ran its time, so its burn keeps its last tick.
    void Expire(Type type, const std::string& source);
    std::vector<Affector>::iterator Find(Type type, const std::string& source);
    void Cancel(Affector& affector);

    std::vector<Affector> affectors_;
    // Shared with the scheduled removals: they do nothing once this collection is gone.
    std::shared_ptr<StatusEffects*> self_ = std::make_shared<StatusEffects*>(this);
};
