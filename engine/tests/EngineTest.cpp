// The frame loop around the behaviours: one frame delta moving every clock, systems in ascending
// order, removed or failing systems during a phase, and starting the engine again after a shutdown
// with no state of the last run left in any runtime area.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "Recorder.h"
#include "WallClockScope.h"
#include "engine/audio/Audio.h"
#include "engine/time/DateTime.h"
#include "engine/platform/HapticPatterns.h"
#include "engine/input/Input.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace engine::testing {
namespace {

class EngineTest : public EngineFixture {};

struct NamedSystem : EngineSystem {
    NamedSystem(std::string n, int o) : name(std::move(n)), rank(o) {}
    std::string name;
    int rank;
    std::function<void()> onUpdate;
    int order() const override { return rank; }
    // The name is noted before the hook runs, so a system whose hook throws still shows up in the
    // journal.
    void OnUpdate() override {
        Journal::Get().Note(name);
        if (onUpdate) onUpdate();
    }
};

TEST_F(EngineTest, AFrameMovesGameTimeRealTimeAndTheWallClockByItsDelta) {
    WallClockScope clock(1'700'000'000'000, 60);
    const DateTime startUtc = DateTime::UtcNow();
    Time::set_timeScale(0.5f);
    // Four frames of 0.25 s make 1 s of unscaled and wall time. At scale 0.5 each frame adds 0.125
    // s of game time, 0.5 s in total.
    Step(4, 0.25f);
    EXPECT_EQ(Time::frameCount(), 4);
    EXPECT_FLOAT_EQ(Time::time(), 0.5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble(), 1.0);
    EXPECT_EQ(DateTime::UtcNow() - startUtc, TimeSpan::FromSeconds(1)) << "wall time is not scaled";
    // The 60 given to the clock scope is an offset in minutes: local time runs one hour ahead of
    // UTC.
    EXPECT_EQ(DateTime::Now() - DateTime::UtcNow(), TimeSpan::FromHours(1));
}

TEST_F(EngineTest, SystemsRunInAscendingOrderAndMayBeRemovedOrFailMidPhase) {
    Journal::Get().Reset();
    // The ranks are -5, 0, 1 and 10, but the systems are added in another order, so the journal
    // can only match if the rank decides.
    NamedSystem late("late", 10), early("early", -5), middle("middle", 0), failing("failing", 1);
    for (NamedSystem* s : {&late, &early, &middle, &failing}) Engine::AddSystem(s);
    Engine::AddSystem(&late);  // once only
    // Rank 0 runs before rank 10, so the removal takes effect within the same phase and "late" is
    // missing from the very first frame. It was added twice, yet one removal is enough to keep it
    // out.
    middle.onUpdate = [&] { Engine::RemoveSystem(&late); };
    failing.onUpdate = [] { throw std::runtime_error("system fault"); };
    LogCapture log;
    Step();
    EXPECT_EQ(Journal::Get().Take(), (std::vector<std::string>{"early", "middle", "failing"}));
    EXPECT_TRUE(log.Contains(LogType::Exception, "system fault"));
    // The second frame shows that a system that threw stays registered and runs again.
    Step();
    EXPECT_EQ(Journal::Get().Take(), (std::vector<std::string>{"early", "middle", "failing"}));
    // The systems are locals registered by pointer, so they must be taken out before they go out
    // of scope; "late" is already gone.
    for (NamedSystem* s : {&early, &middle, &failing}) Engine::RemoveSystem(s);
    Journal::Get().Reset();
}

TEST_F(EngineTest, ShutdownLeavesNothingAndTheEngineStartsAgain) {
    SceneManager::RegisterScene(7, "Again", [](Scene&) { GameObject::Create("Thing"); });
    SceneManager::LoadSceneImmediate(7);
    NamedSystem system("system", 0);
    // Deliberately not removed by the test: if shutdown kept it, the step after the restart would
    // write "system" to the journal.
    Engine::AddSystem(&system);
    Journal::Get().Reset();
    Engine::Shutdown();
    EXPECT_FALSE(Engine::initialized());
    EXPECT_EQ(ObjectRegistry::Count(), 0u);

    // Called by hand to start the engine a second time within one test.
    EngineFixture::SetUp();
    EXPECT_TRUE(Engine::initialized());
    EXPECT_TRUE(Engine::IsMainThread());
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
    Step();
    EXPECT_TRUE(Journal::Get().Take().empty()) << "systems are dropped on shutdown";
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0) << "the build list is reset with the rest";
}

TEST_F(EngineTest, ASecondRunStartsFromTheDefaultsOfEveryRuntimeArea) {
    WallClockScope clock(1'700'000'000'000);
    // Every setting from here on is moved away from its default, so the checks after the restart
    // can't pass merely because nothing was changed.
    Physics::set_gravity(Vector3::zero);
    Physics::set_queriesHitTriggers(false);
    Physics::IgnoreLayerCollision(0, 9);
    LayerMask::SetLayerName(9, "World");
    NavMesh::SetWalkablePlane(Vector3::zero, {10, 10});
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->set_clip(AudioClip::Create("beep", 4410, 1, 44100));
    source->Play();
    AudioListener::set_volume(0.25f);
    AudioListener::set_pause(true);
    HapticPatterns::PlayPreset(HapticPatterns::PresetType::Success);
    // An assertion, because the later check for an empty pending list would prove nothing if
    // scheduling had failed.
    ASSERT_TRUE(
        LocalNotifications::Schedule({"daily", "Daily", "come back", DateTime::UtcNow().AddHours(1)}));
    Input::set_multiTouchEnabled(false);
    InputInjector::KeyDown(KeyCode::Escape);
    // This step turns the queued key press into held state. The pointer press below comes after
    // it, so the run ends with both kinds of leftover: state already applied and input still
    // waiting.
    Step();
    InputInjector::PointerDown({10, 10});  // still queued when the run ends
    ASSERT_TRUE(Input::GetKey(KeyCode::Escape));
    ASSERT_FALSE(AudioTimeline::entries().empty());

    Engine::Shutdown();
    EngineFixture::SetUp();
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_TRUE(Physics::queriesHitTriggers());
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 9));
    EXPECT_EQ(LayerMask::NameToLayer("World"), -1);
    EXPECT_FALSE(NavMesh::hasWalkableArea());
    EXPECT_TRUE(AudioTimeline::entries().empty());
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(HapticPatterns::played().empty());
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_TRUE(LocalNotifications::records().empty());
    EXPECT_TRUE(Input::multiTouchEnabled());
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // Fresh input shares the step with whatever might be left in the queue: the new key must
    // arrive, while a surviving pointer press would show as mouse button 0 held.
    InputInjector::KeyDown(KeyCode::Space);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "input queued in the last run is dropped";
}

}  // namespace
}  // namespace engine::testing
