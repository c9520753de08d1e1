/*
 * Turns a frame's recorded GUI commands into pixels on the CPU, using Dear ImGui only to lay out
 * shapes and text. Draw feeds each command through AddCommand into the foreground draw list, has
 * ImGui finish the frame, and passes the resulting triangles to Fill, which samples, blends and
 * writes them one by one. The ImGui context and the copy of the font atlas are made by Start on
 * the first Draw that has something to draw. The address of that copy doubles as the font's
 * texture id, which is how Fill tells text and plain shapes from engine textures.
 */
#include "GuiOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine::window {

namespace {

// The pass's looks: a box is a dark translucent panel, a button a grey one with a lighter edge.
constexpr ImU32 kBoxFill = IM_COL32(0, 0, 0, 128);
constexpr ImU32 kBoxEdge = IM_COL32(255, 255, 255, 64);
constexpr ImU32 kButtonFill = IM_COL32(64, 64, 64, 230);
constexpr ImU32 kButtonEdge = IM_COL32(160, 160, 160, 255);
// In pixels, used twice over: as the inset of uncentred text from its rectangle and as the extra
// height above and below a box's title line.
constexpr float kBoxPadding = 2.0f;

// Packs a colour into ImGui's 32-bit form. Channels outside 0..1 are clamped first, so none can
// spill into its neighbour's bits; the added half rounds to nearest, so 0.5 becomes 128.
ImU32 ToImColor(Color c) {
    auto byte = [](float v) { return static_cast<ImU32>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Cuts between UTF-8 characters: the loop steps back while the first byte left out is a
// continuation byte (10xxxxxx). With a three-byte character at bytes 4095 to 4097, end goes from
// 4096 to 4095 and the whole character is dropped. The result is a view into `text`, so that
// string has to outlive it.
std::string_view CutText(const std::string& text) {
    if (text.size() <= GuiOverlay::kMaxTextBytes) return text;
    size_t end = GuiOverlay::kMaxTextBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string_view(text).substr(0, end);
}

// A text inside `rect`: from its top-left corner, or centred in it; cut at its edges.
void AddClippedText(ImDrawList& list, const Rect& rect, std::string_view text, float size, ImU32 color, bool centred) {
    if (text.empty()) return;
    ImFont* font = ImGui::GetFont();
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    ImVec2 at(rect.x, rect.y);
    // The extent is measured without wrapping, to match the wrap width of 0 passed to AddText
    // below. Text larger than the rectangle gets a start left of or above it and loses both ends
    // to the clip.
    if (centred) {
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
        at = ImVec2(rect.x + (rect.width - extent.x) / 2, rect.y + (rect.height - extent.y) / 2);
    } else {
        at = ImVec2(rect.x + kBoxPadding, rect.y + kBoxPadding);
    }
    // Whole pixels keep the glyphs on the atlas's texel centres.
    at = ImVec2(std::floor(at.x), std::floor(at.y));
    const ImVec4 clip(rect.x, rect.y, rect.xMax(), rect.yMax());
    // A wrap width of 0 means no wrapping to ImGui, so uncentred text in a very narrow rectangle
    // is held at 1 or more. A label 100 wide wraps at 96.
    list.AddText(font, size, at, color, begin, end, centred ? 0.0f : std::max(1.0f, rect.width - 2 * kBoxPadding),
                 &clip);
}

// Translates one command into draw list calls, all under a clip rectangle equal to the command's
// own, so nothing it draws can reach outside. The push and pop must stay paired, which is why the
// early return comes before the push and the cases leave by break.
void AddCommand(ImDrawList& list, const imgui::GuiCommand& command) {
    const Rect& r = command.rect;
    // Written as "not greater than zero" so that a NaN width or height is refused along with zero
    // and negative ones.
    if (!(r.width > 0.0f) || !(r.height > 0.0f) || !std::isfinite(r.x) || !std::isfinite(r.y)) return;
    const ImVec2 lo(r.x, r.y), hi(r.xMax(), r.yMax());
    const float size = static_cast<float>(std::clamp(command.fontSize, 4, 256));
    const std::string_view text = CutText(command.text);
    list.PushClipRect(lo, hi, true);
    switch (command.type) {
        case imgui::GuiCommandType::Texture:
            if (command.texture)
                // The texture's rows run upwards: its top is v = 1.
                list.AddImage(const_cast<Texture2D*>(command.texture), lo, hi, ImVec2(0, 1), ImVec2(1, 0),
                              ToImColor(command.color));
            break;
        case imgui::GuiCommandType::Label:
            AddClippedText(list, r, text, size, ToImColor(command.color), false);
            break;
        case imgui::GuiCommandType::Box:
            list.AddRectFilled(lo, hi, kBoxFill);
            list.AddRect(lo, hi, kBoxEdge);
            // The title sits centred in a strip at the box's top, not in the whole box: at size 16
            // the strip is 20 pixels high, or the box's height if that is less.
            AddClippedText(list, Rect(r.x, r.y, r.width, std::min(r.height, size + 2 * kBoxPadding)), text, size,
                           ToImColor(command.color), true);
            break;
        case imgui::GuiCommandType::Button:
            list.AddRectFilled(lo, hi, kButtonFill);
            list.AddRect(lo, hi, kButtonEdge);
            AddClippedText(list, r, text, size, ToImColor(command.color), true);
            break;
    }
    list.PopClipRect();
}

// A colour with channels in 0..1 and alpha kept separate; the colour is multiplied by alpha only
// when it is blended into the picture.
struct OverlayTexel {
    float r, g, b, a;
};

// One triangle of ImGui's draw data, its corners in window pixels (origin top-left, y down).
struct OverlayCorner {
    float x, y, u, v;
    OverlayTexel color;
};

// Takes the channels out with ImGui's own shift constants, so it stays the inverse of IM_COL32
// whichever channel order ImGui is built with.
OverlayTexel Unpack(ImU32 c) {
    constexpr float k = 1.0f / 255.0f;
    return {static_cast<float>((c >> IM_COL32_R_SHIFT) & 0xFF) * k, static_cast<float>((c >> IM_COL32_G_SHIFT) & 0xFF) * k,
            static_cast<float>((c >> IM_COL32_B_SHIFT) & 0xFF) * k, static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFF) * k};
}

uint8_t OverlayByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// What a triangle samples: the font atlas (coverage), an engine texture, or nothing.
struct OverlaySource {
    const uint8_t* atlas = nullptr;
    int atlasWidth = 0, atlasHeight = 0;
    TexelView texels;

    // The atlas gives white with its coverage as alpha, so the corner colours alone tint the
    // glyphs. With an atlas 512 wide, u = 0.5 gives fx = 255.5: texels 255 and 256 count half
    // each. With neither source set the result is opaque white and the corner colours pass
    // unchanged.
    OverlayTexel At(float u, float v) const {
        if (atlas) {
            // Bilinear between texel centres, clamped at the edges.
            const float fx = u * static_cast<float>(atlasWidth) - 0.5f, fy = v * static_cast<float>(atlasHeight) - 0.5f;
            const float x0f = std::floor(fx), y0f = std::floor(fy);
            const float tx = fx - x0f, ty = fy - y0f;
            auto texel = [this](int x, int y) {
                // At u = 0 the left texel index is -1, and near u = 1 the right one equals the
                // width; clamping repeats the border texel instead of reading outside the atlas.
                x = std::clamp(x, 0, atlasWidth - 1);
                y = std::clamp(y, 0, atlasHeight - 1);
                return static_cast<float>(atlas[static_cast<size_t>(y) * atlasWidth + x]);
            };
            const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
            const float top = texel(x0, y0) * (1 - tx) + texel(x0 + 1, y0) * tx;
            const float bottom = texel(x0, y0 + 1) * (1 - tx) + texel(x0 + 1, y0 + 1) * tx;
            return {1, 1, 1, (top * (1 - ty) + bottom * ty) / 255.0f};
        }
        if (texels.pixels) {
            const Color c = Texture::Sample(texels, u, v, FilterMode::Bilinear, TextureWrapMode::Clamp);
            return {c.r, c.g, c.b, c.a};
        }
        return {1, 1, 1, 1};
    }
};

// Twice the signed area of the triangle a, b, p: zero on the line through a and b, with the sign
// telling the side. For (0,0), (10,0) and p = (0,10) it is 100.
float OverlayEdge(const OverlayCorner& a, const OverlayCorner& b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Whether a pixel centre exactly on the edge a -> b belongs to this triangle: a shared edge runs
// the other way in the neighbour, so exactly one of the two takes it.
bool OwnsEdge(const OverlayCorner& a, const OverlayCorner& b) {
    // An edge from (0,0) to (0,10) has dy = 10 and is owned; the neighbour walks it from (0,10) to
    // (0,0), gets dy = -10 and leaves it. Without this rule, translucent shapes would show a seam
    // where the shared pixels are blended twice or not at all.
    const float dx = b.x - a.x, dy = b.y - a.y;
    return dy > 0 || (dy == 0 && dx > 0);
}

// Blends one triangle into the picture by testing each pixel centre in its bounding box against
// the three edges. `clip` holds left, top, right and bottom in window pixels, with right and
// bottom exclusive, and must already lie within the picture, as nothing here checks the row or
// column again.
size_t FillOverlayTriangle(OverlayCorner a, OverlayCorner b, OverlayCorner c, const OverlaySource& source,
                           const int clip[4], int height, int width, Color32* pixels) {
    float area = OverlayEdge(a, b, c.x, c.y);
    // Drops triangles with no area, which would divide by zero below, and those with NaN or
    // infinite corners before their coordinates are cast to int.
    if (area == 0.0f || !std::isfinite(area)) return 0;
    // Either winding is accepted. Swapping two corners makes the area positive, so inside always
    // means three non-negative weights and OwnsEdge sees every triangle turning the same way.
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    const int x0 = std::max(clip[0], static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int y0 = std::max(clip[1], static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int x1 = std::min(clip[2] - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y1 = std::min(clip[3] - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    if (x0 > x1 || y0 > y1) return 0;
    // Each flag belongs to the edge opposite its corner, since that corner's weight is zero
    // exactly on that edge.
    const bool ownA = OwnsEdge(b, c), ownB = OwnsEdge(c, a), ownC = OwnsEdge(a, b);
    const float inv = 1.0f / area;
    for (int y = y0; y <= y1; ++y) {
        // The picture's rows run upwards.
        Color32* row = pixels + static_cast<size_t>(height - 1 - y) * width;
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            // The three weights add up to the area, so after scaling by `inv` they add up to 1 and
            // can mix texture coordinates and colours directly.
            const float wa = OverlayEdge(b, c, px, py), wb = OverlayEdge(c, a, px, py), wc = OverlayEdge(a, b, px, py);
            if (wa < 0 || wb < 0 || wc < 0) continue;
            if ((wa == 0 && !ownA) || (wb == 0 && !ownB) || (wc == 0 && !ownC)) continue;
            const float fa = wa * inv, fb = wb * inv, fc = wc * inv;
            const OverlayTexel t = source.At(a.u * fa + b.u * fb + c.u * fc, a.v * fa + b.v * fb + c.v * fc);
            const float alpha = (a.color.a * fa + b.color.a * fb + c.color.a * fc) * t.a;
            if (!(alpha > 0.0f)) continue;
            const float keep = 1.0f - std::min(alpha, 1.0f);
            Color32& dst = row[x];
            const float r = (a.color.r * fa + b.color.r * fb + c.color.r * fc) * t.r;
            const float g = (a.color.g * fa + b.color.g * fb + c.color.g * fc) * t.g;
            const float bl = (a.color.b * fa + b.color.b * fb + c.color.b * fc) * t.b;
            // Ordinary "over" blending: white at alpha 0.5 on black gives 128. The picture's own
            // alpha is left as it was.
            dst = Color32(OverlayByte(r * alpha + dst.r / 255.0f * keep), OverlayByte(g * alpha + dst.g / 255.0f * keep),
                          OverlayByte(bl * alpha + dst.b / 255.0f * keep), dst.a);
        }
    }
    // Counts a triangle whose box meets the clip, even if it covers no pixel centre.
    return 1;
}

}  // namespace

GuiOverlay::GuiOverlay() = default;

GuiOverlay::~GuiOverlay() {
    if (context_) ImGui::DestroyContext(context_);
}

// Sets up a private ImGui context and puts back the one that was current, so another user of ImGui
// in the process is not disturbed.
void GuiOverlay::Start() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Nothing is written next to the program, and ImGui never sees the mouse: it only draws.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendRendererName = "engine_window";
    // Allows ImGui to emit commands with a vertex offset, needed once a list outgrows its index
    // type. Fill honours it by adding VtxOffset to each index.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    io.Fonts->AddFontDefault();
    unsigned char* coverage = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&coverage, &w, &h);
    if (coverage && w > 0 && h > 0) {
        atlas_.assign(coverage, coverage + static_cast<size_t>(w) * h);
        atlasWidth_ = w;
        atlasHeight_ = h;
    }
    // The id is only an address to compare with. Fill looks for the same address, so atlas_ must
    // not be reassigned or resized after this.
    io.Fonts->SetTexID(static_cast<ImTextureID>(atlas_.data()));
    if (previous) ImGui::SetCurrentContext(previous);
}

size_t GuiOverlay::Draw(const std::vector<imgui::GuiCommand>& commands, int width, int height, Color32* pixels) {
    // Returning here for an empty recording also keeps the context and atlas from being built
    // before they are needed.
    if (commands.empty() || !pixels || width <= 0 || height <= 0) return 0;
    if (!context_) Start();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // A fixed step instead of a clock, so elapsed time has no influence on the picture.
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    for (const imgui::GuiCommand& command : commands) AddCommand(list, command);
    ImGui::Render();
    const ImDrawData* data = ImGui::GetDrawData();
    // The draw data belongs to the context and lasts until its next NewFrame, so it is consumed
    // here, before the previous context is restored.
    const size_t filled = data ? Fill(*data, width, height, pixels) : 0;
    ImGui::SetCurrentContext(previous);
    return filled;
}

// Walks the lists and their commands in ImGui's order, which is back to front; blending depends on
// keeping it.
size_t GuiOverlay::Fill(const ImDrawData& data, int width, int height, Color32* pixels) const {
    size_t filled = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        const ImDrawVert* vertices = list.VtxBuffer.Data;
        const ImDrawIdx* indices = list.IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            // Pixels whose centres are inside the clip rectangle, within the picture.
            const int clip[4] = {std::max(0, static_cast<int>(std::ceil(cmd.ClipRect.x - data.DisplayPos.x - 0.5f))),
                                 std::max(0, static_cast<int>(std::ceil(cmd.ClipRect.y - data.DisplayPos.y - 0.5f))),
                                 std::min(width, static_cast<int>(std::ceil(cmd.ClipRect.z - data.DisplayPos.x - 0.5f))),
                                 std::min(height, static_cast<int>(std::ceil(cmd.ClipRect.w - data.DisplayPos.y - 0.5f)))};
            // Rounding up after taking off half a pixel keeps exactly the covered centres: clip
            // edges at 10.5 and 20.5 give 10 and 20, so pixels 10 to 19 are drawn.
            if (clip[0] >= clip[2] || clip[1] >= clip[3]) continue;
            OverlaySource source;
            // Filled rectangles and borders come this way as well, since ImGui draws them with a
            // white spot of the font atlas.
            if (cmd.GetTexID() == static_cast<ImTextureID>(const_cast<uint8_t*>(atlas_.data()))) {
                source.atlas = atlas_.data();
                source.atlasWidth = atlasWidth_;
                source.atlasHeight = atlasHeight_;
            } else if (cmd.GetTexID()) {
                // Only textures of the pass's own commands are named here (AddCommand).
                source.texels = static_cast<const Texture2D*>(cmd.GetTexID())->deviceTexels();
                if (!source.texels.pixels || source.texels.width <= 0 || source.texels.height <= 0) continue;
            }
            if (source.atlas && atlas_.empty()) continue;
            const size_t end = static_cast<size_t>(cmd.IdxOffset) + cmd.ElemCount;
            if (end > static_cast<size_t>(list.IdxBuffer.Size)) continue;
            for (size_t i = cmd.IdxOffset; i + 2 < end; i += 3) {
                OverlayCorner corner[3];
                bool inside = true;
                for (int k = 0; k < 3; ++k) {
                    // Indices count from the command's vertex offset. One that points past the
                    // buffer drops its whole triangle, and the rest still draw.
                    const size_t at = static_cast<size_t>(cmd.VtxOffset) + indices[i + k];
                    if (at >= static_cast<size_t>(list.VtxBuffer.Size)) {
                        inside = false;
                        break;
                    }
                    const ImDrawVert& v = vertices[at];
                    corner[k] = {v.pos.x - data.DisplayPos.x, v.pos.y - data.DisplayPos.y, v.uv.x, v.uv.y, Unpack(v.col)};
                }
                if (inside) filled += FillOverlayTriangle(corner[0], corner[1], corner[2], source, clip, height, width, pixels);
            }
        }
    }
    return filled;
}

}  // namespace engine::window
