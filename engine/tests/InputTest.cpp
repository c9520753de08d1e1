// Input built from fed events: per-frame button, key and touch states, axes, the primary pointer
// following the first touch, and scripts that record and replay a session identically.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace engine::testing {
namespace {

using InputTest = EngineFixture;

// The answers for one mouse button in one frame. The order down, held, up is relied on by the
// brace lists in Mouse and in the expectations, so {true, false, true} means pressed and released
// but no longer held.
struct ButtonFrame {
    bool down, held, up;
};

// Reads the button state only; it starts no frame. The result therefore describes the frame begun
// by the last Step.
ButtonFrame Mouse(int button) {
    return {Input::GetMouseButtonDown(button), Input::GetMouseButton(button),
            Input::GetMouseButtonUp(button)};
}

// Checks the fields one at a time, so a failure names the one that differs.
void ExpectButton(ButtonFrame actual, ButtonFrame expected) {
    EXPECT_EQ(actual.down, expected.down);
    EXPECT_EQ(actual.held, expected.held);
    EXPECT_EQ(actual.up, expected.up);
}

TEST_F(InputTest, ButtonsAndKeysAreDownAndUpForOneFrame) {
    // Feeding only queues the event. Step starts the frame in which it shows, which is why each
    // group of fed events below is followed by a Step before the state is read.
    InputInjector::PointerDown({10, 20}, 1);
    InputInjector::KeyDown(KeyCode::Space);
    // Nothing shows before the next frame starts.
    ExpectButton(Mouse(1), {false, false, false});
    Step();
    ExpectButton(Mouse(1), {true, true, false});
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Step();
    // With no new event, the press edge is gone after one frame while the held state stays until
    // the release is fed.
    ExpectButton(Mouse(1), {false, true, false});
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    InputInjector::PointerUp({30, 40}, 1);
    InputInjector::KeyUp(KeyCode::Space);
    Step();
    ExpectButton(Mouse(1), {false, false, true});
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    Step();
    ExpectButton(Mouse(1), {false, false, false});
    EXPECT_FALSE(Input::anyKey());

    // A press and release between two frames shows both in one frame.
    InputInjector::PointerDown({0, 0});
    InputInjector::PointerUp({0, 0});
    Step();
    // Both edges are kept, but held gives the state after the last event, so it is false here.
    // Button 5 was never fed and reads as false throughout.
    ExpectButton(Mouse(0), {true, false, true});
    ExpectButton(Mouse(5), {false, false, false});
}

TEST_F(InputTest, AxesFromArrowsAndLetters) {
    LogCapture log;
    // One axis is driven by a letter and the other by an arrow, to show that both key sets feed
    // the same two axes.
    InputInjector::KeyDown(KeyCode::D);
    InputInjector::KeyDown(KeyCode::UpArrow);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    // D is still down, so Horizontal gets +1 from D and -1 from the left arrow and ends at 0. On
    // Vertical the up arrow is released while S goes down, which leaves -1.
    InputInjector::KeyDown(KeyCode::LeftArrow);
    InputInjector::KeyUp(KeyCode::UpArrow);
    InputInjector::KeyDown(KeyCode::S);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    // The second read is deliberate: an unknown axis gives 0 each time, yet the count below
    // expects a single error for both reads.
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(log.Count(LogType::Error, "Jump"), 1u);
    // A key's name must lead back to the same key, since scripts store keys by name. A name that
    // no key has gives None.
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(KeyCode::Alpha7)), KeyCode::Alpha7);
    EXPECT_EQ(KeyCodeFromName("Q"), KeyCode::Q);
    EXPECT_EQ(KeyCodeFromName("NoSuchKey"), KeyCode::None);
}

TEST_F(InputTest, TouchPhasesAndThePrimaryPointer) {
    InputInjector::TouchBegin(7, {100, 100});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the first finger is the primary pointer
    // Nothing is fed for finger 7 before this frame, so its phase goes from Began to Stationary.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    InputInjector::TouchMove(7, {110, 95});
    InputInjector::TouchBegin(8, {300, 300});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the new position minus that of the frame before: 110 - 100 = 10 and 95 - 100 =
    // -5.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -5));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), Vector3(110, 95, 0));
    InputInjector::TouchEnd(7, {110, 95});
    // An ended touch stays listed for the one frame that shows Ended, so index 0 is still finger 7
    // here. The next frame drops it and finger 8 moves down to index 0; code that follows a finger
    // must go by fingerId, not by index.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
    EXPECT_FALSE(Input::GetMouseButton(0));  // the second finger never becomes primary
    // Touches have driven the mouse position and button 0 above, yet they do not count as a mouse
    // being present.
    EXPECT_FALSE(Input::mousePresent());

    // A tap that begins and ends between two frames is seen as Began, then Ended.
    InputInjector::TouchEnd(8, {300, 300});
    InputInjector::TouchBegin(9, {50, 50});
    InputInjector::TouchEnd(9, {50, 50});
    Step();
    // Finger 8 is shown as Ended at index 0 and finger 9 as Began at index 1. The end of finger 9
    // is held back for the next frame, because one touch can show only one phase a frame.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Tapping again at once, at the same spot, is the second tap.
    InputInjector::TouchBegin(9, {52, 50});
    Step();
    Step();
    // The new touch is 2 units away from the first tap, which still counts as the same spot. The
    // tap count is read in the touch's second frame, so it has to outlast Began.
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
}

TEST_F(InputTest, SingleTouchModeIgnoresFurtherFingers) {
    // Finger 2 is refused when it begins, so its later move and end must find nothing to change.
    // Finger 1 has to stay the only touch through both frames.
    Input::set_multiTouchEnabled(false);
    InputInjector::TouchBegin(1, {10, 10});
    InputInjector::TouchBegin(2, {20, 20});
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    InputInjector::TouchMove(2, {30, 30});
    InputInjector::TouchEnd(2, {30, 30});
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // The setting is static and would outlive this test. The checks above are EXPECTs, which carry
    // on after a failure, so this line is still reached.
    Input::set_multiTouchEnabled(true);
}

// What game code could observe in one frame.
struct FrameState {
    bool down0, held0, up0;
    Vector3 mouse;
    std::vector<std::pair<int, TouchPhase>> touches;
    bool space, spaceDown;
    std::string typed;
    // The defaulted comparison takes in every member, so a member added here is compared at once.
    // Sample must then fill it as well.
    friend bool operator==(const FrameState&, const FrameState&) = default;
};

// The initialisers follow the member order of FrameState. Touches start empty and are added in the
// order Input lists them, so two samples with the same touches in another order are unequal.
FrameState Sample() {
    FrameState s{Input::GetMouseButtonDown(0),
                 Input::GetMouseButton(0),
                 Input::GetMouseButtonUp(0),
                 Input::mousePosition(),
                 {},
                 Input::GetKey(KeyCode::Space),
                 Input::GetKeyDown(KeyCode::Space),
                 Input::inputString()};
    for (const Touch& t : Input::touches()) s.touches.emplace_back(t.fingerId, t.phase);
    return s;
}

// Plays a script from a clean input state and takes one sample after each step. The result has one
// entry per replayed frame and can be compared directly with the samples taken live.
std::vector<FrameState> Replay(const InputScript& script) {
    // Input left over from the live session or an earlier replay would otherwise show up in the
    // first samples.
    InputInjector::Reset();
    InputReplayer replayer(script);
    replayer.Start();
    std::vector<FrameState> frames;
    while (!replayer.finished()) {
        Engine::Step(1.0f / 60.0f);
        frames.push_back(Sample());
    }
    return frames;
}

TEST_F(InputTest, RecordedSessionReplaysIdentically) {
    InputRecorder recorder;
    // Recording starts before the first event is fed, so that the script holds the whole session
    // from its first frame.
    recorder.Start();
    std::vector<FrameState> live;
    // Steps and samples together, as Replay does, so entry i of both lists belongs to the same
    // frame.
    auto frame = [&] {
        Step();
        live.push_back(Sample());
    };
    InputInjector::PointerDown({5, 5});
    frame();
    frame();
    InputInjector::PointerMove({50, 60});
    InputInjector::KeyDown(KeyCode::Space);
    // The second letter lies outside ASCII, so the text must survive being saved and loaded as
    // more than single-byte characters.
    InputInjector::TypeText("hé");
    frame();
    InputInjector::PointerUp({50, 60});
    InputInjector::TouchBegin(2, {1, 2});
    InputInjector::TouchEnd(2, {1, 2});  // ends a frame later
    frame();
    InputInjector::KeyUp(KeyCode::Space);
    frame();
    frame();
    recorder.Stop();
    // There were six calls to frame(). Nothing is fed before the last one, so the count must
    // include frames after the last event.
    EXPECT_EQ(recorder.script().frameCount, 6);

    TempDir dir;
    const std::string path = (std::filesystem::path(dir.path()) / "session.json").string();
    ASSERT_TRUE(recorder.script().Save(path));
    std::string error;
    const auto loaded = InputScript::Load(path, &error);
    // Stops the test on failure, since the result is dereferenced from here on.
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(*loaded, recorder.script());

    // The frame step it was recorded at travels with it.
    InputScript stepped = recorder.script();
    // The step is changed on a copy, and the same path is written again. The script in loaded is
    // already in memory and is still the one replayed below.
    stepped.step = 1.0f / 60.0f;
    ASSERT_TRUE(stepped.Save(path));
    const auto reloaded = InputScript::Load(path, &error);
    ASSERT_TRUE(reloaded) << error;
    EXPECT_TRUE(InputScript::SameStep(reloaded->step, 1.0f / 60.0f));
    EXPECT_FALSE(InputScript::SameStep(reloaded->step, 0.1f));

    // Two replays of one script show that playing it neither changes the script nor leaves state
    // behind for the next run.
    const std::vector<FrameState> first = Replay(*loaded);
    const std::vector<FrameState> second = Replay(*loaded);
    EXPECT_EQ(first, live);
    EXPECT_EQ(second, live);
}

TEST_F(InputTest, MalformedScriptsAreRefusedWithTheReason) {
    // The reason is a fragment that the error must contain, not the whole message.
    struct Case {
        const char* json;
        const char* reason;
    };
    // The large frames probe the bounds: 2147483647 is the largest 32-bit signed integer,
    // 18446744073709551615 the largest unsigned 64-bit one, and 10000000 is one more than the last
    // frame accepted below.
    const Case cases[] = {
        {R"([1, 2])", "not an object"},
        {R"({"events": [{"frame": 0}]})", "type"},
        {R"({"events": [{"frame": 0, "type": "Wiggle"}]})", "Wiggle"},
        {R"({"events": [{"frame": 0, "type": "KeyDown", "key": "Hyper"}]})", "Hyper"},
        {R"({"events": [{"frame": 0, "type": "TouchBegin", "x": 1, "y": 2}]})", "finger"},
        {R"({"events": [{"frame": 3, "type": "KeyDown", "key": "A"}, {"frame": 1, "type": "KeyUp", "key": "A"}]})",
         "order"},
        {R"({"events": [{"frame": -1, "type": "PointerMove", "x": 0, "y": 0}]})", "negative"},
        {R"({"step": 0, "events": []})", "step"},
        {R"({"step": "fast", "events": []})", "step"},
        {R"({"events": [{"frame": 2147483647, "type": "KeyDown", "key": "A"}]})", "past the last frame"},
        {R"({"events": [{"frame": 10000000, "type": "KeyDown", "key": "A"}]})", "past the last frame"},
        {R"({"events": [{"frame": 1e30, "type": "KeyDown", "key": "A"}]})", "not a whole number"},
        {R"({"frameCount": 18446744073709551615, "events": []})", "past the last frame"},
        {R"({"frameCount": -3, "events": []})", "negative"},
    };
    for (const Case& c : cases) {
        // Adds the script's text to a failure, which would otherwise not tell which case it came
        // from.
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(InputScript::FromJson(Json::parse(c.json), &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/session.json", &error));
    EXPECT_NE(error.find("can't open"), std::string::npos);

    // The last frame there may be still ends the script; a file past the size limit is not read.
    const auto last = InputScript::FromJson(Json::parse(R"({"events": [{"frame": 9999999, "type": "KeyDown", "key": "A"}]})"));
    ASSERT_TRUE(last);
    // The frame count is one more than the last event's frame: 9999999 + 1 = 10000000, exactly the
    // limit.
    EXPECT_EQ(last->frameCount, InputScript::kMaxFrames);
    TempDir dir;
    const std::string big = (std::filesystem::path(dir.path()) / "big.json").string();
    // resize_file needs an existing file, so an empty one is made and closed first, then grown to
    // one byte past the limit.
    std::ofstream(big).close();
    std::filesystem::resize_file(big, InputScript::kMaxFileBytes + 1);  // sparse: takes no disk
    EXPECT_FALSE(InputScript::Load(big, &error));
    EXPECT_NE(error.find("more than a script may be"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::testing
