/*
 * Draws the active canvas graphics into a caller's pixel buffer on the CPU. Paint collects and
 * sorts them back to front, works out each one's screen corners, narrows the clip to the masks
 * above it and offers it to the registered element painters before using the built-in image, raw
 * image and text painters. These end in FillQuad or BlitCoverage, which write through Blend and
 * keep to the picture and the clip. Buffer rows run upwards, with y 0 at the bottom. The
 * rasterizer and the painter list are shared state, and without a rasterizer texts are left out.
 */
#include "engine/ui/UIPainter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/core/TypeRegistry.h"
#include "ui/UIPainter.h"
#include "ui/UIRuntime.h"

namespace engine {

namespace {

struct PainterState {
    // Not owned: whoever sets it must keep it alive until it is replaced or cleared.
    TextRasterizer* text = nullptr;
    // Kept in order of registration, which is also the order in which they are asked.
    std::vector<std::pair<int, UIPainter::ElementPainter>> painters;
    // Counts up and is not reused, so an old id cannot remove a later painter.
    int nextId = 1;
};

// Built on first use, so painters can be registered from static initialisers in other sources.
PainterState& P() {
    static PainterState state;
    return state;
}

// The added half rounds to nearest: 0.5 gives 127.5 + 0.5, so 128. Clamping first keeps the cast
// in range.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Source over destination; the destination stays opaque where it was.
void Blend(Color32& dst, Color src) {
    const float a = std::clamp(src.a, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    if (a >= 1.0f) {
        dst = Color32(ToByte(src.r), ToByte(src.g), ToByte(src.b), 255);
        return;
    }
    // Half-transparent white over opaque black gives 0.5 per channel, stored as 128, and alpha 0.5
    // + 1 * 0.5 = 1, stored as 255.
    const float keep = 1.0f - a;
    dst = Color32(ToByte(src.r * a + dst.r / 255.0f * keep), ToByte(src.g * a + dst.g / 255.0f * keep),
                  ToByte(src.b * a + dst.b / 255.0f * keep), ToByte(a + dst.a / 255.0f * keep));
}

// Twice the signed area of a, b, p: positive when p lies to the left of the line from a to b with
// y upwards. For (0,0), (1,0), (0,1) it is 1.
float Edge(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

void FillTriangle(const UIPaintTarget& t, Vector2 a, Vector2 b, Vector2 c, Vector2 ua, Vector2 ub, Vector2 uc,
                  Color color, const TexelView* texture) {
    float area = Edge(a, b, c);
    // Collapsed triangles and corners that are not finite stop here, before the division by area
    // and the casts to int.
    if (area == 0.0f || !std::isfinite(area)) return;
    // Makes the winding counter-clockwise so that inside means no negative weight. The texture
    // coordinates have to swap along with their corners.
    if (area < 0) {
        std::swap(b, c);
        std::swap(ub, uc);
        area = -area;
    }
    // The bounding box cut to the picture and the clip. Clip maxima are exclusive while these
    // loops include their last pixel, hence the - 1.
    const int x0 = std::max({0, t.clipMinX, static_cast<int>(std::floor(std::min({a.x, b.x, c.x})))});
    const int x1 = std::min({t.width - 1, t.clipMaxX - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x})))});
    const int y0 = std::max({0, t.clipMinY, static_cast<int>(std::floor(std::min({a.y, b.y, c.y})))});
    const int y1 = std::min({t.height - 1, t.clipMaxY - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y})))});
    const float inv = 1.0f / area;
    for (int y = y0; y <= y1; ++y) {
        Color32* row = t.pixels + static_cast<size_t>(y) * t.width;
        for (int x = x0; x <= x1; ++x) {
            const Vector2 p(x + 0.5f, y + 0.5f);
            // Each weight belongs to the corner opposite its edge. Together they add up to area,
            // so multiplying by inv turns them into fractions that sum to 1.
            const float wa = Edge(b, c, p), wb = Edge(c, a, p), wc = Edge(a, b, p);
            // Edges on the top or left belong to the triangle; the rest to its neighbour.
            if (wa < 0 || wb < 0 || wc < 0) continue;
            // A pixel centre exactly on an edge shared by two triangles must be drawn by one of
            // them only; drawn twice, a translucent colour would leave a visible line along a
            // quad's diagonal.
            if ((wa == 0 && !(c.y < b.y || (c.y == b.y && c.x < b.x))) ||
                (wb == 0 && !(a.y < c.y || (a.y == c.y && a.x < c.x))) ||
                (wc == 0 && !(b.y < a.y || (b.y == a.y && b.x < a.x))))
                continue;
            Color src = color;
            if (texture) {
                const Vector2 uv = (ua * wa + ub * wb + uc * wc) * inv;
                src = src * Texture::Sample(*texture, uv.x, uv.y, FilterMode::Bilinear, TextureWrapMode::Clamp);
            }
            Blend(row[x], src);
        }
    }
}

// An upright rectangle without a texture, the common case, without edge tests.
bool FillUprightRect(const UIPaintTarget& t, const Vector2 q[4], Color color) {
    // Expects the corners as bottom-left, top-left, top-right, bottom-right. The comparison is
    // exact; a rotated or skewed quad returns false and the caller falls back on triangles.
    if (!(q[0].x == q[1].x && q[2].x == q[3].x && q[0].y == q[3].y && q[1].y == q[2].y)) return false;
    // Minimum and maximum let a mirrored rectangle, with its corners swapped, fill the same way.
    const float xa = std::min(q[0].x, q[2].x), xb = std::max(q[0].x, q[2].x);
    const float ya = std::min(q[0].y, q[1].y), yb = std::max(q[0].y, q[1].y);
    // Pixel centres inside [a, b): the same pixels the triangle fill gives two halves of it.
    const int x0 = std::max({0, t.clipMinX, static_cast<int>(std::ceil(xa - 0.5f))});
    const int x1 = std::min({t.width, t.clipMaxX, static_cast<int>(std::ceil(xb - 0.5f))});
    const int y0 = std::max({0, t.clipMinY, static_cast<int>(std::ceil(ya - 0.5f))});
    const int y1 = std::min({t.height, t.clipMaxY, static_cast<int>(std::ceil(yb - 0.5f))});
    for (int y = y0; y < y1; ++y) {
        Color32* row = t.pixels + static_cast<size_t>(y) * t.width;
        for (int x = x0; x < x1; ++x) Blend(row[x], color);
    }
    return true;
}

Vector2 Lerp2(Vector2 a, Vector2 b, float f) {
    return a + (b - a) * f;
}

// A point of the quad at normalised (u, v): u from left to right, v from bottom to top.
Vector2 QuadPoint(const Vector2 q[4], float u, float v) {
    return Lerp2(Lerp2(q[0], q[3], u), Lerp2(q[1], q[2], u), v);
}

// Cuts the same share out of the quad and its texture coordinates, so the part shown keeps its
// place in the picture. With u from 0 to 0.25, a quad 200 wide yields a strip 50 wide showing the
// left quarter.
void SubQuad(const Vector2 q[4], const Vector2 uv[4], float u0, float v0, float u1, float v1, Vector2 outQ[4],
             Vector2 outUv[4]) {
    const float us[4] = {u0, u0, u1, u1}, vs[4] = {v0, v1, v1, v0};
    for (int i = 0; i < 4; ++i) {
        outQ[i] = QuadPoint(q, us[i], vs[i]);
        outUv[i] = QuadPoint(uv, us[i], vs[i]);
    }
}

// Where a ray from `centre` (normalised quad coordinates) at `angle` (0 along +v, growing
// clockwise) leaves the box lo..hi.
Vector2 RayToBox(Vector2 centre, float angle, Vector2 lo, Vector2 hi) {
    const Vector2 d(std::sin(angle), std::cos(angle));
    // The smallest distance to a side the ray heads for is where it leaves the box. Directions
    // almost parallel to a side skip it, which avoids dividing by nearly zero. From (0.5, 0.5) at
    // 45 degrees both sides are about 0.707 away, giving the corner (1, 1).
    float best = 1e9f;
    if (d.x > 1e-6f) best = std::min(best, (hi.x - centre.x) / d.x);
    if (d.x < -1e-6f) best = std::min(best, (lo.x - centre.x) / d.x);
    if (d.y > 1e-6f) best = std::min(best, (hi.y - centre.y) / d.y);
    if (d.y < -1e-6f) best = std::min(best, (lo.y - centre.y) / d.y);
    return centre + d * best;
}

// Covers the filled share with a fan of triangles around a pivot. Everything is worked out in
// normalised quad coordinates and mapped to the screen at the end, so rotated quads work too.
void PaintRadial(const UIPaintTarget& t, const Vector2 q[4], const Vector2 uv[4], const Image& image, Color color,
                 const TexelView* texture) {
    const float fill = image.fillAmount();
    if (fill <= 0.0f) return;
    constexpr float kPi = 3.1415927f;
    Vector2 centre(0.5f, 0.5f);
    float start = 0.0f, sweep = 2.0f * kPi;
    // Keeps the index within the four-entry tables for any stored origin; 5 counts as 1.
    const int origin = image.fillOrigin() & 3;
    switch (image.fillMethod()) {
        case Image::FillMethod::Radial360: {
            // Angles run clockwise from straight up; origins 0 bottom, 1 right, 2 top, 3 left.
            const float starts[4] = {kPi, 0.5f * kPi, 0.0f, 1.5f * kPi};
            start = starts[origin];
            break;
        }
        case Image::FillMethod::Radial180: {
            sweep = kPi;
            // The pivot is the middle of a side. Origin 0 sits on the bottom edge and starts at
            // 1.5 pi, pointing left; clockwise it passes straight up and ends pointing right.
            const Vector2 centres[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
            const float starts[4] = {1.5f * kPi, 0.0f, 0.5f * kPi, kPi};
            centre = centres[origin];
            start = starts[origin];
            break;
        }
        default: {  // Radial90
            sweep = 0.5f * kPi;
            // The pivot is a corner. Origin 0 is the bottom-left one, starting straight up and
            // turning clockwise towards the right.
            const Vector2 centres[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
            const float starts[4] = {0.0f, 0.5f * kPi, kPi, 1.5f * kPi};
            centre = centres[origin];
            start = starts[origin];
            break;
        }
    }
    const bool clockwise = image.fillClockwise();
    const float total = sweep * fill;
    // The number of triangles follows the angle covered, 64 for a full turn: half of a Radial360
    // takes 32, and small shares get at least 4.
    const int steps = std::max(4, static_cast<int>(64 * fill * sweep / (2.0f * kPi)));
    // The pivot is mapped into both screen and texture space, so the picture stays still while the
    // fan uncovers it.
    const Vector2 cq = QuadPoint(q, centre.x, centre.y), cuv = QuadPoint(uv, centre.x, centre.y);
    auto at = [&](float a) {
        const float angle = clockwise ? start + a : start - a;
        return RayToBox(centre, angle, Vector2(0, 0), Vector2(1, 1));
    };
    Vector2 prev = at(0.0f);
    for (int i = 1; i <= steps; ++i) {
        const Vector2 next = at(total * static_cast<float>(i) / steps);
        FillTriangle(t, cq, QuadPoint(q, prev.x, prev.y), QuadPoint(q, next.x, next.y), cuv,
                     QuadPoint(uv, prev.x, prev.y), QuadPoint(uv, next.x, next.y), color, texture);
        // Neighbouring triangles reuse the very same point, which leaves neither gaps nor doubly
        // drawn pixels between them.
        prev = next;
    }
}

void PaintImage(const UIPaintTarget& t, const Image& image, Color color) {
    Vector2 q[4] = {t.corners[0], t.corners[1], t.corners[2], t.corners[3]};
    Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Declared out here because texture may point at it until the last draw call.
    TexelView texels;
    const TexelView* texture = nullptr;
    if (const Sprite* sprite = image.sprite(); sprite && sprite->texture()) {
        texels = sprite->texture()->deviceTexels();
        // Without readable texels texture stays null, and the image is drawn as a plain coloured
        // rectangle.
        if (texels.pixels && texels.width > 0 && texels.height > 0) {
            texture = &texels;
            const Rect r = sprite->rect();
            const float w = static_cast<float>(texels.width), h = static_cast<float>(texels.height);
            // The sprite's rectangle is in texture pixels: one from x 32 to 96 in a texture 128
            // wide gives u from 0.25 to 0.75.
            const float u0 = r.xMin() / w, u1 = r.xMax() / w, v0 = r.yMin() / h, v1 = r.yMax() / h;
            uv[0] = {u0, v0}, uv[1] = {u0, v1}, uv[2] = {u1, v1}, uv[3] = {u1, v0};
            if (image.preserveAspect() && r.width > 0 && r.height > 0) {
                const float qw = Vector2::Distance(q[0], q[3]), qh = Vector2::Distance(q[0], q[1]);
                if (qw > 0 && qh > 0) {
                    const float want = r.width / r.height, have = qw / qh;
                    Vector2 nq[4], nuv[4];
                    if (have > want) {
                        // The box is too wide, so it is narrowed around its centre. A square
                        // sprite in a 200 by 100 box has want 1 and have 2, so f is 0.5 and u from
                        // 0.25 to 0.75 remains, 100 by 100. The other branch does the same with
                        // the height.
                        const float f = want / have;
                        SubQuad(q, uv, 0.5f - f / 2, 0.0f, 0.5f + f / 2, 1.0f, nq, nuv);
                    } else {
                        const float f = have / want;
                        SubQuad(q, uv, 0.0f, 0.5f - f / 2, 1.0f, 0.5f + f / 2, nq, nuv);
                    }
                    std::copy(nq, nq + 4, q);
                    // The texture stays whole: only the rectangle shrinks.
                }
            }
        }
    }
    if (image.type() == Image::Type::Filled) {
        const float fill = image.fillAmount();
        if (fill <= 0.0f) return;
        Vector2 nq[4], nuv[4];
        switch (image.fillMethod()) {
            case Image::FillMethod::Horizontal:
                // Origin 1 fills from the right, any other value from the left. The texture is cut
                // along with the quad, so it is revealed rather than squeezed.
                if (image.fillOrigin() == 1)
                    SubQuad(q, uv, 1.0f - fill, 0.0f, 1.0f, 1.0f, nq, nuv);
                else
                    SubQuad(q, uv, 0.0f, 0.0f, fill, 1.0f, nq, nuv);
                UIPainter::FillQuad(t, nq, nuv, color, texture);
                return;
            case Image::FillMethod::Vertical:
                if (image.fillOrigin() == 1)
                    SubQuad(q, uv, 0.0f, 1.0f - fill, 1.0f, 1.0f, nq, nuv);
                else
                    SubQuad(q, uv, 0.0f, 0.0f, 1.0f, fill, nq, nuv);
                UIPainter::FillQuad(t, nq, nuv, color, texture);
                return;
            default:
                // A full radial fill is the whole quad, so it leaves the switch and takes the
                // plain path below.
                if (fill < 1.0f) {
                    PaintRadial(t, q, uv, image, color, texture);
                    return;
                }
                break;
        }
    }
    UIPainter::FillQuad(t, q, uv, color, texture);
}

void PaintRawImage(const UIPaintTarget& t, const RawImage& raw, Color color) {
    const Texture2D* texture = raw.texture();
    const Vector2 q[4] = {t.corners[0], t.corners[1], t.corners[2], t.corners[3]};
    if (!texture) {
        // A raw image without a texture shows its colour, as an engine shows a white texture.
        UIPainter::FillQuad(t, q, q, color, nullptr);
        return;
    }
    const TexelView texels = texture->deviceTexels();
    // A texture whose texels are not available draws nothing, unlike a missing one, which shows
    // the flat colour.
    if (!texels.pixels || texels.width <= 0) return;
    const Rect r = raw.uvRect();
    const Vector2 uv[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    UIPainter::FillQuad(t, q, uv, color, &texels);
}

void PaintText(const UIPaintTarget& t, const Text& text, Color color) {
    TextRasterizer* fonts = P().text;
    if (!fonts) return;
    const std::string shown = text.VisibleText();
    if (shown.empty()) return;
    // Measured along the edges rather than from coordinates, so the size is right for a rotated
    // box as well. It is in screen pixels, like pixelSize.
    const float boxW = Vector2::Distance(t.corners[0], t.corners[3]);
    const float boxH = Vector2::Distance(t.corners[0], t.corners[1]);
    if (!(boxW > 0) || !(boxH > 0)) return;
    const bool wrap = text.horizontalOverflow() == Text::HorizontalWrapMode::Wrap;
    // Zero stands for no wrapping, so a wrapping box narrower than a pixel is raised to 1.
    const int wrapWidth = wrap ? std::max(1, static_cast<int>(boxW)) : 0;
    // Texts smaller than a few pixels are not readable; texts past the screen are not needed.
    auto pixels = [&](int size) { return std::clamp(static_cast<int>(std::lround(size * t.scale)), 4, 512); };
    int pixelSize = pixels(text.fontSize());
    if (text.resizeTextForBestFit()) {
        const int lo = std::max(1, text.resizeTextMinSize());
        const int hi = std::max(lo, text.resizeTextMaxSize());
        // The fallback: if no size fits, the text is drawn at the smallest one and may run over
        // its box.
        pixelSize = pixels(lo);
        // Tries sizes from the largest down and keeps the first that fits, with half a pixel of
        // tolerance. Each step measures the text, so a wide range costs time on every paint.
        for (int size = hi; size >= lo; --size) {
            const Vector2 m = fonts->Measure(shown, pixels(size), wrapWidth);
            if (m.x <= boxW + 0.5f && m.y <= boxH + 0.5f) {
                pixelSize = pixels(size);
                break;
            }
        }
    }
    // Alignment counts row by row, three to a row: 5 gives column 2 and row 1, so right and
    // middle.
    const int anchor = static_cast<int>(text.alignment());
    const int column = anchor % 3, row = anchor / 3;  // row 0 upper, 1 middle, 2 lower
    const TextImage* image = fonts->Render(shown, pixelSize, wrapWidth, column);
    if (!image || image->width <= 0 || image->height <= 0) return;
    const float left = std::min(t.corners[0].x, t.corners[2].x), right = std::max(t.corners[0].x, t.corners[2].x);
    const float bottom = std::min(t.corners[0].y, t.corners[2].y), top = std::max(t.corners[0].y, t.corners[2].y);
    const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
    const float x = column == 0 ? left : column == 1 ? (left + right - w) / 2 : right - w;
    // This is the picture's top edge, with y upwards. In a box from 0 to 100, a picture 20 high in
    // the middle gets (100 + 0 + 20) / 2 = 60 and covers 40 to 60.
    const float y = row == 0 ? top : row == 1 ? (top + bottom + h) / 2 : bottom + h;
    UIPainter::BlitCoverage(t, *image, std::round(x), std::round(y), color);
}

// The screen box of a rectangle (overlay canvases: its corners are screen points).
bool ScreenBox(const RectTransform* rt, const Camera* camera, int box[4]) {
    Vector3 world[4];
    rt->GetWorldCorners(world);
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (const Vector3& w : world) {
        Vector3 p = w;
        if (camera) {
            p = camera->WorldToScreenPoint(w);
            // One corner at or behind the camera makes the box meaningless, so no box is given.
            if (p.z <= 0.0f) return false;
        }
        lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y);
        hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
    }
    // Pixels whose centres are inside.
    box[0] = static_cast<int>(std::ceil(lo[0] - 0.5f)), box[1] = static_cast<int>(std::ceil(lo[1] - 0.5f));
    box[2] = static_cast<int>(std::ceil(hi[0] - 0.5f)), box[3] = static_cast<int>(std::ceil(hi[1] - 0.5f));
    return true;
}

// Narrows the target's clip to every enabled mask above the graphic; false when nothing is left
// (or a mask is behind the camera).
bool ClipToMasks(const Graphic& g, const Camera* camera, UIPaintTarget& target) {
    // Starts at the parent, so a mask does not clip the graphic on its own object.
    for (const Transform* t = g.transform() ? g.transform()->parent() : nullptr; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        const Mask* mask = go ? go->GetComponent<Mask>() : nullptr;
        if (!mask || !mask->isActiveAndEnabled()) continue;
        const RectTransform* rt = RectTransform::Of(t);
        int box[4];
        if (!rt || !ScreenBox(rt, camera, box)) return false;
        // Masks add up by intersection: a clip of 0 to 100 under a mask from 50 to 150 leaves 50
        // to 100.
        target.clipMinX = std::max(target.clipMinX, box[0]), target.clipMinY = std::max(target.clipMinY, box[1]);
        target.clipMaxX = std::min(target.clipMaxX, box[2]), target.clipMaxY = std::min(target.clipMaxY, box[3]);
    }
    return target.clipMinX < target.clipMaxX && target.clipMinY < target.clipMaxY;
}

// A graphic with its sort keys, compared as group, then order, then path. It lives for a single
// Paint call and does not own the graphic.
struct Item {
    Graphic* graphic;
    int group;  // camera and world canvases first, overlays on top
    int order;
    // Compared element by element, so a path that begins another sorts before it: {0, 1}, then {0,
    // 1, 2}, then {0, 2}.
    std::vector<int> path;
};

}  // namespace

// Just the pointer is stored. Passing null turns text drawing off.
void UIPainter::SetTextRasterizer(TextRasterizer* rasterizer) {
    P().text = rasterizer;
}

TextRasterizer* UIPainter::textRasterizer() {
    return P().text;
}

// Keep the returned id, as it is the only handle for removing the painter. Don't add or remove
// painters from inside one: Paint is walking the list at that time.
int UIPainter::AddElementPainter(ElementPainter painter) {
    const int id = P().nextId++;
    P().painters.emplace_back(id, std::move(painter));
    return id;
}

void UIPainter::RemoveElementPainter(int id) {
    std::erase_if(P().painters, [id](const auto& entry) { return entry.first == id; });
}

void UIPainter::FillQuad(const UIPaintTarget& target, const Vector2 corners[4], const Vector2 uvs[4], Color color,
                         const TexelView* texture) {
    if (!target.pixels || color.a <= 0.0f) return;
    // Only flat colours can take the quick path, since it does not interpolate texture
    // coordinates.
    if (!texture && FillUprightRect(target, corners, color)) return;
    // The quad is split along the diagonal from corner 0 to corner 2, so the corners must follow
    // its outline in order.
    FillTriangle(target, corners[0], corners[1], corners[2], uvs[0], uvs[1], uvs[2], color, texture);
    FillTriangle(target, corners[0], corners[2], corners[3], uvs[0], uvs[2], uvs[3], color, texture);
}

void UIPainter::BlitCoverage(const UIPaintTarget& target, const TextImage& image, float x, float top, Color color) {
    // The coverage array must hold width times height bytes, or the reads below would run past its
    // end.
    if (!target.pixels || image.alpha.size() < static_cast<size_t>(image.width) * image.height) return;
    // The casts cut off fractions, so callers round the position beforehand.
    const int x0 = static_cast<int>(x), yTop = static_cast<int>(top);
    for (int r = 0; r < image.height; ++r) {
        const int y = yTop - 1 - r;  // the picture's rows run downwards from its top edge
        if (y < std::max(0, target.clipMinY) || y >= std::min(target.height, target.clipMaxY)) continue;
        Color32* row = target.pixels + static_cast<size_t>(y) * target.width;
        const uint8_t* src = image.alpha.data() + static_cast<size_t>(r) * image.width;
        for (int c = 0; c < image.width; ++c) {
            const int px = x0 + c;
            if (px < std::max(0, target.clipMinX) || px >= std::min(target.width, target.clipMaxX) || src[c] == 0)
                continue;
            Color shade = color;
            // Coverage scales the text colour's alpha: 128 of 255 at full alpha blends at about
            // 0.5, which smooths the glyph edges.
            shade.a *= src[c] / 255.0f;
            Blend(row[px], shade);
        }
    }
}

void UIPainter::Paint(int width, int height, Color32* pixels) {
    if (!pixels || width <= 0 || height <= 0) return;
    std::vector<Item> items;
    for (Graphic* g : ui::Graphics().items) {
        if (!g->isActiveAndEnabled()) continue;
        const Canvas* canvas = g->canvas();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        const Canvas* root = canvas->rootCanvas();
        if (!root) root = canvas;
        const Canvas* sorting = canvas->SortingCanvas();
        // A camera canvas with no camera assigned is treated as an overlay, so its corners are
        // taken as screen points.
        const bool overlay = root->renderMode() == RenderMode::ScreenSpaceOverlay ||
                             (root->renderMode() == RenderMode::ScreenSpaceCamera && !root->worldCamera());
        items.push_back({g, overlay ? 1 : 0, sorting ? sorting->sortingOrder() : 0, ui::HierarchyPath(g->transform())});
    }
    // Later items cover earlier ones. Group outweighs order, so an overlay with order 0 still lies
    // above a camera canvas with order 10; items equal in all keys keep their registry order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.order != b.order) return a.order < b.order;
        return a.path < b.path;
    });
    for (const Item& item : items) {
        const Graphic& g = *item.graphic;
        const Color color = g.renderedColor();
        if (color.a <= 0.0f) continue;
        const RectTransform* rt = g.rectTransform();
        if (!rt) continue;
        Vector3 world[4];
        rt->GetWorldCorners(world);
        UIPaintTarget target{width, height, pixels, {}, 1.0f};
        const Rect local = rt->rect();
        const Camera* camera = nullptr;
        if (item.group == 1) {
            for (int i = 0; i < 4; ++i) target.corners[i] = Vector2(world[i].x, world[i].y);
        } else {
            const Canvas* root = g.canvas()->rootCanvas();
            // World canvases, and roots without a camera of their own, use the main camera. With
            // neither, the graphic is skipped.
            camera = root && root->worldCamera() ? root->worldCamera() : Camera::main();
            if (!camera) continue;
            bool behind = false;
            for (int i = 0; i < 4; ++i) {
                const Vector3 p = camera->WorldToScreenPoint(world[i]);
                behind = behind || p.z <= 0.0f;
                target.corners[i] = Vector2(p.x, p.y);
            }
            // Quads are not cut at the camera plane: one corner behind it drops the whole graphic.
            if (behind) continue;
        }
        if (!ClipToMasks(g, camera, target)) continue;
        // Hides the mask's own graphic only. Its children are still clipped, because ClipToMasks
        // does not look at this flag.
        if (const Mask* own = g.GetComponent<Mask>(); own && own->isActiveAndEnabled() && !own->showMaskGraphic())
            continue;
        // Screen pixels per local unit, used to size text: a box 50 high that covers 100 pixels
        // gives 2, so font size 14 is drawn at 28. Width serves when there is no height.
        if (local.height > 0) target.scale = Vector2::Distance(target.corners[0], target.corners[1]) / local.height;
        else if (local.width > 0) target.scale = Vector2::Distance(target.corners[0], target.corners[3]) / local.width;
        bool drawn = false;
        // The first painter to return true has drawn the graphic and ends the search; the built-in
        // painters run only if none does.
        for (const auto& [id, painter] : P().painters)
            if (painter(g, target)) {
                drawn = true;
                break;
            }
        if (drawn) continue;
        // A graphic of any other type draws nothing unless an element painter takes it.
        if (const auto* image = dynamic_cast<const Image*>(&g))
            PaintImage(target, *image, color);
        else if (const auto* raw = dynamic_cast<const RawImage*>(&g))
            PaintRawImage(target, *raw, color);
        else if (const auto* text = dynamic_cast<const Text*>(&g))
            PaintText(target, *text, color);
    }
}

struct MaskFields {
    static void Register(TypeInfo& type) { type.Field("showMaskGraphic", &Mask::showMaskGraphic_); }
};

namespace ui {

// The order matters: the toolkit's documents are blended over the finished canvases.
void PaintScreen(int width, int height, Color32* pixels) {
    UIPainter::Paint(width, height, pixels);
    PaintToolkit(width, height, pixels);
}

}  // namespace ui

}  // namespace engine

using engine::Mask;

ENGINE_REGISTER(Mask, "Engine.UI.Mask", engine::UIBehaviour) {
    engine::MaskFields::Register(type);
}
