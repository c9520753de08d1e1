// The walkable area and its queries. Polygons are kept counter-clockwise in the X-Z plane with
// upward normals; two polygons connect where they share a whole edge (ends within 1 mm). A path is
// an A* search over polygons (entered at the middle of the shared edge), then the shortest corner
// path through the chain of shared edges (the funnel method).
#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <stdexcept>
#include <string>

#include "core/EngineInternal.h"
#include "physics/NavMeshInternal.h"
#include "engine/diag/Debug.h"
#include "engine/physics/NavMesh.h"

namespace engine {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kJoinTolerance = 1e-3f;

struct Poly {
    std::vector<Vector3> v;
    int area = 0;
    Vector3 normal;
    float d = 0;
    Bounds aabb;
    std::vector<std::pair<int, int>> links;  // (edge index, neighbour)
    std::vector<float> edgeSlack;  // per edge: how far outside it InsideXZ still accepts a point
};

// A uniform grid over the area in the X-Z plane. Each cell lists, in index order, the polygons
// whose reach touches it: a polygon's bounds, widened to every point InsideXZ accepts for it (its
// edge test has a tolerance). A query visits the polygons listed where it looks, in index order,
// which gives the answers a walk over every polygon gives; polygons that would cover too many
// cells are listed apart and visited by every query.
class PolyGrid {
public:
    struct Reach {
        double minX, minZ, maxX, maxZ;
        bool bounded = true;  // false: listed apart
    };
    void Build(const std::vector<Reach>& reaches);
    // Calls fn(index) once for each polygon whose reach may touch the closed rectangle, in
    // ascending index order. False, with nothing called, when the rectangle is not finite or
    // covers so much of the grid that walking every polygon is as quick.
    template <class F>
    bool ForEachNear(double minX, double minZ, double maxX, double maxZ, F&& fn);

private:
    int64_t Column(double x) const;
    int64_t Row(double z) const;
    double originX_ = 0, originZ_ = 0, cell_ = 1;
    int64_t columns_ = 0, rows_ = 0;
    std::vector<int> starts_, items_;  // cell c lists items_[starts_[c] .. starts_[c + 1])
    std::vector<int> apart_;
    size_t polygons_ = 0;
    std::vector<uint32_t> visited_;
    uint32_t stamp_ = 0;
    std::vector<int> found_;
};

struct Area {
    std::vector<Poly> polys;
    PolyGrid grid;
    uint64_t version = 1;
};

Area& TheArea() {
    static Area* area = new Area();
    return *area;
}

ENGINE_RUN_RESET(&NavMesh::ClearWalkableArea);

float Cross2(Vector3 a, Vector3 b) {
    return a.x * b.z - a.z * b.x;
}

bool InMask(int area, int mask) {
    return area >= 0 && area < 32 && (mask & (1 << area)) != 0;
}

// The edge test's tolerance, which grows with the edge's length.
float EdgeSlack(Vector3 ab) {
    const float len = std::sqrt(ab.x * ab.x + ab.z * ab.z);
    return -1e-5f * std::max(len, 1.0f);
}

bool InsideXZ(const Poly& p, float x, float z) {
    const Vector3 q{x, 0, z};
    const size_t n = p.v.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3 a = p.v[i], b = p.v[i + 1 < n ? i + 1 : 0];
        if (Cross2(b - a, q - a) < p.edgeSlack[i]) return false;
    }
    return true;
}

float Height(const Poly& p, float x, float z) {
    return (p.d - p.normal.x * x - p.normal.z * z) / p.normal.y;
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    if (len2 < 1e-12f) return a;
    return a + ab * std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
}

Vector3 ClosestOnPoly(const Poly& p, Vector3 point) {
    if (InsideXZ(p, point.x, point.z)) return {point.x, Height(p, point.x, point.z), point.z};
    Vector3 best = p.v[0];
    float bestD = kInfinity;
    for (size_t i = 0; i < p.v.size(); ++i) {
        const Vector3 c = ClosestOnSegment(p.v[i], p.v[(i + 1) % p.v.size()], point);
        const float d = (c - point).sqrMagnitude();
        if (d < bestD) bestD = d, best = c;
    }
    return best;
}

// ---- the polygon grid ------------------------------------------------------------------------------

constexpr int64_t kMaxCellsPerPolygon = 64;

inline int64_t PolyGrid::Column(double x) const {
    return static_cast<int64_t>(std::clamp(std::floor((x - originX_) / cell_), -1.0, static_cast<double>(columns_)));
}
inline int64_t PolyGrid::Row(double z) const {
    return static_cast<int64_t>(std::clamp(std::floor((z - originZ_) / cell_), -1.0, static_cast<double>(rows_)));
}

void PolyGrid::Build(const std::vector<Reach>& reaches) {
    polygons_ = reaches.size();
    starts_.clear();
    items_.clear();
    apart_.clear();
    visited_.assign(reaches.size(), 0);
    stamp_ = 0;
    columns_ = rows_ = 0;
    double minX = std::numeric_limits<double>::infinity(), minZ = minX, maxX = -minX, maxZ = -minX;
    double sizes = 0;
    size_t bounded = 0;
    for (const Reach& r : reaches) {
        if (!r.bounded) continue;
        minX = std::min(minX, r.minX), minZ = std::min(minZ, r.minZ);
        maxX = std::max(maxX, r.maxX), maxZ = std::max(maxZ, r.maxZ);
        sizes += std::max(r.maxX - r.minX, r.maxZ - r.minZ);
        ++bounded;
    }
    if (bounded > 0) {
        // Cells about the size of a polygon, and no more cells than a few per polygon.
        const double width = maxX - minX, depth = maxZ - minZ;
        const double budget = 4.0 * static_cast<double>(bounded) + 64.0;
        cell_ = std::max({sizes / static_cast<double>(bounded), std::sqrt(width * depth / budget), 1e-3});
        while ((std::floor(width / cell_) + 1) * (std::floor(depth / cell_) + 1) > budget) cell_ *= 2;
        originX_ = minX, originZ_ = minZ;
        columns_ = static_cast<int64_t>(std::floor(width / cell_)) + 1;
        rows_ = static_cast<int64_t>(std::floor(depth / cell_)) + 1;
    }
    // Counted, then filled: cell by cell, polygons in index order.
    const size_t cells = static_cast<size_t>(columns_ * rows_);
    std::vector<int64_t> span(reaches.size() * 4);
    starts_.assign(cells + 1, 0);
    for (size_t i = 0; i < reaches.size(); ++i) {
        const Reach& r = reaches[i];
        int64_t* s = &span[i * 4];
        s[0] = Column(r.minX), s[1] = Row(r.minZ), s[2] = Column(r.maxX), s[3] = Row(r.maxZ);
        if (!r.bounded || (s[2] - s[0] + 1) * (s[3] - s[1] + 1) > kMaxCellsPerPolygon) {
            apart_.push_back(static_cast<int>(i));
            s[0] = 1, s[2] = 0;  // no cells
            continue;
        }
        for (int64_t x = s[0]; x <= s[2]; ++x)
            for (int64_t z = s[1]; z <= s[3]; ++z) ++starts_[static_cast<size_t>(x * rows_ + z) + 1];
    }
    for (size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
    items_.resize(static_cast<size_t>(starts_.back()));
    std::vector<int> fill(starts_.begin(), starts_.end() - 1);
    for (size_t i = 0; i < reaches.size(); ++i) {
        const int64_t* s = &span[i * 4];
        for (int64_t x = s[0]; x <= s[2]; ++x)
            for (int64_t z = s[1]; z <= s[3]; ++z)
                items_[static_cast<size_t>(fill[static_cast<size_t>(x * rows_ + z)]++)] = static_cast<int>(i);
    }
}

template <class F>
bool PolyGrid::ForEachNear(double minX, double minZ, double maxX, double maxZ, F&& fn) {
    if (!std::isfinite(minX) || !std::isfinite(minZ) || !std::isfinite(maxX) || !std::isfinite(maxZ)) return false;
    // A point (the commonest query) maps to its cell once.
    const int64_t column0 = Column(minX), column1 = maxX == minX ? column0 : Column(maxX);
    const int64_t row0 = Row(minZ), row1 = maxZ == minZ ? row0 : Row(maxZ);
    const int64_t x0 = std::max<int64_t>(column0, 0), x1 = std::min(column1, columns_ - 1);
    const int64_t z0 = std::max<int64_t>(row0, 0), z1 = std::min(row1, rows_ - 1);
    const int64_t cells = x1 < x0 || z1 < z0 ? 0 : (x1 - x0 + 1) * (z1 - z0 + 1);
    if (cells > 16 && static_cast<size_t>(cells) * 2 > polygons_) return false;
    if (cells == 1 && apart_.empty()) {  // one cell's list is in index order already
        const size_t c = static_cast<size_t>(x0 * rows_ + z0);
        for (int k = starts_[c]; k < starts_[c + 1]; ++k) fn(items_[static_cast<size_t>(k)]);
        return true;
    }
    if (++stamp_ == 0) {
        std::fill(visited_.begin(), visited_.end(), 0u);
        stamp_ = 1;
    }
    found_.clear();
    auto take = [&](int i) {
        uint32_t& seen = visited_[static_cast<size_t>(i)];
        if (seen != stamp_) seen = stamp_, found_.push_back(i);
    };
    for (int64_t x = x0; x <= x1 && cells > 0; ++x)
        for (int64_t z = z0; z <= z1; ++z) {
            const size_t c = static_cast<size_t>(x * rows_ + z);
            for (int k = starts_[c]; k < starts_[c + 1]; ++k) take(items_[static_cast<size_t>(k)]);
        }
    for (int i : apart_) take(i);
    std::sort(found_.begin(), found_.end());
    for (int i : found_) fn(i);
    return true;
}

// Where InsideXZ accepts points for `p`: each edge's half-plane moved out by the test's tolerance,
// clipped out of a box around the polygon (a wider box while the clip still reaches its sides).
PolyGrid::Reach ReachOf(const Poly& p) {
    const Vector3 lo = p.aabb.min(), hi = p.aabb.max();
    double largest = 1;
    for (const Vector3& v : p.v) largest = std::max({largest, std::fabs(double{v.x}), std::fabs(double{v.z})});
    const double slack = 1e-3 + 1e-6 * largest;  // for the rounding of the test in floats
    struct P2 {
        double x, z;
    };
    for (double grow = 1; grow <= 1e6; grow *= 16) {
        const double b0x = lo.x - grow, b0z = lo.z - grow, b1x = hi.x + grow, b1z = hi.z + grow;
        std::vector<P2> shape{{b0x, b0z}, {b1x, b0z}, {b1x, b1z}, {b0x, b1z}}, next;
        for (size_t i = 0; i < p.v.size() && !shape.empty(); ++i) {
            const Vector3 a = p.v[i], b = p.v[(i + 1) % p.v.size()];
            const double ex = double{b.x} - a.x, ez = double{b.z} - a.z;
            const double len = std::sqrt(ex * ex + ez * ez);
            if (len == 0) continue;
            const double tolerance = 1e-5 * std::max(len, 1.0);
            auto side = [&](P2 q) { return ex * (q.z - a.z) - ez * (q.x - a.x) + tolerance; };
            next.clear();
            for (size_t k = 0; k < shape.size(); ++k) {
                const P2 s = shape[k], e = shape[(k + 1) % shape.size()];
                const double fs = side(s), fe = side(e);
                if (fs >= 0) next.push_back(s);
                if ((fs >= 0) != (fe >= 0)) {
                    const double t = fs / (fs - fe);
                    next.push_back({s.x + (e.x - s.x) * t, s.z + (e.z - s.z) * t});
                }
            }
            shape.swap(next);
        }
        PolyGrid::Reach r{lo.x, lo.z, hi.x, hi.z};
        for (const P2& q : shape) {
            r.minX = std::min(r.minX, q.x), r.minZ = std::min(r.minZ, q.z);
            r.maxX = std::max(r.maxX, q.x), r.maxZ = std::max(r.maxZ, q.z);
        }
        const double margin = grow * 0.5;
        if (r.minX > b0x + margin && r.minZ > b0z + margin && r.maxX < b1x - margin && r.maxZ < b1z - margin) {
            r.minX -= slack, r.minZ -= slack, r.maxX += slack, r.maxZ += slack;
            return r;
        }
    }
    PolyGrid::Reach apart{lo.x, lo.z, hi.x, hi.z};
    apart.bounded = false;
    return apart;
}

// Orders, checks and measures one polygon; false with the reason when it cannot be walked.
bool Prepare(NavMeshPolygon in, Poly& out, std::string& why) {
    std::vector<Vector3>& v = in.vertices;
    if (v.size() < 3) {
        why = "fewer than three corners";
        return false;
    }
    if (in.area < 0 || in.area > 31) {
        why = "area " + std::to_string(in.area) + " is outside 0..31";
        return false;
    }
    float twiceArea = 0;
    for (size_t i = 0; i < v.size(); ++i) twiceArea += Cross2(v[i], v[(i + 1) % v.size()]);
    if (std::fabs(twiceArea) < 1e-8f) {
        why = "no extent across (vertical or degenerate)";
        return false;
    }
    if (twiceArea < 0) std::reverse(v.begin(), v.end());
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3 e1 = v[(i + 1) % n] - v[i], e2 = v[(i + 2) % n] - v[(i + 1) % n];
        if (Cross2(e1, e2) < -1e-6f) {
            why = "not convex";
            return false;
        }
    }
    Vector3 normal;  // Newell's method: robust for any planar polygon
    for (size_t i = 0; i < n; ++i) {
        const Vector3 a = v[i], b = v[(i + 1) % n];
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    normal = normal.normalized();
    if (normal.y < 0) normal = -normal;
    if (normal.y < 1e-3f) {
        why = "vertical";
        return false;
    }
    out.v = v;
    out.edgeSlack.resize(n);
    for (size_t i = 0; i < n; ++i) out.edgeSlack[i] = EdgeSlack(v[(i + 1) % n] - v[i]);
    out.area = in.area;
    out.normal = normal;
    out.d = Vector3::Dot(normal, v[0]);
    Bounds b(v[0], Vector3::zero);
    for (const Vector3& p : v) b.Encapsulate(p);
    out.aabb = b;
    return true;
}

// Authored points: [x, y, z] or {"x": .., "y": .., "z": ..}; sizes [w, d] or {"x": .., "y": ..}.
float Number(const Json& j, size_t index, const char* key) {
    if (j.is_array()) return j.at(index).get<float>();
    if (j.is_object()) return j.at(key).get<float>();
    throw std::invalid_argument("expected an array or an object, got " + std::string(j.type_name()));
}
Vector3 ReadPoint(const Json& j) {
    return {Number(j, 0, "x"), Number(j, 1, "y"), Number(j, 2, "z")};
}
Vector2 ReadSize(const Json& j) {
    return {Number(j, 0, "x"), Number(j, 1, "y")};
}

bool Near(Vector3 a, Vector3 b) {
    return (a - b).sqrMagnitude() <= kJoinTolerance * kJoinTolerance;
}

// Indexes the polygons, then joins those that share an edge. Each polygon's links are in the
// order of a walk over every pair (i < j), which the path search's ties depend on.
void IndexAndLink(Area& area) {
    std::vector<Poly>& polys = area.polys;
    std::vector<PolyGrid::Reach> reaches;
    reaches.reserve(polys.size());
    for (const Poly& p : polys) reaches.push_back(ReachOf(p));
    area.grid.Build(reaches);
    auto join = [&](size_t i, size_t j) {
        Poly &p = polys[i], &q = polys[j];
        Bounds grown = p.aabb;
        grown.Expand(kJoinTolerance * 2);
        if (!grown.Intersects(q.aabb)) return;
        for (size_t a = 0; a < p.v.size(); ++a)
            for (size_t b = 0; b < q.v.size(); ++b) {
                // Both run counter-clockwise, so a shared edge runs opposite ways.
                if (Near(p.v[a], q.v[(b + 1) % q.v.size()]) && Near(p.v[(a + 1) % p.v.size()], q.v[b])) {
                    p.links.emplace_back(static_cast<int>(a), static_cast<int>(j));
                    q.links.emplace_back(static_cast<int>(b), static_cast<int>(i));
                }
            }
    };
    for (size_t i = 0; i < polys.size(); ++i) {
        const Vector3 lo = polys[i].aabb.min(), hi = polys[i].aabb.max();
        const double reach = 4 * kJoinTolerance;
        const bool indexed = area.grid.ForEachNear(lo.x - reach, lo.z - reach, hi.x + reach, hi.z + reach, [&](int j) {
            if (static_cast<size_t>(j) > i) join(i, static_cast<size_t>(j));
        });
        if (!indexed)
            for (size_t j = i + 1; j < polys.size(); ++j) join(i, j);
    }
}

// The shortest path through the portals (left and right ends as seen walking through them).
void Funnel(const std::vector<Vector3>& left, const std::vector<Vector3>& right, std::vector<Vector3>& out) {
    auto area2 = [](Vector3 a, Vector3 b, Vector3 c) {
        return (c.x - a.x) * (b.z - a.z) - (b.x - a.x) * (c.z - a.z);
    };
    auto same = [](Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; };
    Vector3 apex = left[0], portalLeft = left[0], portalRight = right[0];
    size_t apexIndex = 0, leftIndex = 0, rightIndex = 0;
    out.push_back(apex);
    for (size_t i = 1; i < left.size(); ++i) {
        const Vector3 l = left[i], r = right[i];
        if (area2(apex, portalRight, r) <= 0.0f) {
            if (same(apex, portalRight) || area2(apex, portalLeft, r) > 0.0f) {
                portalRight = r;
                rightIndex = i;
            } else {
                apex = portalLeft;
                apexIndex = leftIndex;
                if (!same(out.back(), apex)) out.push_back(apex);
                portalLeft = portalRight = apex;
                leftIndex = rightIndex = apexIndex;
                i = apexIndex;
                continue;
            }
        }
        if (area2(apex, portalLeft, l) >= 0.0f) {
            if (same(apex, portalLeft) || area2(apex, portalRight, l) < 0.0f) {
                portalLeft = l;
                leftIndex = i;
            } else {
                apex = portalRight;
                apexIndex = rightIndex;
                if (!same(out.back(), apex)) out.push_back(apex);
                portalLeft = portalRight = apex;
                leftIndex = rightIndex = apexIndex;
                i = apexIndex;
                continue;
            }
        }
    }
    if (!same(out.back(), left.back())) out.push_back(left.back());
}

}  // namespace

// ---- internal access -----------------------------------------------------------------------------

namespace nav {

uint64_t AreaVersion() {
    return TheArea().version;
}

// Calls fn(index) for the polygons that may hold points of the rectangle around (x, z), in index
// order: those the grid lists there, or every polygon when the grid cannot narrow it down.
template <class F>
void ForEachPolygonNear(Area& a, double x, double z, double radius, F&& fn) {
    if (a.grid.ForEachNear(x - radius, z - radius, x + radius, z + radius, fn)) return;
    for (size_t i = 0; i < a.polys.size(); ++i) fn(static_cast<int>(i));
}

bool Locate(Vector3 point, float maxDistance, int areaMask, Vector3& onArea, int& polygon) {
    Area& a = TheArea();
    float best = kInfinity;
    polygon = -1;
    // Bounds farther than maxDistance across are passed over below, so the grid may leave them out.
    const double radius = double{maxDistance} * (1 + 1e-4) + 1e-4;
    ForEachPolygonNear(a, point.x, point.z, radius, [&](int i) {
        const Poly& p = a.polys[static_cast<size_t>(i)];
        if (!InMask(p.area, areaMask)) return;
        if (p.aabb.SqrDistance(point) > std::min(best, maxDistance * maxDistance)) return;
        const Vector3 c = ClosestOnPoly(p, point);
        const float d = (c - point).sqrMagnitude();
        if (d < best) best = d, onArea = c, polygon = i;
    });
    return polygon >= 0 && best <= maxDistance * maxDistance;
}

bool GroundHeight(float x, float z, float ceiling, float& height) {
    Area& a = TheArea();
    bool found = false;
    ForEachPolygonNear(a, x, z, 0.0, [&](int i) {
        const Poly& p = a.polys[static_cast<size_t>(i)];
        if (x < p.aabb.min().x || x > p.aabb.max().x || z < p.aabb.min().z || z > p.aabb.max().z) return;
        if (!InsideXZ(p, x, z)) return;
        const float h = Height(p, x, z);
        if (h <= ceiling + 1e-4f && (!found || h > height)) height = h, found = true;
    });
    return found;
}

int PolygonUnder(Vector3 point, int areaMask, float* height) {
    Area& a = TheArea();
    int best = -1;
    float bestDy = kInfinity, bestHeight = 0;
    ForEachPolygonNear(a, point.x, point.z, 0.0, [&](int i) {
        const Poly& p = a.polys[static_cast<size_t>(i)];
        if (!InMask(p.area, areaMask) || !InsideXZ(p, point.x, point.z)) return;
        const float h = Height(p, point.x, point.z);
        const float dy = std::fabs(h - point.y);
        if (dy < bestDy) bestDy = dy, best = i, bestHeight = h;
    });
    if (height && best >= 0) *height = bestHeight;
    return best;
}

bool FindPath(Vector3 start, int startPolygon, Vector3 end, int endPolygon, int areaMask,
              std::vector<Vector3>& corners) {
    corners.clear();
    const Area& a = TheArea();
    const size_t n = a.polys.size();
    if (startPolygon < 0 || endPolygon < 0 || static_cast<size_t>(startPolygon) >= n ||
        static_cast<size_t>(endPolygon) >= n)
        return false;
    if (startPolygon == endPolygon) {
        corners = {start, end};
        return true;
    }
    std::vector<float> g(n, kInfinity);
    std::vector<int> parent(n, -1), parentEdge(n, -1);
    std::vector<Vector3> entry(n);
    std::vector<bool> closed(n, false);
    using Item = std::pair<float, int>;  // (estimate, polygon): ties go to the lower index
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    const size_t s = static_cast<size_t>(startPolygon);
    g[s] = 0;
    entry[s] = start;
    open.emplace(Vector3::Distance(start, end), startPolygon);
    bool reached = false;
    while (!open.empty()) {
        const int cur = open.top().second;
        open.pop();
        const size_t c = static_cast<size_t>(cur);
        if (closed[c]) continue;
        closed[c] = true;
        if (cur == endPolygon) {
            reached = true;
            break;
        }
        const Poly& p = a.polys[c];
        for (const auto& [edge, next] : p.links) {
            const size_t q = static_cast<size_t>(next);
            if (closed[q] || !InMask(a.polys[q].area, areaMask)) continue;
            const Vector3 mid =
                (p.v[static_cast<size_t>(edge)] + p.v[(static_cast<size_t>(edge) + 1) % p.v.size()]) * 0.5f;
            const float cost = g[c] + Vector3::Distance(entry[c], mid);
            if (cost < g[q]) {
                g[q] = cost;
                parent[q] = cur;
                parentEdge[q] = edge;
                entry[q] = mid;
                open.emplace(cost + Vector3::Distance(mid, end), next);
            }
        }
    }
    if (!reached) return false;
    std::vector<int> chain;
    for (int p = endPolygon; p >= 0; p = parent[static_cast<size_t>(p)]) chain.push_back(p);
    std::reverse(chain.begin(), chain.end());
    std::vector<Vector3> left{start}, right{start};
    for (size_t i = 1; i < chain.size(); ++i) {
        const Poly& from = a.polys[static_cast<size_t>(chain[i - 1])];
        const size_t e = static_cast<size_t>(parentEdge[static_cast<size_t>(chain[i])]);
        // Leaving a counter-clockwise polygon through edge (e, e+1): its end lies on the left.
        left.push_back(from.v[(e + 1) % from.v.size()]);
        right.push_back(from.v[e]);
    }
    left.push_back(end);
    right.push_back(end);
    Funnel(left, right, corners);
    return true;
}

}  // namespace nav

// ---- NavMesh -------------------------------------------------------------------------------------

int NavMesh::SetWalkableArea(std::vector<NavMeshPolygon> polygons) {
    Area& a = TheArea();
    a.polys.clear();
    for (size_t i = 0; i < polygons.size(); ++i) {
        Poly p;
        std::string why;
        if (Prepare(std::move(polygons[i]), p, why))
            a.polys.push_back(std::move(p));
        else
            Debug::LogError("NavMesh: walkable polygon " + std::to_string(i) + " left out: " + why);
    }
    IndexAndLink(a);
    ++a.version;
    return static_cast<int>(a.polys.size());
}

void NavMesh::SetWalkablePlane(Vector3 center, Vector2 size, int area) {
    const float hx = std::fabs(size.x) * 0.5f, hz = std::fabs(size.y) * 0.5f;
    NavMeshPolygon p;
    p.area = area;
    p.vertices = {center + Vector3(-hx, 0, -hz), center + Vector3(hx, 0, -hz), center + Vector3(hx, 0, hz),
                  center + Vector3(-hx, 0, hz)};
    SetWalkableArea({p});
}

bool NavMesh::LoadWalkableArea(const Json& data) {
    try {
        if (data.contains("plane")) {
            const Json& plane = data.at("plane");
            SetWalkablePlane(ReadPoint(plane.at("center")), ReadSize(plane.at("size")),
                             plane.value("area", 0));
            return true;
        }
        std::vector<NavMeshPolygon> polygons;
        for (const Json& p : data.at("polygons")) {
            NavMeshPolygon poly;
            const Json& vertices = p.at("vertices");
            if (!vertices.is_array()) throw std::invalid_argument("\"vertices\" is not a list");
            for (const Json& v : vertices) poly.vertices.push_back(ReadPoint(v));
            poly.area = p.value("area", 0);
            polygons.push_back(std::move(poly));
        }
        SetWalkableArea(std::move(polygons));
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("NavMesh: the walkable area data is malformed (") + e.what() +
                        "); the area is unchanged");
        return false;
    }
}

void NavMesh::ClearWalkableArea() {
    Area& a = TheArea();
    a.polys.clear();
    a.grid.Build({});
    ++a.version;
}

bool NavMesh::hasWalkableArea() {
    return !TheArea().polys.empty();
}

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    Vector3 at;
    int polygon = -1;
    hit = NavMeshHit{};
    if (!nav::Locate(sourcePosition, std::max(maxDistance, 0.0f), areaMask, at, polygon)) {
        hit.position = Vector3(kInfinity, kInfinity, kInfinity);
        hit.distance = kInfinity;
        return false;
    }
    const Poly& p = TheArea().polys[static_cast<size_t>(polygon)];
    hit.position = at;
    hit.normal = p.normal;
    hit.distance = Vector3::Distance(at, sourcePosition);
    hit.mask = 1 << p.area;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    Vector3 from, to;
    int fromPoly = -1, toPoly = -1;
    if (!nav::Locate(sourcePosition, kPathSearchDistance, areaMask, from, fromPoly) ||
        !nav::Locate(targetPosition, kPathSearchDistance, areaMask, to, toPoly))
        return false;
    if (!nav::FindPath(from, fromPoly, to, toPoly, areaMask, path.corners_)) return false;
    path.status_ = NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace engine
