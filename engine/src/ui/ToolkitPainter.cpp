// The toolkit's documents on the screen picture: each item of uitk::DrawList() (parents before
// children) as its background, a slider track's filled share and dragger, its border and its text,
// inside its clip rectangle, at its opacity (disabled elements at half of it). Texts go through
// the same TextRasterizer as the Canvas UI's; without one they are not drawn.
#include <algorithm>
#include <cmath>

#include "engine/ui/UIPainter.h"
#include "engine/uitk/UIDocument.h"
#include "ui/UIPainter.h"

namespace engine::ui {

namespace {

// How much of its opacity a disabled element keeps.
constexpr float kToolkitDisabledAlpha = 0.5f;
constexpr Color kToolkitSliderFill{0.35f, 0.7f, 1.0f, 1.0f};
constexpr Color kToolkitDragger{0.85f, 0.85f, 0.85f, 1.0f};
constexpr float kToolkitDraggerWidth = 8.0f;

// Fills a rectangle given in the toolkit's screen pixels (origin top-left, y down).
void FillToolkitRect(const UIPaintTarget& target, float x, float y, float w, float h, Color color) {
    if (!(w > 0.0f) || !(h > 0.0f) || color.a <= 0.0f) return;
    const float bottom = static_cast<float>(target.height) - (y + h), top = static_cast<float>(target.height) - y;
    const Vector2 q[4] = {{x, bottom}, {x, top}, {x + w, top}, {x + w, bottom}};
    UIPainter::FillQuad(target, q, q, color, nullptr);
}

Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

void PaintToolkitText(const UIPaintTarget& target, const uitk::DrawItem& item, float alpha) {
    TextRasterizer* fonts = UIPainter::textRasterizer();
    if (!fonts || !item.text || item.text->empty() || item.textColor.a * alpha <= 0.0f) return;
    const int pixelSize = std::clamp(static_cast<int>(std::lround(item.fontSize)), 4, 512);
    const TextImage* image = fonts->Render(*item.text, pixelSize, 0, item.centreText ? 1 : 0);
    if (!image || image->width <= 0 || image->height <= 0) return;
    const Rect& box = item.content;
    float x = box.x, y = box.y;
    if (item.centreText) {
        x = box.x + (box.width - static_cast<float>(image->width)) / 2;
        y = box.y + (box.height - static_cast<float>(image->height)) / 2;
    }
    UIPainter::BlitCoverage(target, *image, std::round(x), std::round(static_cast<float>(target.height) - y),
                            Faded(item.textColor, alpha));
}

void PaintToolkitItem(UIPaintTarget target, const uitk::DrawItem& item) {
    const float alpha = std::clamp(item.opacity, 0.0f, 1.0f) * (item.enabled ? 1.0f : kToolkitDisabledAlpha);
    if (alpha <= 0.0f) return;
    // Pixels whose centres are inside the clip; the picture's rows run upwards.
    const Rect& c = item.clip;
    const float h = static_cast<float>(target.height);
    target.clipMinX = static_cast<int>(std::ceil(c.x - 0.5f));
    target.clipMaxX = static_cast<int>(std::ceil(c.xMax() - 0.5f));
    target.clipMinY = static_cast<int>(std::ceil(h - c.yMax() - 0.5f));
    target.clipMaxY = static_cast<int>(std::ceil(h - c.y - 0.5f));
    if (target.clipMinX >= target.clipMaxX || target.clipMinY >= target.clipMaxY) return;

    const Rect& r = item.rect;
    FillToolkitRect(target, r.x, r.y, r.width, r.height, Faded(item.background, alpha));
    if (item.fill >= 0.0f) {
        const float share = std::min(item.fill, 1.0f);
        if (item.fillVertical) {
            FillToolkitRect(target, r.x, r.y, r.width, r.height * share, Faded(kToolkitSliderFill, alpha));
            const float at = r.y + r.height * share - kToolkitDraggerWidth / 2;
            FillToolkitRect(target, r.x, std::clamp(at, r.y, r.yMax() - kToolkitDraggerWidth), r.width,
                            std::min(kToolkitDraggerWidth, r.height), Faded(kToolkitDragger, alpha));
        } else {
            FillToolkitRect(target, r.x, r.y, r.width * share, r.height, Faded(kToolkitSliderFill, alpha));
            const float at = r.x + r.width * share - kToolkitDraggerWidth / 2;
            FillToolkitRect(target, std::clamp(at, r.x, r.xMax() - kToolkitDraggerWidth), r.y,
                            std::min(kToolkitDraggerWidth, r.width), r.height, Faded(kToolkitDragger, alpha));
        }
    }
    const uitk::Edges& b = item.borderWidth;
    if (item.border.a > 0.0f && (b.left > 0 || b.top > 0 || b.right > 0 || b.bottom > 0)) {
        const Color border = Faded(item.border, alpha);
        const float top = std::min(b.top, r.height), bottom = std::min(b.bottom, r.height - top);
        FillToolkitRect(target, r.x, r.y, r.width, top, border);
        FillToolkitRect(target, r.x, r.yMax() - bottom, r.width, bottom, border);
        const float side = r.height - top - bottom;
        const float left = std::min(b.left, r.width), right = std::min(b.right, r.width - left);
        FillToolkitRect(target, r.x, r.y + top, left, side, border);
        FillToolkitRect(target, r.xMax() - right, r.y + top, right, side, border);
    }
    PaintToolkitText(target, item, alpha);
}

}  // namespace

void PaintToolkit(int width, int height, Color32* pixels) {
    if (!pixels || width <= 0 || height <= 0) return;
    const std::vector<uitk::DrawItem> items = uitk::DrawList();
    UIPaintTarget target;
    target.width = width;
    target.height = height;
    target.pixels = pixels;
    for (const uitk::DrawItem& item : items) PaintToolkitItem(target, item);
}

}  // namespace engine::ui
