// A frame of 500 animated characters: each animator runs a two-layer controller (locomotion
// driven by a float, a looping upper-body layer with an IK pass), its clips raise events that a
// behaviour receives, and a parameter changes every frame so transitions keep being taken.
// BM_AnimatedFrame times whole frames; BM_AnimatorPass times the animators' evaluation alone.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace {

constexpr int kCharacters = 500;

struct Character : engine::MonoBehaviour {
    static inline int64_t events = 0;
    engine::Animator* animator = nullptr;
    int frame = 0;
    Character() {
        RegisterMessage("Step", [] { ++events; });
        RegisterMessage("Hit", [] { ++events; });
    }
    void Update() override {
        // Walk for a second, stand for a second, offset per character.
        ++frame;
        animator->SetFloat("Speed", (frame / 60) % 2 == 0 ? 1.0f : 0.0f);
    }
    void OnAnimatorIK(int) override { animator->SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, 0.5f); }
};

engine::AnimatorController* MakeController() {
    using namespace engine;
    auto* c = ScriptableObject::CreateInstance<AnimatorController>();
    c->AddParameter("Speed", AnimatorControllerParameterType::Float);
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", {"idle", 1.5f, true, {{0.75f, "Step", {}}}});
    base.AddState("Run", {"run", 0.6f, true, {{0.1f, "Step", {}}, {0.4f, "Step", {}}}});
    base.AddState("Attack", {"attack", 0.8f, false, {{0.4f, "Hit", 1}}});
    base.AddTransition("Idle", "Run").AddCondition(AnimatorConditionMode::Greater, 0.1f, "Speed").duration =
        0.2f;
    base.AddTransition("Run", "Idle").AddCondition(AnimatorConditionMode::Less, 0.1f, "Speed").duration =
        0.2f;
    auto& back = base.AddTransition("Attack", "Idle");
    back.hasExitTime = true;
    back.exitTime = 0.9f;
    auto& upper = c->AddLayer("Upper");
    upper.weight = 1;
    upper.ikPass = true;
    upper.AddState("Hold", {"hold", 2.0f, true, {}});
    return c;
}

std::vector<engine::Animator*> StartWorld() {
    engine::EngineOptions options;
    options.logToStderr = false;
    engine::Engine::Initialize(options);
    engine::Time::set_fixedDeltaTime(1000.0f);  // no fixed steps
    engine::AnimatorController* controller = MakeController();
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < kCharacters; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Character");
        auto* a = go->AddComponent<engine::Animator>();
        a->set_runtimeAnimatorController(controller);
        auto* ch = go->AddComponent<Character>();
        ch->animator = a;
        ch->frame = i;  // spread the walks over the crowd
        animators.push_back(a);
    }
    return animators;
}

// One second of frames first: every character passes events, so a world that raises none is
// broken, not merely young.
bool WarmUp(benchmark::State& state) {
    const int64_t before = Character::events;
    for (int i = 0; i < 60; ++i) engine::Engine::Step(1.0f / 60);
    if (Character::events - before >= kCharacters) return true;
    state.SkipWithError("the animators raised too few events");
    engine::Engine::Shutdown();
    return false;
}

void Finish(benchmark::State& state) {
    state.counters["animators"] = kCharacters;
    engine::Engine::Shutdown();
}

void BM_AnimatedFrame(benchmark::State& state) {
    StartWorld();
    if (!WarmUp(state)) return;
    for (auto _ : state) engine::Engine::Step(1.0f / 60);
    Finish(state);
}
BENCHMARK(BM_AnimatedFrame)->Unit(benchmark::kMicrosecond);

void BM_AnimatorPass(benchmark::State& state) {
    std::vector<engine::Animator*> animators = StartWorld();
    if (!WarmUp(state)) return;
    for (auto _ : state)
        for (engine::Animator* a : animators) a->Update(1.0f / 60);
    Finish(state);
}
BENCHMARK(BM_AnimatorPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
