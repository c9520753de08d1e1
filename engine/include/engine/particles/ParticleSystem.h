// ParticleSystem: a headless emitter. It keeps each live particle's birth time and lifetime (no
// positions), so its particle count follows from the emission rate, the bursts and the
// lifetimes. It emits for `duration` seconds (again and again when looping); once it has stopped
// emitting and its last particle has died it runs its stop action: deactivate its object,
// destroy it, or call OnParticleSystemStopped on the object's behaviours. The particle system
// advances every live system once per frame after Update, on scaled time unless the main module
// says otherwise. Owned by its game object.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSystemCurveMode { Constant = 0, TwoConstants = 3 };
enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// A value that is either a constant or drawn between two constants.
struct MinMaxCurve {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constantMin = 0;
    float constantMax = 0;

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}
    MinMaxCurve(float min, float max)
        : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}

    float constant() const { return constantMax; }
    void set_constant(float v) {
        mode = ParticleSystemCurveMode::Constant;
        constantMin = constantMax = v;
    }
    // `t` in 0..1 picks between the two constants.
    float Evaluate(float t) const {
        return mode == ParticleSystemCurveMode::Constant ? constantMax
                                                         : constantMin + (constantMax - constantMin) * t;
    }
};

struct ParticleSystemBurst {
    float time = 0;  // seconds into each emission cycle
    MinMaxCurve count = 30;
    int cycleCount = 1;  // 0 repeats for the whole cycle
    float repeatInterval = 0.01f;
    float probability = 1;  // chance that each cycle of the burst emits

    ParticleSystemBurst() = default;
    ParticleSystemBurst(float t, float c) : time(t), count(c) {}
    ParticleSystemBurst(float t, float minCount, float maxCount) : time(t), count(minCount, maxCount) {}
    ParticleSystemBurst(float t, float c, int cycles, float interval)
        : time(t), count(c), cycleCount(cycles), repeatInterval(interval) {}

    int minCount() const {
        return static_cast<int>(count.mode == ParticleSystemCurveMode::Constant ? count.constantMax
                                                                                : count.constantMin);
    }
    int maxCount() const { return static_cast<int>(count.constantMax); }
};

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        MinMaxCurve startLifetime = 5;
        MinMaxCurve startSpeed = 5;
        MinMaxCurve startSize = 1;
        Color startColor = Color::white;
        int maxParticles = 1000;
        bool playOnAwake = true;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
        bool useUnscaledTime = false;
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime = 10;     // particles per second
        MinMaxCurve rateOverDistance = 0;  // particles per unit the object moves
        std::vector<ParticleSystemBurst> bursts;

        int burstCount() const { return static_cast<int>(bursts.size()); }
        ParticleSystemBurst GetBurst(int index) const { return bursts.at(static_cast<size_t>(index)); }
        void SetBurst(int index, const ParticleSystemBurst& b);
        void SetBursts(std::vector<ParticleSystemBurst> list) { bursts = std::move(list); }
    };

    ParticleSystem();
    ~ParticleSystem() override;

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }

    // "withChildren" also reaches the systems on active objects below this one.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // New particles at once, playing or not.
    void Emit(int count);
    // Runs `t` seconds at once, then holds (paused). `restart` clears and starts from time 0.
    void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Not playing, not paused, and no particle left.
    bool isStopped() const { return !playing_ && !paused_ && !stopping_ && particles_.empty(); }
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return static_cast<float>(time_); }  // seconds into the current cycle
    void set_time(float t);
    uint32_t randomSeed() const { return randomSeed_; }
    void set_randomSeed(uint32_t seed) { randomSeed_ = seed; }

    // Serialised state (type registry).
    void set_main(const MainModule& m) { main_ = m; }
    void set_emission(const EmissionModule& e) { emission_ = e; }

    // Engine-internal: one step by the frame's delta (scaled or unscaled, as the main module says).
    void Step(double deltaTime);

    // What a display draws of the live particles: each flies from the system's position along a
    // direction of its own (fixed by its birth, spread over the upper half-sphere) at the middle
    // of the start speed, shrinking and fading over its life, in the start colour.
    struct ParticleView {
        Vector3 position;
        float size = 0;
        Color color;
    };
    void AppendParticleViews(std::vector<ParticleView>& out) const;
    // The views of every system in play (engine-internal: the screen's picture).
    static void AppendAllParticleViews(std::vector<ParticleView>& out);

protected:
    void OnAttached() override;
    void OnComponentEnabledChanged(bool enabled) override;
    void OnBeforeDestroy() override;

private:
    struct Particle {
        double birth;  // on the system's own clock
        float lifetime;
    };
    std::vector<ParticleSystem*> Family(bool withChildren);
    // False when the system is full: it then makes room at most once per step (see roomClock_).
    bool EmitAt(double clock);
    void Prune(double clock);
    int MaxEmits() const { return std::max(main_.maxParticles, 0); }
    void EmitOverCycle(double from, double to, bool includeFrom);
    void RunStopAction();
    void ResetPlayback();

    MainModule main_;
    EmissionModule emission_;
    uint32_t randomSeed_ = 0;

    RandomSource random_;
    std::vector<Particle> particles_;
    // When the running step ends; a full system drops the particles dead by then, once a step.
    double roomClock_ = 0;
    bool madeRoom_ = false;
    double clock_ = 0;  // seconds since the system was made, while not paused
    double time_ = 0;   // seconds into the current emission cycle
    double rateCarry_ = 0, distanceCarry_ = 0;
    Vector3 lastPosition_ = Vector3::zero;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool stopping_ = false;  // stopped by code; the stop action waits for the last particle
    bool freshCycle_ = false;
};

// The drawing side of a particle system: a renderer (materials, sorting, enabled) that draws no
// mesh headless, so its bounds are a point at its object.
enum class ParticleSystemRenderMode {
    Billboard = 0,
    Stretch = 1,
    HorizontalBillboard = 2,
    VerticalBillboard = 3,
    Mesh = 4,
    None = 5
};

class ParticleSystemRenderer final : public Renderer {
public:
    ParticleSystemRenderMode renderMode() const { return renderMode_; }
    void set_renderMode(ParticleSystemRenderMode mode) { renderMode_ = mode; }

private:
    ParticleSystemRenderMode renderMode_ = ParticleSystemRenderMode::Billboard;
};

void to_json(nlohmann::ordered_json& j, ParticleSystemSimulationSpace v);
void from_json(const nlohmann::ordered_json& j, ParticleSystemSimulationSpace& v);
void to_json(nlohmann::ordered_json& j, ParticleSystemScalingMode v);
void from_json(const nlohmann::ordered_json& j, ParticleSystemScalingMode& v);
void to_json(nlohmann::ordered_json& j, ParticleSystemStopAction v);
void from_json(const nlohmann::ordered_json& j, ParticleSystemStopAction& v);
void to_json(nlohmann::ordered_json& j, ParticleSystemRenderMode m);
void from_json(const nlohmann::ordered_json& j, ParticleSystemRenderMode& m);
void to_json(nlohmann::ordered_json& j, const MinMaxCurve& c);
void from_json(const nlohmann::ordered_json& j, MinMaxCurve& c);
void to_json(nlohmann::ordered_json& j, const ParticleSystemBurst& b);
void from_json(const nlohmann::ordered_json& j, ParticleSystemBurst& b);
void to_json(nlohmann::ordered_json& j, const ParticleSystem::MainModule& m);
void from_json(const nlohmann::ordered_json& j, ParticleSystem::MainModule& m);
void to_json(nlohmann::ordered_json& j, const ParticleSystem::EmissionModule& e);
void from_json(const nlohmann::ordered_json& j, ParticleSystem::EmissionModule& e);

}  // namespace engine
