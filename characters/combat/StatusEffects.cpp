/*
 * Keeps a list of timed effects, each with a scheduled removal that calls Expire for its type and
 * source. Early removal goes through Cancel, which stops the timer and, for fire, the burn as
 * well. Start and end events are raised per type, not per source, and after the list has been
 * updated, so handlers see the new state.
 */
#include "characters/combat/StatusEffects.h"

#include <algorithm>
#include <limits>

#include "characters/character/CharacterBase.h"
#include "engine/time/Time.h"

StatusEffects::~StatusEffects() {
    *self_ = nullptr;
    for (Affector& affector : affectors_) affector.timer.Cancel();
}

std::vector<StatusEffects::Affector>::iterator StatusEffects::Find(Type type, const std::string& source) {
    return std::find_if(affectors_.begin(), affectors_.end(),
                        [&](const Affector& a) { return a.affect == type && a.source == source; });
}

// Leaves the list alone; callers take the entry out first and pass their own copy.
void StatusEffects::Cancel(Affector& affector) {
    affector.timer.Cancel();
    if (affector.affect == Type::ON_FIRE && endBurn) endBurn(affector.source);
}

void StatusEffects::Apply(CharacterBase* dealer, Type type, float duration, double value,
                          const std::string& source) {
    std::weak_ptr<StatusEffects*> weak = self_;
    // Captures the pair rather than a position in the list, since adding and erasing entries moves
    // the others.
    auto removal = [weak, type, source] {
        if (auto self = weak.lock(); self && *self) (*self)->Expire(type, source);
    };
    const float expiry = engine::Time::time() + duration;
    if (auto it = Find(type, source); it != affectors_.end()) {
        it->expiry = expiry;
        // Without this the earlier removal would still fire: a 5 s effect applied at 10 s and
        // again at 13 s would end at 15 s instead of 18 s.
        it->timer.Cancel();
        it->timer = DelayedInvoker::ScheduleWithHandle(removal, duration, 1);
        return;
    }
    // Must be read before the new entry is added, as afterwards the type is present in any case.
    const bool started = !Has(type);
    Affector affector;
    affector.dealer = dealer;
    affector.affect = type;
    affector.expiry = expiry;
    affector.value = value;
    affector.source = source;
    affector.timer = DelayedInvoker::ScheduleWithHandle(removal, duration, 1);
    affectors_.push_back(std::move(affector));
    if (started) onEffectStarted.Raise(type);
}

bool StatusEffects::Has(Type type) const {
    return std::any_of(affectors_.begin(), affectors_.end(), [&](const Affector& a) { return a.affect == type; });
}

bool StatusEffects::Has(Type type, const std::string& source) const {
    return std::any_of(affectors_.begin(), affectors_.end(),
                       [&](const Affector& a) { return a.affect == type && a.source == source; });
}

bool StatusEffects::Remove(Type type, const std::string& source) {
    auto it = Find(type, source);
    if (it == affectors_.end()) return false;
    // Moved out before erasing because Cancel still needs its timer and source.
    Affector removed = std::move(*it);
    affectors_.erase(it);
    Cancel(removed);
    EndIfNone(type);
    return true;
}

void StatusEffects::Expire(Type type, const std::string& source) {
    auto it = Find(type, source);
    if (it == affectors_.end()) return;
    // No Cancel here: the timer has just fired, and stopping the burn could cost it a tick due at
    // the same moment.
    affectors_.erase(it);
    EndIfNone(type);
}

void StatusEffects::EndIfNone(Type type) {
    // With fire from two sources, the first to go raises nothing and the second raises the end
    // event.
    if (!Has(type)) onEffectEnded.Raise(type);
}

double StatusEffects::GetHighestValue(Type type) const {
    // Starting from negative infinity lets negative values win too; the flag keeps that start
    // value from being returned when nothing matches.
    double best = -std::numeric_limits<double>::infinity();
    bool any = false;
    for (const Affector& a : affectors_)
        if (a.affect == type) {
            best = std::max(best, a.value);
            any = true;
        }
    return any ? best : 0;
}

double StatusEffects::GetLowestValue(Type type) const {
    double best = std::numeric_limits<double>::infinity();
    bool any = false;
    for (const Affector& a : affectors_)
        if (a.affect == type) {
            best = std::min(best, a.value);
            any = true;
        }
    return any ? best : 0;
}

void StatusEffects::RemoveFirst(Type type) {
    // The first match is the one added earliest, as new entries go to the back and a renewed one
    // keeps its place.
    auto it = std::find_if(affectors_.begin(), affectors_.end(), [&](const Affector& a) { return a.affect == type; });
    if (it == affectors_.end()) return;
    Affector removed = std::move(*it);
    affectors_.erase(it);
    Cancel(removed);
    EndIfNone(type);
}

void StatusEffects::ClearAll() {
    std::vector<Type> types;
    std::vector<Affector> removed;
    // The list is emptied before anything is cancelled, so callbacks find no effects left.
    removed.swap(affectors_);
    for (Affector& a : removed) {
        Cancel(a);
        if (std::find(types.begin(), types.end(), a.affect) == types.end()) types.push_back(a.affect);
    }
    // EndIfNone looks again for each type, so if one end handler applies a type still waiting
    // here, that type gets no end event.
    for (Type type : types) EndIfNone(type);
}
