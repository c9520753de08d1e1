// AnimatorController: the state machines an Animator runs, described in data (a settings asset,
// content/<path>.json) or built in code. Layers hold states (each plays one clip: a length, a
// loop flag and the events it raises by name at given times) and the transitions between them,
// guarded by conditions on the controller's parameters and optionally by exit time.
// An asset is owned by the resource cache. An animator binds to it when enabled or assigned and
// keeps that bound form until it is rebound; a controller edited in code after animators have
// bound to it takes the edits to the next binds once MarkChanged is called.
//
//   {"parameters": [{"name": "open", "type": "Trigger"}],
//    "layers": [{"name": "Base Layer", "defaultState": "Idle", "ikPass": false,
//      "states": [{"name": "Idle", "clip": {"name": "idle", "length": 1, "loop": true}},
//                 {"name": "Show", "clip": {"name": "show", "length": 0.5,
//                   "events": [{"time": 0.5, "functionName": "OnShowAnimationFinished"}]}}],
//      "transitions": [{"from": "AnyState", "to": "Show", "duration": 0,
//                       "conditions": [{"parameter": "open", "mode": "If"}]}]}]}
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "engine/storage/Resources.h"

namespace engine {

// The argument an animation event passes to the method it calls (none, a number or a text).
using AnimationEventArgument = std::variant<std::monostate, int, float, std::string>;

struct AnimationEvent {
    float time = 0;  // seconds into the clip (clamped to the clip's length)
    std::string functionName;
    AnimationEventArgument argument;
};

// A clip as the state machine sees it: how long it lasts, whether it loops, and its events.
struct AnimationClip {
    std::string name;
    float length = 0;  // seconds at speed 1; a state whose clip has no length lasts one second
    bool loop = false;
    std::vector<AnimationEvent> events;

    void AddEvent(AnimationEvent e) { events.push_back(std::move(e)); }
};

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorStateTransition {
    static constexpr const char* kAnyState = "AnyState";

    std::string from;  // a state of the layer, or kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.75f;  // normalised time of the source state
    float duration = 0.25f;  // seconds, or a fraction of the source state when not fixed
    bool hasFixedDuration = true;
    float offset = 0;                 // normalised start time in the destination
    bool canTransitionToSelf = true;  // for transitions from any state

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold,
                                          std::string parameter) {
        conditions.push_back({mode, std::move(parameter), threshold});
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
    std::string speedParameter;  // a float parameter multiplying the speed ("" for none)
    std::string tag;
};

struct AnimatorControllerLayer {
    std::string name;
    float weight = 0;  // the base layer (index 0) always weighs 1
    bool ikPass = false;
    std::string defaultState;  // "" takes the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;

    AnimatorState& AddState(std::string stateName, AnimationClip clip = {});
    AnimatorStateTransition& AddTransition(std::string fromState, std::string toState);
    AnimatorStateTransition& AddAnyStateTransition(std::string toState);
};

namespace detail {
struct CompiledController;
}

class AnimatorController : public ScriptableObject {
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
    AnimatorControllerLayer& AddLayer(std::string name);

    // Engine-internal: the resolved form animators run (names turned into indices and hashes).
    // Problems in the description (unknown states or parameters) are logged once per build.
    std::shared_ptr<const detail::CompiledController> Compiled() const;
    // Rebuilds the resolved form on the next bind (after editing the fields directly).
    void MarkChanged() { compiled_.reset(); }

    void OnAfterLoad() override { MarkChanged(); }

private:
    mutable std::shared_ptr<const detail::CompiledController> compiled_;
};

void to_json(nlohmann::ordered_json& j, AnimatorConditionMode m);
void from_json(const nlohmann::ordered_json& j, AnimatorConditionMode& m);
void to_json(nlohmann::ordered_json& j, const AnimationEvent& e);
void from_json(const nlohmann::ordered_json& j, AnimationEvent& e);
void to_json(nlohmann::ordered_json& j, const AnimationClip& clip);
void from_json(const nlohmann::ordered_json& j, AnimationClip& clip);
void to_json(nlohmann::ordered_json& j, const AnimatorControllerParameter& p);
void from_json(const nlohmann::ordered_json& j, AnimatorControllerParameter& p);
void to_json(nlohmann::ordered_json& j, const AnimatorCondition& c);
void from_json(const nlohmann::ordered_json& j, AnimatorCondition& c);
void to_json(nlohmann::ordered_json& j, const AnimatorStateTransition& t);
void from_json(const nlohmann::ordered_json& j, AnimatorStateTransition& t);
void to_json(nlohmann::ordered_json& j, const AnimatorState& s);
void from_json(const nlohmann::ordered_json& j, AnimatorState& s);
void to_json(nlohmann::ordered_json& j, const AnimatorControllerLayer& l);
void from_json(const nlohmann::ordered_json& j, AnimatorControllerLayer& l);

}  // namespace engine
