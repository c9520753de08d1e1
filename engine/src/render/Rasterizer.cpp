#include "render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "render/TexelSampler.h"

namespace engine::render {

namespace {

struct ClipVertex {
    Vector4 pos;
    Vector2 uv;
    Color color;
};

ClipVertex LerpClip(const ClipVertex& a, const ClipVertex& b, float t) {
    return {Vector4::LerpUnclamped(a.pos, b.pos, t), Vector2::LerpUnclamped(a.uv, b.uv, t),
            Color::LerpUnclamped(a.color, b.color, t)};
}

// Distance to the near plane in clip space (inside when >= 0).
float NearDistance(const ClipVertex& v) {
    return v.pos.z + v.pos.w;
}

// Sutherland-Hodgman against the near plane: a triangle becomes none, one or two.
int ClipNear(const ClipVertex in[3], ClipVertex out[4]) {
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const ClipVertex& cur = in[i];
        const ClipVertex& next = in[(i + 1) % 3];
        const float dc = NearDistance(cur), dn = NearDistance(next);
        if (dc >= 0) out[n++] = cur;
        if ((dc >= 0) != (dn >= 0)) out[n++] = LerpClip(cur, next, dc / (dc - dn));
    }
    return n;
}

float Edge(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Pixels exactly on an edge belong to the triangle on its left or top side only, so two
// triangles sharing an edge never both draw a pixel (the triangle is counter-clockwise here).
bool OwnsEdge(float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    return dy < 0 || (dy == 0 && dx < 0);
}

// Rounds half away from zero, as lround does, without the library call (the fill's hottest step).
uint8_t ToByte(float v) {
    const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    int r = static_cast<int>(x);
    if (x - static_cast<float>(r) >= 0.5f) ++r;  // exact: x and r share their leading bits
    return static_cast<uint8_t>(r);
}

float Determinant3x3(const Matrix4x4& m) {
    return m.m00 * (m.m11 * m.m22 - m.m12 * m.m21) - m.m01 * (m.m10 * m.m22 - m.m12 * m.m20) +
           m.m02 * (m.m10 * m.m21 - m.m11 * m.m20);
}

struct ScreenVertex {
    float x, y, z, invW;
    Vector2 uvOverW;
    Color colorOverW;
};

// A vertex whose colour is white in every channel: its colour over w is w's inverse itself.
bool WhiteOverW(const ScreenVertex& v) {
    const Color& c = v.colorOverW;
    return c.r == v.invW && c.g == v.invW && c.b == v.invW && c.a == v.invW;
}

// Visits the pixels of a counter-clockwise triangle that it covers and owns, whose depth is in
// 0..1 and passes the depth test (less or equal), as plot(index, z, la, lb, lc) with the
// barycentric weights of a, b and c.
template <class Plot>
void ScanTriangle(const RenderTarget& target, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                  float area, Plot&& plot) {
    const int width = target.width;
    const float* const depthBuffer = target.depth;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(target.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(target.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    if (x0 > x1 || y0 > y1) return;
    const bool ownBC = OwnsEdge(b.x, b.y, c.x, c.y);
    const bool ownCA = OwnsEdge(c.x, c.y, a.x, a.y);
    const bool ownAB = OwnsEdge(a.x, a.y, b.x, b.y);
    const float invArea = 1.0f / area;
    // Each edge function is linear along a row: wa(x) = wa(x0) + x * dA (and so on), so a row's
    // pixels inside the triangle lie in one span, found up front; the exact test still decides
    // each pixel of the span (and one pixel either side of it).
    const float dA = -(c.y - b.y), dB = -(a.y - c.y), dC = -(b.y - a.y);
    for (int y = y0; y <= y1; ++y) {
        const float py = y + 0.5f;
        // The edge functions' terms that hold along the row.
        const float rowA = (c.x - b.x) * (py - b.y), rowB = (a.x - c.x) * (py - c.y), rowC = (b.x - a.x) * (py - a.y);
        float lo = static_cast<float>(x0), hi = static_cast<float>(x1);
        const float e[3] = {rowA - (c.y - b.y) * (0.5f - b.x), rowB - (a.y - c.y) * (0.5f - c.x),
                            rowC - (b.y - a.y) * (0.5f - a.x)};
        const float d[3] = {dA, dB, dC};
        bool empty = false;
        for (int k = 0; k < 3 && !empty; ++k) {
            // e + x * d >= 0
            if (d[k] > 0) lo = std::max(lo, -e[k] / d[k]);
            else if (d[k] < 0) hi = std::min(hi, -e[k] / d[k]);
            else if (e[k] < 0) empty = true;
        }
        if (empty || !(lo <= hi + 2.0f)) continue;
        const int xs = std::max(x0, static_cast<int>(std::floor(lo)) - 1);
        const int xe = std::min(x1, static_cast<int>(std::ceil(hi)) + 1);
        const size_t row = static_cast<size_t>(y) * width;
        float px = xs + 0.5f;
        for (int x = xs; x <= xe; ++x, px += 1.0f) {
            const float wa = rowA - (c.y - b.y) * (px - b.x);
            const float wb = rowB - (a.y - c.y) * (px - c.x);
            const float wc = rowC - (b.y - a.y) * (px - a.x);
            if (wa < 0 || wb < 0 || wc < 0) continue;
            if ((wa == 0 && !ownBC) || (wb == 0 && !ownCA) || (wc == 0 && !ownAB)) continue;
            const float la = wa * invArea, lb = wb * invArea, lc = wc * invArea;
            const float z = la * a.z + lb * b.z + lc * c.z;
            if (z < 0 || z > 1) continue;
            const size_t index = row + x;
            if (depthBuffer && z > depthBuffer[index]) continue;
            plot(index, z, la, lb, lc);
        }
    }
}

// Fills a counter-clockwise triangle with the material's colour times the vertex colour times
// the texture (when there is one), blended over what is there or written with its depth.
void FillTriangle(const RenderTarget& target, const ScreenVertex& aIn, const ScreenVertex& bIn,
                  const ScreenVertex& cIn, const Material* material, const TexelSampler* texture, bool blend) {
    // Local copies: the pixel stores go through bytes, which may alias anything reached through a
    // reference or a member, so the loop would read those again after every store.
    const ScreenVertex a = aIn, b = bIn, c = cIn;
    Color32* const colorBuffer = target.color;
    float* const depthBuffer = target.depth;
    const float area = Edge(a.x, a.y, b.x, b.y, c.x, c.y);
    if (!(area > 0)) return;
    // The error colour when there is no material, as an engine shows a broken shader.
    const Color tint = material ? material->color() : Color(1, 0, 1, 1);
    // One colour over the whole triangle (no texture, the same vertex colour at the three corners):
    // worked out once instead of at every pixel.
    const Color flatA = a.colorOverW * (1.0f / a.invW);
    const bool flat = !texture && !blend && flatA == b.colorOverW * (1.0f / b.invW) &&
                      flatA == c.colorOverW * (1.0f / c.invW);
    if (flat) {
        const Color fc = tint * flatA;
        const Color32 flatColor(ToByte(fc.r), ToByte(fc.g), ToByte(fc.b), ToByte(fc.a));
        ScanTriangle(target, a, b, c, area, [&](size_t index, float z, float, float, float) {
            colorBuffer[index] = flatColor;
            if (depthBuffer) depthBuffer[index] = z;
        });
        return;
    }
    const auto fill = [&](auto whiteTag, auto texturedTag) {
        ScanTriangle(target, a, b, c, area, [&](size_t index, float z, float la, float lb, float lc) {
            const float invW = la * a.invW + lb * b.invW + lc * c.invW;
            const float wcorr = 1.0f / invW;
            Color color;
            if constexpr (decltype(whiteTag)::value) {
                // White corners: each channel of the interpolated colour over w sums to invW.
                const float s = invW * wcorr;
                color = Color(tint.r * s, tint.g * s, tint.b * s, tint.a * s);
            } else {
                color = tint * ((a.colorOverW * la + b.colorOverW * lb + c.colorOverW * lc) * wcorr);
            }
            if constexpr (decltype(texturedTag)::value) {
                const Vector2 uv = (a.uvOverW * la + b.uvOverW * lb + c.uvOverW * lc) * wcorr;
                color = color * texture->Sample(uv.x, uv.y);
            }
            Color32& dst = colorBuffer[index];
            if (blend) {
                const float alpha = std::clamp(color.a, 0.0f, 1.0f);
                const Color under(dst);
                const Color mixed = color * alpha + under * (1.0f - alpha);
                dst = Color32(ToByte(mixed.r), ToByte(mixed.g), ToByte(mixed.b),
                              ToByte(alpha + under.a * (1.0f - alpha)));
            } else {
                dst = Color32(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
                if (depthBuffer) depthBuffer[index] = z;
            }
        });
    };
    using Yes = std::true_type;
    using No = std::false_type;
    const bool white = WhiteOverW(a) && WhiteOverW(b) && WhiteOverW(c);
    if (texture) {
        if (white) fill(Yes{}, Yes{});
        else fill(No{}, Yes{});
    } else {
        if (white) fill(Yes{}, No{});
        else fill(No{}, No{});
    }
}

}  // namespace

Rasterizer::Rasterizer(RenderTarget target, const Matrix4x4& viewProjection)
    : target_(target), viewProjection_(viewProjection) {}

void Rasterizer::Clear(bool clearColor, Color32 color, bool clearDepth) {
    const size_t n = static_cast<size_t>(target_.width) * target_.height;
    if (clearColor && target_.color) std::fill_n(target_.color, n, color);
    if (clearDepth && target_.depth) std::fill_n(target_.depth, n, 1.0f);
}

int Rasterizer::Draw(const DrawSource& src) {
    if (!src.mesh || !target_.color || target_.width <= 0 || target_.height <= 0) return 0;
    const Mesh& mesh = *src.mesh;
    if (src.submesh < 0 || src.submesh >= mesh.subMeshCount()) return 0;
    const MeshTopology topology = mesh.GetTopology(src.submesh);
    if (topology != MeshTopology::Triangles && topology != MeshTopology::Quads) return 0;
    const std::vector<Vector3>& positions = src.positions ? *src.positions : mesh.vertices();
    const size_t vertexCount = positions.size();
    const std::vector<Vector2>& uvs = mesh.uv();
    const std::vector<Color>& colors = mesh.colors();

    const Matrix4x4 mvp = viewProjection_ * src.model;
    std::vector<Vector4> clip(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vector3& p = positions[i];
        clip[i] = mvp * Vector4(p.x, p.y, p.z, 1.0f);
    }

    const Material* material = src.material;
    const Texture* texture = material ? material->mainTexture() : nullptr;
    TexelSampler sampler;
    if (texture) sampler = TexelSampler(texture->deviceTexels(), texture->filterMode(), texture->wrapMode());
    const TexelSampler* texSampler = sampler.valid() ? &sampler : nullptr;
    const bool blend = material && material->renderQueue() > 2500;
    // A mirrored object turns its faces inside out on screen.
    const bool mirrored = Determinant3x3(src.model) < 0;

    const std::vector<int>& indices = mesh.GetIndices(src.submesh);
    std::vector<int> quadTriangles;
    const std::vector<int>* tris = &indices;
    if (topology == MeshTopology::Quads) {
        for (size_t q = 0; q + 3 < indices.size(); q += 4)
            quadTriangles.insert(quadTriangles.end(), {indices[q], indices[q + 1], indices[q + 2], indices[q],
                                                       indices[q + 2], indices[q + 3]});
        tris = &quadTriangles;
    }

    const float W = static_cast<float>(target_.width), H = static_cast<float>(target_.height);
    int drawn = 0;
    for (size_t t = 0; t + 2 < tris->size(); t += 3) {
        ClipVertex in[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const int idx = (*tris)[t + k];
            if (idx < 0 || static_cast<size_t>(idx) >= vertexCount) {
                valid = false;
                break;
            }
            in[k] = {clip[idx], idx < static_cast<int>(uvs.size()) ? uvs[idx] : Vector2(),
                     idx < static_cast<int>(colors.size()) ? colors[idx] : Color::white};
        }
        if (!valid) continue;
        ClipVertex poly[4];
        const int n = ClipNear(in, poly);
        if (n < 3) continue;
        // A projection with no near distance leaves points at the eye; they have no place on screen.
        if (std::any_of(poly, poly + n, [](const ClipVertex& v) { return !(v.pos.w > 1e-7f); })) continue;
        ScreenVertex sv[4];
        for (int k = 0; k < n; ++k) {
            const float invW = 1.0f / poly[k].pos.w;
            sv[k] = {(poly[k].pos.x * invW * 0.5f + 0.5f) * W,
                     (poly[k].pos.y * invW * 0.5f + 0.5f) * H,
                     poly[k].pos.z * invW * 0.5f + 0.5f,
                     invW,
                     poly[k].uv * invW,
                     poly[k].color * invW};
        }
        // The front is clockwise on screen (negative area with y up).
        const float area = Edge(sv[0].x, sv[0].y, sv[1].x, sv[1].y, sv[2].x, sv[2].y);
        const bool front = mirrored ? area > 0 : area < 0;
        if (!front) continue;
        ++drawn;
        for (int k = 1; k + 1 < n; ++k) {
            // Wound counter-clockwise for the fill.
            if (area < 0)
                FillTriangle(target_, sv[0], sv[k + 1], sv[k], material, texSampler, blend);
            else
                FillTriangle(target_, sv[0], sv[k], sv[k + 1], material, texSampler, blend);
        }
    }
    return drawn;
}

}  // namespace engine::render
