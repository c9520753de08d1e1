// Animator controllers: the code builders, the JSON form of every record, and the resolution of
// names into the indices the animators run on (with a log line for each broken reference).
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "anim/CompiledController.h"
#include "anim/RuntimeSupport.h"
#include "engine/anim/Animator.h"
#include "engine/diag/Debug.h"

// Holds an animator controller as plain records (parameters, layers, states, transitions) and
// turns them into an index-based form on demand. The builders and the JSON readers only fill in
// records, so a name that matches nothing stays unnoticed until Compiled() runs. Compiled()
// resolves parameters first and then each layer's states before its transitions, because each
// stage looks up what the earlier one stored, and it caches the result. CompileClip prepares each
// state's clip with clamped, time-sorted events, the order CollectPassedEvents relies on when it
// reports what a playback step went past.
ENGINE_REGISTER(engine::AnimatorController, "Engine.AnimatorController", engine::ScriptableObject) {
    // These two lists carry the whole controller, as states, clips and transitions nest inside the
    // layers. The compiled form is not registered because it can be rebuilt from them.
    type.Field("parameters", &engine::AnimatorController::parameters)
        .Field("layers", &engine::AnimatorController::layers);
}

namespace engine {

namespace {

using runtime::ReadKey;
using runtime::RequireObject;

// These texts are the "type" values of a parameter in JSON, written and read by the parameter
// functions further down, so changing one changes the stored format.
const runtime::EnumNames<AnimatorControllerParameterType> kParameterTypes{
    {{AnimatorControllerParameterType::Float, "Float"},
     {AnimatorControllerParameterType::Int, "Int"},
     {AnimatorControllerParameterType::Bool, "Bool"},
     {AnimatorControllerParameterType::Trigger, "Trigger"}}};

const runtime::EnumNames<AnimatorConditionMode> kConditionModes{
    {{AnimatorConditionMode::If, "If"},
     {AnimatorConditionMode::IfNot, "IfNot"},
     {AnimatorConditionMode::Greater, "Greater"},
     {AnimatorConditionMode::Less, "Less"},
     {AnimatorConditionMode::Equals, "Equals"},
     {AnimatorConditionMode::NotEqual, "NotEqual"}}};

// Which condition modes make sense for which parameter type.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    // Compiled() drops a transition when this returns false. Equality is refused for floats, and a
    // trigger can only be tested for being set, so IfNot on a trigger does not fit while IfNot on
    // a bool does.
    switch (type) {
        case T::Float:
            return mode == M::Greater || mode == M::Less;
        case T::Int:
            return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
        case T::Bool:
            return mode == M::If || mode == M::IfNot;
        case T::Trigger:
            return mode == M::If;
    }
    // Reached only when type holds a value outside the four enumerators; no mode fits such a
    // parameter.
    return false;
}

}  // namespace

// ---- builders --------------------------------------------------------------------------------

AnimatorState& AnimatorControllerLayer::AddState(std::string stateName, AnimationClip clip) {
    AnimatorState s;
    s.name = std::move(stateName);
    s.clip = std::move(clip);
    states.push_back(std::move(s));
    // The reference points at the element inside the list, so finish with it before the next
    // AddState, which can move the elements when the list grows. The other builders return theirs
    // the same way.
    return states.back();
}

// Neither name is checked here, so a transition may be added before the states it joins;
// Compiled() looks both up later.
AnimatorStateTransition& AnimatorControllerLayer::AddTransition(std::string fromState, std::string toState) {
    AnimatorStateTransition t;
    t.from = std::move(fromState);
    t.to = std::move(toState);
    transitions.push_back(std::move(t));
    return transitions.back();
}

AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(std::string toState) {
    // The reserved name in the from field is what marks the transition as leaving any state;
    // Compiled() compares against it.
    return AddTransition(AnimatorStateTransition::kAnyState, std::move(toState));
}

AnimatorControllerParameter& AnimatorController::AddParameter(std::string name,
                                                              AnimatorControllerParameterType type) {
    MarkChanged();
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = type;
    parameters.push_back(std::move(p));
    return parameters.back();
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string name) {
    MarkChanged();
    AnimatorControllerLayer l;
    l.name = std::move(name);
    // The first layer starts at full weight and later ones at 0, so an added layer has no weight
    // until the caller sets one.
    l.weight = layers.empty() ? 1.0f : 0.0f;
    layers.push_back(std::move(l));
    return layers.back();
}

// ---- resolution ------------------------------------------------------------------------------

std::shared_ptr<const detail::CompiledController> AnimatorController::Compiled() const {
    // A finished result is handed out again as is, so the problems below are logged when the
    // controller is resolved, not on each call.
    if (compiled_) return compiled_;
    auto c = std::make_shared<detail::CompiledController>();
    auto problem = [this](const std::string& what) {
        Debug::LogError("AnimatorController '" + name() + "': " + what, this);
    };

    // Parameters come before layers because speed parameters and conditions are resolved through
    // parameterIndex, which can only find what is already in the map.
    for (const auto& p : parameters) {
        detail::CompiledParameter cp;
        cp.name = p.name;
        cp.hash = Animator::StringToHash(p.name);
        cp.type = p.type;
        cp.defaultFloat = p.defaultFloat;
        cp.defaultInt = p.defaultInt;
        cp.defaultBool = p.defaultBool;
        // Skipping happens before an index is given out, so each index in the map equals the
        // position in c->parameters. With Speed, Speed, Jump the second Speed is dropped and Jump
        // gets index 1.
        if (c->parameterByHash.count(cp.hash)) {
            problem("parameter '" + p.name + "' is declared twice; the first one is used");
            continue;
        }
        c->parameterByHash[cp.hash] = static_cast<int>(c->parameters.size());
        c->parameters.push_back(std::move(cp));
    }
    // Gives -1 for an unknown name; callers must test for that before indexing c->parameters.
    auto parameterIndex = [&](const std::string& name) {
        auto it = c->parameterByHash.find(Animator::StringToHash(name));
        return it == c->parameterByHash.end() ? -1 : it->second;
    };

    for (size_t li = 0; li < layers.size(); ++li) {
        const auto& layer = layers[li];
        detail::CompiledLayer cl;
        cl.name = layer.name;
        // The first layer runs at full weight whatever its record says; the others are limited to
        // 0..1, so 1.7 becomes 1.
        cl.weight = li == 0 ? 1.0f : std::clamp(layer.weight, 0.0f, 1.0f);
        cl.ikPass = layer.ikPass;
        for (const auto& s : layer.states) {
            // A state with the reserved name could not be told apart from the any-state marker in
            // a transition's from field.
            if (s.name == AnimatorStateTransition::kAnyState) {
                problem("a state may not be named '" + s.name + "'; it is left out");
                continue;
            }
            detail::CompiledState cs;
            cs.name = s.name;
            cs.shortNameHash = Animator::StringToHash(s.name);
            cs.fullPathHash = Animator::StringToHash(layer.name + "." + s.name);
            cs.tagHash = Animator::StringToHash(s.tag);
            // A clip without a usable length counts as one second long, so later code can divide
            // by the length.
            cs.clip = detail::CompileClip(s.clip, 1.0);
            cs.speed = s.speed;
            if (!s.speedParameter.empty()) {
                cs.speedParameter = parameterIndex(s.speedParameter);
                // The index is tested first, since -1 cast to size_t would read far outside the
                // list. After a failed lookup or a wrong type the state is kept, just without a
                // speed parameter.
                if (cs.speedParameter < 0 || c->parameters[static_cast<size_t>(cs.speedParameter)].type !=
                                                 AnimatorControllerParameterType::Float) {
                    problem("state '" + s.name + "' takes its speed from '" + s.speedParameter +
                            "', which is not a float parameter");
                    cs.speedParameter = -1;
                }
            }
            if (cl.stateByHash.count(cs.shortNameHash)) {
                problem("layer '" + layer.name + "' has two states named '" + s.name +
                        "'; the first one is used");
                continue;
            }
            const int index = static_cast<int>(cl.states.size());
            // Both hashes lead to the same index, so a default state or a transition may name a
            // state as "Run" or, in a layer called Base, as "Base.Run".
            cl.stateByHash[cs.shortNameHash] = index;
            cl.stateByHash[cs.fullPathHash] = index;
            cl.states.push_back(std::move(cs));
        }
        auto stateIndex = [&](const std::string& name) {
            auto it = cl.stateByHash.find(Animator::StringToHash(name));
            return it == cl.stateByHash.end() ? -1 : it->second;
        };
        // An empty name means the first state that was kept, or -1 when the layer has none. A name
        // that is not found also gives -1, and the block below reports it and falls back to the
        // first state.
        cl.defaultState =
            layer.defaultState.empty() ? (cl.states.empty() ? -1 : 0) : stateIndex(layer.defaultState);
        if (cl.defaultState < 0 && !layer.defaultState.empty()) {
            problem("layer '" + layer.name + "' starts in '" + layer.defaultState +
                    "', which it does not have");
            cl.defaultState = cl.states.empty() ? -1 : 0;
        }

        // This must follow the state loop: the names are looked up in the finished map, and
        // indices are appended to the states' own transition lists.
        for (const auto& t : layer.transitions) {
            detail::CompiledTransition ct;
            const bool fromAny = t.from == AnimatorStateTransition::kAnyState;
            ct.from = fromAny ? -1 : stateIndex(t.from);
            ct.to = stateIndex(t.to);
            const std::string label = "transition '" + t.from + "' -> '" + t.to + "'";
            // A from of -1 is valid only for an any-state transition. The target has no such
            // exception, so the reserved name as a target is rejected like any missing state.
            if ((!fromAny && ct.from < 0) || ct.to < 0) {
                problem(label + " names a state that layer '" + layer.name +
                        "' does not have; it is left out");
                continue;
            }
            bool usable = true;
            // One bad condition discards the whole transition. Dropping just the condition would
            // let the transition fire with fewer demands than its record states.
            for (const auto& cond : t.conditions) {
                const int p = parameterIndex(cond.parameter);
                if (p < 0 || !ModeFits(cond.mode, c->parameters[static_cast<size_t>(p)].type)) {
                    problem(label + " has a condition on '" + cond.parameter +
                            "' that no parameter of that kind answers; the transition is left out");
                    usable = false;
                    break;
                }
                ct.conditions.push_back({p, cond.mode, cond.threshold});
            }
            // With no condition and no exit time, nothing would say when the transition should
            // happen.
            if (usable && t.conditions.empty() && !t.hasExitTime) {
                problem(label + " has neither a condition nor an exit time; it is left out");
                usable = false;
            }
            if (!usable) continue;
            ct.hasExitTime = t.hasExitTime;
            ct.exitTime = t.exitTime;
            // With 0.0f as the first argument, a NaN duration also becomes 0, as does a negative
            // one.
            ct.duration = std::max(0.0f, t.duration);
            ct.hasFixedDuration = t.hasFixedDuration;
            ct.offset = t.offset;
            ct.canTransitionToSelf = t.canTransitionToSelf;
            // The index is the position the transition takes in cl.transitions, so it must be read
            // before the push. Rejected transitions use up no index, and both lists keep the order
            // of the records.
            const int index = static_cast<int>(cl.transitions.size());
            if (fromAny)
                cl.anyStateTransitions.push_back(index);
            else
                cl.states[static_cast<size_t>(ct.from)].transitions.push_back(index);
            cl.transitions.push_back(std::move(ct));
        }
        c->layers.push_back(std::move(cl));
    }
    // Stored only once every layer is complete, so an exception on the way leaves no half-built
    // result in the cache.
    compiled_ = c;
    return compiled_;
}

// ---- clip playback ---------------------------------------------------------------------------

namespace detail {

// Makes a playable copy of a clip. A length that is zero, negative or not finite is replaced by
// emptyLength, which must not be negative because it becomes the upper bound of the clamp below.
CompiledClip CompileClip(const AnimationClip& clip, double emptyLength) {
    CompiledClip out;
    out.name = clip.name;
    out.length = clip.length > 0 && std::isfinite(clip.length) ? clip.length : emptyLength;
    out.loop = clip.loop;
    out.events = clip.events;
    // An event beyond the end moves to the end, so in a clip of length 1.5 an event at 2.0 fires
    // at 1.5 instead of being lost.
    for (auto& e : out.events) e.time = std::clamp(e.time, 0.0f, static_cast<float>(out.length));
    // Sorting comes after clamping, which can make times equal. The stable sort then keeps such
    // events in their listed order.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return out;
}

void CollectPassedEvents(const CompiledClip& clip, double from, double to, bool includeFrom,
                         std::vector<const AnimationEvent*>& out) {
    if (clip.events.empty() || from == to || !std::isfinite(from) || !std::isfinite(to)) return;
    const bool forward = to > from;
    auto passed = [&](double at, double a, double b) {
        return forward ? (at > a || (includeFrom && at == a)) && at <= b
                       : (at < a || (includeFrom && at == a)) && at >= b;
    };
    const auto& events = clip.events;  // ascending by time
    const size_t n = events.size();
    if (!clip.loop || clip.length <= 0) {
        // Held at the end: clip time never passes beyond the length.
        const double a = std::clamp(from, 0.0, clip.length), b = std::clamp(to, 0.0, clip.length);
        // Once both ends are held at the same limit nothing more is passed. With length 1, the
        // step 0.8 to 1.3 becomes 0.8 to 1.0 and yields an event at 1.0, while 1.3 to 1.6 shrinks
        // to nothing.
        if (a == b) return;
        for (size_t i = 0; i < n; ++i) {
            const AnimationEvent& e = events[forward ? i : n - 1 - i];
            if (passed(e.time, a, b)) out.push_back(&e);
        }
        return;
    }
    // Pass k of a looping clip meets an event at k * length + time (k from 0). Walking the
    // passes in order, and the events of each pass in order, yields them in the order passed.
    // A frame can cover a great many passes of a very short clip; beyond this many events it
    // stops counting.
    constexpr size_t kMostPerStep = 4096;
    const double length = clip.length;
    const double lo = std::max(0.0, std::min(from, to)), hi = std::max(from, to);
    // Starting one pass early catches an event placed exactly at the clip's end. With length 2 and
    // a start of 4.0, floor gives pass 2, but an event at time 2 of pass 1 also falls on 1 * 2 + 2
    // = 4 and counts when includeFrom is set. Surplus events from the extra pass are filtered out
    // by passed().
    const double firstPass = std::max(0.0, std::floor(lo / length) - 1), lastPass = std::floor(hi / length);
    // Counted from the current size, so events the caller already collected do not use up the
    // allowance.
    const size_t limit = out.size() + kMostPerStep;
    for (double k = forward ? firstPass : lastPass;
         (forward ? k <= lastPass : k >= firstPass) && out.size() < limit; k += forward ? 1 : -1)
        for (size_t i = 0; i < n && out.size() < limit; ++i) {
            // Playing backwards reads the ascending list from its end, so the later event is
            // reported first.
            const AnimationEvent& e = events[forward ? i : n - 1 - i];
            if (passed(k * length + e.time, from, to)) out.push_back(&e);
        }
}

}  // namespace detail

// ---- JSON ------------------------------------------------------------------------------------

namespace {

Json ArgumentJson(const AnimationEventArgument& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return nullptr;
}

AnimationEventArgument ReadArgument(const Json& j) {
    if (j.is_null()) return std::monostate{};
    // The integer test must come first, because is_number() is also true for integers: 3 is read
    // as an int, 3.0 as a float.
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    // Booleans, arrays and objects end up here.
    throw std::invalid_argument("an event argument must be a number or a text");
}

}  // namespace

void to_json(Json& j, const AnimationEvent& e) {
    j = Json{{"time", e.time}, {"functionName", e.functionName}};
    // An event without an argument gets no key at all, though from_json accepts an explicit null
    // for it too.
    if (!std::holds_alternative<std::monostate>(e.argument)) j["argument"] = ArgumentJson(e.argument);
}

void from_json(const Json& j, AnimationEvent& e) {
    RequireObject(j, "an animation event");
    ReadKey(j, "time", e.time);
    ReadKey(j, "functionName", e.functionName);
    // A missing key leaves e.argument as it was, while a null resets it to no argument.
    if (auto it = j.find("argument"); it != j.end()) e.argument = ReadArgument(*it);
}

ENGINE_ENUM_JSON(AnimatorConditionMode, kConditionModes)

namespace {

using runtime::Key;

const auto kClipForm = runtime::Form<AnimationClip>(
    "a clip", Key("name", &AnimationClip::name), Key("length", &AnimationClip::length),
    Key("loop", &AnimationClip::loop), Key("events", &AnimationClip::events));
const auto kConditionForm = runtime::Form<AnimatorCondition>(
    "a condition", Key("parameter", &AnimatorCondition::parameter), Key("mode", &AnimatorCondition::mode),
    Key("threshold", &AnimatorCondition::threshold));
using Transition = AnimatorStateTransition;
const auto kTransitionForm = runtime::Form<Transition>(
    "a transition", Key("from", &Transition::from), Key("to", &Transition::to),
    Key("conditions", &Transition::conditions), Key("hasExitTime", &Transition::hasExitTime),
    Key("exitTime", &Transition::exitTime), Key("duration", &Transition::duration),
    Key("hasFixedDuration", &Transition::hasFixedDuration), Key("offset", &Transition::offset),
    Key("canTransitionToSelf", &Transition::canTransitionToSelf));
const auto kStateForm = runtime::Form<AnimatorState>(
    "a state", Key("name", &AnimatorState::name), Key("clip", &AnimatorState::clip),
    Key("speed", &AnimatorState::speed), Key("speedParameter", &AnimatorState::speedParameter),
    Key("tag", &AnimatorState::tag));
using Layer = AnimatorControllerLayer;
// The forms nest: a layer holds states and transitions, a state holds its clip, and a transition
// holds its conditions, each converted by the JSON functions of its own type.
const auto kLayerForm =
    runtime::Form<Layer>("a layer", Key("name", &Layer::name), Key("weight", &Layer::weight),
                         Key("ikPass", &Layer::ikPass), Key("defaultState", &Layer::defaultState),
                         Key("states", &Layer::states), Key("transitions", &Layer::transitions));

}  // namespace

ENGINE_FORM_JSON(AnimationClip, kClipForm)

void to_json(Json& j, const AnimatorControllerParameter& p) {
    j = Json{{"name", p.name}, {"type", kParameterTypes.Write(p.type)}};
    // Only the default that belongs to the type is written. An Int parameter loses its
    // defaultFloat and defaultBool on the way through JSON, and a trigger has no "default" key.
    switch (p.type) {
        case AnimatorControllerParameterType::Float:
            j["default"] = p.defaultFloat;
            break;
        case AnimatorControllerParameterType::Int:
            j["default"] = p.defaultInt;
            break;
        case AnimatorControllerParameterType::Bool:
            j["default"] = p.defaultBool;
            break;
        case AnimatorControllerParameterType::Trigger:
            break;
    }
}

void from_json(const Json& j, AnimatorControllerParameter& p) {
    RequireObject(j, "a parameter");
    ReadKey(j, "name", p.name);
    // The type must be read before the default, since it picks the field to fill: {"type": "Int",
    // "default": 3} sets defaultInt to 3 and leaves the other two alone. Without a "type" key, the
    // type p already has decides.
    if (auto it = j.find("type"); it != j.end()) p.type = kParameterTypes.Read(*it);
    if (auto it = j.find("default"); it != j.end()) {
        switch (p.type) {
            case AnimatorControllerParameterType::Float:
                p.defaultFloat = it->get<float>();
                break;
            case AnimatorControllerParameterType::Int:
                p.defaultInt = it->get<int>();
                break;
            case AnimatorControllerParameterType::Bool:
                p.defaultBool = it->get<bool>();
                break;
            // A default given for a trigger is ignored, not rejected.
            case AnimatorControllerParameterType::Trigger:
                break;
        }
    }
}

ENGINE_FORM_JSON(AnimatorCondition, kConditionForm)
ENGINE_FORM_JSON(AnimatorStateTransition, kTransitionForm)
ENGINE_FORM_JSON(AnimatorState, kStateForm)
ENGINE_FORM_JSON(AnimatorControllerLayer, kLayerForm)

}  // namespace engine
