// GuiOverlay: the GUI pass's recording (imgui::GuiPass::LastFrame) drawn over the screen picture
// through Dear ImGui. Each command becomes calls on ImGui's foreground draw list (labels, boxes,
// buttons and textures such as the frame-time graph; the engine's own input already decided which
// button was pressed, so ImGui sees no input), and ImGui's draw data (textured triangles over its
// font atlas or an engine texture, each command under its clip rectangle) is filled into the
// picture by a small triangle filler of our own: the same commands give the same pixels. The font
// is ImGui's own embedded one, so no file is read. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/imgui/GUI.h"
#include "engine/math/Math.h"

struct ImGuiContext;
struct ImDrawData;

namespace engine::window {

class GuiOverlay {
public:
    // Text of one command past this many bytes is cut.
    static constexpr size_t kMaxTextBytes = 4096;

    GuiOverlay();
    ~GuiOverlay();
    GuiOverlay(const GuiOverlay&) = delete;
    GuiOverlay& operator=(const GuiOverlay&) = delete;

    // Draws `commands` over `pixels` (width x height, bottom row first); returns the triangles filled.
    size_t Draw(const std::vector<imgui::GuiCommand>& commands, int width, int height, Color32* pixels);

private:
    void Start();
    size_t Fill(const ImDrawData& data, int width, int height, Color32* pixels) const;

    ImGuiContext* context_ = nullptr;
    // The font atlas as coverage, top row first.
    std::vector<uint8_t> atlas_;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
};

}  // namespace engine::window
