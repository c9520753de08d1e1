// The engine's clocks. Sums are kept in double so that long sessions and the fixed-step catch-up
// compare exactly; the public getters hand out float as game code expects.
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/diag/Debug.h"

namespace engine {

namespace {

// Weight of the newest frame in the smoothed delta.
constexpr double kSmoothing = 0.2;
// Rounding slack when fixed time catches up with frame time (far below any sensible step).
constexpr double kFixedSlack = 1e-6;

// Holds the whole state of the clocks. Time sums and deltas are double, while the settings game
// code can change stay float. The initializers are also the values that Reset returns to.
struct Clocks {
    double time = 0, deltaTime = 0;
    double unscaledTime = 0, unscaledDeltaTime = 0;
    double realtime = 0;
    double fixedTime = 0;
    double smoothDeltaTime = 0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

// A function-local static, built on first use, so code running during static initialization can
// read the clocks too.
Clocks& clocks() {
    static Clocks c;
    return c;
}

bool Positive(float v) {
    return std::isfinite(v) && v > 0.0f;
}

}  // namespace

// Inside a fixed step this reports fixedTime, so code shared by frame and fixed updates reads the
// clock that drives it. deltaTime switches on the same flag.
float Time::time() {
    return static_cast<float>(clocks().inFixedStep ? clocks().fixedTime : clocks().time);
}
float Time::deltaTime() {
    return clocks().inFixedStep ? clocks().fixedDeltaTime : static_cast<float>(clocks().deltaTime);
}
float Time::unscaledTime() {
    return static_cast<float>(clocks().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(clocks().unscaledDeltaTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(clocks().realtime);
}
double Time::realtimeSinceStartupAsDouble() {
    return clocks().realtime;
}
float Time::timeScale() {
    return clocks().timeScale;
}

// Zero is accepted and pauses the game: scaled time stops, so no new fixed steps fall due, while
// the unscaled and realtime clocks run on. A rejected value leaves the old scale in force.
void Time::set_timeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Debug::LogError("Time.timeScale must be zero or more; " + std::to_string(scale) + " ignored");
        return;
    }
    clocks().timeScale = scale;
}

float Time::fixedDeltaTime() {
    return clocks().fixedDeltaTime;
}
// The step has to stay above zero because the catch-up advances fixedTime by it; a zero step would
// leave FixedStepDue true forever.
void Time::set_fixedDeltaTime(float step) {
    if (!Positive(step)) {
        Debug::LogError("Time.fixedDeltaTime must be more than zero; " + std::to_string(step) + " ignored");
        return;
    }
    clocks().fixedDeltaTime = step;
}
float Time::fixedTime() {
    return static_cast<float>(clocks().fixedTime);
}

float Time::maximumDeltaTime() {
    return clocks().maximumDeltaTime;
}
void Time::set_maximumDeltaTime(float cap) {
    if (!Positive(cap)) {
        Debug::LogError("Time.maximumDeltaTime must be more than zero; " + std::to_string(cap) + " ignored");
        return;
    }
    clocks().maximumDeltaTime = cap;
}

int Time::frameCount() {
    return clocks().frameCount;
}
float Time::smoothDeltaTime() {
    return static_cast<float>(clocks().smoothDeltaTime);
}
int Time::targetFrameRate() {
    return clocks().targetFrameRate;
}
void Time::set_targetFrameRate(int fps) {
    clocks().targetFrameRate = fps;
}
bool Time::inFixedTimeStep() {
    return clocks().inFixedStep;
}

// Advances the clocks by one frame and must run before the fixed steps of that frame, since
// FixedStepDue compares against the time set here. A bad delta counts as zero but still counts as
// a frame.
void Time::BeginFrame(float realDelta) {
    Clocks& c = clocks();
    if (!std::isfinite(realDelta) || realDelta < 0.0f) {
        Debug::LogError("Time: frame delta " + std::to_string(realDelta) + " is not a duration; 0 used");
        realDelta = 0.0f;
    }
    c.inFixedStep = false;
    ++c.frameCount;
    c.realtime += realDelta;
    c.unscaledDeltaTime = realDelta;
    c.unscaledTime += realDelta;
    // The cap applies after scaling and only to scaled time, which bounds the catch-up. With the
    // defaults, a first frame of 0.5 s adds about 0.333 s, so 16 steps of 0.02 s run instead of
    // 25.
    c.deltaTime =
        std::min(static_cast<double>(realDelta) * c.timeScale, static_cast<double>(c.maximumDeltaTime));
    c.time += c.deltaTime;
    // The first frame seeds the average, which would otherwise climb slowly from zero.
    c.smoothDeltaTime =
        c.frameCount == 1 ? c.deltaTime : c.smoothDeltaTime + (c.deltaTime - c.smoothDeltaTime) * kSmoothing;
}

// Meant as a loop condition: while true, call BeginFixedStep, run the step, then EndFixedStep.
// Time short of a full step stays as the gap between the two clocks and carries over to later
// frames.
bool Time::FixedStepDue() {
    const Clocks& c = clocks();
    return c.fixedTime + c.fixedDeltaTime <= c.time + kFixedSlack;
}

// fixedTime moves before the step runs, so code in the step sees the time at the step's end.
void Time::BeginFixedStep() {
    Clocks& c = clocks();
    c.fixedTime += c.fixedDeltaTime;
    c.inFixedStep = true;
}

void Time::EndFixedStep() {
    clocks().inFixedStep = false;
}

void Time::Reset() {
    clocks() = Clocks{};
}

}  // namespace engine
