// The resolved form of an animator controller: names turned into indices and hashes once, when an
// animator binds, so the per-frame evaluation compares integers. Also the clip playback rule both
// animation components share: which events a step of clip time passes over.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine::detail {

struct CompiledClip {
    std::string name;
    double length = 0;
    bool loop = false;
    std::vector<AnimationEvent> events;  // by time, each time clamped to 0..length
};

// `emptyLength` is the length used when the clip has none.
CompiledClip CompileClip(const AnimationClip& clip, double emptyLength);

// The events passed when the clip's own time (seconds, not wrapped: a looping clip at 2.5 lengths
// is in its third pass) moves from `from` to `to`, in the order they are passed. Each event fires
// once per pass over its time; a non-looping clip holds at its end, so its events fire once. The
// start point counts only when `includeFrom` (the first step after a state starts).
void CollectPassedEvents(const CompiledClip& clip, double from, double to, bool includeFrom,
                         std::vector<const AnimationEvent*>& out);

// The message argument an event's argument becomes.
inline MessageArg EventMessageArg(const AnimationEventArgument& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}

struct CompiledCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct CompiledTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    std::vector<CompiledCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;
    float duration = 0;
    bool hasFixedDuration = true;
    float offset = 0;
    bool canTransitionToSelf = true;
};

struct CompiledState {
    std::string name;
    int shortNameHash = 0;
    int fullPathHash = 0;
    int tagHash = 0;
    CompiledClip clip;
    float speed = 1;
    int speedParameter = -1;
    std::vector<int> transitions;  // indices into the layer's transitions, in authored order
};

struct CompiledLayer {
    std::string name;
    float weight = 0;
    bool ikPass = false;
    int defaultState = -1;
    std::vector<CompiledState> states;
    std::vector<CompiledTransition> transitions;
    std::vector<int> anyStateTransitions;
    std::unordered_map<int, int> stateByHash;  // short name and full path hashes
};

struct CompiledParameter {
    std::string name;
    int hash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct CompiledController {
    std::vector<CompiledParameter> parameters;
    std::unordered_map<int, int> parameterByHash;
    std::vector<CompiledLayer> layers;
};

}  // namespace engine::detail
