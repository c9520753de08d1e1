// The lifecycle conformance suite: the exact order of callbacks for creation, activation,
// enabling, the frame phases, destruction, scene loads and application events, and what happens
// when callbacks add, destroy or throw.
#include <gtest/gtest.h>

#include <ostream>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "Recorder.h"
#include "engine/platform/Application.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace engine::testing {
namespace {

using Entries = std::vector<std::string>;

// Gives each test an empty journal. Recorder components note their callbacks there as
// "Name.Callback", and the tests compare the whole list, so an extra, missing or misplaced call
// fails.
class Lifecycle : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Journal::Get().Reset();
        Time::set_fixedDeltaTime(1.0f);  // no fixed steps unless a test asks for them
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // Comes after the base's TearDown, so that anything noted while that runs is cleared as
        // well.
        Journal::Get().Reset();
    }
    static Journal& J() { return Journal::Get(); }
    // Sets what happens when the journal gets this entry, which lets a test act from inside a
    // callback. A second action for the same entry replaces the first.
    static void On(const std::string& entry, std::function<void()> action) {
        J().actions[entry] = std::move(action);
    }
};

TEST_F(Lifecycle, ObjectCreatedDuringAFrameWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    MakeRecorder("A");
    // Take hands over the entries so far and empties the journal, so each check covers only what
    // happened since the one before.
    EXPECT_EQ(J().Take(), (Entries{"A.Awake", "A.OnEnable"}));
    Step();
    EXPECT_EQ(J().Take(), (Entries{"A.Start", "A.Update", "A.LateUpdate"}));
    Step();
    EXPECT_EQ(J().Take(), (Entries{"A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, AwakeWaitsForTheObjectToBeActiveAndComesEvenWhenDisabled) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    // Disabled while still asleep, so the activation below shows Awake on its own, without the
    // OnEnable that normally follows it.
    r->set_enabled(false);
    Step();
    EXPECT_TRUE(J().Take().empty());

    go->SetActive(true);
    EXPECT_EQ(J().Take(), (Entries{"A.Awake"}));
    Step();
    EXPECT_TRUE(J().Take().empty()) << "a disabled behaviour neither starts nor updates";

    r->set_enabled(true);
    EXPECT_EQ(J().Take(), (Entries{"A.OnEnable"}));
    Step();
    EXPECT_EQ(J().Take(), (Entries{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledBeforeItsFirstUpdateStartsOnlyWhenEnabledAgain) {
    auto* r = MakeRecorder("A");
    r->set_enabled(false);
    // Two frames pass without a Start. It is not lost, only put off until the first frame in which
    // the behaviour is enabled.
    Step(2);
    EXPECT_EQ(J().Take(), (Entries{"A.Awake", "A.OnEnable", "A.OnDisable"}));
    r->set_enabled(true);
    Step();
    EXPECT_EQ(J().Take(), (Entries{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
    // Switched off and on between two frames: both callbacks come at once, and the behaviour still
    // updates in the next frame.
    r->set_enabled(false);
    r->set_enabled(true);
    Step();
    EXPECT_EQ(J().Take(), (Entries{"A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate"}))
        << "Awake and Start happen once";
}

TEST_F(Lifecycle, DeactivatingAnAncestorDisablesTheSubtreeParentsFirst) {
    auto* parent = MakeRecorder("P");
    auto* child = MakeRecorder("C", parent->transform());
    MakeRecorder("G", child->transform());
    auto* inactive = MakeRecorder("I", parent->transform());
    inactive->gameObject()->SetActive(false);
    Step();
    J().Take();

    parent->gameObject()->SetActive(false);
    EXPECT_EQ(J().Take(), (Entries{"P.OnDisable", "C.OnDisable", "G.OnDisable"}));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // The child keeps its own setting while its parent is off. That is what lets the subtree come
    // back as it was.
    EXPECT_TRUE(child->gameObject()->activeSelf());
    Step();
    EXPECT_TRUE(J().Take().empty());

    parent->gameObject()->SetActive(true);
    EXPECT_EQ(J().Take(), (Entries{"P.OnEnable", "C.OnEnable", "G.OnEnable"}))
        << "an object inactive by itself stays asleep";
    EXPECT_FALSE(inactive->gameObject()->activeInHierarchy());
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    auto* a = MakeRecorder("A");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    J().Take();
    // The object's own active setting is not touched; moving it under an inactive parent is enough
    // to disable it, and moving it out enables it again.
    a->transform()->SetParent(hidden->transform());
    EXPECT_EQ(J().Take(), (Entries{"A.OnDisable"}));
    a->transform()->SetParent(nullptr);
    EXPECT_EQ(J().Take(), (Entries{"A.OnEnable"}));
}

TEST_F(Lifecycle, OneFrameRunsItsPhasesInOrder) {
    // Notes the system hooks into the same journal as the behaviours, so that one list shows how
    // the two interleave.
    struct Probe : EngineSystem {
        void OnFrameStart() override { Journal::Get().Note("sys.FrameStart"); }
        void OnFixedStep(float) override { Journal::Get().Note("sys.FixedStep"); }
        void OnUpdate() override { Journal::Get().Note("sys.Update"); }
        void OnLateUpdate() override { Journal::Get().Note("sys.LateUpdate"); }
        void OnRender() override { Journal::Get().Note("sys.Render"); }
        void OnEndOfFrame() override { Journal::Get().Note("sys.EndOfFrame"); }
    } probe;
    Engine::AddSystem(&probe);
    // The fixed step now equals the frame time passed to Step below, which gives exactly one fixed
    // step. With the 1 second from SetUp there would be none.
    Time::set_fixedDeltaTime(0.02f);
    auto* a = MakeRecorder("A");
    // Destroy is called in the middle of the frame, yet A still gets its LateUpdate. OnDisable and
    // OnDestroy come only after the systems' end of frame.
    On("A.Update", [a] { Object::Destroy(a->gameObject()); });
    J().Take();
    Step(1, 0.02f);
    EXPECT_EQ(J().Take(), (Entries{"sys.FrameStart", "A.Start", "A.FixedUpdate", "sys.FixedStep", "A.Update",
                                   "sys.Update", "A.LateUpdate", "sys.LateUpdate", "sys.Render",
                                   "sys.EndOfFrame", "A.OnDisable", "A.OnDestroy"}));
    // The engine was given a pointer to a local object, so it has to be taken off before the test
    // returns.
    Engine::RemoveSystem(&probe);
}

// One row of the table: the times are in seconds, and the last two members give the frames to run
// and the fixed steps expected over all of them.
struct FixedCase {
    const char* name;
    float fixedDelta, frameDelta, timeScale, maximumDelta;
    int frames, expectedFixedSteps;
};

// GoogleTest finds this by argument lookup and uses it to describe a failing row in readable form.
void PrintTo(const FixedCase& c, std::ostream* os) {
    *os << c.name << " (fixed " << c.fixedDelta << " s, frame " << c.frameDelta << " s, scale " << c.timeScale
        << ", cap " << c.maximumDelta << " s, " << c.frames << " frames)";
}

class FixedSteps : public Lifecycle, public ::testing::WithParamInterface<FixedCase> {};

// The frame time that doesn't fill a whole step is carried over. In NoneInSomeFrames, 6 frames of
// 1/60 s make 0.1 s, which is 5 steps of 0.02 s. In LongFrameCapped, each frame of 1 s counts as
// 0.1 s, so 2 frames give 0.2 s and 10 steps.
TEST_P(FixedSteps, PayOutTheScaledFrameTimeInWholeSteps) {
    const FixedCase c = GetParam();
    Time::set_fixedDeltaTime(c.fixedDelta);
    Time::set_timeScale(c.timeScale);
    Time::set_maximumDeltaTime(c.maximumDelta);
    MakeRecorder("A");
    J().Take();
    Step(c.frames, c.frameDelta);
    const Entries e = J().Take();
    EXPECT_EQ(std::count(e.begin(), e.end(), "A.FixedUpdate"), c.expectedFixedSteps);
    // Update runs once a frame whatever the scale, even when time stands still and no fixed step
    // is due.
    EXPECT_EQ(std::count(e.begin(), e.end(), "A.Update"), c.frames);
}

// The function at the end turns each row's name into part of the test's name, so the names must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, FixedSteps,
                         ::testing::Values(FixedCase{"OneAFrame", 0.02f, 0.02f, 1, 0.3333f, 5, 5},
                                           FixedCase{"NoneInSomeFrames", 0.02f, 1.0f / 60, 1, 0.3333f, 6, 5},
                                           FixedCase{"SeveralAFrame", 0.02f, 0.05f, 1, 0.3333f, 2, 5},
                                           FixedCase{"TimeStandsStill", 0.02f, 0.02f, 0, 0.3333f, 4, 0},
                                           FixedCase{"ScaledTime", 0.02f, 0.02f, 2, 0.3333f, 3, 6},
                                           FixedCase{"LongFrameCapped", 0.02f, 1.0f, 1, 0.1f, 2, 10}),
                         [](const ::testing::TestParamInfo<FixedCase>& param) { return param.param.name; });

TEST_F(Lifecycle, SceneLoadWakesEveryObjectBeforeAnyStart) {
    // Objects made while the scene is being built do not wake at once, as they do elsewhere:
    // "built" is noted before the first Awake.
    SceneManager::RegisterScene(0, "Level", [](Scene&) {
        auto* a = MakeRecorder("A");
        MakeRecorder("B", a->transform());
        Journal::Get().Note("built");
    });
    SceneManager::sceneLoaded.Subscribe(
        [](Scene* s, LoadSceneMode) { Journal::Get().Note("loaded " + s->name()); });
    // Spawned is made in the middle of A's Awake and wakes there and then. It is therefore enabled
    // before A, and this order decides the order of the starts and updates below.
    On("A.Awake", [] { MakeRecorder("Spawned"); });
    SceneManager::LoadSceneImmediate(0);
    EXPECT_EQ(J().Take(), (Entries{"built", "A.Awake", "Spawned.Awake", "Spawned.OnEnable", "A.OnEnable",
                                   "B.Awake", "B.OnEnable", "loaded Level"}));
    Step();
    // Starts (and then updates) go in the order the behaviours were enabled.
    EXPECT_EQ(J().Take(), (Entries{"Spawned.Start", "A.Start", "B.Start", "Spawned.Update", "A.Update",
                                   "B.Update", "Spawned.LateUpdate", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameSubtreeDisabledThenDestroyedChildrenFirst) {
    auto* p = MakeRecorder("P");
    auto* c1 = MakeRecorder("C1", p->transform());
    MakeRecorder("G", c1->transform());
    MakeRecorder("C2", p->transform());
    auto* other = MakeRecorder("Other");
    Step();
    // From here only state changes are noted, so that the frame callbacks don't clutter the lists.
    // The flag is set before Take empties the journal.
    J().recordFrames = false;
    J().Take();
    // A Ref turns false once its object is destroyed, so it can be tested safely where a plain
    // pointer could not.
    Ref<GameObject> handle(p->gameObject());

    Object::Destroy(p->gameObject());
    EXPECT_TRUE(handle) << "still there until the end of the frame";
    EXPECT_TRUE(handle->IsDestroyPending());
    EXPECT_TRUE(J().Take().empty());
    Step();
    // The whole subtree is disabled first, from the parent down and branch by branch. Only then do
    // the destroy callbacks run, from the bottom up, so G goes before C1 and P goes last.
    EXPECT_EQ(J().Take(), (Entries{"P.OnDisable", "C1.OnDisable", "G.OnDisable", "C2.OnDisable",
                                   "G.OnDestroy", "C1.OnDestroy", "C2.OnDestroy", "P.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(other);
}

TEST_F(Lifecycle, DestroyImmediateActsAtOnceAndOnDestroyOnlyFollowsAnAwake) {
    auto* a = MakeRecorder("A");
    // This object never woke, so it must be destroyed without a single callback.
    GameObject* asleep = GameObject::Create("Asleep");
    asleep->SetActive(false);
    asleep->AddComponent<Recorder>();
    J().Take();
    // Passing the component removes just that component. The one left on the object is its
    // transform.
    Object::DestroyImmediate(a);
    EXPECT_EQ(J().Take(), (Entries{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("A")->components().size(), 1u) << "the object keeps its transform";
    Object::DestroyImmediate(asleep);
    EXPECT_TRUE(J().Take().empty());
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    auto* a = MakeRecorder("A");
    Ref<Recorder> handle(a);
    Step();
    J().recordFrames = false;
    J().Take();
    // The component goes at the end of the next step, while the object that held it can still be
    // found.
    Object::Destroy(a);
    Step();
    EXPECT_EQ(J().Take(), (Entries{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_NE(GameObject::Find("A"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForScaledSeconds) {
    auto* a = MakeRecorder("A");
    Ref<Recorder> handle(a);
    Object::Destroy(a->gameObject(), 0.5f);
    // 29 frames of 1/60 s make about 0.483 s, just short of the delay. The 10 frames at scale 0
    // add nothing, and 2 more frames bring it to about 0.517 s, past 0.5.
    Step(29, 1.0f / 60);
    EXPECT_TRUE(handle);
    Time::set_timeScale(0.0f);
    Step(10, 1.0f / 60);
    EXPECT_TRUE(handle) << "scaled time stands still";
    Time::set_timeScale(1.0f);
    Step(2, 1.0f / 60);
    EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, AddingAndDestroyingDuringUpdateNeverSkipsNorRepeatsAnother) {
    std::vector<Recorder*> r;
    for (int i = 0; i < 6; ++i) r.push_back(MakeRecorder("O" + std::to_string(i)));
    Step();
    J().Take();
    // The action changes the list of behaviours while it is being walked, on both sides of the
    // current one. It removes itself at the end, so the following frame runs undisturbed.
    On("O2.Update", [&] {
        Object::DestroyImmediate(r[0]->gameObject());  // already updated this frame
        Object::DestroyImmediate(r[4]->gameObject());  // not yet: never updates again
        r[3]->set_enabled(false);                      // disabled and back before its turn: keeps it
        r[3]->set_enabled(true);
        r[1]->set_enabled(false);  // after its turn: not repeated
        r[1]->set_enabled(true);
        MakeRecorder("New");  // wakes now, starts next frame
        J().actions.erase("O2.Update");
    });
    J().recordFrames = true;
    Step();
    const Entries e = J().Take();
    // Keeps the updates only. The dot in ".Update" matters: without it "LateUpdate" and
    // "FixedUpdate" would match too.
    const Entries updates = [&] {
        Entries u;
        for (auto& s : e)
            if (s.ends_with(".Update")) u.push_back(s);
        return u;
    }();
    // O0 had its turn before it was destroyed, while O4 was destroyed before its own. O1 and O3
    // were switched off and on, and each still appears exactly once.
    EXPECT_EQ(updates, (Entries{"O0.Update", "O1.Update", "O2.Update", "O3.Update", "O5.Update"}));
    EXPECT_NE(std::find(e.begin(), e.end(), "New.Awake"), e.end());
    EXPECT_EQ(std::find(e.begin(), e.end(), "New.Update"), e.end());
    EXPECT_EQ(std::find(e.begin(), e.end(), "New.LateUpdate"), e.end()) << "LateUpdate waits for Start too";
    Step();
    const Entries next = J().Take();
    // Starts come before all updates, so New, which waited out the last frame, opens this one.
    EXPECT_EQ(next.front(), "New.Start");
    // Six objects, less O0 and O4, plus New, make 5 updates.
    EXPECT_EQ(std::count_if(next.begin(), next.end(), [](auto& s) { return s.ends_with(".Update"); }), 5);
}

TEST_F(Lifecycle, AnExceptionStopsOnlyThatCallback) {
    LogCapture log;
    // OnEnable and OnDestroy are left without a throwing action, so the checks below can show that
    // they still follow the callbacks that threw.
    for (const char* cb : {"Awake", "Start", "Update", "LateUpdate", "OnDisable"})
        On(std::string("A.") + cb, [cb] { throw std::runtime_error(std::string("boom in ") + cb); });
    MakeRecorder("A");
    MakeRecorder("B");
    Step(2);
    auto a = MakeRecorder("C");
    // Destroy waits for the end of the frame, so A still updates in the step below. Together with
    // the two frames before, that makes 3 updates.
    Object::Destroy(GameObject::Find("A"));
    Step();
    (void)a;
    const Entries e = J().Take();
    EXPECT_EQ(std::count(e.begin(), e.end(), "A.Update"), 3) << "the next frame calls it again";
    EXPECT_EQ(std::count(e.begin(), e.end(), "B.Update"), 3);
    EXPECT_NE(std::find(e.begin(), e.end(), "A.OnEnable"), e.end()) << "a throwing Awake still enables";
    EXPECT_NE(std::find(e.begin(), e.end(), "A.OnDestroy"), e.end());
    // Each of the three updates logs its own exception: a callback that throws is neither dropped
    // nor silenced afterwards.
    EXPECT_EQ(log.Count(LogType::Exception, "boom in Update"), 3u);
    EXPECT_EQ(log.Count(LogType::Exception, "boom in OnDisable"), 1u);
    for (const LogMessage& m : log.messages()) {
        if (m.type == LogType::Exception) {
            // The context names the object whose callback threw, so a failure can be traced to it
            // from the log.
            EXPECT_EQ(m.context, "A");
        }
    }
}

TEST_F(Lifecycle, ApplicationEventsReachActiveEnabledBehavioursAndShutdownEndsEverything) {
    auto* a = MakeRecorder("A");
    // Awake but disabled: it must get no pause or focus event, yet it still gets OnDestroy at
    // shutdown.
    MakeRecorder("Off")->set_enabled(false);
    GameObject* keep = GameObject::Create("Keep");
    keep->AddComponent<Recorder>();
    Object::DontDestroyOnLoad(keep);
    Step();
    J().recordFrames = false;
    J().Take();
    Engine::SetPaused(true);
    // Repeats the state already set, so it must send nothing; the list below has one pause entry
    // for each behaviour.
    Engine::SetPaused(true);
    Engine::SetFocused(false);
    EXPECT_EQ(J().Take(),
              (Entries{"A.Pause(true)", "Keep.Pause(true)", "A.Focus(false)", "Keep.Focus(false)"}));
    EXPECT_FALSE(Application::isFocused());
    (void)a;
    Engine::Shutdown();
    const Entries e = J().Take();
    // Quit reaches the behaviours before any of them is disabled or destroyed.
    EXPECT_EQ(Entries(e.begin(), e.begin() + 2), (Entries{"A.Quit", "Keep.Quit"}));
    // Checks only that these entries are present; their order among each other is left open.
    for (const char* expected : {"A.OnDestroy", "Off.OnDestroy", "Keep.OnDisable", "Keep.OnDestroy"})
        EXPECT_NE(std::find(e.begin(), e.end(), expected), e.end()) << expected;
    // Shutdown also removes the object kept across scene loads, so nothing may remain registered.
    EXPECT_EQ(ObjectRegistry::Count(), 0u);
    EngineOptions options;
    options.logToStderr = false;
    // The fixture's TearDown is still to come, so the engine is started again. The new run must
    // not inherit the lost focus set above.
    Engine::Initialize(options);
    EXPECT_TRUE(Application::isFocused()) << "a new run starts focused";
}

// Derives from Component directly, not from MonoBehaviour, and so shows the hooks that built-in
// components get instead of Awake, OnEnable and the rest.
class HookRecorder : public Component {
protected:
    void OnAttached() override { Journal::Get().Note("Attached"); }
    void OnComponentEnabledChanged(bool on) override { Journal::Get().Note(on ? "Enabled" : "Disabled"); }
    void OnBeforeDestroy() override { Journal::Get().Note("BeforeDestroy"); }
};

TEST_F(Lifecycle, BuiltInComponentHooksFollowTheObjectState) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<HookRecorder>();
    EXPECT_EQ(J().Take(), (Entries{"Attached", "Enabled"}));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(J().Take(), (Entries{"Disabled", "Enabled"}));
    Object::Destroy(go);
    Step();
    EXPECT_EQ(J().Take(), (Entries{"Disabled", "BeforeDestroy"}));

    GameObject* asleep = GameObject::Create("B");
    asleep->SetActive(false);
    asleep->AddComponent<HookRecorder>();
    // Unlike Awake and OnDestroy, the attach and destroy hooks come even for an object that was
    // never active. There is no "Disabled", since it was never enabled.
    Object::DestroyImmediate(asleep);
    EXPECT_EQ(J().Take(), (Entries{"Attached", "BeforeDestroy"}));
}

TEST_F(Lifecycle, CallbacksThatDestroyDuringDestructionAreSafe) {
    auto* a = MakeRecorder("A");
    auto* b = MakeRecorder("B", a->transform());
    auto* c = MakeRecorder("C");
    // Runs while A's subtree is being destroyed. The second request for A changes nothing, and C's
    // callbacks come only after A.OnDestroy, so one destruction never runs inside another.
    On("B.OnDisable", [a, c] {
        Object::DestroyImmediate(a->gameObject());  // already going
        Object::DestroyImmediate(c->gameObject());  // goes once this destruction is over
    });
    On("A.OnDestroy", [b] { b->transform()->SetParent(nullptr); });  // refused: hierarchy is fixed
    LogCapture log;
    J().Take();
    Object::DestroyImmediate(a->gameObject());
    EXPECT_EQ(J().Take(), (Entries{"A.OnDisable", "B.OnDisable", "B.OnDestroy", "A.OnDestroy", "C.OnDisable",
                                   "C.OnDestroy"}));
    // The refused SetParent reports an error rather than changing the hierarchy, and B is gone
    // with its parent afterwards.
    EXPECT_TRUE(log.Contains(LogType::Error, "being destroyed"));
    EXPECT_EQ(GameObject::Find("B"), nullptr);
}

// Behaviours that count the per-frame methods they override; the others are the base's.
struct LateOnly : MonoBehaviour {
    int late = 0;
    void LateUpdate() override { ++late; }
};
struct UpdateOnly : MonoBehaviour {
    int updates = 0;
    void Update() override { ++updates; }
};
struct UpdateInherited : UpdateOnly {};  // overrides nothing itself: its base's Update counts

TEST_F(Lifecycle, MethodsLeftToTheBaseAreSkippedWhileOverriddenOnesRunEveryFrame) {
    // All three kinds sit on one object, so each must be called by what its own type overrides,
    // whatever its neighbours do.
    GameObject* go = GameObject::Create("A");
    auto* late = go->AddComponent<LateOnly>();
    auto* update = go->AddComponent<UpdateOnly>();
    auto* inherited = go->AddComponent<UpdateInherited>();
    Step(3);
    EXPECT_EQ(late->late, 3);
    EXPECT_EQ(update->updates, 3);
    EXPECT_EQ(inherited->updates, 3);

    // Stopped and listed again: the skipped methods stay skipped, the others keep their turns.
    update->set_enabled(false);
    late->set_enabled(false);
    // In this frame only the inherited one runs: it reaches 4 while the others stay at 3.
    Step();
    update->set_enabled(true);
    late->set_enabled(true);
    // Takes all three out and puts them back with no frame in between, which must cost none of
    // them a turn.
    go->SetActive(false);
    go->SetActive(true);
    Step(2);
    // 3 frames before the pause and 2 after it make 5; the inherited one also ran in the frame
    // between and reaches 6.
    EXPECT_EQ(late->late, 5);
    EXPECT_EQ(update->updates, 5);
    EXPECT_EQ(inherited->updates, 6) << "it stayed enabled through the frame the others sat out";

    // Another of the same kind runs the same.
    auto* another = GameObject::Create("B")->AddComponent<UpdateOnly>();
    Step();
    // It joined for this frame only, so its count is its own and starts from 0, while the earlier
    // one goes from 5 to 6.
    EXPECT_EQ(another->updates, 1);
    EXPECT_EQ(update->updates, 6);
}

}  // namespace
}  // namespace engine::testing
