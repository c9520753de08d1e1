// Animator: events once per pass over their time (at any speed, over frame jumps and loops),
// transitions on triggers, parameters and exit time, Play / CrossFade and the state info they
// give, the IK pass, the reset on disable, bones, and controllers described in JSON.
#include <gtest/gtest.h>

#include <functional>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine::testing {
namespace {

// Writes down every animation event and IK pass it receives, with the frame it came in.
class AnimatorEventLog : public MonoBehaviour {
public:
    struct Call {
        std::string name;
        MessageArg arg;
        int frame;
    };
    // The lambdas capture the name as a pointer, which stays valid because it refers to a string
    // literal.
    AnimatorEventLog() {
        for (const char* n : {"Mark", "OnShowAnimationFinished", "OnHideAnimationFinished"})
            RegisterMessage(n, [this, n](const MessageArg& a) {
                // The call is recorded before the hook runs, so a hook that disables the animator
                // or its object still leaves its own event in the log.
                calls.push_back({n, a, Time::frameCount()});
                if (onCall) onCall(n);
            });
    }
    void OnAnimatorIK(int layer) override {
        ikLayers.push_back(layer);
        if (onIK) onIK(layer);
    }
    // An event that arrives twice in one frame gives that frame twice, which lets the tests count
    // passes as well as time them.
    std::vector<int> Frames(const std::string& name) const {
        std::vector<int> out;
        for (auto& c : calls)
            if (c.name == name) out.push_back(c.frame);
        return out;
    }
    std::vector<Call> calls;
    std::vector<int> ikLayers;
    std::function<void(const std::string&)> onCall;
    std::function<void(int)> onIK;
};

}  // namespace
}  // namespace engine::testing

// The macro is used at global scope, so the namespaces are closed around it. The class can still
// be named here because its unnamed namespace belongs to the same source file.
ENGINE_REGISTER(engine::testing::AnimatorEventLog, "Tests.Animation.EventLog", engine::MonoBehaviour) {}

namespace engine::testing {
namespace {

AnimationClip Clip(std::string name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
    return AnimationClip{std::move(name), length, loop, std::move(events)};
}

class AnimatorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Time::set_fixedDeltaTime(10.0f);     // no physics steps in the way
        // The longest frame these tests step is 2.4 s, so this limit does not shorten any of them.
        Time::set_maximumDeltaTime(100.0f);  // let a frame jump far
    }
    // An object with an animator running `controller` and an event log; frame 0 is "now".
    Animator* Make(AnimatorController* controller) {
        GameObject* go = GameObject::Create("Animated");
        log = go->AddComponent<AnimatorEventLog>();
        Animator* a = go->AddComponent<Animator>();
        a->set_runtimeAnimatorController(controller);
        // Taken after the setup, so the first frame stepped afterwards counts as frame 1 in
        // FramesOf.
        frame0 = Time::frameCount();
        return a;
    }
    // Frames since Make at which the log got `name`.
    std::vector<int> FramesOf(const std::string& name) const {
        std::vector<int> out;
        for (int f : log->Frames(name)) out.push_back(f - frame0);
        return out;
    }
    static AnimatorController* NewController() {
        return ScriptableObject::CreateInstance<AnimatorController>();
    }

    // Points into the object made last. A test that destroys that object must call Make again
    // before reading the log.
    AnimatorEventLog* log = nullptr;
    int frame0 = 0;
};

// ---- events ------------------------------------------------------------------------------------

TEST_F(AnimatorTest, EventsFireOncePerPassOverTheirTime) {
    struct Case {
        const char* what;
        bool loop;
        float eventTime;
        float stateSpeed;
        float animatorSpeed;
        float dt;
        int frames;
        std::vector<int> expected;  // frames (from 1) in which "Mark" arrives
    };
    // The expected frame is the one whose span reaches the event. With 0.3 s frames, frame 2
    // covers 0.3 to 0.6 and so contains 0.45; at double speed frame 3 covers 0.4 to 0.6 and
    // contains 0.5. A 2.4 s frame over a looping 1 s clip passes 0.5 and 1.5, hence two calls in
    // frame 1. An event at time 0 belongs to the first frame.
    const Case cases[] = {
        {"speed 1", false, 0.5f, 1, 1, 0.1f, 20, {5}},
        {"a frame jumps over the event", false, 0.45f, 1, 1, 0.3f, 5, {2}},
        {"state speed 2", false, 0.5f, 2, 1, 0.1f, 20, {3}},
        {"animator speed 2", false, 0.5f, 1, 2, 0.1f, 20, {3}},
        {"speed 0 never reaches it", false, 0.5f, 0, 1, 0.1f, 20, {}},
        {"animator speed 0 never reaches it", false, 0.5f, 1, 0, 0.1f, 20, {}},
        {"looping: once per loop", true, 0.5f, 1, 1, 0.1f, 25, {5, 15, 25}},
        {"looping: one frame passes two loops", true, 0.5f, 1, 1, 2.4f, 1, {1, 1}},
        {"at the end of a clip that holds", false, 1.0f, 1, 1, 0.1f, 30, {10}},
        {"at the end of a looping clip", true, 1.0f, 1, 1, 0.25f, 9, {4, 8}},
        {"at the start", false, 0.0f, 1, 1, 0.1f, 5, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimatorController* controller = NewController();
        auto& state = controller->AddLayer("Base Layer")
                          .AddState("S", Clip("s", 1.0f, c.loop, {{c.eventTime, "Mark", {}}}));
        state.speed = c.stateSpeed;
        Animator* a = Make(controller);
        a->set_speed(c.animatorSpeed);
        Step(c.frames, c.dt);
        EXPECT_EQ(FramesOf("Mark"), c.expected);
        // Removes the animator before the next case, whose Step would otherwise advance it as
        // well.
        Object::DestroyImmediate(a->gameObject());
    }
}

TEST_F(AnimatorTest, EventsCarryTheirArgumentAndFollowTheSpeedParameter) {
    AnimatorController* controller = NewController();
    controller->AddParameter("mult", AnimatorControllerParameterType::Float).defaultFloat = 1;
    auto& state =
        controller->AddLayer("Base Layer")
            .AddState("S", Clip("s", 1.0f, false, {{0.2f, "Mark", 7}, {0.4f, "Mark", std::string("x")}}));
    state.speedParameter = "mult";
    Animator* a = Make(controller);
    // The parameter multiplies the state's speed, so one frame ends exactly on the second event at
    // 0.4. That event counts as reached, and the two arrive in order of time.
    a->SetFloat("mult", 4);  // 0.1 s frames cover 0.4 of the clip each
    Step(1, 0.1f);
    ASSERT_EQ(log->calls.size(), 2u);
    // std::get throws if the argument holds another type, so these lines check the kind of the
    // argument along with its value.
    EXPECT_EQ(std::get<int>(log->calls[0].arg), 7);
    EXPECT_EQ(std::get<std::string>(log->calls[1].arg), "x");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).speedMultiplier, 4);
}

// How the game's panels use animators: Play "Show" or "Hide" from the start; the clip's end event
// reports back, and the hide handler switches the object off.
TEST_F(AnimatorTest, PanelShowAndHideReportTheirEndOnceAndSurviveDeactivation) {
    AnimatorController* controller = NewController();
    auto& layer = controller->AddLayer("Base Layer");
    layer.defaultState = "Idle";
    layer.AddState("Idle", Clip("idle", 1, true));
    layer.AddState("Show", Clip("show", 0.5f, false, {{0.5f, "OnShowAnimationFinished", {}}}));
    layer.AddState("Hide", Clip("hide", 0.5f, false, {{0.5f, "OnHideAnimationFinished", {}}}));
    Animator* a = Make(controller);
    GameObject* panel = a->gameObject();
    // The hook switches the object off from inside the animator's own event call, so the animator
    // has to cope with being deactivated in the middle of its update.
    log->onCall = [panel](const std::string& n) {
        if (n == "OnHideAnimationFinished") panel->SetActive(false);
    };

    a->Play("Show", -1, 0);
    // Ten frames run well past the clip's end at frame 5, which shows that a clip holding its last
    // position does not report its end again.
    Step(10, 0.1f);
    EXPECT_EQ(FramesOf("OnShowAnimationFinished"), (std::vector<int>{5}));
    a->Play("Hide", -1, 0);
    Step(10, 0.1f);
    // Hide starts after frame 10 and needs five frames of 0.1 s, so its end falls on frame 15. The
    // object is inactive for the remaining five.
    EXPECT_EQ(FramesOf("OnHideAnimationFinished"), (std::vector<int>{15}));
    EXPECT_FALSE(panel->activeSelf());

    panel->SetActive(true);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"))
        << "deactivation returned it to its default state";
    a->Play("Show", -1, 0);
    Step(10, 0.1f);
    // The frame count went on to 20 while the object was off, so the second Show ends at 25. The
    // log kept its first entry through the deactivation.
    EXPECT_EQ(FramesOf("OnShowAnimationFinished"), (std::vector<int>{5, 25}));
}

TEST_F(AnimatorTest, AHandlerThatDisablesTheAnimatorStopsTheRestOfItsEvents) {
    AnimatorController* controller = NewController();
    controller->AddLayer("Base Layer")
        .AddState("S", Clip("s", 1, false, {{0.1f, "Mark", 1}, {0.2f, "Mark", 2}}));
    Animator* a = Make(controller);
    log->onCall = [a](const std::string&) { a->set_enabled(false); };
    // A single 0.5 s frame passes both events, at 0.1 and 0.2. The first call disables the
    // animator, so the second must be dropped even though its time was already covered.
    Step(1, 0.5f);
    EXPECT_EQ(log->calls.size(), 1u);
}

// ---- transitions -------------------------------------------------------------------------------

class TransitionTest : public AnimatorTest {
protected:
    // Idle (loops) -> Jump on the trigger "jump"; Jump (1 s) -> Idle at its exit time 0.9;
    // Idle <-> Run on the float "speed"; Hurt from any state on the bool "hurt".
    AnimatorController* Locomotion() {
        AnimatorController* c = NewController();
        c->AddParameter("jump", AnimatorControllerParameterType::Trigger);
        c->AddParameter("speed", AnimatorControllerParameterType::Float);
        c->AddParameter("hurt", AnimatorControllerParameterType::Bool);
        auto& l = c->AddLayer("Base Layer");
        l.AddState("Idle", Clip("idle", 1, true));
        l.AddState("Jump", Clip("jump", 1, false));
        // The clip lasts half a second, so each 0.1 s frame moves the normalized time by 0.2. The
        // Play test relies on that.
        l.AddState("Run", Clip("run", 0.5f, true)).tag = "Moving";
        l.AddState("Hurt", Clip("hurt", 1, true));
        // AddCondition returns the transition, so the duration set at the end of the chain belongs
        // to the transition and not to the condition. Zero makes the switch complete in the frame
        // that takes it.
        l.AddTransition("Idle", "Jump").AddCondition(AnimatorConditionMode::If, 0, "jump").duration = 0;
        auto& back = l.AddTransition("Jump", "Idle");
        back.hasExitTime = true;
        back.exitTime = 0.9f;
        back.duration = 0;
        l.AddTransition("Idle", "Run").AddCondition(AnimatorConditionMode::Greater, 0.1f, "speed").duration =
            0;
        l.AddTransition("Run", "Idle").AddCondition(AnimatorConditionMode::Less, 0.1f, "speed").duration = 0;
        auto& hurt = l.AddAnyStateTransition("Hurt").AddCondition(AnimatorConditionMode::If, 0, "hurt");
        hurt.duration = 0;
        // The bool stays true after the switch. If the state could transition to itself, the
        // condition would hold again on each frame and keep restarting the clip.
        hurt.canTransitionToSelf = false;
        return c;
    }
    static bool In(Animator* a, const char* state) { return a->GetCurrentAnimatorStateInfo(0).IsName(state); }
};

TEST_F(TransitionTest, ATriggerTakesOneTransitionAndIsUsedUp) {
    Animator* a = Make(Locomotion());
    Step(3, 0.1f);
    EXPECT_TRUE(In(a, "Idle"));
    a->SetTrigger("jump");
    Step(1, 0.1f);
    EXPECT_TRUE(In(a, "Jump"));
    // The frame that took the transition added no time to Jump, so eight more frames bring it to
    // 0.8 and the ninth reaches the exit time.
    Step(8, 0.1f);  // 0.8 of the jump
    EXPECT_TRUE(In(a, "Jump"));
    Step(1, 0.1f);  // crosses the exit time 0.9
    EXPECT_TRUE(In(a, "Idle"));
    // A trigger that was still set would send Idle back to Jump in the first of these frames.
    Step(5, 0.1f);
    EXPECT_TRUE(In(a, "Idle")) << "the trigger was consumed by the first jump";

    a->SetTrigger("jump");
    // Triggers are read when the animator evaluates, so a reset before the next frame cancels the
    // request without a trace.
    a->ResetTrigger("jump");
    Step(1, 0.1f);
    EXPECT_TRUE(In(a, "Idle"));
}

TEST_F(TransitionTest, ParameterConditionsAndAnyStateTransitions) {
    Animator* a = Make(Locomotion());
    a->SetFloat("speed", 1);
    Step(1, 0.1f);
    EXPECT_TRUE(In(a, "Run"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Moving"));
    a->SetFloat("speed", 0);
    Step(1, 0.1f);
    EXPECT_TRUE(In(a, "Idle"));

    a->SetBool("hurt", true);
    Step(1, 0.1f);
    ASSERT_TRUE(In(a, "Hurt"));
    // Entering Hurt took one frame without advancing it, so three frames give 0.3 of its 1 s clip.
    // A restart on each frame would leave the time near 0.
    Step(3, 0.1f);
    const auto info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Hurt"));
    EXPECT_NEAR(info.normalizedTime, 0.3f, 1e-4)
        << "a transition that may not return to its own state does not restart it";
}

TEST_F(TransitionTest, ATransitionWithDurationBlendsIntoItsDestination) {
    AnimatorController* c = Locomotion();
    // Index 0 is the transition added first in Locomotion, so the order there matters. The change
    // is made before Make hands the controller to the animator.
    c->layers[0].transitions[0].duration = 0.25f;  // Idle -> Jump
    Animator* a = Make(c);
    a->SetTrigger("jump");
    Step(1, 0.1f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Jump"));
    // The blend began in the previous frame at 0, so it now stands at 0.2 of 0.25 s. The next
    // frame brings it to 0.3 and completes it.
    Step(2, 0.1f);
    EXPECT_TRUE(a->IsInTransition(0));
    Step(1, 0.1f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(In(a, "Jump"));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-4)
        << "the destination ran during the blend";
    // A hash of 0 means that no next state exists once the blend is over.
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).shortNameHash, 0);
}

TEST_F(TransitionTest, BrokenReferencesAreReportedAndLeftOut) {
    // Capturing starts before Make because the problems are reported when the controller is
    // assigned, not when a transition is tried.
    LogCapture logs;
    AnimatorController* c = Locomotion();
    c->layers[0].AddTransition("Idle", "Nowhere").AddCondition(AnimatorConditionMode::If, 0, "jump");
    c->layers[0].AddTransition("Idle", "Run").AddCondition(AnimatorConditionMode::If, 0, "missing");
    c->layers[0].AddTransition("Idle", "Run");  // neither a condition nor an exit time
    Animator* a = Make(c);
    EXPECT_TRUE(logs.Contains(LogType::Error, "'Nowhere'"));
    EXPECT_TRUE(logs.Contains(LogType::Error, "'missing'"));
    EXPECT_TRUE(logs.Contains(LogType::Error, "neither a condition nor an exit time"));
    // The transition without a condition must be left out rather than treated as true, or Idle
    // would leave for Run during these frames.
    Step(5, 0.1f);
    EXPECT_TRUE(In(a, "Idle"));
}

// ---- Play, CrossFade and state info ------------------------------------------------------------

TEST_F(TransitionTest, PlayTakesEffectAtTheNextEvaluation) {
    Animator* a = Make(Locomotion());
    Step(1, 0.1f);
    a->Play("Run");
    EXPECT_TRUE(In(a, "Idle")) << "as the engine does, Play waits for the animator's update";
    a->SetFloat("speed", 1);  // keeps Run from returning to Idle
    Step(1, 0.1f);
    auto info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Run"));
    // A state answers to its short name and to the path with its layer's name in front, and the
    // two have separate hashes.
    EXPECT_TRUE(info.IsName("Base Layer.Run"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Run"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Run"));
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_TRUE(info.loop);
    // Play takes effect at the start of the update, so this frame already advances Run by 0.1 of
    // 0.5 s. A transition differs, since its first frame adds no time to the destination.
    EXPECT_NEAR(info.normalizedTime, 0.2f, 1e-4);

    a->Play("Run");  // already playing, no time given: it goes on
    Step(1, 0.1f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4);
    a->Play("Run", 0, 0.5f);
    Step(1, 0.1f);
    // An explicit time restarts the state there even though it is playing: 0.5 plus one frame's
    // 0.2 gives 0.7.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.7f, 1e-4);
    a->Play(Animator::StringToHash("Jump"), 0, 0);
    Step(1, 0.1f);
    EXPECT_TRUE(In(a, "Jump"));
    EXPECT_TRUE(a->HasState(0, Animator::StringToHash("Hurt")));

    LogCapture logs;
    a->Play("Nowhere");
    // The controller has a single layer, so index 3 is refused with a warning and the playing
    // state is left as it is.
    a->Play("Run", 3);
    EXPECT_TRUE(logs.Contains(LogType::Warning, "'Nowhere' could not be found"));
    EXPECT_TRUE(logs.Contains(LogType::Warning, "invalid layer index 3"));
}

TEST_F(TransitionTest, CrossFadeOverAFractionOrOverSeconds) {
    Animator* a = Make(Locomotion());
    a->SetFloat("speed", 1);    // Run stays once reached
    a->CrossFade("Run", 0.5f);  // half of Idle's 1 s
    // Half of Idle's length is 0.5 s, so the fade is still running after four frames and ends with
    // the fifth.
    Step(4, 0.1f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Run"));
    Step(1, 0.1f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(In(a, "Run"));

    a->CrossFade("Run", 0.5f);  // into the state already playing: nothing
    Step(1, 0.1f);
    EXPECT_FALSE(a->IsInTransition(0));

    // Both times are in seconds here. The first frame moves Jump from its 0.5 offset to 0.6, and
    // the second passes the fade's 0.15 s and completes it.
    a->CrossFadeInFixedTime("Jump", 0.15f, 0, 0.5f);
    Step(1, 0.1f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_NEAR(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-4) << "offset in seconds";
    Step(1, 0.1f);
    EXPECT_TRUE(In(a, "Jump"));
}

// ---- parameters, layers, disabling -------------------------------------------------------------

TEST_F(TransitionTest, ParametersCheckNameAndKind) {
    Animator* a = Make(Locomotion());
    LogCapture logs;
    a->SetFloat("nope", 1);
    a->SetInteger("speed", 3);
    EXPECT_TRUE(logs.Contains(LogType::Warning, "Parameter 'nope' does not exist."));
    EXPECT_TRUE(logs.Contains(LogType::Warning, "'speed' is of type float, not integer"));
    // A write of the wrong kind is refused, not converted, so the float keeps its default.
    EXPECT_EQ(a->GetFloat("speed"), 0);
    a->SetFloat(Animator::StringToHash("speed"), 2.5f);
    EXPECT_EQ(a->GetFloat("speed"), 2.5f);
    // The count is still the three from Locomotion: setting an unknown name does not create a
    // parameter.
    EXPECT_EQ(a->parameterCount(), 3);
}

TEST_F(TransitionTest, DisablingResetsStatesAndParametersUnlessAskedToKeepThem) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "reset");
        Animator* a = Make(Locomotion());
        a->set_keepAnimatorStateOnDisable(keep);
        a->SetFloat("speed", 1);
        Step(1, 0.1f);
        ASSERT_TRUE(In(a, "Run"));
        // No frame runs between switching off and on, so the checks below see the effect of the
        // deactivation alone.
        a->gameObject()->SetActive(false);
        a->gameObject()->SetActive(true);
        EXPECT_EQ(In(a, "Run"), keep);
        EXPECT_EQ(a->GetFloat("speed"), keep ? 1.0f : 0.0f);
        Object::DestroyImmediate(a->gameObject());
    }
}

TEST_F(AnimatorTest, LayersHaveNamesAndWeightsAndTheBaseLayerStaysFull) {
    AnimatorController* c = NewController();
    c->AddLayer("Base Layer").AddState("A");
    auto& upper = c->AddLayer("Upper");
    upper.weight = 0.25f;
    upper.AddState("B");
    Animator* a = Make(c);
    EXPECT_EQ(a->layerCount(), 2);
    EXPECT_EQ(a->GetLayerIndex("Upper"), 1);
    EXPECT_EQ(a->GetLayerIndex("Legs"), -1);
    EXPECT_EQ(a->GetLayerName(1), "Upper");
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.25f);
    a->SetLayerWeight(1, 1);
    // The base layer ignores a weight change, so it still reads 1 below.
    a->SetLayerWeight(0, 0);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1);
    a->Play("B");  // layer -1 finds the layer that has it
    Step(1, 0.1f);
    // The state lies in layer 1 alone, so the search with layer -1 must have skipped the base
    // layer.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Upper.B"));
}

// ---- IK and bones ------------------------------------------------------------------------------

TEST_F(AnimatorTest, TheIKPassCallsOnAnimatorIKForItsLayersAndOnlyThereAcceptsGoals) {
    AnimatorController* c = NewController();
    c->AddLayer("Base Layer").AddState("A");
    auto& hands = c->AddLayer("Hands");
    // Only this layer asks for the pass, so the log holds layer index 1 once per frame and no
    // entry for layer 0.
    hands.ikPass = true;
    hands.AddState("B");
    Animator* a = Make(c);
    // The goals are set inside the callback because the animator accepts them only during the
    // pass; the same call made later is refused.
    log->onIK = [a](int) {
        EXPECT_TRUE(a->inIKPass());
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.5f);
        a->SetIKPosition(AvatarIKGoal::LeftHand, Vector3(1, 2, 3));
        a->SetLookAtWeight(1);
    };
    Step(3, 0.1f);
    EXPECT_EQ(log->ikLayers, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(a->ikRecord().passes, 3);
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.5f);
    EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(a->ikRecord().lookAtWeight, 1);

    LogCapture logs;
    EXPECT_FALSE(a->inIKPass());
    a->SetIKPosition(AvatarIKGoal::LeftHand, Vector3(9, 9, 9));
    EXPECT_TRUE(logs.Contains(LogType::Warning, "only valid inside OnAnimatorIK"));
    // The refused call leaves the goal from the last pass in place, and the values remain readable
    // outside a pass.
    EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3));

    a->set_enabled(false);
    Step(2, 0.1f);
    EXPECT_EQ(log->ikLayers.size(), 3u) << "a disabled animator runs no IK pass";
}

TEST_F(AnimatorTest, BonesAreTransformsNamedAfterThemUnderTheObject) {
    AnimatorController* c = NewController();
    c->AddLayer("Base Layer").AddState("A");
    Animator* a = Make(c);
    GameObject* hips = GameObject::Create("Hips");
    hips->transform()->SetParent(a->transform(), false);
    GameObject* hand = GameObject::Create("LeftHand");
    hand->transform()->SetParent(hips->transform(), false);
    GameObject* custom = GameObject::Create("Hand_R");
    custom->transform()->SetParent(hips->transform(), false);

    // The hand is a grandchild of the animated object, so the search by bone name goes deeper than
    // direct children.
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LeftHand), hand->transform());
    // Hand_R does not match the bone's own name, so the lookup gives null until MapBone ties the
    // two together.
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::RightHand), nullptr);
    a->MapBone(HumanBodyBones::RightHand, "Hand_R");
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::RightHand), custom->transform());
}

// ---- data --------------------------------------------------------------------------------------

TEST_F(AnimatorTest, ControllerReadFromJsonRunsLikeOneBuiltInCode) {
    const Json doc = Json::parse(R"({
        "parameters": [{"name": "open", "type": "Trigger"}, {"name": "level", "type": "Int", "default": 2}],
        "layers": [{"name": "Base Layer", "defaultState": "Idle",
          "states": [{"name": "Idle", "clip": {"name": "idle", "length": 1, "loop": true}},
                     {"name": "Show", "tag": "UI", "clip": {"name": "show", "length": 0.5,
                        "events": [{"time": 0.5, "functionName": "OnShowAnimationFinished", "argument": 1.5}]}}],
          "transitions": [{"from": "AnyState", "to": "Show", "duration": 0, "canTransitionToSelf": false,
                           "conditions": [{"parameter": "open", "mode": "If"},
                                          {"parameter": "level", "mode": "Equals", "threshold": 2}]}]}]})");
    AnimatorController* c = NewController();
    TypeRegistry::FromJson(*TypeRegistry::Find<AnimatorController>(), c, doc);
    // An ASSERT, because the next line indexes into the layers and would read out of bounds if the
    // layer had not been read.
    ASSERT_EQ(c->layers.size(), 1u);
    EXPECT_EQ(c->layers[0].states[1].clip.events[0].functionName, "OnShowAnimationFinished");

    Animator* a = Make(c);
    EXPECT_EQ(a->GetInteger("level"), 2);
    // The transition needs both conditions, and "level" already equals 2 through its default, so
    // setting the trigger is enough.
    a->SetTrigger("open");
    Step(6, 0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("UI"));
    // Frame 1 takes the transition without advancing Show, and five more frames reach its event at
    // 0.5 s. When Play starts the state, the same length ends at frame 5 instead.
    ASSERT_EQ(FramesOf("OnShowAnimationFinished"), (std::vector<int>{6}));
    EXPECT_FLOAT_EQ(std::get<float>(log->calls[0].arg), 1.5f);

    // And back: the written form reads into the same description.
    const Json written = TypeRegistry::ToJson(*TypeRegistry::Find<AnimatorController>(), c);
    AnimatorController* again = NewController();
    TypeRegistry::FromJson(*TypeRegistry::Find<AnimatorController>(), again, written);
    // Compares the written forms, so a field that was written but not read back would show up as a
    // difference.
    EXPECT_EQ(TypeRegistry::ToJson(*TypeRegistry::Find<AnimatorController>(), again), written);
}

TEST_F(AnimatorTest, InstantiateCopiesTheAnimatorsSettings) {
    AnimatorController* c = NewController();
    c->AddLayer("Base Layer").AddState("A", Clip("a", 1, false, {{0.5f, "Mark", {}}}));
    Animator* a = Make(c);
    a->set_keepAnimatorStateOnDisable(true);
    a->set_updateMode(AnimatorUpdateMode::UnscaledTime);
    a->MapBone(HumanBodyBones::Head, "Skull");
    GameObject* copy = Object::Instantiate(a->gameObject());
    auto* b = copy->GetComponent<Animator>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->runtimeAnimatorController(), c);
    EXPECT_TRUE(b->keepAnimatorStateOnDisable());
    EXPECT_EQ(b->updateMode(), AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(b->boneMap(), a->boneMap());
    // Changed only after the copy was made, which also shows that the two animators do not share
    // the setting.
    a->set_updateMode(AnimatorUpdateMode::Normal);

    Time::set_timeScale(0);  // the copy runs on unscaled time, the original stands still
    // Six frames cover 0.6 s of unscaled time, enough to pass the copy's event at 0.5 once.
    Step(6, 0.1f);
    EXPECT_EQ(copy->GetComponent<AnimatorEventLog>()->calls.size(), 1u);
    EXPECT_TRUE(log->calls.empty());
    // The time scale is global to the engine, not part of this object, so it is put back before
    // the test ends.
    Time::set_timeScale(1);
}

// ---- the simple clip player --------------------------------------------------------------------

TEST_F(AnimatorTest, AnimationPlaysClipsByNameAndStopsAtTheEndOfOneThatDoesNotLoop) {
    GameObject* go = GameObject::Create("Door");
    // The object stays inactive while clips are added, so that enabling it finds the default clip
    // already set and can start it.
    go->SetActive(false);
    // This test does not go through Make, so it has to set log and, further down, frame0 itself
    // for FramesOf to work.
    log = go->AddComponent<AnimatorEventLog>();
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(Clip("", 0.5f, false, {{0.25f, "Mark", {}}}), "Open");
    anim->AddClip(Clip("", 1, true), "Idle");
    anim->set_clip("Idle");
    go->SetActive(true);
    frame0 = Time::frameCount();
    EXPECT_TRUE(anim->IsPlaying("Idle")) << "plays its clip when enabled";

    EXPECT_TRUE(anim->Play("Open"));
    Step(3, 0.1f);
    // The third frame covers 0.2 to 0.3 s and so contains the event at 0.25.
    EXPECT_EQ(FramesOf("Mark"), (std::vector<int>{3}));
    EXPECT_TRUE(anim->isPlaying());
    // These two frames bring the clip to its full 0.5 s. As it does not loop, playback ends there
    // instead of holding.
    Step(2, 0.1f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->GetClip("Open")->length, 0.5f);

    LogCapture logs;
    // An unknown name is reported by the return value as well as by a warning, so callers can test
    // for it.
    EXPECT_FALSE(anim->Play("Slam"));
    EXPECT_TRUE(logs.Contains(LogType::Warning, "no clip named 'Slam'"));
}

}  // namespace
}  // namespace engine::testing
