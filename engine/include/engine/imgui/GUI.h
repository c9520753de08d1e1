// The immediate-mode GUI pass: overlays (frame-time graphs, tester menus) draw with GUI calls
// from handlers registered on the pass, which runs them once a frame after the cameras render.
// Every call is recorded as a GuiCommand (screen pixels, origin top-left, y down); LastFrame() is
// the recording of the last pass, which tests read and the window draws over the frame (through
// Dear ImGui's draw lists, in the window host).
// A GUI::Button is pressed when the primary button was released over it this frame. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {
class Texture2D;
}

namespace engine::imgui {

struct GUIStyleState {
    Color textColor{1, 1, 1, 1};
};

struct GUIStyle {
    int fontSize = 12;
    GUIStyleState normal;
    GUIStyleState hover;
};

struct GUISkin {
    GUIStyle label;
    GUIStyle button;
    GUIStyle box;
};

enum class GuiCommandType { Texture, Label, Button, Box };

struct GuiCommand {
    GuiCommandType type = GuiCommandType::Label;
    Rect rect;
    const Texture2D* texture = nullptr;  // Texture: valid while its owner keeps it
    std::string text;
    Color color{1, 1, 1, 1};  // text colour (labels, buttons) or tint (textures)
    int fontSize = 12;
};

class GUI {
public:
    // Stretches the texture over the rectangle.
    static void DrawTexture(const Rect& rect, const Texture2D* texture);
    static void Label(const Rect& rect, std::string_view text);
    static void Label(const Rect& rect, std::string_view text, const GUIStyle& style);
    static void Box(const Rect& rect, std::string_view text);
    // True in the frame the primary button was released over it.
    static bool Button(const Rect& rect, std::string_view text);
    static bool Button(const Rect& rect, std::string_view text, const GUIStyle& style);
    static const GUISkin& skin();
    // Tint of textures drawn from now on in this pass.
    static Color color;
};

class GuiPass {
public:
    // Where the pass runs among the engine's systems: in the render phase, after the cameras and
    // the screen's UI painter. A host that draws the recording over the picture goes after it.
    static constexpr int kSystemOrder = 10000;
    // The handler runs in every pass from the next one on, in order of adding.
    static uint64_t Add(std::function<void()> onGUI);
    static void Remove(uint64_t id);
    static size_t HandlerCount();
    // What the last pass drew.
    static const std::vector<GuiCommand>& LastFrame();
    // Runs one pass now (the frame loop does this after rendering).
    static void Run();
};

}  // namespace engine::imgui
