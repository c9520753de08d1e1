// UIPainter: draws the screen-space UI the scenes author onto the screen's picture
// (ScreenFrame), after the cameras: every visible graphic of the screen-space and world-space
// canvases, back to front as the pointer sees them (canvas sorting order, then hierarchy
// order). Images (colour, sprite, preserve-aspect, filled horizontally, vertically or radially),
// raw images (texture and uv rectangle) and texts are drawn by the painter itself, clipped by the
// masks above them (Mask); a host may add
// painters for more element kinds (AddElementPainter). Colours are each graphic's rendered colour:
// its colour times its control tint times its canvas groups' alpha. Text needs a font: the host
// gives a TextRasterizer; without one texts are laid out but not drawn. The toolkit's documents
// (uitk::DrawList: backgrounds, slider tracks, borders and texts in the same fonts, clipped, at
// their opacity) are painted over the canvases. Main thread only.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

// A laid-out text as coverage: 8-bit alpha, top row first.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

// Lays out and draws texts in a font; owned by the host that gives it to the painter.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // The size in pixels of `text` at `pixelSize`, broken into lines at `wrapWidth` pixels (0: only
    // at line breaks).
    virtual Vector2 Measure(std::string_view text, int pixelSize, int wrapWidth) = 0;
    // The coverage of `text` laid out as Measure does, each line aligned left (0), centred (1) or
    // right (2); nullptr when it cannot be drawn. The image stays valid until the next call.
    virtual const TextImage* Render(std::string_view text, int pixelSize, int wrapWidth, int lineAlignment) = 0;
};

// Where one graphic is drawn: its rectangle's corners on the screen (bottom-left, top-left,
// top-right, bottom-right, in pixels from the screen's bottom-left) and the picture to draw on.
struct UIPaintTarget {
    int width = 0;
    int height = 0;
    Color32* pixels = nullptr;  // bottom row first
    Vector2 corners[4];
    // Screen pixels per canvas unit (the canvas's scale as seen on screen).
    float scale = 1.0f;
    // Only pixels in [clipMinX, clipMaxX) x [clipMinY, clipMaxY) are drawn (the masks above).
    int clipMinX = 0, clipMinY = 0, clipMaxX = INT_MAX, clipMaxY = INT_MAX;
};

class UIPainter {
public:
    // Not owned; nullptr: texts are not drawn.
    static void SetTextRasterizer(TextRasterizer* rasterizer);
    static TextRasterizer* textRasterizer();

    // Tried before the painter's own kinds, in the order added; returns true when it drew the
    // graphic. Returns an id for RemoveElementPainter.
    using ElementPainter = std::function<bool(const Graphic&, const UIPaintTarget&)>;
    static int AddElementPainter(ElementPainter painter);
    static void RemoveElementPainter(int id);

    // Paints onto `pixels` (width x height, bottom row first).
    static void Paint(int width, int height, Color32* pixels);

    // Drawing helpers the painters share: a quad of screen points with texture coordinates
    // (blended over what is there), and a coverage picture placed with its top-left corner at
    // (x, top) in screen pixels.
    static void FillQuad(const UIPaintTarget& target, const Vector2 corners[4], const Vector2 uvs[4], Color color,
                         const struct TexelView* texture);
    static void BlitCoverage(const UIPaintTarget& target, const TextImage& image, float x, float top, Color color);
};

}  // namespace engine
