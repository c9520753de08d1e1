// Physics queries: nearest hits, masks and trigger settings, the shapes' ray and sphere casts,
// overlap queries into a caller's buffer, and copies of colliders made by Instantiate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <memory>

#include "PhysicsFixture.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/core/TypeRegistry.h"

namespace physics_test {
namespace {

using QueryTest = PhysicsFixture;

// The boxes stand on one line along Z, so each row of the table changes only the mask or the
// trigger rule and thereby which front face comes first. A front face lies half a depth before its
// centre: hidden 2 - 0.1 = 1.9, veil 3 - 0.1 = 2.9, near 5 - 1 = 4, far 10 - 1 = 9.
TEST_F(QueryTest, RayHitsTheNearestColliderAsMasksAndTriggerSettingsAllow) {
    GameObject* near = At("near", {0, 0, 5});
    Box(near, {2, 2, 2});
    GameObject* far = At("far", {0, 0, 10});
    Box(far, {2, 2, 2});
    far->set_layer(8);
    Rigidbody* farBody = Body(far, true);
    GameObject* veil = At("veil", {0, 0, 3});
    Box(veil, {2, 2, 0.2f}, true);
    GameObject* hidden = At("hidden", {0, 0, 2});
    Box(hidden, {2, 2, 0.2f});
    hidden->set_layer(2);  // Ignore Raycast

    struct Case {
        const char* what;
        int mask;
        QueryTriggerInteraction triggers;
        bool globalHitsTriggers;
        const char* expected;
        float distance;
    };
    const Case cases[] = {
        {"default: the trigger first", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal,
         true, "veil", 2.9f},
        {"triggers ignored", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, "near",
         4.0f},
        {"global setting off", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false,
         "near", 4.0f},
        {"collide overrides the setting", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide,
         false, "veil", 2.9f},
        {"only layer 8", 1 << 8, QueryTriggerInteraction::UseGlobal, true, "far", 9.0f},
        {"all layers", Physics::AllLayers, QueryTriggerInteraction::Ignore, true, "hidden", 1.9f},
        {"no layer", 0, QueryTriggerInteraction::Collide, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each row: UseGlobal reads this setting, while Ignore and Collide must win
        // over it.
        Physics::set_queriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        const bool found = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100.0f, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        // The row without a layer ends here; its expected name is null and the hit holds nothing
        // to compare.
        if (!found) continue;
        EXPECT_EQ(hit.collider->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
        EXPECT_EQ(hit.transform->gameObject()->name(), c.expected);
    }
    // Later queries that name no trigger rule depend on this setting, so it is put back whatever
    // the table's last row left.
    Physics::set_queriesHitTriggers(true);
    // Layer 0 without triggers leaves near alone, whose face at 4 is just past the 3.9 limit.
    EXPECT_FALSE(
        Physics::Raycast(Vector3::zero, Vector3::forward, 3.9f, 1 << 0, QueryTriggerInteraction::Ignore));

    // The direction has length 2, not 1. Hits are expected nearest first, with hidden left out by
    // the default mask although it is closest.
    const std::vector<RaycastHit> all = Physics::RaycastAll(Vector3::zero, {0, 0, 2}, 100.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->name(), "veil");
    EXPECT_EQ(all[1].collider->name(), "near");
    EXPECT_EQ(all[2].collider->name(), "far");
    EXPECT_EQ(all[2].rigidbody.get(), farBody);

    // Queries see a collider where its transform is now, without a physics step.
    near->transform()->set_position({0, 0, 30});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 100.0f, 1 << 0,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 29.0f, 1e-4f);
}

// Each object has its own X (0, 10, 20, 30), so a ray along Z can meet only one of them. Rays
// along X can pass from one object to the next.
TEST_F(QueryTest, RaysMeetEachShapeAtItsSurface) {
    GameObject* ball = At("ball", {0, 0, 10});
    Sphere(ball, 0.5f);
    ball->transform()->set_localScale({1, 4, 1});  // the largest axis scales the radius
    GameObject* pill = At("pill", {10, 0, 10});
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->set_direction(0);  // lying along X: 1 + 2 x 0.5 wide
    GameObject* crate = At("crate", {20, 0, 10});
    Box(crate, {2, 2, 2});
    crate->transform()->set_rotation(Quaternion::Euler(0, 45, 0));  // a vertical edge faces the ray
    GameObject* mesh = At("mesh", {30, 0, 10});
    // The bounds are centred 1 ahead of the object and 2 deep, so they span Z 10 to 12 in the
    // world and the ray meets them at 10, the object's own position.
    mesh->AddComponent<MeshCollider>()->set_meshBounds(Bounds({0, 0, 1}, {2, 2, 2}));

    struct Case {
        Vector3 origin, direction;
        const char* expected;
        float distance;
    };
    // The ball's radius is 0.5 x 4 = 2, giving 10 - 2 = 8 from the front and from above. The pill
    // is 0.5 thick around its axis, 10 - 0.5 = 9.5, and its end is at X = 9, 1 away from X = 8.
    // The crate's edge stands half a diagonal, the root of 2, before its centre.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, "ball", 8.0f},
        {{0, 10, 10}, {0, -1, 0}, "ball", 8.0f},
        {{10, 0, 0}, {0, 0, 1}, "pill", 9.5f},
        {{0, 0, 10}, {1, 0, 0}, "ball", -1},    // starts inside the ball: it is not hit
        {{8, 0, 10}, {1, 0, 0}, "pill", 1.0f},  // the rounded end
        {{20, 0, 0}, {0, 0, 1}, "crate", 10.0f - std::sqrt(2.0f)},
        {{30, 0, 0}, {0, 0, 1}, "mesh", 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, 50.0f);
        // A negative distance marks the ray that starts inside the ball. It may still go on to the
        // pill at X = 9, so a hit is accepted as long as it is not the ball.
        if (c.distance < 0) {
            EXPECT_TRUE(!found || hit.collider->name() != c.expected);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.collider->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
    // A collider's own ray test ignores masks.
    ball->set_layer(2);
    RaycastHit own;
    EXPECT_TRUE(ball->GetComponent<Collider>()->Raycast(Ray({0, 0, 0}, {0, 0, 1}), own, 20.0f));
    // Layer 2 is outside the default mask, and no other object lies on this line, so the world
    // query finds nothing where the collider's own test just hit.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward, 20.0f));
}

TEST_F(QueryTest, SphereCastTouchesEdgesAndSkipsWhatItStartsIn) {
    GameObject* wall = At("wall", {0, 0, 10});
    Box(wall, {2, 2, 2});
    GameObject* around = At("around", Vector3::zero);
    // Both casts start within 3 of the origin, so they begin overlapping this sphere and must pass
    // it over rather than report it at distance 0.
    Sphere(around, 3.0f);
    RaycastHit hit;
    // Passing 1.5 to the side of the box's centre, a sphere of radius 1 meets its edge.
    ASSERT_TRUE(Physics::SphereCast({1.5f, 0, 0}, 1.0f, Vector3::forward, hit, 50.0f));
    EXPECT_EQ(hit.collider->name(), "wall");
    // The wall's edge is at X = 1, Z = 9, which is 0.5 to the side of the path. Contact comes when
    // the centre is 1 from it, so it stops the root of 1 - 0.25 = 0.866 short of Z = 9, at about
    // 8.134.
    const float expected = 9.0f - std::sqrt(1.0f - 0.25f);
    EXPECT_NEAR(hit.distance, expected, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    // At X = 2.1 the sphere reaches sideways only to 1.1, past the wall's side at 1.
    EXPECT_FALSE(Physics::SphereCast({2.1f, 0, 0}, 1.0f, Vector3::forward, hit, 50.0f));
}

// The small spheres sit at X = 0 to 4, all within reach of a 2.3 sphere around X = 2. Whole
// vectors are compared, so the order of the results matters too: it must be the order of creation.
TEST_F(QueryTest, OverlapQueriesFillTheCallersBufferUpToItsSize) {
    std::vector<Collider*> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(Sphere(At("s" + std::to_string(i), {static_cast<float>(i), 0, 0}), 0.25f));
    GameObject* far = At("far", {50, 0, 0});
    Sphere(far, 0.25f);
    GameObject* floor = At("floor", {0, -10, 0});
    Box(floor, {1000, 1, 1000});  // far larger than a broad-phase cell

    const std::vector<Collider*> all = Physics::OverlapSphere({2, 0, 0}, 2.3f);
    EXPECT_EQ(all, made);
    Collider* buffer[3] = {nullptr, nullptr, nullptr};
    // Five colliders match but the buffer holds three. The return value is the number written, not
    // the number found, and the first three in order are kept.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({2, 0, 0}, 2.3f, buffer), 3);
    EXPECT_EQ(std::vector<Collider*>(buffer, buffer + 3),
              std::vector<Collider*>(made.begin(), made.begin() + 3));
    Collider* one[1] = {nullptr};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({50, 0, 0}, 1.0f, one), 1);
    EXPECT_EQ(one[0], far->GetComponent<Collider>());
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({50, 5, 0}, 1.0f, one), 0);

    // The top face is at -10 + 0.5 = -9.5. From Y = -9 it is 0.5 away, within 0.6; from Y = -8 it
    // is 1.5 away, beyond 0.4.
    EXPECT_TRUE(Physics::CheckSphere({300, -9, 300}, 0.6f));  // the floor's top face
    EXPECT_FALSE(Physics::CheckSphere({300, -8, 300}, 0.4f));
    EXPECT_EQ(Physics::OverlapSphere({2, 0, 0}, 2.3f, 1 << 3).size(), 0u);

    // A thin box along X reaches s1 to s3; turned about Y it reaches s2 alone.
    const auto boxed = Physics::OverlapBox({2, 0, 0}, {1.5f, 0.1f, 0.05f}, Quaternion::identity);
    EXPECT_EQ(boxed, (std::vector<Collider*>{made[1], made[2], made[3]}));
    const auto turned = Physics::OverlapBox({2, 0, 0}, {1.5f, 0.1f, 0.05f}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(turned, (std::vector<Collider*>{made[2]}));
}

// Many colliders coming, moving and going (cells of the broad phase fill, empty and fill again):
// overlap queries find exactly the ones a look at each collider finds.
TEST_F(QueryTest, OverlapQueriesFollowManyCollidersAsTheyComeMoveAndGo) {
    uint32_t seed = 5;
    auto next = [&seed](float range) {
        // Unsigned arithmetic wraps, and the upper 24 bits divided by 2^24 give a fraction from 0
        // to below 1. The seed starts at a fixed value, so a failing round comes back on the next
        // run.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * range;
    };
    std::vector<SphereCollider*> live;
    auto spot = [&] { return Vector3(next(120) - 60, next(8) - 4, next(120) - 60); };
    for (int i = 0; i < 400; ++i) live.push_back(Sphere(At("s", spot()), 0.5f + next(1.5f)));
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // No physics step runs in this test, so the queries below must pick up these moves from
        // the transforms themselves.
        for (size_t i = 0; i < live.size(); i += 3) live[i]->transform()->set_position(spot());
        for (int k = 0; k < 40 && !live.empty(); ++k) {
            const size_t gone = static_cast<size_t>(next(static_cast<float>(live.size()))) % live.size();
            // The object is destroyed through its entry before the entry is erased; the check
            // below reads every pointer left in the list, so none may outlive its collider. Each
            // round removes 40 and adds 30, taking the list from 400 to 340 over six rounds.
            Object::DestroyImmediate(live[gone]->gameObject());
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(gone));
        }
        for (int k = 0; k < 30; ++k) live.push_back(Sphere(At("s", spot()), 0.5f + next(1.5f)));
        for (int q = 0; q < 25; ++q) {
            const Vector3 at = spot();
            const float radius = 1 + next(9);
            std::vector<Collider*> expected;
            // The independent answer: two spheres overlap when their centres are no further apart
            // than the sum of their radii. This holds because no object here is scaled or given a
            // collider centre.
            for (SphereCollider* c : live)
                if (Vector3::Distance(c->transform()->position(), at) <= radius + c->radius()) expected.push_back(c);
            // Overlap results come in instance id order, so the expected list must be sorted
            // likewise before the vectors are compared.
            std::sort(expected.begin(), expected.end(),
                      [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
            EXPECT_EQ(Physics::OverlapSphere(at, radius), expected) << at.ToString() << " r " << radius;
        }
    }
}

TEST_F(QueryTest, ATapThroughTheCameraHitsTheColliderUnderIt) {
    Screen::SetResolution(1000, 500);
    GameObject* eye = At("eye", {0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    // A model with a mesh: its collider takes the mesh's bounds (a 2 x 2 x 2 cube around the origin).
    auto mesh = std::make_unique<Mesh>();
    // Two opposite corners are enough, since only the bounds are used.
    mesh->set_vertices({{-1, -1, -1}, {1, 1, 1}});
    mesh->RecalculateBounds();
    GameObject* model = At("model", {3, 0, 0});
    model->AddComponent<MeshFilter>()->set_sharedMesh(mesh.get());
    auto* collider = model->AddComponent<MeshCollider>();
    EXPECT_EQ(collider->sharedMesh(), mesh.get());

    const Vector3 onModel = camera->WorldToScreenPoint({3, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(onModel), hit, 100.0f));
    EXPECT_EQ(hit.collider.get(), collider);
    // The model's front face is at Z = -1 and spans X 2 to 4. A straight line from the eye to the
    // model's centre is at X = 3 x 9 / 10 = 2.7 there, so it enters by this face and not by the
    // side.
    EXPECT_NEAR(hit.point.z, -1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay({500, 250, 0}), hit, 100.0f));  // the centre
}

// One pose is not a number and the other is so large that its squares overflow a float. Neither
// may hide the sound collider or turn up as a false match.
TEST_F(QueryTest, ABrokenPoseBreaksNothingElse) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    GameObject* broken = At("broken", {nan, 0, 0});
    Sphere(broken, 1.0f);
    Body(broken, false);
    GameObject* huge = At("huge", {1e30f, -1e30f, 0});
    Sphere(huge, 1e30f);
    GameObject* fine = At("fine", {0, 0, 5});
    Sphere(fine, 1.0f);
    // The broken object has a non-kinematic body, so stepping takes its pose through the
    // simulation as well, not just through the queries.
    Fixed(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 10.0f));
    EXPECT_EQ(hit.collider->name(), "fine");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 0.5f).size(), 1u);
}

TEST_F(QueryTest, ClosestPointsAndBounds) {
    GameObject* crate = At("crate", {0, 0, 0});
    BoxCollider* box = Box(crate, {2, 2, 2});
    // Outside the box each axis is clamped on its own: 5 becomes 1, and 0.5 stays.
    EXPECT_EQ(box->ClosestPoint({5, 0.5f, 0}), Vector3(1, 0.5f, 0));
    EXPECT_EQ(box->ClosestPoint({0.2f, 0.1f, 0}), Vector3(0.2f, 0.1f, 0));  // inside
    EXPECT_EQ(box->bounds().max(), Vector3(1, 1, 1));
    // The pose passed in counts, not the crate's own: a box at X = 2 ends at 3, whereas the crate
    // at the origin would give 1. Without a collider the point comes back unchanged.
    EXPECT_EQ(Physics::ClosestPoint({5, 0, 0}, box, {2, 0, 0}, Quaternion::identity), Vector3(3, 0, 0));
    EXPECT_EQ(Physics::ClosestPoint({5, 0, 0}, nullptr, Vector3::zero, Quaternion::identity),
              Vector3(5, 0, 0));
}

TEST_F(QueryTest, InstantiateCopiesCollidersAndBodiesIntoTheWorld) {
    GameObject* original = At("pickup", {0, 0, 0});
    SphereCollider* s = Sphere(original, 2.0f, true);
    s->set_center({0, 1, 0});
    Rigidbody* b = Body(original, true);
    b->set_mass(3.0f);
    b->set_constraints(RigidbodyConstraints::FreezeAll);
    GameObject* copy = Object::Instantiate(original);
    // Moving the copy alone separates the two, so the query further down can tell them apart.
    copy->transform()->set_position({10, 0, 0});
    auto* cs = copy->GetComponent<SphereCollider>();
    ASSERT_NE(cs, nullptr);
    EXPECT_FLOAT_EQ(cs->radius(), 2.0f);
    EXPECT_TRUE(cs->isTrigger());
    EXPECT_EQ(cs->center(), Vector3(0, 1, 0));
    auto* cb = copy->GetComponent<Rigidbody>();
    ASSERT_NE(cb, nullptr);
    EXPECT_TRUE(cb->isKinematic());
    EXPECT_FLOAT_EQ(cb->mass(), 3.0f);
    EXPECT_EQ(cb->constraints(), RigidbodyConstraints::FreezeAll);
    // The copied centre offset puts the sphere at (10, 0, 0) + (0, 1, 0). The original is far out
    // of reach, and the capsule is added only afterwards, as it would otherwise match here too.
    EXPECT_EQ(Physics::OverlapSphere({10, 1, 0}, 0.1f), (std::vector<Collider*>{cs}));

    const TypeInfo* type = TypeRegistry::Find("Engine.CapsuleCollider");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->IsA("Engine.Collider"));
    // Adding by name returns a general component pointer; the cast proves that the registered name
    // created the right class.
    auto* added = dynamic_cast<CapsuleCollider*>(copy->AddComponent("Engine.CapsuleCollider"));
    ASSERT_NE(added, nullptr);
    // The centre gives only x, and y and z are expected to stay 0.
    TypeRegistry::FromJson(*type, added, Json{{"radius", 0.25f}, {"height", 3.0f}, {"center", {{"x", 1}}}});
    EXPECT_FLOAT_EQ(added->radius(), 0.25f);
    EXPECT_EQ(added->center(), Vector3(1, 0, 0));
}

TEST_F(QueryTest, LayerNames) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // A name not yet given to a layer yields -1; the same name becomes valid once it is set below.
    EXPECT_EQ(LayerMask::NameToLayer("World"), -1);
    LayerMask::SetLayerName(9, "World");
    EXPECT_EQ(LayerMask::LayerToName(9), "World");
    // Each known name adds its bit, 512 + 32 = 544, and the unknown one adds nothing instead of
    // spoiling the mask.
    EXPECT_EQ(LayerMask::GetMask("World", "UI", "Nowhere"), (1 << 9) | (1 << 5));
    // Layers are bits of a 32-bit mask, so index 40 is refused with a logged error rather than an
    // exception.
    LayerMask::SetLayerName(40, "Bad");
    EXPECT_TRUE(capture_.Contains(LogType::Error, "outside 0..31"));
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

}  // namespace
}  // namespace physics_test
