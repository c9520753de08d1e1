// Input state built from fed events. Events wait in a queue until the next frame start, where
// they are applied in feeding order; a touch that begins and ends before one frame start reports
// its end one frame later, so every touch is seen as Began at least once.
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <set>

#include "core/EngineInternal.h"
#include "input/InputRuntime.h"
#include "engine/diag/Debug.h"
#include "engine/input/InputScript.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

constexpr int kMouseButtons = 3;
constexpr size_t kKeySlots = 512;
// A second tap counts as one more when it begins this soon after, and this near to, the last.
constexpr float kMultiTapSeconds = 0.3f;
constexpr float kMultiTapPixels = 30.0f;

// `held` lasts across frames, while `down` and `up` last from one frame start to the next. A press
// and release applied in the same frame leave both edges set and `held` false.
struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
};

struct State {
    // Filled by Inject and drained at frame start. Events that must wait are put back then, so
    // they precede whatever is fed later.
    std::vector<InputEvent> queue;
    std::array<ButtonState, kMouseButtons> mouse{};
    Vector2 mousePosition;
    bool mousePresent = false;

    std::vector<Touch> touches;  // in order of going down; ended ones stay for their frame
    // Fingers that went down while multi-touch was off and another touch was active. Such a finger
    // stays ignored until its own end or cancel, even if the other touch ends first.
    std::set<int> ignoredFingers;
    // The finger that drives the mouse position and button 0, or -1 when none does. Another finger
    // takes over only by going down when no touch is active.
    int primaryFinger = -1;
    bool multiTouch = true;
    float lastTapTime = -1.0f;
    Vector2 lastTapPosition;
    int lastTapCount = 0;

    std::array<ButtonState, kKeySlots> keys{};
    std::string inputString;

    std::vector<InputRecorder*> recorders;
    std::set<std::string, std::less<>> unknownAxes;
};

State& S() {
    static State* state = new State();
    return *state;
}

// A new run starts with nothing held or queued, and with multi-touch on.
ENGINE_RUN_RESET([] {
    InputInjector::Reset();
    S().multiTouch = true;
});

bool Ended(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

Touch* FindTouch(int fingerId) {
    for (Touch& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool AnyActiveTouch() {
    return std::any_of(S().touches.begin(), S().touches.end(), [](const Touch& t) { return !Ended(t); });
}

// Null for code 0 and for codes of 512 or more, so callers test the result. A negative code would
// become a huge size_t and fail the same upper check.
ButtonState* Key(KeyCode key) {
    const auto index = static_cast<size_t>(key);
    return index > 0 && index < kKeySlots ? &S().keys[index] : nullptr;
}

// Only the change from up to held sets the edge, so a repeated key-down event while the key is
// held does not report a second press.
void Press(ButtonState& b) {
    if (!b.held) b.down = true;
    b.held = true;
}

void Release(ButtonState& b) {
    if (b.held) b.up = true;
    b.held = false;
}

ButtonState* MouseButton(int button) {
    return button >= 0 && button < kMouseButtons ? &S().mouse[static_cast<size_t>(button)] : nullptr;
}

// Whether the event has to wait for the next frame: the end of a touch that began this frame,
// and anything of a finger that already has an event waiting.
bool MustWait(const InputEvent& e, const std::set<int>& waitingFingers) {
    switch (e.type) {
        case InputEventType::TouchBegin:
        case InputEventType::TouchMove:
        case InputEventType::TouchEnd:
        case InputEventType::TouchCancel: {
            // Once one event of a finger waits, its later ones wait too; otherwise a new begin fed
            // after a delayed end would be applied before it.
            if (waitingFingers.count(e.id)) return true;
            const Touch* t = FindTouch(e.id);
            if (!t) return false;
            if (e.type == InputEventType::TouchBegin) return Ended(*t);  // finger reused in one frame
            // Take finger 3 fed as begin, move, end before one frame start: the begin and move
            // apply at once and the end waits. At the next frame start its phase is Stationary, so
            // the end goes through.
            return (e.type == InputEventType::TouchEnd || e.type == InputEventType::TouchCancel) &&
                   t->phase == TouchPhase::Began;
        }
        default:
            // Mouse, key and text events never wait, so a key pressed and released between two
            // frame starts shows both edges in one frame.
            return false;
    }
}

void BeginTouch(const InputEvent& e) {
    State& s = S();
    if (s.ignoredFingers.count(e.id)) return;
    if (FindTouch(e.id)) {
        Debug::LogWarning("Input: finger " + std::to_string(e.id) +
                          " went down twice; the second is ignored");
        return;
    }
    const bool first = !AnyActiveTouch();
    if (!first && !s.multiTouch) {
        s.ignoredFingers.insert(e.id);
        return;
    }
    Touch t;
    t.fingerId = e.id;
    t.position = e.position;
    t.phase = TouchPhase::Began;
    const float now = Time::unscaledTime();
    // The time runs from the end of the last touch to this begin. With the last end at 2.0 s and a
    // count of 1, a begin at 2.25 s and 20 pixels away gives 2; at 2.5 s it gives 1.
    const bool again = s.lastTapTime >= 0.0f && now - s.lastTapTime <= kMultiTapSeconds &&
                       Vector2::Distance(e.position, s.lastTapPosition) <= kMultiTapPixels;
    t.tapCount = again ? s.lastTapCount + 1 : 1;
    s.touches.push_back(t);
    if (first) {
        s.primaryFinger = e.id;
        s.mousePosition = e.position;
        Press(s.mouse[0]);
    }
}

void MoveTouch(const InputEvent& e) {
    State& s = S();
    Touch* t = FindTouch(e.id);
    if (!t || Ended(*t)) return;
    // Several moves in one frame add up: from x 10 to 14 and then to 20, the delta is 4 + 6 = 10.
    t->deltaPosition = t->deltaPosition + (e.position - t->position);
    t->position = e.position;
    // Began is kept, so a touch that moves in its first frame is still seen as Began.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (e.id == s.primaryFinger) s.mousePosition = e.position;
}

void EndTouch(const InputEvent& e) {
    State& s = S();
    // The end of an ignored finger only lifts the ban: no touch or tap is recorded, and its next
    // begin is considered afresh.
    if (s.ignoredFingers.erase(e.id)) return;
    Touch* t = FindTouch(e.id);
    if (!t || Ended(*t)) return;
    const bool cancel = e.type == InputEventType::TouchCancel;
    // A cancel carries no usable position (TouchCancel feeds zero), so the touch keeps its last
    // one rather than jumping to the origin.
    if (!cancel) {
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
    }
    t->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    s.lastTapTime = Time::unscaledTime();
    s.lastTapPosition = t->position;
    s.lastTapCount = t->tapCount;
    if (e.id == s.primaryFinger) {
        s.mousePosition = t->position;
        Release(s.mouse[0]);
        s.primaryFinger = -1;
    }
}

void Apply(const InputEvent& e) {
    State& s = S();
    switch (e.type) {
        case InputEventType::PointerDown:
            s.mousePresent = true;
            s.mousePosition = e.position;
            if (ButtonState* b = MouseButton(e.id)) Press(*b);
            break;
        case InputEventType::PointerMove:
            s.mousePresent = true;
            s.mousePosition = e.position;
            break;
        case InputEventType::PointerUp:
            s.mousePresent = true;
            s.mousePosition = e.position;
            if (ButtonState* b = MouseButton(e.id)) Release(*b);
            break;
        case InputEventType::TouchBegin:
            BeginTouch(e);
            break;
        case InputEventType::TouchMove:
            MoveTouch(e);
            break;
        case InputEventType::TouchEnd:
        case InputEventType::TouchCancel:
            EndTouch(e);
            break;
        case InputEventType::KeyDown:
            if (ButtonState* k = Key(e.key)) Press(*k);
            break;
        case InputEventType::KeyUp:
            if (ButtonState* k = Key(e.key)) Release(*k);
            break;
        case InputEventType::Text:
            s.inputString += e.text;
            break;
    }
}

class InputSystem final : public EngineSystem {
public:
    int order() const override { return input::kInputOrder; }
    void OnFrameStart() override {
        State& s = S();
        // Last frame's edges and text are cleared before new events are applied; done afterwards,
        // this would wipe the edges just set.
        for (auto& b : s.mouse) b.down = b.up = false;
        for (auto& k : s.keys) k.down = k.up = false;
        s.inputString.clear();
        // Touches that ended have been visible for their frame and go now, which also lets a
        // waiting begin reuse the finger id.
        std::erase_if(s.touches, Ended);
        for (Touch& t : s.touches) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = Vector2::zero;
        }

        std::vector<InputEvent> pending;
        // Swapping leaves the queue empty, so events put back during this loop wait for the next
        // frame start instead of extending the loop.
        pending.swap(s.queue);
        std::vector<InputEvent> applied;
        std::set<int> waitingFingers;
        for (InputEvent& e : pending) {
            if (MustWait(e, waitingFingers)) {
                waitingFingers.insert(e.id);
                s.queue.push_back(std::move(e));
                continue;
            }
            Apply(e);
            applied.push_back(std::move(e));
        }
        // Events fed while applying (none today) keep their place after the waiting ones.
        const auto recorders = s.recorders;
        // A recorder removed by another one during this loop is still called, because the loop
        // runs over a copy; it must outlive the loop.
        for (InputRecorder* r : recorders) r->OnFrameApplied(applied);
    }
};

InputSystem& System() {
    static InputSystem* system = new InputSystem();
    return *system;
}

}  // namespace

namespace input {

void EnsureInstalled() {
    Engine::AddSystem(&System());
}

// The list holds plain pointers and does not own them, so a recorder has to be removed before it
// is destroyed. Adding one twice keeps a single entry.
void AddRecorder(InputRecorder* recorder) {
    auto& list = S().recorders;
    if (std::find(list.begin(), list.end(), recorder) == list.end()) list.push_back(recorder);
    EnsureInstalled();
}

void RemoveRecorder(InputRecorder* recorder) {
    std::erase(S().recorders, recorder);
}

}  // namespace input

// ---- Input --------------------------------------------------------------------------------------

bool Input::GetMouseButtonDown(int button) {
    const ButtonState* b = MouseButton(button);
    return b && b->down;
}

bool Input::GetMouseButton(int button) {
    const ButtonState* b = MouseButton(button);
    return b && b->held;
}

bool Input::GetMouseButtonUp(int button) {
    const ButtonState* b = MouseButton(button);
    return b && b->up;
}

Vector3 Input::mousePosition() {
    return Vector3(S().mousePosition.x, S().mousePosition.y, 0.0f);
}

bool Input::mousePresent() {
    return S().mousePresent;
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

// An index out of range gives a default Touch. Indexes shift when ended touches are erased at
// frame start, so follow a finger by its fingerId.
Touch Input::GetTouch(int index) {
    const auto& list = S().touches;
    if (index < 0 || index >= static_cast<int>(list.size())) return Touch{};
    return list[static_cast<size_t>(index)];
}

std::vector<Touch> Input::touches() {
    return S().touches;
}

bool Input::multiTouchEnabled() {
    return S().multiTouch;
}

// Affects touches that begin later: those already down carry on, and fingers already ignored stay
// ignored.
void Input::set_multiTouchEnabled(bool enabled) {
    S().multiTouch = enabled;
}

bool Input::GetKeyDown(KeyCode key) {
    const ButtonState* k = Key(key);
    return k && k->down;
}

bool Input::GetKey(KeyCode key) {
    const ButtonState* k = Key(key);
    return k && k->held;
}

bool Input::GetKeyUp(KeyCode key) {
    const ButtonState* k = Key(key);
    return k && k->up;
}

bool Input::anyKey() {
    const State& s = S();
    return std::any_of(s.keys.begin(), s.keys.end(), [](const ButtonState& k) { return k.held; }) ||
           std::any_of(s.mouse.begin(), s.mouse.end(), [](const ButtonState& b) { return b.held; });
}

// Refers to the live buffer, which is cleared at the next frame start; copy it to keep the text.
const std::string& Input::inputString() {
    return S().inputString;
}

float Input::GetAxis(std::string_view axisName) {
    return GetAxisRaw(axisName);
}

float Input::GetAxisRaw(std::string_view axisName) {
    // Two keys for one direction count once and opposite directions cancel: RightArrow with D
    // gives 1, and adding A gives 1 - 1 = 0.
    auto held = [](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
    if (axisName == "Horizontal")
        return held(KeyCode::RightArrow, KeyCode::D) - held(KeyCode::LeftArrow, KeyCode::A);
    if (axisName == "Vertical")
        return held(KeyCode::UpArrow, KeyCode::W) - held(KeyCode::DownArrow, KeyCode::S);
    // The insertion succeeds only the first time, so an unknown axis polled every frame logs one
    // error until Reset clears the set.
    if (S().unknownAxes.insert(std::string(axisName)).second)
        Debug::LogError("Input axis '" + std::string(axisName) + "' is not set up");
    return 0.0f;
}

// ---- InputInjector ----------------------------------------------------------------------------

void InputInjector::Inject(const InputEvent& event) {
    input::EnsureInstalled();
    S().queue.push_back(event);
}

void InputInjector::PointerDown(Vector2 position, int button) {
    Inject({InputEventType::PointerDown, position, button, KeyCode::None, {}});
}

void InputInjector::PointerMove(Vector2 position) {
    Inject({InputEventType::PointerMove, position, 0, KeyCode::None, {}});
}

void InputInjector::PointerUp(Vector2 position, int button) {
    Inject({InputEventType::PointerUp, position, button, KeyCode::None, {}});
}

void InputInjector::TouchBegin(int fingerId, Vector2 position) {
    Inject({InputEventType::TouchBegin, position, fingerId, KeyCode::None, {}});
}

void InputInjector::TouchMove(int fingerId, Vector2 position) {
    Inject({InputEventType::TouchMove, position, fingerId, KeyCode::None, {}});
}

void InputInjector::TouchEnd(int fingerId, Vector2 position) {
    Inject({InputEventType::TouchEnd, position, fingerId, KeyCode::None, {}});
}

void InputInjector::TouchCancel(int fingerId) {
    Inject({InputEventType::TouchCancel, Vector2::zero, fingerId, KeyCode::None, {}});
}

void InputInjector::KeyDown(KeyCode key) {
    Inject({InputEventType::KeyDown, Vector2::zero, 0, key, {}});
}

void InputInjector::KeyUp(KeyCode key) {
    Inject({InputEventType::KeyUp, Vector2::zero, 0, key, {}});
}

void InputInjector::TypeText(std::string text) {
    Inject({InputEventType::Text, Vector2::zero, 0, KeyCode::None, std::move(text)});
}

// Drops queued events, held buttons and touches without setting an up edge. Recorders and the
// multi-touch setting are set aside and put back, because assigning a new State would lose them.
void InputInjector::Reset() {
    State& s = S();
    auto recorders = std::move(s.recorders);
    const bool multiTouch = s.multiTouch;
    s = State();
    s.recorders = std::move(recorders);
    s.multiTouch = multiTouch;
}

// ---- key names --------------------------------------------------------------------------------

namespace {

struct NamedKey {
    KeyCode key;
    std::string_view name;
};

// Built on first use and searched linearly. The views point at string literals, so they stay valid
// after the list is built.
const std::vector<NamedKey>& KeyNames() {
    static const std::vector<NamedKey> names = [] {
        std::vector<NamedKey> out = {
            {KeyCode::Backspace, "Backspace"},
            {KeyCode::Tab, "Tab"},
            {KeyCode::Return, "Return"},
            {KeyCode::Escape, "Escape"},
            {KeyCode::Space, "Space"},
            {KeyCode::Delete, "Delete"},
            {KeyCode::UpArrow, "UpArrow"},
            {KeyCode::DownArrow, "DownArrow"},
            {KeyCode::RightArrow, "RightArrow"},
            {KeyCode::LeftArrow, "LeftArrow"},
            {KeyCode::RightShift, "RightShift"},
            {KeyCode::LeftShift, "LeftShift"},
            {KeyCode::RightControl, "RightControl"},
            {KeyCode::LeftControl, "LeftControl"},
            {KeyCode::RightAlt, "RightAlt"},
            {KeyCode::LeftAlt, "LeftAlt"},
        };
        static const char* const digits[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                             "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
        // Counts on the digit codes being consecutive: i = 3 pairs Alpha0 + 3 with "Alpha3".
        for (int i = 0; i < 10; ++i)
            out.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i), digits[i]});
        static const char* const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // The letter codes must be consecutive too. Each name is a one-character view into the
        // alphabet, so i = 2 gives "C".
        for (int i = 0; i < 26; ++i)
            out.push_back(
                {static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), std::string_view(letters + i, 1)});
        return out;
    }();
    return names;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    for (const NamedKey& k : KeyNames())
        if (k.key == key) return k.name;
    return key == KeyCode::None ? "None" : "";
}

// Matching is exact and case-sensitive. Both "None" and an unknown name give KeyCode::None, so the
// result cannot tell them apart.
KeyCode KeyCodeFromName(std::string_view name) {
    for (const NamedKey& k : KeyNames())
        if (k.name == name) return k.key;
    return KeyCode::None;
}

}  // namespace engine
