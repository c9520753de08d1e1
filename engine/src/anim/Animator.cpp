// The animator's evaluation: pending Play/CrossFade requests first, then per layer the current
// state (and a transition's destination) advance by the step, a running transition completes or
// a new one is taken, and finally the passed events are sent, OnAnimatorMove runs and the IK
// passes call OnAnimatorIK. Events are sent after the whole step so a handler sees the animator
// in its new state; a handler that disables, rebinds or destroys it stops the remaining ones.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "anim/CompiledController.h"
#include "anim/RuntimeSupport.h"
#include "engine/diag/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Indexed by the numeric value of HumanBodyBones, so the order here must match the enum. The array
// is sized by LastBone: a surplus name does not compile, while a missing one would leave a null
// pointer at the end, which the lookups below do not expect.
constexpr std::array<const char*, static_cast<size_t>(HumanBodyBones::LastBone)> kBoneNames = {
    "Hips",
    "LeftUpperLeg",
    "RightUpperLeg",
    "LeftLowerLeg",
    "RightLowerLeg",
    "LeftFoot",
    "RightFoot",
    "Spine",
    "Chest",
    "Neck",
    "Head",
    "LeftShoulder",
    "RightShoulder",
    "LeftUpperArm",
    "RightUpperArm",
    "LeftLowerArm",
    "RightLowerArm",
    "LeftHand",
    "RightHand",
    "LeftToes",
    "RightToes",
    "LeftEye",
    "RightEye",
    "Jaw",
    "LeftThumbProximal",
    "LeftThumbIntermediate",
    "LeftThumbDistal",
    "LeftIndexProximal",
    "LeftIndexIntermediate",
    "LeftIndexDistal",
    "LeftMiddleProximal",
    "LeftMiddleIntermediate",
    "LeftMiddleDistal",
    "LeftRingProximal",
    "LeftRingIntermediate",
    "LeftRingDistal",
    "LeftLittleProximal",
    "LeftLittleIntermediate",
    "LeftLittleDistal",
    "RightThumbProximal",
    "RightThumbIntermediate",
    "RightThumbDistal",
    "RightIndexProximal",
    "RightIndexIntermediate",
    "RightIndexDistal",
    "RightMiddleProximal",
    "RightMiddleIntermediate",
    "RightMiddleDistal",
    "RightRingProximal",
    "RightRingIntermediate",
    "RightRingDistal",
    "RightLittleProximal",
    "RightLittleIntermediate",
    "RightLittleDistal",
    "UpperChest"};

const runtime::EnumNames<AnimatorUpdateMode> kUpdateModes{
    {{AnimatorUpdateMode::Normal, "Normal"}, {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"}}};
const runtime::EnumNames<AnimatorCullingMode> kCullingModes{
    {{AnimatorCullingMode::AlwaysAnimate, "AlwaysAnimate"},
     {AnimatorCullingMode::CullUpdateTransforms, "CullUpdateTransforms"},
     {AnimatorCullingMode::CullCompletely, "CullCompletely"}}};

// Builds the byte table for the reflected CRC-32: entry i is what remains after the eight bits of
// i have been shifted out, lowest bit first. For i = 128, seven shifts leave 1, and the eighth
// step turns that into 0xEDB88320.
std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

const char* TypeWord(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float:
            return "float";
        case AnimatorControllerParameterType::Int:
            return "integer";
        case AnimatorControllerParameterType::Bool:
            return "bool";
        case AnimatorControllerParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Depth-first search below parent, which is not itself tested. A child's whole subtree is searched
// before its next sibling, so a match deep under the first child wins over a second child of that
// name. Null when nothing matches.
Transform* FindDescendant(const Transform* parent, std::string_view name) {
    for (Transform* child : parent->children()) {
        if (child->gameObject()->name() == name) return child;
        if (Transform* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

// Every enabled animator, evaluated once per frame after Update.
class AnimatorSystem final : public EngineSystem {
public:
    int order() const override { return 100; }
    void OnUpdate() override {
        animators.ForEach([](Animator* a) {
            a->Evaluate(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                            : Time::deltaTime());
        });
    }
    runtime::ActiveList<Animator> animators;
};

AnimatorSystem& System() {
    static AnimatorSystem system;
    return system;
}

}  // namespace

// A value outside the table gives an empty string, not null; to_json relies on this to fall back
// to the number. A negative value becomes a huge size_t and fails the same test.
const char* BoneName(HumanBodyBones bone) {
    const auto i = static_cast<size_t>(bone);
    return i < kBoneNames.size() ? kBoneNames[i] : "";
}

void to_json(Json& j, HumanBodyBones bone) {
    const char* name = BoneName(bone);
    j = *name ? Json(name) : Json(static_cast<int>(bone));
}

// Accepts both forms that to_json writes: a name, or an integer for a value without one. The
// integer is not range-checked here; BoneName and GetBoneTransform test the index themselves. An
// unknown name throws.
void from_json(const Json& j, HumanBodyBones& bone) {
    if (j.is_number_integer()) {
        bone = static_cast<HumanBodyBones>(j.get<int>());
        return;
    }
    const auto name = j.get<std::string>();
    for (size_t i = 0; i < kBoneNames.size(); ++i)
        if (name == kBoneNames[i]) {
            bone = static_cast<HumanBodyBones>(i);
            return;
        }
    throw std::invalid_argument("unknown bone '" + name + "'");
}

ENGINE_ENUM_JSON(AnimatorUpdateMode, kUpdateModes)
ENGINE_ENUM_JSON(AnimatorCullingMode, kCullingModes)

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int h = Animator::StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return Animator::StringToHash(tag) == tagHash;
}

// ---- runtime state ---------------------------------------------------------------------------

namespace {

// state is an index into the compiled layer's states, -1 for none. Because time is not wrapped,
// dividing it by the clip length also tells the pass: 5 s into a looping 2 s clip is 2.5, halfway
// through the third.
struct Playback {
    int state = -1;
    double time = 0;     // clip seconds since the state started (not wrapped)
    bool fresh = false;  // just started: its start point has not been passed yet
};

// next, elapsed and duration have a meaning only while inTransition is set; next keeps its old
// content afterwards. elapsed and duration are in seconds of animator time, after speed_ has been
// applied.
struct LayerRuntime {
    Playback current, next;
    bool inTransition = false;
    double elapsed = 0, duration = 0;
    float weight = 0;
};

// A Play or CrossFade call waiting for the next Evaluate. layer and state are already resolved to
// indices of the bound controller, so the queue must be emptied when another one is bound, as Bind
// does.
struct Request {
    int layer = 0;
    int state = 0;
    bool crossFade = false;
    bool fixed = false;
    float time = Animator::kNoTime;  // Play: normalised start; cross-fade: offset
    // Seconds if fixed is set, otherwise a fraction of the length of the state being left.
    float duration = 0;
};

// One slot per kind of value; the parameter's type decides which is read. Triggers share b with
// bools.
struct ParameterValue {
    float f = 0;
    int i = 0;
    bool b = false;
};

}  // namespace

// The playback state behind an Animator. Bind fills layers and parameters in the order of the
// compiled controller, so one index addresses both sides; replacing one without the others would
// break the lookups.
struct Animator::Runtime {
    std::shared_ptr<const detail::CompiledController> compiled;
    std::vector<LayerRuntime> layers;
    std::vector<ParameterValue> parameters;
    std::vector<Request> pending;
    bool needsReset = false;
    uint64_t generation = 0;  // bumped by every bind, so a running evaluation notices one
    runtime::BehaviourCache behaviours;
    std::vector<const AnimationEvent*> scratch;  // kept between evaluations for its capacity
};

Animator::Animator() : runtime_(std::make_unique<Runtime>()) {}
// Defined here, where Runtime is a complete type, because unique_ptr needs that to delete it.
Animator::~Animator() = default;

// CRC-32 over the bytes of the name. Parameters and states are looked up by this hash, so a call
// by name and a call by id take the same path. Hashes with the top bit set come out negative:
// "123456789" gives 0xCBF43926, which is -873187034 as an int.
int Animator::StringToHash(std::string_view name) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name) crc = table[(crc ^ ch) & 0xFFu] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

void Animator::set_runtimeAnimatorController(AnimatorController* controller) {
    controller_ = controller;
    // Binds even if this controller was already set, so assigning it again resets layers,
    // parameters and waiting requests.
    Bind();
}

bool Animator::isInitialized() const {
    return controller_ && runtime_->compiled && !runtime_->compiled->layers.empty();
}

// Puts the animator at the controller's starting point: default states at time 0, default weights
// and parameter values, no requests. Without a compiled controller the lists stay empty, which is
// why the queries below check their index against them.
void Animator::Bind() {
    Runtime& r = *runtime_;
    // Callbacks compares this number between handlers, so a handler that binds again stops the
    // events of the old binding.
    ++r.generation;
    r.compiled = controller_ ? controller_->Compiled() : nullptr;
    r.pending.clear();
    r.needsReset = false;
    r.layers.clear();
    r.parameters.clear();
    if (!r.compiled) return;
    for (const auto& l : r.compiled->layers) {
        LayerRuntime lr;
        lr.weight = l.weight;
        lr.current.state = l.defaultState;
        lr.current.fresh = true;
        r.layers.push_back(lr);
    }
    for (const auto& p : r.compiled->parameters)
        r.parameters.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
}

void Animator::Rebind() {
    Bind();
}

void Animator::OnAttached() {
    Engine::AddSystem(&System());
}

void Animator::OnComponentEnabledChanged(bool enabled) {
    if (enabled) {
        // Carries out a reset left over from disabling. Parameter values set while the animator
        // was disabled are lost here unless keepStateOnDisable_ prevented the mark.
        if (runtime_->needsReset || (controller_ && !runtime_->compiled)) Bind();
        System().animators.Add(this);
    } else {
        System().animators.Remove(this);
        // The reset is marked, not done: state queries go on reporting the last state until the
        // next Bind.
        if (!keepStateOnDisable_) runtime_->needsReset = true;
    }
}

void Animator::OnBeforeDestroy() {
    System().animators.Remove(this);
}

// ---- parameters ------------------------------------------------------------------------------

int Animator::ParameterIndex(int id, AnimatorControllerParameterType type, std::string_view what) const {
    const Runtime& r = *runtime_;
    if (!r.compiled) {
        Debug::LogWarning("Animator is not playing an AnimatorController", this);
        return -1;
    }
    auto it = r.compiled->parameterByHash.find(id);
    if (it == r.compiled->parameterByHash.end()) {
        Debug::LogWarning("Parameter '" + std::string(what) + "' does not exist.", this);
        return -1;
    }
    const auto& p = r.compiled->parameters[static_cast<size_t>(it->second)];
    // The type must match exactly. Setting an integer on a float parameter logs a warning and
    // yields -1, which the setters turn into no change and the getters into a zero value.
    if (p.type != type) {
        Debug::LogWarning(
            "Parameter '" + p.name + "' is of type " + TypeWord(p.type) + ", not " + TypeWord(type) + ".",
            this);
        return -1;
    }
    return it->second;
}

namespace {
// Label for warnings when the caller passed a hash and no name: 42 becomes "#42".
std::string IdText(int id) {
    std::string text(1, '#');
    text += std::to_string(id);
    return text;
}
}  // namespace

// Generates the setter and getter, by id and by name, for one value type. The setters first carry
// out an outstanding reset on an active animator, because a later Bind would overwrite the new
// value with the default. The getters are const and read what is there.
#define ENGINE_ANIMATOR_PARAMETER(Setter, Getter, CppType, Kind, Member)                               \
    void Animator::Setter(int id, CppType value) {                                                     \
        if (runtime_->needsReset && isActiveAndEnabled()) Bind();                                      \
        const int i = ParameterIndex(id, AnimatorControllerParameterType::Kind, IdText(id));           \
        if (i >= 0) runtime_->parameters[static_cast<size_t>(i)].Member = value;                       \
    }                                                                                                  \
    void Animator::Setter(std::string_view name, CppType value) {                                      \
        if (runtime_->needsReset && isActiveAndEnabled()) Bind();                                      \
        const int i = ParameterIndex(StringToHash(name), AnimatorControllerParameterType::Kind, name); \
        if (i >= 0) runtime_->parameters[static_cast<size_t>(i)].Member = value;                       \
    }                                                                                                  \
    CppType Animator::Getter(int id) const {                                                           \
        const int i = ParameterIndex(id, AnimatorControllerParameterType::Kind, IdText(id));           \
        return i >= 0 ? runtime_->parameters[static_cast<size_t>(i)].Member : CppType{};               \
    }                                                                                                  \
    CppType Animator::Getter(std::string_view name) const {                                            \
        const int i = ParameterIndex(StringToHash(name), AnimatorControllerParameterType::Kind, name); \
        return i >= 0 ? runtime_->parameters[static_cast<size_t>(i)].Member : CppType{};               \
    }

ENGINE_ANIMATOR_PARAMETER(SetFloat, GetFloat, float, Float, f)
ENGINE_ANIMATOR_PARAMETER(SetInteger, GetInteger, int, Int, i)
ENGINE_ANIMATOR_PARAMETER(SetBool, GetBool, bool, Bool, b)
#undef ENGINE_ANIMATOR_PARAMETER

void Animator::SetTrigger(int id) {
    if (runtime_->needsReset && isActiveAndEnabled()) Bind();
    const int i = ParameterIndex(id, AnimatorControllerParameterType::Trigger, IdText(id));
    // The trigger stays set until a transition with a condition on it is taken, ResetTrigger
    // clears it or Bind restores the default.
    if (i >= 0) runtime_->parameters[static_cast<size_t>(i)].b = true;
}
void Animator::SetTrigger(std::string_view name) {
    if (runtime_->needsReset && isActiveAndEnabled()) Bind();
    const int i = ParameterIndex(StringToHash(name), AnimatorControllerParameterType::Trigger, name);
    if (i >= 0) runtime_->parameters[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(int id) {
    const int i = ParameterIndex(id, AnimatorControllerParameterType::Trigger, IdText(id));
    if (i >= 0) runtime_->parameters[static_cast<size_t>(i)].b = false;
}
void Animator::ResetTrigger(std::string_view name) {
    const int i = ParameterIndex(StringToHash(name), AnimatorControllerParameterType::Trigger, name);
    if (i >= 0) runtime_->parameters[static_cast<size_t>(i)].b = false;
}

int Animator::parameterCount() const {
    return runtime_->compiled ? static_cast<int>(runtime_->compiled->parameters.size()) : 0;
}

// ---- play requests ---------------------------------------------------------------------------

void Animator::RequestPlay(int stateHash, std::string_view label, int layer, float time, bool crossFade,
                           float duration, bool fixedDuration) {
    if (!isActiveAndEnabled()) return;  // an inactive animator plays nothing
    if (!controller_) {
        Debug::LogWarning("Animator is not playing an AnimatorController", this);
        return;
    }
    // Bind has to run before the request is queued, since it clears the queue; left to Evaluate,
    // the reset would drop this request.
    if (runtime_->needsReset || !runtime_->compiled) Bind();
    const auto& layers = runtime_->compiled->layers;
    if (layer >= static_cast<int>(layers.size()) || layer < -1) {
        Debug::LogWarning("Animator: invalid layer index " + std::to_string(layer), this);
        return;
    }
    int state = -1;
    // Layer -1 searches from layer 0 up and takes the first that knows the state; a given layer is
    // searched alone. For a state found in layer 2, layer changes from -1 to 2, so the queued
    // request carries a real index.
    for (int li = layer < 0 ? 0 : layer; li < static_cast<int>(layers.size()); ++li) {
        auto it = layers[static_cast<size_t>(li)].stateByHash.find(stateHash);
        if (it != layers[static_cast<size_t>(li)].stateByHash.end()) {
            state = it->second;
            layer = li;
            break;
        }
        if (layer >= 0) break;
    }
    if (state < 0) {
        Debug::LogWarning("Animator: state '" + std::string(label) + "' could not be found", this);
        return;
    }
    runtime_->pending.push_back({layer, state, crossFade, fixedDuration, time, duration});
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    RequestPlay(StringToHash(stateName), stateName, layer, normalizedTime, false, 0, false);
}
void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    RequestPlay(stateNameHash, IdText(stateNameHash), layer, normalizedTime, false, 0, false);
}
// duration is a fraction of the current state's length and offset a fraction of the target's. The
// FixedTime variants pass true as the last argument and take seconds for both.
void Animator::CrossFade(std::string_view stateName, float duration, int layer, float offset) {
    RequestPlay(StringToHash(stateName), stateName, layer, offset, true, duration, false);
}
void Animator::CrossFade(int stateNameHash, float duration, int layer, float offset) {
    RequestPlay(stateNameHash, IdText(stateNameHash), layer, offset, true, duration, false);
}
void Animator::CrossFadeInFixedTime(std::string_view stateName, float duration, int layer, float offset) {
    RequestPlay(StringToHash(stateName), stateName, layer, offset, true, duration, true);
}
void Animator::CrossFadeInFixedTime(int stateNameHash, float duration, int layer, float offset) {
    RequestPlay(stateNameHash, IdText(stateNameHash), layer, offset, true, duration, true);
}

// ---- state queries ---------------------------------------------------------------------------

namespace {

AnimatorStateInfo Info(const detail::CompiledLayer& layer, const Playback& p,
                       const std::vector<ParameterValue>& values) {
    AnimatorStateInfo info;
    if (p.state < 0) return info;
    const auto& s = layer.states[static_cast<size_t>(p.state)];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    info.length = static_cast<float>(s.clip.length);
    // Not wrapped: 3 s into a looping 2 s clip gives 1.5, one full pass plus half of the second.
    info.normalizedTime = static_cast<float>(p.time / s.clip.length);
    info.speed = s.speed;
    info.speedMultiplier = s.speedParameter >= 0 ? values[static_cast<size_t>(s.speedParameter)].f : 1.0f;
    info.tagHash = s.tagHash;
    info.loop = s.clip.loop;
    return info;
}

}  // namespace

// During a transition this is still the state being left; the destination becomes current when the
// blend completes.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const Runtime& r = *runtime_;
    if (!r.compiled || layer < 0 || layer >= static_cast<int>(r.layers.size())) {
        Debug::LogWarning("Animator: invalid layer index " + std::to_string(layer), this);
        return {};
    }
    const auto li = static_cast<size_t>(layer);
    return Info(r.compiled->layers[li], r.layers[li].current, r.parameters);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    const Runtime& r = *runtime_;
    if (!r.compiled || layer < 0 || layer >= static_cast<int>(r.layers.size())) {
        Debug::LogWarning("Animator: invalid layer index " + std::to_string(layer), this);
        return {};
    }
    const auto li = static_cast<size_t>(layer);
    // next may still hold the destination of a finished transition, so the flag decides.
    if (!r.layers[li].inTransition) return {};
    return Info(r.compiled->layers[li], r.layers[li].next, r.parameters);
}

bool Animator::IsInTransition(int layer) const {
    const Runtime& r = *runtime_;
    return layer >= 0 && layer < static_cast<int>(r.layers.size()) &&
           r.layers[static_cast<size_t>(layer)].inTransition;
}

bool Animator::HasState(int layer, int stateId) const {
    const Runtime& r = *runtime_;
    if (!r.compiled || layer < 0 || layer >= static_cast<int>(r.compiled->layers.size())) return false;
    return r.compiled->layers[static_cast<size_t>(layer)].stateByHash.count(stateId) > 0;
}

int Animator::layerCount() const {
    return static_cast<int>(runtime_->layers.size());
}

std::string Animator::GetLayerName(int layer) const {
    const Runtime& r = *runtime_;
    if (!r.compiled || layer < 0 || layer >= static_cast<int>(r.compiled->layers.size())) return "";
    return r.compiled->layers[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    const Runtime& r = *runtime_;
    if (!r.compiled) return -1;
    for (size_t i = 0; i < r.compiled->layers.size(); ++i)
        if (r.compiled->layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    const Runtime& r = *runtime_;
    if (layer < 0 || layer >= static_cast<int>(r.layers.size())) {
        Debug::LogWarning("Animator: invalid layer index " + std::to_string(layer), this);
        return 0;
    }
    return r.layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    Runtime& r = *runtime_;
    if (layer < 0 || layer >= static_cast<int>(r.layers.size())) {
        Debug::LogWarning("Animator: invalid layer index " + std::to_string(layer), this);
        return;
    }
    // The weight of layer 0 is fixed; the call is ignored without a warning.
    if (layer == 0) return;
    r.layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// ---- evaluation ------------------------------------------------------------------------------

namespace {

// If and IfNot read the bool slot, which also holds triggers. Greater and Less are strict and
// compare as float. Equals and NotEqual use the integer slot and cut the threshold to a whole
// number, so 2.9 compares as 2.
bool ConditionHolds(const detail::CompiledCondition& c, const ParameterValue& v,
                    AnimatorControllerParameterType type) {
    using M = AnimatorConditionMode;
    const float value = type == AnimatorControllerParameterType::Int ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
        case M::If:
            return v.b;
        case M::IfNot:
            return !v.b;
        case M::Greater:
            return value > c.threshold;
        case M::Less:
            return value < c.threshold;
        case M::Equals:
            return v.i == static_cast<int>(c.threshold);
        case M::NotEqual:
            return v.i != static_cast<int>(c.threshold);
    }
    return false;
}

// Whether normalised time moving from n0 to n1 reached the exit time: below 1 it recurs every
// pass (k + exitTime), from 1 on it is reached once and stays reached.
bool ExitTimeReached(float exitTime, double n0, double n1) {
    // With exit time 1.5, a state already at 2.0 still passes, so a condition that turns true late
    // can still use the transition.
    if (exitTime >= 1) return n1 >= exitTime;
    if (n1 <= n0) return false;
    // k is the first pass whose exit point is not before n0; the next line skips a point lying
    // exactly on n0, since only points after n0 belong to this step. With exit time 0.75, moving
    // from 0.70 to 0.80 gives k = 0 and the point is reached. From 1.75 to 1.80, k goes from 1 to
    // 2, and 2.75 is not reached.
    double k = std::max(0.0, std::ceil(n0 - exitTime));
    if (k + exitTime <= n0) k += 1;
    return k + exitTime <= n1;
}

}  // namespace

// Steps the animator by hand with the caller's time, still scaled by speed_. Update(0) applies
// waiting requests and can take transitions whose conditions hold, without moving any state's
// time.
void Animator::Update(float deltaTime) {
    Evaluate(deltaTime);
}

void Animator::Evaluate(float deltaTime) {
    if (!isActiveAndEnabled() || !controller_) return;
    Runtime& r = *runtime_;
    if (r.needsReset || !r.compiled) Bind();
    // Held for the whole evaluation: a handler may rebind to another controller meanwhile.
    const std::shared_ptr<const detail::CompiledController> compiled = r.compiled;
    if (!compiled) return;
    // Read after the possible Bind above, which raises it; an earlier value would make this
    // evaluation stop its own callbacks.
    const uint64_t generation = r.generation;

    auto stateLength = [&](size_t layer, int state) {
        return compiled->layers[layer].states[static_cast<size_t>(state)].clip.length;
    };

    // 1. Requests made since the last evaluation, in the order they were made.
    std::vector<Request> pending;
    // Taking the queue leaves r.pending empty, so a Play made by a handler later in this
    // evaluation waits for the next one.
    pending.swap(r.pending);
    for (const Request& q : pending) {
        LayerRuntime& L = r.layers[static_cast<size_t>(q.layer)];
        const auto li = static_cast<size_t>(q.layer);
        const bool noTime = q.time == kNoTime;
        // Lets game code repeat Play("Run") without a time: while Run is current it is not
        // restarted. During a transition this is false, so the same call ends the blend and starts
        // Run at 0.
        const bool alreadyCurrent = L.current.state == q.state && !L.inTransition;
        const double destLength = stateLength(li, q.state);
        if (!q.crossFade) {
            if (noTime && alreadyCurrent) continue;
            L.current = {q.state, noTime ? 0.0 : q.time * destLength, true};
            L.inTransition = false;
            continue;
        }
        if (noTime && alreadyCurrent) continue;
        const double offset = noTime ? 0.0 : (q.fixed ? q.time : q.time * destLength);
        // A relative duration is measured on the state being left: 0.25 of a 2 s state is 0.5 s.
        // The offset above is measured on the destination instead.
        const double duration =
            q.fixed ? q.duration
                    : q.duration * (L.current.state >= 0 ? stateLength(li, L.current.state) : 0.0);
        // A blend without length switches at once, and without a current state there is nothing to
        // blend from.
        if (duration <= 0 || L.current.state < 0) {
            L.current = {q.state, offset, true};
            L.inTransition = false;
        } else {
            // current stays the source. If a transition was already running, its destination is
            // dropped and a new blend starts from the same source.
            L.next = {q.state, offset, true};
            L.inTransition = true;
            L.elapsed = 0;
            L.duration = duration;
        }
    }

    // 2. Advance every layer and take transitions.
    const double step = static_cast<double>(deltaTime) * speed_;
    std::vector<const AnimationEvent*> events;
    events.swap(r.scratch);  // a nested evaluation (from an event handler) finds it empty
    events.clear();
    auto advance = [&](const detail::CompiledState& s, Playback& p) {
        // With step 0.02, state speed 2 and a speed parameter of 0.5, the state moves by 0.02 s. A
        // negative product plays it backwards.
        const double rate =
            s.speed * (s.speedParameter >= 0 ? r.parameters[static_cast<size_t>(s.speedParameter)].f : 1.0f);
        const double from = p.time, to = from + step * rate;
        detail::CollectPassedEvents(s.clip, from, to, p.fresh, events);
        if (to != from) p.fresh = false;
        p.time = to;
        return std::pair<double, double>(from / s.clip.length, to / s.clip.length);
    };
    for (size_t li = 0; li < r.layers.size(); ++li) {
        LayerRuntime& L = r.layers[li];
        const auto& layer = compiled->layers[li];
        if (L.current.state < 0) continue;
        const auto normalised = advance(layer.states[static_cast<size_t>(L.current.state)], L.current);
        const double n0 = normalised.first, n1 = normalised.second;
        if (L.inTransition) {
            advance(layer.states[static_cast<size_t>(L.next.state)], L.next);
            // The absolute value lets a blend finish while the animator runs backwards.
            L.elapsed += std::fabs(step);
            if (L.elapsed >= L.duration) {
                // The playback is copied with its time, so the destination goes on from where the
                // blend left it.
                L.current = L.next;
                L.inTransition = false;
            }
            // No transition is looked for during a blend or in the step that ends it, so a trigger
            // set meanwhile stays set for a later step.
            continue;
        }
        // n0 and n1 are the movement of the current state in this step. The exit time and the
        // conditions must all hold; a transition with neither passes at once.
        auto passes = [&](const detail::CompiledTransition& t) {
            if (t.hasExitTime && !ExitTimeReached(t.exitTime, n0, n1)) return false;
            for (const auto& c : t.conditions) {
                const auto p = static_cast<size_t>(c.parameter);
                if (!ConditionHolds(c, r.parameters[p], compiled->parameters[p].type)) return false;
            }
            return true;
        };
        const detail::CompiledTransition* taken = nullptr;
        // Any-state transitions come first and so win over the state's own. Within a list the
        // first that passes is taken, which makes the list order the priority.
        for (int ti : layer.anyStateTransitions) {
            const auto& t = layer.transitions[static_cast<size_t>(ti)];
            // Without this, a condition that stays true would restart the current state again and
            // again.
            if (t.to == L.current.state && !t.canTransitionToSelf) continue;
            if (passes(t)) {
                taken = &t;
                break;
            }
        }
        if (!taken)
            for (int ti : layer.states[static_cast<size_t>(L.current.state)].transitions) {
                const auto& t = layer.transitions[static_cast<size_t>(ti)];
                if (passes(t)) {
                    taken = &t;
                    break;
                }
            }
        if (!taken) continue;
        // Triggers are consumed by the transition taken; one that was tested and failed leaves
        // them set. Parameters are shared by the layers, so a trigger used up by layer 0 is no
        // longer seen by layer 1 in this step.
        for (const auto& c : taken->conditions)
            if (compiled->parameters[static_cast<size_t>(c.parameter)].type ==
                AnimatorControllerParameterType::Trigger)
                r.parameters[static_cast<size_t>(c.parameter)].b = false;
        // An offset of 0.5 into a 3 s state starts it at 1.5 s. The destination first advances in
        // the next step; no rest of this step is carried over.
        const double offset = taken->offset * stateLength(li, taken->to);
        const double duration =
            taken->hasFixedDuration ? taken->duration : taken->duration * stateLength(li, L.current.state);
        if (duration <= 0) {
            L.current = {taken->to, offset, true};
        } else {
            L.next = {taken->to, offset, true};
            L.inTransition = true;
            L.elapsed = 0;
            L.duration = duration;
        }
    }

    // 3. Callbacks into game code; each may disable, rebind or destroy this animator.
    const Ref<Animator> self(this);
    Callbacks(events, generation, *compiled);
    // A handler may have destroyed the animator, so self is tested before runtime_ is read. The
    // larger buffer is kept for its capacity; its old pointers are cleared before the next use.
    if (self && runtime_->scratch.capacity() < events.capacity()) runtime_->scratch.swap(events);
}

// events and compiled are held by the calling Evaluate, not by the animator, so they stay valid
// even if a handler rebinds or destroys it.
void Animator::Callbacks(const std::vector<const AnimationEvent*>& events, uint64_t generation,
                         const detail::CompiledController& compiled) {
    const Ref<Animator> self(this);
    // self is tested first because the other two tests read members of this object.
    auto stillRunning = [&] { return self && isActiveAndEnabled() && runtime_->generation == generation; };
    GameObject* go = gameObject();
    for (const AnimationEvent* e : events) {
        if (!stillRunning()) return;
        go->SendMessage(e->functionName, detail::EventMessageArg(e->argument));
    }
    if (!stillRunning()) return;
    const runtime::BehaviourCache::List behaviours = runtime_->behaviours.Get(go);
    runtime::CallBehaviours(behaviours, [](MonoBehaviour& mb) { mb.OnAnimatorMove(); });
    for (size_t li = 0; li < compiled.layers.size(); ++li) {
        if (!compiled.layers[li].ikPass) continue;
        if (!stillRunning()) return;
        // Opens the window in which CanSetIK lets the IK setters through; it is closed again after
        // the layer's handlers have run.
        inIKPass_ = true;
        // Counts layers, not frames: two layers with an IK pass add 2 per evaluation.
        ++ik_.passes;
        const int layerIndex = static_cast<int>(li);
        runtime::CallBehaviours(behaviours, [layerIndex](MonoBehaviour& mb) { mb.OnAnimatorIK(layerIndex); });
        if (self) inIKPass_ = false;
    }
}

// ---- bones and IK ----------------------------------------------------------------------------

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    if (!gameObject() || static_cast<size_t>(bone) >= kBoneNames.size()) return nullptr;
    std::string_view name = BoneName(bone);
    // A mapped name replaces the standard one. The loop has no early exit, so for a bone listed
    // twice the last entry would count.
    for (const auto& [b, n] : boneMap_)
        if (b == bone) name = n;
    return FindDescendant(transform(), name);
}

void Animator::MapBone(HumanBodyBones bone, std::string transformName) {
    for (auto& [b, n] : boneMap_)
        if (b == bone) {
            n = std::move(transformName);
            return;
        }
    boneMap_.emplace_back(bone, std::move(transformName));
}

// Guards the IK setters, which write nothing when this returns false. The getters do not ask and
// return the stored values at other times too.
bool Animator::CanSetIK(const char* what) const {
    if (inIKPass_) return true;
    Debug::LogWarning(std::string("Animator.") + what + " is only valid inside OnAnimatorIK", this);
    return false;
}

namespace {
// A goal beyond the fourth ends up at index 3, and so does a negative one, since it turns into a
// huge size_t. ik_.goals therefore needs at least four entries.
size_t GoalIndex(AvatarIKGoal goal) {
    return std::min<size_t>(static_cast<size_t>(goal), 3);
}
}  // namespace

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    if (CanSetIK("SetIKPosition")) ik_.goals[GoalIndex(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    if (CanSetIK("SetIKRotation")) ik_.goals[GoalIndex(goal)].rotation = rotation;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (CanSetIK("SetIKPositionWeight"))
        ik_.goals[GoalIndex(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (CanSetIK("SetIKRotationWeight"))
        ik_.goals[GoalIndex(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetLookAtPosition(const Vector3& position) {
    if (CanSetIK("SetLookAtPosition")) ik_.lookAtPosition = position;
}
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    // One check covers the five values, so a misplaced call gives a single warning and changes
    // none of them.
    if (!CanSetIK("SetLookAtWeight")) return;
    ik_.lookAtWeight = std::clamp(weight, 0.0f, 1.0f);
    ik_.lookAtBodyWeight = std::clamp(bodyWeight, 0.0f, 1.0f);
    ik_.lookAtHeadWeight = std::clamp(headWeight, 0.0f, 1.0f);
    ik_.lookAtEyesWeight = std::clamp(eyesWeight, 0.0f, 1.0f);
    ik_.lookAtClamp = std::clamp(clampWeight, 0.0f, 1.0f);
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return ik_.goals[GoalIndex(goal)].position;
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    return ik_.goals[GoalIndex(goal)].rotation;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return ik_.goals[GoalIndex(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return ik_.goals[GoalIndex(goal)].rotationWeight;
}

}  // namespace engine

// ---- registration ----------------------------------------------------------------------------

namespace {

using engine::Animator;
using engine::Json;

// The bone map is written as {"LeftHand": "Hand_L", ...}.
engine::FieldInfo BoneMapField() {
    engine::FieldInfo f;
    f.name = "boneMap";
    f.cppType = typeid(std::vector<std::pair<engine::HumanBodyBones, std::string>>);
    f.toJson = [](const void* obj, const engine::ReferenceResolver*) {
        Json j = Json::object();
        for (const auto& [bone, name] : static_cast<const Animator*>(obj)->boneMap())
            j[engine::BoneName(bone)] = name;
        return j;
    };
    f.fromJson = [](void* obj, const Json& j, const engine::ReferenceResolver*) {
        engine::runtime::RequireObject(j, "a bone map");
        // Built aside first: an unknown bone name or a value that is not a string throws before
        // set_boneMap runs, leaving the animator's map as it was.
        std::vector<std::pair<engine::HumanBodyBones, std::string>> map;
        for (auto it = j.begin(); it != j.end(); ++it)
            map.emplace_back(Json(it.key()).get<engine::HumanBodyBones>(), it.value().get<std::string>());
        static_cast<Animator*>(obj)->set_boneMap(std::move(map));
    };
    f.copy = [](void* dst, const void* src, const engine::ObjectRemap&) {
        static_cast<Animator*>(dst)->set_boneMap(static_cast<const Animator*>(src)->boneMap());
    };
    return f;
}

}  // namespace

ENGINE_REGISTER(engine::Animator, "Engine.Animator", engine::Behaviour) {
    using engine::runtime::PropertyField;
    // The lambdas convert between the Ref that the field uses and the raw pointer of the setter;
    // the unary plus turns them into function pointers. Writing the field goes through the setter
    // and so binds at once.
    type.fields.push_back(PropertyField<Animator, engine::Ref<engine::AnimatorController>>(
        "runtimeAnimatorController",
        +[](const Animator* a) {
            return engine::Ref<engine::AnimatorController>(a->runtimeAnimatorController());
        },
        +[](Animator* a, engine::Ref<engine::AnimatorController> c) {
            a->set_runtimeAnimatorController(c.get());
        }));
    type.fields.push_back(PropertyField<Animator, bool>("applyRootMotion", &Animator::applyRootMotion,
                                                        &Animator::set_applyRootMotion));
    type.fields.push_back(PropertyField<Animator, engine::AnimatorUpdateMode>(
        "updateMode", &Animator::updateMode, &Animator::set_updateMode));
    type.fields.push_back(PropertyField<Animator, engine::AnimatorCullingMode>(
        "cullingMode", &Animator::cullingMode, &Animator::set_cullingMode));
    type.fields.push_back(PropertyField<Animator, bool>("keepAnimatorStateOnDisable",
                                                        &Animator::keepAnimatorStateOnDisable,
                                                        &Animator::set_keepAnimatorStateOnDisable));
    type.fields.push_back(BoneMapField());
}
