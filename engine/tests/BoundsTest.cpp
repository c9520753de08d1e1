/*
 * Checks boxes, rays, planes and rectangles against values worked out by hand. Each test builds
 * small shapes with simple numbers, calls one query or setter and compares the result, with edge
 * cases such as touching faces and rays that start inside. Boxes count their faces as inside,
 * while rectangles leave out their maximum edges. The tests share no state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Bounds.h"

using engine::Bounds;
using engine::Plane;
using engine::Ray;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

TEST(BoundsTest, CornersSizesAndGrowing) {
    // The arguments are centre and full size, so extents are half of the second one and min is
    // (1,2,3) - (1,2,3) = 0.
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.extents(), Vector3(1, 2, 3));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    // Moving one corner keeps the opposite one and recomputes the centre: x becomes (0 + 4) / 2 =
    // 2.
    b.set_max({4, 4, 6});
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.center(), Vector3(2, 2, 3));

    // A box of zero size still counts as the point at its centre, so the origin stays part of the
    // result as it grows.
    Bounds grown({0, 0, 0}, {0, 0, 0});
    grown.Encapsulate(Vector3(2, -1, 0));
    // This box spans (-4,-1,-1) to (-2,1,1); joined with the earlier (0,-1,0) to (2,0,0) it gives
    // the corners below.
    grown.Encapsulate(Bounds({-3, 0, 0}, {2, 2, 2}));
    EXPECT_EQ(grown.min(), Vector3(-4, -1, -1));
    EXPECT_EQ(grown.max(), Vector3(2, 1, 1));
    // The amount is added to the full size, not to each side: 6 + 2 = 8 along x.
    grown.Expand(2);
    EXPECT_EQ(grown.size(), Vector3(8, 4, 4));
}

TEST(BoundsTest, ContainsAndIntersectsIncludeTheFaces) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_TRUE(b.Contains({0, -1, 0.5f}));
    EXPECT_FALSE(b.Contains({1.001f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_FALSE(b.Intersects(Bounds({2.01f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(b.Intersects(Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f})));  // inside
}

TEST(BoundsTest, ClosestPointAndDistance) {
    Bounds b({0, 0, 0}, {2, 4, 6});
    struct Case {
        Vector3 point, closest;
    };
    // The closest point clamps each axis on its own to the half sizes 1, 2 and 3, and a point
    // inside is its own answer. For (3,3,-7) that gives (1,2,-3), at a squared distance of 4 + 1 +
    // 16 = 21.
    for (Case c : std::vector<Case>{{{0.5f, -1, 2}, {0.5f, -1, 2}},
                                    {{5, 0, 0}, {1, 0, 0}},
                                    {{-5, 10, 0}, {-1, 2, 0}},
                                    {{3, 3, -7}, {1, 2, -3}},
                                    {{1, 2, 3}, {1, 2, 3}}}) {
        EXPECT_EQ(b.ClosestPoint(c.point), c.closest) << c.point;
        EXPECT_FLOAT_EQ(b.SqrDistance(c.point), (c.point - c.closest).sqrMagnitude()) << c.point;
    }
}

TEST(BoundsTest, IntersectRay) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    // Distances run along the normalised direction: the diagonal hit goes from (-3,-3) to (-1,-1),
    // which is 2 * sqrt(2). In the diagonal miss, y is already 7 when x reaches the box.
    for (Case c : std::vector<Case>{
             {{-5, 0, 0}, {1, 0, 0}, true, 4},            // straight in
             {{-5, 0, 0}, {-1, 0, 0}, false, 0},          // pointing away
             {{-5, 3, 0}, {1, 0, 0}, false, 0},           // passes above
             {{-5, 1, 0}, {1, 0, 0}, true, 4},            // grazes the top face
             {{0, 5, 0}, {0, -1, 0}, true, 4},            // from above
             {{-3, -3, 0}, {1, 1, 0}, true, 2.8284271f},  // through the edge region, diagonally
             {{-3, 5, 0}, {1, 1, 0}, false, 0},           // diagonal miss
             {{0, 0, 0}, {0, 0, 1}, true, -1},            // starts inside: entry is behind
         }) {
        float distance = 123;
        Ray ray(c.origin, c.direction);
        ASSERT_EQ(b.IntersectRay(ray, distance), c.hit) << c.origin << " along " << c.direction;
        EXPECT_EQ(b.IntersectRay(ray), c.hit);
        // A miss leaves the distance unchecked, so callers should not count on its value then.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f) << c.origin << " along " << c.direction;
        }
    }
}

TEST(BoundsTest, RayAndPlane) {
    // The ray normalises its direction, so GetPoint(2) moves two units and not twenty.
    Ray ray({0, 5, 0}, {0, -10, 0});
    EXPECT_EQ(ray.direction(), Vector3::down);
    EXPECT_EQ(ray.GetPoint(2), Vector3(0, 3, 0));

    Plane ground(Vector3::up, Vector3(0, 1, 0));
    float enter = 0;
    EXPECT_TRUE(ground.Raycast(ray, enter));
    EXPECT_FLOAT_EQ(enter, 4);
    // A false result still writes the signed distance, here -4, so the return value must decide
    // whether there is a hit.
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {0, 1, 0}), enter));
    EXPECT_FLOAT_EQ(enter, -4);  // behind the ray
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {1, 0, 0}), enter));
    EXPECT_EQ(enter, 0.0f);  // parallel

    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({3, 4, 3}), 3);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({3, -1, 3}), -2);
    EXPECT_TRUE(ground.GetSide({0, 2, 0}));
    EXPECT_FALSE(ground.GetSide({0, 0, 0}));
    EXPECT_EQ(ground.ClosestPointOnPlane({3, 7, -2}), Vector3(3, 1, -2));

    // The order of the points sets which way the normal faces: (0,0,1) cross (1,0,0) is +y.
    Plane tri({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    EXPECT_EQ(tri.normal, Vector3::up);
    EXPECT_NEAR(tri.distance, 0.0f, 1e-6f);
}

TEST(BoundsTest, RectEdgesAndOverlap) {
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(r.max(), Vector2(40, 60));
    EXPECT_TRUE(r.Contains(Vector2(10, 20)));   // minimum edges inside
    EXPECT_FALSE(r.Contains(Vector2(40, 30)));  // maximum edges outside
    EXPECT_TRUE(r.Contains(Vector2(39.9f, 59.9f)));

    // This covers the same area as r but is stored from the far corner with negative sizes. It
    // matches only when the last argument allows inverse rectangles.
    Rect inverted(40, 60, -30, -40);
    EXPECT_FALSE(inverted.Contains(Vector2(25, 40)));
    EXPECT_TRUE(inverted.Contains(Vector2(25, 40), true));

    EXPECT_TRUE(r.Overlaps(Rect(35, 55, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 10, 10)));  // shares an edge only
    EXPECT_FALSE(r.Overlaps(inverted));
    EXPECT_TRUE(r.Overlaps(inverted, true));

    Rect moved = r;
    // Setting an edge keeps the opposite edge in place, so the width grows from 30 to 40.
    moved.set_xMin(0);
    EXPECT_EQ(moved.xMax(), 40.0f);
    EXPECT_EQ(moved.width, 40.0f);
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
}
