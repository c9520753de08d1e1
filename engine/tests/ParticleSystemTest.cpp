// Particle systems: live counts from rates, bursts and lifetimes; the end of a system that does
// not loop and its stop actions; stopping, pausing, simulating, children and copies.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine::testing {
namespace {

// Checks particle systems by live counts and state flags after a known amount of stepped time. The
// fixture builds each system from a rate, a lifetime and a duration, and the tests start it,
// advance frames and compare with counts that follow from those numbers. Sample times often fall
// halfway between births or bursts, so that rounding in the summed steps can't move a particle
// across the check. The listener counts stop callbacks, which come only with the callback stop
// action and once the last particle is gone.
class StopListener : public MonoBehaviour {
public:
    void OnParticleSystemStopped() override { ++stops; }
    int stops = 0;
};

class ParticleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Fixed updates come only every 10 s of game time, and the high maximum keeps a long frame
        // from being cut short, so the stepped times are the times the systems see.
        Time::set_fixedDeltaTime(10.0f);
        Time::set_maximumDeltaTime(100.0f);
    }
    // A system that is not yet playing: rate per second, lifetime, and its loop setting.
    static ParticleSystem* Make(float rate, float lifetime, bool loop, float duration = 5,
                                const char* name = "Fx") {
        GameObject* go = GameObject::Create(name);
        // Kept inactive until the settings are in place, so that play on awake is already off when
        // the object becomes active and the system waits for Play.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main().loop = loop;
        ps->main().duration = duration;
        ps->main().startLifetime = lifetime;
        ps->main().playOnAwake = false;
        ps->emission().rateOverTime = rate;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleTest, LiveCountFollowsRateTimesLifetime) {
    struct Case {
        const char* what;
        float rate, lifetime;
        int maxParticles;
        // 101 steps of 0.05 s. At 4 per second and a life of 0.5 s, the particles born at 4.75 and
        // 5.0 are alive, which makes 2. At 100 per second about 500 would be alive, so the cap of
        // 50 decides.
        int expected;  // after 5.05 s
    };
    const Case cases[] = {
        {"10 per second living 2 s", 10, 2, 1000, 20},
        {"4 per second living 0.5 s", 4, 0.5f, 1000, 2},
        {"capped by maxParticles", 100, 10, 50, 50},
        {"no rate", 0, 2, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* ps = Make(c.rate, c.lifetime, true);
        ps->main().maxParticles = c.maxParticles;
        ps->Play();
        Step(101, 0.05f);
        EXPECT_EQ(ps->particleCount(), c.expected);
        EXPECT_TRUE(ps->isEmitting());
        // Removes the system so that it doesn't run on beside the next case.
        Object::DestroyImmediate(ps->gameObject());
    }
}

TEST_F(ParticleTest, DistanceEmissionFollowsTheObjectsTravel) {
    // No emission over time, and a lifetime of 100 s so that no particle dies during the test. The
    // count is then everything emitted.
    ParticleSystem* ps = Make(0, 100, true, 100);
    ps->emission().rateOverDistance = 2;
    ps->Play();
    // One frame at the start position comes first, so the travel is measured from there.
    Step();
    for (int i = 1; i <= 4; ++i) {
        // Four moves of 1.5 units are 6 units, and at 2 per unit that makes 12 particles.
        ps->transform()->set_position({1.5f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_EQ(ps->particleCount(), 12) << "two per unit travelled";
    Step(10);
    EXPECT_EQ(ps->particleCount(), 12) << "standing still emits nothing";
    ps->emission().rateOverDistance = 0;
    // Moves 14 units more, which at the old rate would have added 28 particles.
    ps->transform()->set_position({20, 0, 0});
    Step();
    EXPECT_EQ(ps->particleCount(), 12) << "a rate of 0 ends the trail";
}

TEST_F(ParticleTest, ATeleportEmitsNoMoreThanTheSystemHoldsAndDropsTheRest) {
    ParticleSystem* ps = Make(0, 100, true, 100);
    ps->main().maxParticles = 50;
    ps->emission().rateOverDistance = 1;
    ps->Play();
    Step();
    // At 1 per unit this jump asks for 1e12 particles. The step has to end at the cap of 50 and
    // not work through them all.
    ps->transform()->set_position({1e12f, 0, 0});
    Step();
    EXPECT_EQ(ps->particleCount(), 50);

    ps->Clear();
    // Only y changes, so the travel is 3.5 units and gives 3 whole particles. Had the unmet part
    // of the jump been kept, the system would fill up to 50 again.
    ps->transform()->set_position({1e12f, 3.5f, 0});
    Step();
    EXPECT_EQ(ps->particleCount(), 3) << "the carry of the jump is gone";
}

TEST_F(ParticleTest, AHugeRateEmitsNoMoreThanTheSystemHoldsInAStep) {
    // Particles that live no time take no room, so only the cap ends the step's emission.
    ParticleSystem* ps = Make(1e12f, 0, true, 100);
    ps->main().maxParticles = 50;
    ps->Play();
    Step();
    Step();
    // Nothing stays alive at a lifetime of 0, and the looping system goes on playing. Getting here
    // at all shows that each step's emission came to an end.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, BurstsEmitAtTheirTimesForTheirCycles) {
    ParticleSystem* ps = Make(0, 10, false, 2);
    // The first burst gives 5 at time 0. The second is set below to fire three times, 0.1 s apart,
    // at 0.5, 0.6 and 0.7 s with 2 each.
    ps->emission().SetBursts({ParticleSystemBurst(0, 5), ParticleSystemBurst(0.5f, 2, 2)});
    ps->emission().bursts[1].cycleCount = 3;
    ps->emission().bursts[1].repeatInterval = 0.1f;
    EXPECT_EQ(ps->emission().GetBurst(0).maxCount(), 5);
    ps->Play();
    Step(1, 0.05f);
    EXPECT_EQ(ps->particleCount(), 5) << "a burst at 0 fires in the first step";
    Step(5, 0.1f);  // to 0.55
    // At 0.55 s one cycle of the second burst has fired: 5 + 2 = 7. By 1.05 s all three have: 5 +
    // 6 = 11.
    EXPECT_EQ(ps->particleCount(), 7);
    Step(5, 0.1f);
    EXPECT_EQ(ps->particleCount(), 11);
    // Emit adds its particles at once, with no step in between.
    ps->Emit(4);
    EXPECT_EQ(ps->particleCount(), 15);
}

// Runs the same system once for each stop action. It emits for 1 s and each particle lives 0.55 s,
// so for a while it has stopped emitting but still counts as playing.
TEST_F(ParticleTest, ASystemThatDoesNotLoopStopsOnceItsLastParticleDiesAndRunsItsStopAction) {
    for (auto action : {ParticleSystemStopAction::Callback, ParticleSystemStopAction::Disable,
                        ParticleSystemStopAction::Destroy, ParticleSystemStopAction::None}) {
        SCOPED_TRACE(static_cast<int>(action));
        ParticleSystem* ps = Make(10, 0.55f, false, 1);
        ps->main().stopAction = action;
        auto* listener = ps->gameObject()->AddComponent<StopListener>();
        // A handle and not a pointer, because one of the actions destroys the object. It then
        // reads absent, and the cleanup at the end of the loop skips it.
        const Ref<GameObject> go = ps->gameObject();
        ps->Play();
        Step(5, 0.1f);
        EXPECT_TRUE(ps->isEmitting());
        Step(6, 0.1f);  // 1.1 s: past the duration, particles still alive
        EXPECT_FALSE(ps->isEmitting());
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_GT(ps->particleCount(), 0);
        Step(3, 0.1f);  // 1.4 s
        EXPECT_TRUE(ps->isPlaying());
        // The stop action waits for the last particle, not for the end of the duration.
        EXPECT_EQ(listener->stops, 0);
        Step(2, 0.1f);  // 1.6 s: the last particle, born by 1 s, died by 1.55 s
        switch (action) {
            case ParticleSystemStopAction::Callback:
                EXPECT_EQ(listener->stops, 1);
                EXPECT_TRUE(ps->isStopped());
                Step(5, 0.1f);
                EXPECT_EQ(listener->stops, 1) << "once";
                break;
            case ParticleSystemStopAction::Disable:
                EXPECT_FALSE(go->activeSelf());
                break;
            case ParticleSystemStopAction::Destroy:
                EXPECT_FALSE(go);
                break;
            case ParticleSystemStopAction::None:
                EXPECT_TRUE(go->activeSelf());
                EXPECT_TRUE(ps->isStopped());
                // A system with no stop action ends without telling its listener.
                EXPECT_EQ(listener->stops, 0);
                break;
        }
        if (go) Object::DestroyImmediate(go.get());
    }
}

TEST_F(ParticleTest, StopLetsParticlesDieOrClearsThem) {
    ParticleSystem* ps = Make(10, 1, true);
    ps->main().stopAction = ParticleSystemStopAction::Callback;
    auto* listener = ps->gameObject()->AddComponent<StopListener>();
    ps->Play();
    Step(10, 0.1f);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // After an explicit Stop the system is neither playing nor stopped until its particles are
    // gone. One that runs out by itself, as in the test above, keeps playing during that time.
    EXPECT_FALSE(ps->isStopped()) << "its particles are still alive";
    const int left = ps->particleCount();
    Step(5, 0.1f);
    EXPECT_LT(ps->particleCount(), left);
    EXPECT_EQ(listener->stops, 0);
    // Now 1.1 s after the stop, longer than the lifetime of 1 s, so the last particle has died and
    // the callback has come.
    Step(6, 0.1f);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(listener->stops, 1);

    ps->Play();
    Step(5, 0.1f);
    // Clearing leaves nothing to wait for, so the callback arrives by the next frame and brings
    // the count to 2.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    Step(1, 0.1f);
    EXPECT_EQ(listener->stops, 2);
}

TEST_F(ParticleTest, PauseHoldsAndSimulateRunsAheadThenHolds) {
    ParticleSystem* ps = Make(10, 2, true);
    ps->Play();
    Step(5, 0.1f);
    ps->Pause();
    const int held = ps->particleCount();
    // These 2 s are as long as a particle's whole life, so an equal count means that ageing is
    // held as well as emission.
    Step(20, 0.1f);
    EXPECT_EQ(ps->particleCount(), held);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();  // resumes
    Step(1, 0.1f);
    // 0.1 s at 10 per second adds one particle. The oldest is about 0.6 s old, so none has died of
    // its 2 s yet.
    EXPECT_EQ(ps->particleCount(), held + 1);

    // Simulate starts over and does not add to the time already played: the clock reads 3.05. By
    // then births and deaths balance at 10 per second for 2 s, or 20, and the system is left
    // paused.
    ps->Simulate(3.05f);
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_NEAR(ps->time(), 3.05f, 1e-4);
    EXPECT_TRUE(ps->isPaused());
    Step(10, 0.1f);
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleTest, PlayOnAwakeChildrenUnscaledTimeAndCopies) {
    ParticleSystem* parent = Make(10, 1, true, 5, "Parent");
    ParticleSystem* child = Make(10, 1, true, 5, "Child");
    child->transform()->SetParent(parent->transform(), false);
    parent->Play();
    EXPECT_TRUE(child->isPlaying()) << "withChildren reaches the systems below";
    // Passing false stops this system alone. The plain Stop below still reaches the child,
    // although the parent has already stopped.
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying());
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());

    // Only the child is switched to unscaled time and started alone. With the time scale at 0, ten
    // frames of 0.1 s still give it 1 s, and so 10 particles.
    child->main().useUnscaledTime = true;
    child->Play(false);
    Time::set_timeScale(0);
    Step(10, 0.1f);
    EXPECT_EQ(child->particleCount(), 10) << "unscaled time runs while the game is paused";
    // The time scale is shared by the whole engine, so it is put back before the next part.
    Time::set_timeScale(1);

    ParticleSystem* source = Make(20, 1, false, 3, "Template");
    source->main().playOnAwake = true;
    source->main().stopAction = ParticleSystemStopAction::Destroy;
    source->emission().SetBursts({ParticleSystemBurst(0, 3)});
    source->gameObject()->AddComponent<ParticleSystemRenderer>()->set_renderMode(
        ParticleSystemRenderMode::Mesh);
    // The source is inactive when copied, so the copy starts inactive too and its settings can be
    // checked before it plays.
    source->gameObject()->SetActive(false);
    GameObject* copy = Object::Instantiate(source->gameObject());
    // Asks for the base class, so the particle renderer has to answer as a Renderer and keep the
    // mode it was copied with.
    auto* renderer = copy->GetComponent<Renderer>();
    ASSERT_NE(dynamic_cast<ParticleSystemRenderer*>(renderer), nullptr);
    EXPECT_EQ(static_cast<ParticleSystemRenderer*>(renderer)->renderMode(), ParticleSystemRenderMode::Mesh);
    auto* ps = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->main().stopAction, ParticleSystemStopAction::Destroy);
    EXPECT_EQ(ps->emission().burstCount(), 1);
    EXPECT_FALSE(ps->isPlaying());
    copy->SetActive(true);
    EXPECT_TRUE(ps->isPlaying()) << "play on awake starts it when its object becomes active";
}

TEST_F(ParticleTest, ModulesReadFromAuthoredData) {
    ParticleSystem* ps = Make(1, 1, true);
    const TypeInfo& type = *TypeRegistry::Find<ParticleSystem>();
    // Reads into a live system through its registered type. Fields that the data leaves out stay
    // as they were.
    TypeRegistry::FromJson(type, ps, Json::parse(R"({
        "main": {"duration": 2, "loop": false, "startLifetime": {"min": 1, "max": 3},
                 "startColor": {"r": 1, "g": 0.5}, "stopAction": "Callback"},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0.5, "count": {"min": 2, "max": 4}, "cycles": 2}]}})"));
    EXPECT_FALSE(ps->main().loop);
    // An object with a minimum and a maximum switches the value to a range between two constants,
    // where Make had assigned a single number.
    EXPECT_EQ(ps->main().startLifetime.mode, ParticleSystemCurveMode::TwoConstants);
    EXPECT_EQ(ps->main().startLifetime.constantMax, 3);
    // The data names only red and green, so blue and alpha stay at 1.
    EXPECT_EQ(ps->main().startColor, Color(1, 0.5f, 1, 1)) << "absent channels keep their values";
    EXPECT_EQ(ps->main().stopAction, ParticleSystemStopAction::Callback);
    ASSERT_EQ(ps->emission().burstCount(), 1);
    EXPECT_EQ(ps->emission().GetBurst(0).minCount(), 2);
    EXPECT_EQ(ps->emission().GetBurst(0).maxCount(), 4);
    EXPECT_EQ(ps->emission().GetBurst(0).cycleCount, 2);
    // Enum values are written back by name, in the same form as they were read.
    EXPECT_EQ(TypeRegistry::ToJson(type, ps)["main"]["stopAction"], "Callback");
}

}  // namespace
}  // namespace engine::testing
