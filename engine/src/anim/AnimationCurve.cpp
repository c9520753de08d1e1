// Curve evaluation: wrap the time into the keyed range, find the segment, then cubic Hermite with
// the left key's out-slope and the right key's in-slope scaled by the segment length.
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "anim/RuntimeSupport.h"

namespace engine {

namespace {

// The JSON spellings of the modes, handed to ENGINE_ENUM_JSON at the end of the file; changing a
// text breaks saved curves that use it.
const runtime::EnumNames<WrapMode> kWrapNames{{{WrapMode::Default, "Default"},
                                               {WrapMode::Clamp, "Clamp"},
                                               {WrapMode::Loop, "Loop"},
                                               {WrapMode::PingPong, "PingPong"},
                                               {WrapMode::ClampForever, "ClampForever"}}};

// Maps a time outside the keyed range back into it. Over a range of 1 to 3, Loop turns 0.5 into
// 2.5; over 0 to 2, PingPong turns 3 into 1. The other modes clamp to the nearer end.
float Wrap(float t, float start, float end, WrapMode mode) {
    const float span = end - start;
    if (span <= 0) return start;
    if (mode == WrapMode::Loop) {
        float r = std::fmod(t - start, span);
        // fmod keeps the sign of its first argument, so a time before start gives a negative
        // remainder that has to be moved up by one span.
        if (r < 0) r += span;
        return start + r;
    }
    if (mode == WrapMode::PingPong) {
        float r = std::fmod(t - start, 2 * span);
        if (r < 0) r += 2 * span;
        return start + (r <= span ? r : 2 * span - r);
    }
    return std::clamp(t, start, end);
}

float Hermite(const Keyframe& a, const Keyframe& b, float t) {
    const float dt = b.time - a.time;
    if (dt <= 0) return a.value;
    // An infinite tangent marks a stepped segment: the left value holds until the next key.
    // Without this test the infinity would spread into the sum below.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // The tangents are slopes per unit of time, so they are multiplied by dt to fit s, which runs
    // from 0 to 1. For keys (0, 0) and (2, 10) with both slopes 5, time 1 gives 0 + 1.25 + 5 -
    // 1.25 = 5.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// JSON has no infinity literal, so infinite tangents are written as strings, which ReadTangent
// turns back.
Json TangentJson(float v) {
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
}

float ReadTangent(const Json& j) {
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        throw std::invalid_argument("a tangent must be a number, \"Infinity\" or \"-Infinity\"");
    }
    return j.get<float>();
}

}  // namespace

bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent &&
           a.outTangent == b.outTangent;
}

bool operator==(const AnimationCurve& a, const AnimationCurve& b) {
    return a.keys_ == b.keys_ && a.preWrap_ == b.preWrap_ && a.postWrap_ == b.postWrap_;
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    set_keys(std::move(keys));
}

void AnimationCurve::set_keys(std::vector<Keyframe> keys) {
    // Evaluate and AddKey use binary search, so keys_ must stay sorted by time. The sort is
    // stable: keys of equal time keep their given order, which decides the values on either side
    // of such a jump.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below, so the curve shrinks to one key and valueEnd is
    // dropped.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // Inner slopes equal to the chord's slope make the cubic a straight line. The outer slopes
    // have no effect, as Evaluate does not extrapolate.
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, 0), Keyframe(timeEnd, valueEnd, 0, 0)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (keys_.size() == 1) return keys_.front().value;
    const float start = keys_.front().time, end = keys_.back().time;
    if (time < start) time = Wrap(time, start, end, preWrap_);
    if (time > end) time = Wrap(time, start, end, postWrap_);
    // NaN passes both comparisons above, and Loop or PingPong turn an infinite time into NaN; such
    // times give the last value.
    if (!std::isfinite(time)) return keys_.back().value;
    // The first key strictly after the time; its predecessor starts the segment.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys_.end()) return keys_.back().value;
    if (next == keys_.begin()) return keys_.front().value;
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // A second key at the same time is refused with -1 and the curve stays unchanged; otherwise
    // the result is the new key's index.
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe(time, value));
    if (index < 0) return index;
    // Smooth: the slope between the neighbours; flat at either end of the curve.
    const size_t i = static_cast<size_t>(index);
    float slope = 0;
    // Between keys (0, 0) and (2, 10), a key added at time 1 gets slope (10 - 0) / (2 - 0) = 5,
    // whatever its own value. The neighbours' tangents are left alone.
    if (i > 0 && i + 1 < keys_.size())
        slope = (keys_[i + 1].value - keys_[i - 1].value) / (keys_[i + 1].time - keys_[i - 1].time);
    keys_[i].inTangent = keys_[i].outTangent = slope;
    return index;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || static_cast<size_t>(index) >= keys_.size())
        throw std::out_of_range("AnimationCurve::RemoveKey: no key " + std::to_string(index));
    keys_.erase(keys_.begin() + index);
}

void to_json(Json& j, const Keyframe& key) {
    j = Json{{"time", key.time},
             {"value", key.value},
             {"inTangent", TangentJson(key.inTangent)},
             {"outTangent", TangentJson(key.outTangent)}};
}

void from_json(const Json& j, Keyframe& key) {
    runtime::RequireObject(j, "a keyframe");
    runtime::ReadKey(j, "time", key.time);
    runtime::ReadKey(j, "value", key.value);
    if (auto it = j.find("inTangent"); it != j.end()) key.inTangent = ReadTangent(*it);
    if (auto it = j.find("outTangent"); it != j.end()) key.outTangent = ReadTangent(*it);
}

void to_json(Json& j, const AnimationCurve& curve) {
    j = Json{
        {"keys", curve.keys()}, {"preWrapMode", curve.preWrapMode()}, {"postWrapMode", curve.postWrapMode()}};
}

void from_json(const Json& j, AnimationCurve& curve) {
    runtime::RequireObject(j, "a curve");
    // Goes through set_keys, so keys stored out of order are sorted. Entries that are absent leave
    // the curve's present values in place.
    if (auto it = j.find("keys"); it != j.end()) curve.set_keys(it->get<std::vector<Keyframe>>());
    if (auto it = j.find("preWrapMode"); it != j.end()) curve.set_preWrapMode(it->get<WrapMode>());
    if (auto it = j.find("postWrapMode"); it != j.end()) curve.set_postWrapMode(it->get<WrapMode>());
}

ENGINE_ENUM_JSON(WrapMode, kWrapNames)

}  // namespace engine
