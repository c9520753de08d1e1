/*
 * Turns immediate-mode GUI calls into a list of draw commands. The system's OnRender calls
 * GuiPass::Run, which runs the registered handlers, and the drawing calls they make append
 * commands through Record. When the pass ends, that list becomes the one LastFrame returns.
 * Buttons answer at once from the current input state, so they can report a click only inside a
 * pass.
 */
#include "engine/imgui/GUI.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"

namespace engine::imgui {

Color GUI::color{1, 1, 1, 1};

namespace {

struct PassState {
    std::vector<std::pair<uint64_t, std::function<void()>>> handlers;
    std::vector<GuiCommand> recording;
    std::vector<GuiCommand> last;
    uint64_t nextId = 0;
    bool running = false;
};

PassState& S() {
    static auto* state = new PassState();
    return *state;
}

// Pass calls outside a pass are ignored: there is nowhere to draw them.
void Record(GuiCommand command) {
    if (!S().running) return;
    S().recording.push_back(std::move(command));
}

// Mouse y grows upwards while GUI rects measure from the top: at screen height 720, y 700 becomes
// 20.
Vector2 PointerTopDown() {
    const Vector3 m = Input::mousePosition();
    return {m.x, static_cast<float>(Screen::height()) - m.y};
}

class GuiSystem final : public EngineSystem {
public:
    int order() const override { return GuiPass::kSystemOrder; }
    void OnRender() override { GuiPass::Run(); }
};

GuiSystem& System() {
    static auto* system = new GuiSystem();
    return *system;
}

// nextId keeps counting, so an id left over from an earlier run cannot remove a new handler.
ENGINE_RUN_RESET([] {
    S().handlers.clear();
    S().recording.clear();
    S().last.clear();
    GUI::color = Color(1, 1, 1, 1);
});

}  // namespace

void GUI::DrawTexture(const Rect& rect, const Texture2D* texture) {
    Record({GuiCommandType::Texture, rect, texture, {}, color, 0});
}

void GUI::Label(const Rect& rect, std::string_view text) {
    Label(rect, text, skin().label);
}

void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
    const bool hover = rect.Contains(PointerTopDown());
    Record({GuiCommandType::Label, rect, nullptr, std::string(text),
            hover ? style.hover.textColor : style.normal.textColor, style.fontSize});
}

void GUI::Box(const Rect& rect, std::string_view text) {
    Record({GuiCommandType::Box, rect, nullptr, std::string(text), skin().box.normal.textColor, skin().box.fontSize});
}

bool GUI::Button(const Rect& rect, std::string_view text) {
    return Button(rect, text, skin().button);
}

bool GUI::Button(const Rect& rect, std::string_view text, const GUIStyle& style) {
    Record({GuiCommandType::Button, rect, nullptr, std::string(text), style.normal.textColor, style.fontSize});
    return S().running && Input::GetMouseButtonUp(0) && rect.Contains(PointerTopDown());
}

const GUISkin& GUI::skin() {
    static const GUISkin skin{};
    return skin;
}

// Ids start at 1; 0 means the function was empty and nothing was added.
uint64_t GuiPass::Add(std::function<void()> onGUI) {
    Engine::AddSystem(&System());
    if (!onGUI) return 0;
    S().handlers.emplace_back(++S().nextId, std::move(onGUI));
    return S().nextId;
}

void GuiPass::Remove(uint64_t id) {
    std::erase_if(S().handlers, [id](const auto& h) { return h.first == id; });
}

size_t GuiPass::HandlerCount() {
    return S().handlers.size();
}

const std::vector<GuiCommand>& GuiPass::LastFrame() {
    return S().last;
}

void GuiPass::Run() {
    PassState& s = S();
    // A handler that calls Run would clear the list being recorded, so a nested pass returns at
    // once.
    if (s.running) return;
    s.recording.clear();
    s.running = true;
    GUI::color = Color(1, 1, 1, 1);
    // Handlers added or removed during the pass take effect from the next one.
    const auto handlers = s.handlers;  // a handler may remove itself
    for (const auto& [id, h] : handlers) {
        try {
            h();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    s.running = false;
    // The old list lands in `recording` and is cleared by the next Run. A reference from LastFrame
    // sees new contents after each pass.
    std::swap(s.last, s.recording);
}

}  // namespace engine::imgui
