// Input: the state of the pointer (mouse), the touches and the keyboard as game code reads it,
// frame by frame. Nothing reads a device: the host and the tests feed events through
// InputInjector, and the frame loop applies everything fed since the last frame at the start of
// the next one (Engine::Step, phase 1), so "down this frame" and "up this frame" hold for exactly
// one frame. Main thread only; the state is process-wide (InputInjector::Reset clears it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Key identities; the numbers follow the usual character codes so that data stays readable.
enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
};

// "Space", "A", "Alpha1", "UpArrow"...; "" for an unknown code.
std::string_view KeyCodeName(KeyCode key);
// KeyCode::None when the name is unknown.
KeyCode KeyCodeFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, in screen pixels (origin bottom-left, y up).
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;  // 2 for the second quick tap at the same spot, and so on
};

class Input {
public:
    // Buttons 0 (primary), 1 (secondary), 2 (middle). The primary button also follows the
    // primary touch (the first finger down while no other was), as on a phone.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();  // z is 0
    // True once a pointer (not a touch) event was fed: the UI then also tracks hovering.
    static bool mousePresent();

    static int touchCount();
    // The touch at `index` (0 .. touchCount-1), in the order the fingers went down; a default
    // Touch for an index out of range.
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    // Off: only one finger at a time is reported; others that go down meanwhile are ignored.
    static bool multiTouchEnabled();
    static void set_multiTouchEnabled(bool enabled);

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    // The text typed this frame (UTF-8).
    static const std::string& inputString();

    // "Horizontal" (left/right arrows, A/D) and "Vertical" (down/up arrows, S/W): -1, 0 or 1.
    // Another name logs an error once and reads 0.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
};

// What the host and tests feed (and what scripts record). `id` is the mouse button or finger.
enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    KeyDown,
    KeyUp,
    Text
};

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    Vector2 position;
    int id = 0;
    KeyCode key = KeyCode::None;
    std::string text;

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class InputInjector {
public:
    static void PointerDown(Vector2 position, int button = 0);
    static void PointerMove(Vector2 position);
    static void PointerUp(Vector2 position, int button = 0);
    static void TouchBegin(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchEnd(int fingerId, Vector2 position);
    static void TouchCancel(int fingerId);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    static void TypeText(std::string text);
    static void Inject(const InputEvent& event);

    // Forgets every queued event and the whole input state (tests, between sessions).
    static void Reset();
};

}  // namespace engine
