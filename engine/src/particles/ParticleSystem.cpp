// Particle bookkeeping without positions: a step walks the emission cycle(s) it covers, placing
// each particle emitted by the rate at the exact moment the rate reaches it and each burst at its
// time, then drops the particles whose lifetime has run out. A system that has stopped emitting
// and has no particle left has stopped, and runs its stop action.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "anim/RuntimeSupport.h"
#include "engine/diag/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathJson.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Cycles shorter than this would make a long step walk a great many of them.
constexpr double kShortestCycle = 0.05;

// Drives the listed systems from the engine's update. The time source is chosen per system, so one
// using unscaled time keeps its own pace when scaled time slows or stands still.
class ParticleRuntime final : public EngineSystem {
public:
    int order() const override { return 200; }
    void OnUpdate() override {
        const double scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
        systems.ForEach([&](ParticleSystem* p) { p->Step(p->main().useUnscaledTime ? unscaled : scaled); });
    }
    runtime::ActiveList<ParticleSystem> systems;
};

// Built on first call, so it exists no matter which system attaches or is enabled first; the list
// in it is shared by the whole file.
ParticleRuntime& Runtime() {
    static ParticleRuntime runtime;
    return runtime;
}

const runtime::EnumNames<ParticleSystemSimulationSpace> kSpaces{
    {{ParticleSystemSimulationSpace::Local, "Local"}, {ParticleSystemSimulationSpace::World, "World"}}};
const runtime::EnumNames<ParticleSystemScalingMode> kScaling{
    {{ParticleSystemScalingMode::Hierarchy, "Hierarchy"},
     {ParticleSystemScalingMode::Local, "Local"},
     {ParticleSystemScalingMode::Shape, "Shape"}}};
const runtime::EnumNames<ParticleSystemStopAction> kStopActions{
    {{ParticleSystemStopAction::None, "None"},
     {ParticleSystemStopAction::Disable, "Disable"},
     {ParticleSystemStopAction::Destroy, "Destroy"},
     {ParticleSystemStopAction::Callback, "Callback"}}};
const runtime::EnumNames<ParticleSystemRenderMode> kRenderModes{
    {{ParticleSystemRenderMode::Billboard, "Billboard"},
     {ParticleSystemRenderMode::Stretch, "Stretch"},
     {ParticleSystemRenderMode::HorizontalBillboard, "HorizontalBillboard"},
     {ParticleSystemRenderMode::VerticalBillboard, "VerticalBillboard"},
     {ParticleSystemRenderMode::Mesh, "Mesh"},
     {ParticleSystemRenderMode::None, "None"}}};

}  // namespace

// Writing past the end grows the list, and the gap is filled with default bursts: index 3 on an
// empty list leaves four entries, the first three default. A negative index is ignored.
void ParticleSystem::EmissionModule::SetBurst(int index, const ParticleSystemBurst& b) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= bursts.size()) bursts.resize(static_cast<size_t>(index) + 1);
    bursts[static_cast<size_t>(index)] = b;
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

// Since no position is stored, this derives one from the age: a straight flight from the system's
// current position at the mean start speed. Size and opacity fall with the used share of the
// lifetime, so at half life a particle has 75% of its size and 50% of its alpha.
void ParticleSystem::AppendParticleViews(std::vector<ParticleView>& out) const {
    if (particles_.empty() || !transform()) return;
    const Vector3 origin = transform()->position();
    const float speed = (main_.startSpeed.constantMin + main_.startSpeed.constantMax) * 0.5f;
    const float size = (main_.startSize.constantMin + main_.startSize.constantMax) * 0.5f;
    for (const Particle& p : particles_) {
        const float age = static_cast<float>(clock_ - p.birth);
        // A lifetime of zero counts as fully used, which avoids dividing by it.
        const float life = p.lifetime > 0 ? std::clamp(age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        // A direction from the birth time's bits: the same particle flies the same way each frame.
        uint64_t bits = 0;
        std::memcpy(&bits, &p.birth, sizeof bits);
        // Birth times close together differ in few bits; the mixing spreads those differences into
        // the low 32 bits, which are the ones read below.
        bits ^= bits >> 33, bits *= 0xff51afd7ed558ccdULL, bits ^= bits >> 33, bits *= 0xc4ceb9fe1a85ec53ULL;
        const float a = static_cast<float>(bits & 0xffff) / 65535.0f * 6.2831855f;
        // The low 16 bits choose the angle around the vertical axis and the next 16 the upward
        // part, from 0.3 to 1, so particles rise. The side part is sized to give the direction
        // length 1, which keeps speed * age the true distance.
        const float up = 0.3f + 0.7f * static_cast<float>((bits >> 16) & 0xffff) / 65535.0f;
        const float side = std::sqrt(std::max(0.0f, 1.0f - up * up));
        const Vector3 dir(std::cos(a) * side, up, std::sin(a) * side);
        Color color = main_.startColor;
        color.a *= 1.0f - life;
        out.push_back({origin + dir * (speed * age), size * (1.0f - 0.5f * life), color});
    }
}

// Walks the runtime's list, which a system leaves when it is disabled, so disabled systems add no
// views.
void ParticleSystem::AppendAllParticleViews(std::vector<ParticleView>& out) {
    Runtime().systems.ForEach([&](ParticleSystem* p) { p->AppendParticleViews(out); });
}

// Puts this system first and skips it in the search result, so a command such as Play or Simulate
// acts on it once.
std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    std::vector<ParticleSystem*> out{this};
    if (withChildren && gameObject())
        for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>())
            if (p != this) out.push_back(p);
    return out;
}

// Starts a cycle from its beginning. Reseeding makes the random sequence repeat from run to run,
// and taking the current position keeps earlier movement from counting as travel. The clock is
// left alone because live particles' ages are measured against it.
void ParticleSystem::ResetPlayback() {
    time_ = 0;
    rateCarry_ = distanceCarry_ = 0;
    freshCycle_ = true;
    random_.InitState(static_cast<int>(randomSeed_));
    if (gameObject()) lastPosition_ = transform()->position();
}

// A paused system that was still playing resumes where it was. One that is playing is left
// untouched, even if its emission has ended and it only waits for its last particles; otherwise
// playback starts afresh, with leftover particles kept.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) {
        if (p->paused_) {
            p->paused_ = false;
            if (p->playing_) continue;
        }
        if (p->playing_) continue;
        p->playing_ = p->emitting_ = true;
        p->stopping_ = false;
        p->ResetPlayback();
    }
}

// Only marks the system as stopping; a later Step finishes the stop and runs the stop action once
// no particle is left, even after a clear. Clearing comes before the idle check, so particles made
// by Emit on an idle system go too, without a stop action.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    for (ParticleSystem* p : Family(withChildren)) {
        if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->particles_.clear();
        if (!p->playing_ && !p->paused_ && !p->stopping_) continue;
        p->playing_ = p->emitting_ = p->paused_ = false;
        p->stopping_ = true;
    }
}

// An idle system with no particles is not marked, so a pause has an effect only where there is
// something to hold.
void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren))
        if (p->playing_ || !p->particles_.empty()) p->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) p->particles_.clear();
}

// Works whether or not the system is playing. The two room fields must be set before EmitAt is
// called, since it uses them to decide whether expired particles may be cleared out; here that is
// judged at the present clock.
void ParticleSystem::Emit(int count) {
    roomClock_ = clock_;
    madeRoom_ = false;
    for (int i = 0; i < std::min(count, MaxEmits()); ++i)
        if (!EmitAt(clock_)) break;
}

// Advances by hand: the pause is lifted because Step does nothing while paused, and put back
// afterwards so that regular updates don't carry the system on. A negative time counts as zero,
// which still lets bursts at time 0 fire after a restart.
void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool /*fixedTimeStep*/) {
    for (ParticleSystem* p : Family(withChildren)) {
        if (restart) {
            p->particles_.clear();
            p->playing_ = p->emitting_ = true;
            p->stopping_ = false;
            p->ResetPlayback();
        }
        p->paused_ = false;
        p->Step(std::max(0.0f, t));
        if (p->playing_ || !p->particles_.empty()) p->paused_ = true;
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem* p) { return p->playing_ || !p->particles_.empty(); };
    if (alive(this)) return true;
    if (!withChildren || !gameObject()) return false;
    for (const ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>())
        if (alive(p)) return true;
    return false;
}

// Moves only the position within the cycle, under the same shortest length Step uses. The clock
// and the live particles stay as they are, and bursts jumped over are not emitted.
void ParticleSystem::set_time(float t) {
    time_ = std::clamp(static_cast<double>(t), 0.0,
                       std::max(static_cast<double>(main_.duration), kShortestCycle));
}

// Returns false only when there is no room. A particle with no lifetime is not stored but still
// counts as emitted, so callers need their own limit on how many they ask for.
bool ParticleSystem::EmitAt(double clock) {
    if (static_cast<int>(particles_.size()) >= main_.maxParticles) {
        // Pruning scans the whole list, so it is tried once per Step or Emit call; after that a
        // full system refuses at once. It prunes at roomClock_, which within a step is the step's
        // end, making room from particles that would be gone by then.
        if (madeRoom_) return false;
        madeRoom_ = true;
        Prune(roomClock_);
        if (static_cast<int>(particles_.size()) >= main_.maxParticles) return false;
    }
    const float lifetime = main_.startLifetime.Evaluate(random_.value());
    if (lifetime > 0) particles_.push_back({clock, lifetime});
    return true;
}

// A particle ends exactly at birth plus lifetime: one born at 2 with lifetime 0.5 is removed at
// 2.5.
void ParticleSystem::Prune(double clock) {
    std::erase_if(particles_, [clock](const Particle& p) { return p.birth + p.lifetime <= clock; });
}

// Emission over cycle times (from, to], the start included when `includeFrom`; the cycle began
// at clock_ - time_ (time_ is still `from` here).
void ParticleSystem::EmitOverCycle(double from, double to, bool includeFrom) {
    if (!emission_.enabled) return;
    // Turns cycle times into clock times: with the clock at 12 and `from` at 2, the cycle began at
    // 10, so a burst at 2.5 gives particles born at 12.5.
    const double cycleStart = clock_ - from;
    const double rate = emission_.rateOverTime.Evaluate(random_.value());
    if (rate > 0 && to > from) {
        // The carry is the part of the next particle already earned. At rate 10 with carry 0.5, a
        // span from 0 to 0.2 emits at 0.05 and 0.15, and the remaining 0.05 leaves a carry of 0.5
        // for the next span.
        double t = from, carry = rateCarry_;
        // At most what the system holds per span (particles with no lifetime take no room).
        for (int emitted = 0;; ++emitted) {
            const double toNext = (1.0 - carry) / rate;
            if (t + toNext > to) break;
            t += toNext;
            carry = 0;
            // Moving t to the end with a zero carry leaves no backlog to flood out later. The
            // count limit matters because particles without lifetime never fill the system, so
            // EmitAt alone would not end the loop.
            if (emitted >= MaxEmits() || !EmitAt(cycleStart + t)) {  // the rest of this span emits nothing
                t = to;
                break;
            }
        }
        rateCarry_ = carry + (to - t) * rate;
    }
    for (const ParticleSystemBurst& b : emission_.bursts) {
        // The floor keeps a zero interval from dividing by zero below and from repeating forever
        // at one moment.
        const double interval = std::max(static_cast<double>(b.repeatInterval), 1e-4);
        const int cycles = b.cycleCount;
        // Jumps straight to the last repeat not after `from`: for a burst at 1 with interval 2 and
        // `from` at 5, it starts at i = 2. A cycle count of zero or less repeats until the span
        // ends.
        int i = std::max(0, static_cast<int>(std::floor((from - b.time) / interval)));
        for (; cycles <= 0 || i < cycles; ++i) {
            const double at = b.time + i * interval;
            if (at > to) break;
            // A repeat exactly at `from` belonged to the previous span, whose end is inclusive, so
            // it counts here only at the start of a fresh cycle. Without this a burst on a border
            // would fire twice.
            if (!((at > from || (includeFrom && at == from)) && at <= to)) continue;
            // The chance is rolled anew for each repeat; with a probability of 1 no random number
            // is drawn for it.
            if (b.probability < 1 && random_.value() > b.probability) continue;
            const long n = std::min<long>(std::lround(b.count.Evaluate(random_.value())), MaxEmits());
            for (long k = 0; k < n; ++k)
                if (!EmitAt(cycleStart + at)) break;
        }
    }
}

// Emits first, then moves the clock, drops expired particles and checks whether the system has
// ended. The negated comparison turns away NaN as well as negative times.
void ParticleSystem::Step(double deltaTime) {
    if (paused_ || !(deltaTime >= 0)) return;
    roomClock_ = clock_ + deltaTime;
    madeRoom_ = false;
    const double duration = std::max(static_cast<double>(main_.duration), kShortestCycle);
    if (playing_ && emitting_) {
        // The step may cross the end of one cycle (or several); each piece emits on its own.
        double remaining = deltaTime;
        // EmitOverCycle reads the clock as the start of its span, so the clock moves along with
        // the pieces and is put back afterwards; the full step is then added once, below.
        const double frameStart = clock_;
        for (;;) {
            // With duration 1, time 0.9 and a looping step of 0.3, the first piece runs from 0.9
            // to 1 and the second from 0 to 0.2.
            const double segmentEnd = std::min(time_ + remaining, duration);
            const double span = segmentEnd - time_;
            const double cycleClock = clock_;
            EmitOverCycle(time_, segmentEnd, freshCycle_);
            freshCycle_ = false;
            clock_ = cycleClock + span;
            remaining -= span;
            time_ = segmentEnd;
            if (time_ < duration) break;
            // Only emission ends here; playing_ stays true until the last particle is gone, which
            // is what the check at the end of the step waits for.
            if (!main_.loop) {
                emitting_ = false;
                break;
            }
            time_ = 0;
            freshCycle_ = true;
            // A step landing exactly on the cycle's end stops here with the fresh mark set, so
            // bursts at time 0 fire in the next step.
            if (remaining <= 0) break;
        }
        clock_ = frameStart;
    }
    const double end = clock_ + deltaTime;
    if (gameObject()) {
        const Vector3 position = transform()->position();
        // Drawn before the emission checks, so the random sequence moves on even in a step that
        // emits nothing by distance.
        const double rate = emission_.rateOverDistance.Evaluate(random_.value());
        if (playing_ && emitting_ && emission_.enabled && rate > 0) {
            const double travel = static_cast<double>((position - lastPosition_).magnitude()) * rate;
            if (!std::isnan(travel)) distanceCarry_ += travel;  // a pose with NaN parts travels nowhere
            if (distanceCarry_ >= 1) {
                // A long jump emits at most what the system holds; the rest of its carry is dropped.
                const double wanted = std::isfinite(distanceCarry_) ? std::floor(distanceCarry_) : distanceCarry_;
                const double cap = std::min(wanted, static_cast<double>(MaxEmits()));
                double emitted = 0;
                while (emitted < cap && EmitAt(end)) emitted += 1;
                distanceCarry_ = emitted == wanted ? distanceCarry_ - wanted : 0.0;
            }
        }
        // Updated even while nothing is emitted, so that distance covered in such steps is not
        // paid out later.
        lastPosition_ = position;
    }
    clock_ = end;
    Prune(clock_);
    // Covers both ways to end: a requested stop and a non-looping cycle that has run out. The
    // flags are cleared before the action runs, so it fires once per stop and a callback may call
    // Play without having its new state overwritten.
    if ((stopping_ || (playing_ && !emitting_)) && particles_.empty()) {
        playing_ = stopping_ = false;
        time_ = 0;
        RunStopAction();
    }
}

void ParticleSystem::RunStopAction() {
    GameObject* go = gameObject();
    if (!go) return;
    switch (main_.stopAction) {
        case ParticleSystemStopAction::None:
            break;
        case ParticleSystemStopAction::Disable:
            go->SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            Object::Destroy(go);
            break;
        case ParticleSystemStopAction::Callback:
            runtime::CallBehaviours(go, [](MonoBehaviour& mb) { mb.OnParticleSystemStopped(); });
            break;
    }
}

void ParticleSystem::OnAttached() {
    Engine::AddSystem(&Runtime());
}

// Enabling starts only this system, as others are started by their own playOnAwake. Taking the
// position first keeps movement made while disabled from counting as travel. Disabling drops the
// particles and the playback state at once, without running the stop action.
void ParticleSystem::OnComponentEnabledChanged(bool enabled) {
    if (enabled) {
        Runtime().systems.Add(this);
        lastPosition_ = transform()->position();
        if (main_.playOnAwake) Play(false);
    } else {
        Runtime().systems.Remove(this);
        particles_.clear();
        playing_ = emitting_ = paused_ = stopping_ = false;
        time_ = 0;
    }
}

// The list holds plain pointers, so this one must leave before the object is gone, or the next
// update would step a destroyed system.
void ParticleSystem::OnBeforeDestroy() {
    Runtime().systems.Remove(this);
}

// ---- JSON ------------------------------------------------------------------------------------

void to_json(Json& j, const MinMaxCurve& c) {
    // A constant is written as a bare number and other modes as an object with both ends;
    // from_json accepts either form.
    if (c.mode == ParticleSystemCurveMode::Constant)
        j = c.constantMax;
    else
        j = Json{{"min", c.constantMin}, {"max", c.constantMax}};
}

void from_json(const Json& j, MinMaxCurve& c) {
    if (j.is_number()) {
        c = MinMaxCurve(j.get<float>());
        return;
    }
    runtime::RequireObject(j, "a value (a number or {\"min\", \"max\"})");
    // Starting from the curve's current ends means a key that sets nothing leaves its end as it
    // was.
    float min = c.constantMin, max = c.constantMax;
    runtime::ReadKey(j, "min", min);
    runtime::ReadKey(j, "max", max);
    c = MinMaxCurve(min, max);
}

ENGINE_ENUM_JSON(ParticleSystemSimulationSpace, kSpaces)
ENGINE_ENUM_JSON(ParticleSystemScalingMode, kScaling)
ENGINE_ENUM_JSON(ParticleSystemStopAction, kStopActions)
ENGINE_ENUM_JSON(ParticleSystemRenderMode, kRenderModes)

namespace {

using runtime::Key;
using Main = ParticleSystem::MainModule;
using Emission = ParticleSystem::EmissionModule;

// Some keys differ from the members they fill: "cycles" sets cycleCount and "interval" sets
// repeatInterval. The keys are the data format, so renaming a member must leave them alone.
const auto kBurstForm = runtime::Form<ParticleSystemBurst>(
    "a burst", Key("time", &ParticleSystemBurst::time), Key("count", &ParticleSystemBurst::count),
    Key("cycles", &ParticleSystemBurst::cycleCount), Key("interval", &ParticleSystemBurst::repeatInterval),
    Key("probability", &ParticleSystemBurst::probability));
const auto kMainForm = runtime::Form<Main>(
    "the main module", Key("duration", &Main::duration), Key("loop", &Main::loop),
    Key("startLifetime", &Main::startLifetime), Key("startSpeed", &Main::startSpeed),
    Key("startSize", &Main::startSize), Key("startColor", &Main::startColor),
    Key("maxParticles", &Main::maxParticles), Key("playOnAwake", &Main::playOnAwake),
    Key("simulationSpace", &Main::simulationSpace), Key("scalingMode", &Main::scalingMode),
    Key("stopAction", &Main::stopAction), Key("useUnscaledTime", &Main::useUnscaledTime));
const auto kEmissionForm = runtime::Form<Emission>(
    "the emission module", Key("enabled", &Emission::enabled), Key("rateOverTime", &Emission::rateOverTime),
    Key("rateOverDistance", &Emission::rateOverDistance), Key("bursts", &Emission::bursts));

}  // namespace

ENGINE_FORM_JSON(ParticleSystemBurst, kBurstForm)
ENGINE_FORM_JSON(ParticleSystem::MainModule, kMainForm)
ENGINE_FORM_JSON(ParticleSystem::EmissionModule, kEmissionForm)

}  // namespace engine

ENGINE_REGISTER(engine::ParticleSystem, "Engine.ParticleSystem", engine::Component) {
    using engine::ParticleSystem;
    using engine::runtime::PropertyField;
    // The plus sign turns the lambda into a plain function pointer, and its deduced return type
    // hands out the module by value. Changes therefore go back as a whole module through the
    // setter.
    type.fields.push_back(PropertyField<ParticleSystem, ParticleSystem::MainModule>(
        "main", +[](const ParticleSystem* p) { return p->main(); }, &ParticleSystem::set_main));
    type.fields.push_back(PropertyField<ParticleSystem, ParticleSystem::EmissionModule>(
        "emission", +[](const ParticleSystem* p) { return p->emission(); }, &ParticleSystem::set_emission));
    type.fields.push_back(PropertyField<ParticleSystem, uint32_t>("randomSeed", &ParticleSystem::randomSeed,
                                                                  &ParticleSystem::set_randomSeed));
}

ENGINE_REGISTER(engine::ParticleSystemRenderer, "Engine.ParticleSystemRenderer", engine::Renderer) {
    using engine::ParticleSystemRenderer;
    type.fields.push_back(
        engine::runtime::PropertyField<ParticleSystemRenderer, engine::ParticleSystemRenderMode>(
            "renderMode", &ParticleSystemRenderer::renderMode, &ParticleSystemRenderer::set_renderMode));
}
