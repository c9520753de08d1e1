// AnimationCurve: a value over time given by keyframes with tangents, evaluated with cubic Hermite
// segments, and what it does before its first and after its last key (clamp, loop, ping-pong).
// A plain value with no clock and no owner; authored data writes it as
// {"keys": [{"time", "value", "inTangent", "outTangent"}], "preWrapMode", "postWrapMode"}.
#pragma once

#include <nlohmann/json_fwd.hpp>  // the JSON forms are declared here, defined in the source
#include <vector>

namespace engine {

enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per second) leaving the key to the left and to the right; an infinite slope
    // holds the previous key's value until the next key (a step).
    float inTangent = 0;
    float outTangent = 0;

    Keyframe() = default;
    Keyframe(float t, float v) : time(t), value(v) {}
    Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends, smooth in between.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 without keys; the key's value with one key.
    float Evaluate(float time) const;

    // Inserts a key in time order and returns its index, or -1 when a key already sits at that
    // time. The (time, value) form gives the new key smooth tangents from its neighbours.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    void set_keys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_.at(static_cast<size_t>(index)); }

    WrapMode preWrapMode() const { return preWrap_; }
    void set_preWrapMode(WrapMode mode) { preWrap_ = mode; }
    WrapMode postWrapMode() const { return postWrap_; }
    void set_postWrapMode(WrapMode mode) { postWrap_ = mode; }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&);

private:
    std::vector<Keyframe> keys_;  // sorted by time
    WrapMode preWrap_ = WrapMode::Clamp;
    WrapMode postWrap_ = WrapMode::Clamp;
};

bool operator==(const Keyframe& a, const Keyframe& b);

// JSON forms (field serialisation and authored data). Infinite tangents are written as the texts
// "Infinity" / "-Infinity".
void to_json(nlohmann::ordered_json& j, const Keyframe& key);
void from_json(const nlohmann::ordered_json& j, Keyframe& key);
void to_json(nlohmann::ordered_json& j, const AnimationCurve& curve);
void from_json(const nlohmann::ordered_json& j, AnimationCurve& curve);
void to_json(nlohmann::ordered_json& j, WrapMode mode);
void from_json(const nlohmann::ordered_json& j, WrapMode& mode);

}  // namespace engine
