// Transform: world pose through the parent chain, re-parenting with and without keeping the
// world pose, sibling order, paths, change marks and the movement helpers.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {
namespace {

class TransformTest : public EngineFixture {
protected:
    // Parents with worldPositionStays false, so the new transform keeps its local values and takes
    // its world pose from the parent.
    static Transform* Make(const std::string& name, Transform* parent = nullptr) {
        Transform* t = GameObject::Create(name)->transform();
        if (parent) t->SetParent(parent, false);
        return t;
    }
};

// Compares each component within 1e-4, since poses that pass through rotations pick up rounding.
// The whole vector is printed on failure, not just the component that differs.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << actual;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << actual;
}

TEST_F(TransformTest, WorldPoseComposesTheParentChain) {
    Transform* parent = Make("P");
    parent->set_localPosition({10, 0, 0});
    parent->set_localRotation(Quaternion::Euler(0, 90, 0));
    parent->set_localScale({2, 2, 2});
    Transform* child = Make("C", parent);
    child->set_localPosition({1, 0, 0});

    // The child's local (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and then moved by
    // the parent's (10, 0, 0).
    ExpectNear(child->position(), {10, 0, -2});  // +x turned a quarter about y points to -z
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({1, 2, 3})), {1, 2, 3});
    // A vector takes rotation and scale, a direction takes rotation only, and neither takes the
    // parent's position. Hence -2 for the first and -1 for the second.
    ExpectNear(parent->TransformVector({1, 0, 0}), {0, 0, -2});
    ExpectNear(parent->TransformDirection({1, 0, 0}), {0, 0, -1});
    ExpectNear(parent->InverseTransformDirection({0, 0, -1}), {1, 0, 0});
    ExpectNear(parent->InverseTransformVector({0, 0, -2}), {1, 0, 0});

    // Setting a world position solves for the local one: the offset from the parent is (0, 4, 0),
    // the turn about y leaves it alone, and the scale of 2 halves it to (0, 2, 0).
    child->set_position({10, 4, 0});
    ExpectNear(child->localPosition(), {0, 2, 0});
    // To face along the world axes under a parent turned by 90 degrees, the child must hold the
    // opposite turn locally.
    child->set_rotation(Quaternion::identity);
    EXPECT_LT(Quaternion::Angle(child->localRotation(), Quaternion::Euler(0, -90, 0)), 0.01f);
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    Transform* parent = Make("P");
    parent->set_position({5, 0, 0});
    parent->set_localScale({2, 2, 2});
    Transform* kept = Make("Kept");
    kept->set_position({6, 0, 0});
    // Keeping the world pose rewrites the local values: (6 - 5) / 2 gives 0.5 for x, and the world
    // scale stays 1 although the parent's is 2.
    kept->SetParent(parent, true);
    ExpectNear(kept->position(), {6, 0, 0});
    ExpectNear(kept->localPosition(), {0.5f, 0, 0});
    ExpectNear(kept->lossyScale(), {1, 1, 1});

    Transform* local = Make("Local");
    local->set_position({6, 0, 0});
    // Here the local values stay and the world pose moves: 5 + 2 * 6 = 17.
    local->SetParent(parent, false);
    ExpectNear(local->localPosition(), {6, 0, 0});
    ExpectNear(local->position(), {17, 0, 0});

    local->SetParent(nullptr, true);
    ExpectNear(local->position(), {17, 0, 0});
    EXPECT_EQ(local->parent(), nullptr);
}

TEST_F(TransformTest, HierarchyOrderPathsAndCycles) {
    Transform* root = Make("Root");
    Transform* a = Make("A", root);
    Transform* b = Make("B", root);
    Transform* c = Make("C", root);
    Transform* deep = Make("Deep", b);
    EXPECT_EQ(root->children(), (std::vector<Transform*>{a, b, c}));
    // From a, b, c the first call gives c, a, b. Index 5 is past the end, so it puts a last, which
    // gives c, b, a.
    c->SetAsFirstSibling();
    a->SetSiblingIndex(5);
    EXPECT_EQ(root->children(), (std::vector<Transform*>{c, b, a}));
    EXPECT_EQ(a->GetSiblingIndex(), 2);
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(root->Find("B/Deep"), deep);
    EXPECT_EQ(root->Find("Deep"), nullptr) << "a name finds direct children only";
    EXPECT_EQ(deep->root(), root);
    EXPECT_TRUE(deep->IsChildOf(root));
    EXPECT_FALSE(root->IsChildOf(deep));

    LogCapture log;
    // Parenting a transform to its own descendant would close a loop in the chain, so the call
    // logs an error and leaves the parent as it was.
    root->SetParent(deep);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "descendant"));
    EXPECT_EQ(root->GetChild(7), nullptr);

    Transform* second = Make("Second");
    // Objects without a parent have a sibling order too, namely their order among the scene's
    // roots. Moving one to the front pushes the earlier root to index 1.
    second->SetAsFirstSibling();
    EXPECT_EQ(SceneManager::GetActiveScene()->GetRootGameObjects().front(), second->gameObject());
    EXPECT_EQ(root->GetSiblingIndex(), 1);
    // Only the direct children are let go; what hangs below them stays attached to them.
    root->DetachChildren();
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_EQ(deep->parent(), b);
}

TEST_F(TransformTest, ChangesMarkTheTransformAndItsDescendants) {
    Transform* parent = Make("P");
    Transform* child = Make("C", parent);
    Transform* other = Make("O");
    // The marks are cleared by hand first, so that a mark seen below can only come from the move
    // of the parent.
    for (Transform* t : {parent, child, other}) t->hasChanged = false;
    parent->set_localPosition({1, 0, 0});
    EXPECT_TRUE(parent->hasChanged);
    EXPECT_TRUE(child->hasChanged);
    EXPECT_FALSE(other->hasChanged);
}

// Setting the pose at once gives exactly the values of the two setters in turn, under a moved,
// turned and scaled parent as at the root, and marks the subtree changed and stale.
TEST_F(TransformTest, SetPositionAndRotationMatchesTheTwoSettersExactly) {
    Transform* top = Make("Top");
    top->set_localPosition({3, -1, 2});
    top->set_localRotation(Quaternion::Euler(10, 70, -20));
    top->set_localScale({2, 0.5f, 1.5f});
    const Vector3 position(1.25f, 4, -7);
    const Quaternion rotation = Quaternion::Euler(33, -12, 81);
    // The null entry runs the same checks at the scene root, where world and local values
    // coincide.
    for (Transform* parent : {static_cast<Transform*>(nullptr), top}) {
        SCOPED_TRACE(parent ? "under a parent" : "at the root");
        Transform* once = Make("Once", parent);
        Transform* below = Make("Below", once);
        below->set_localPosition({0, 1, 0});
        Transform* twice = Make("Twice", parent);
        twice->set_position(position);
        twice->set_rotation(rotation);
        (void)below->position();  // cached before the move
        once->hasChanged = below->hasChanged = false;
        once->SetPositionAndRotation(position, rotation);
        // Components are compared with == and not within a tolerance, so the combined setter must
        // arrive at the same floats as the separate ones. Computing the local values by another
        // formula would fail here even if the pose looked the same.
        for (auto [a, b] : {std::pair{once->localPosition(), twice->localPosition()},
                            std::pair{once->position(), twice->position()}})
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << a << " " << b;
        const Quaternion a = once->localRotation(), b = twice->localRotation();
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << a << " " << b;
        EXPECT_TRUE(once->hasChanged && below->hasChanged);
        // below was read before the move, so a cached position that was not marked stale would
        // show up here as the old place.
        ExpectNear(below->position(), once->TransformPoint({0, 1, 0}));
    }
}

// The world pose composed afresh from the local values up the chain.
Matrix4x4 Composed(const Transform* t) {
    // Each ancestor's matrix is multiplied on the left, so a point goes through the innermost
    // local pose first. Only local values are read, which keeps the result independent of any
    // cached world value it is compared with.
    Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    for (const Transform* p = t->parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

// World values are kept between reads: every kind of change above a transform must reach it,
// however the change is made.
TEST_F(TransformTest, CachedWorldValuesFollowEveryChangeAbove) {
    // apply makes one change and returns the transform to check. That is usually the leaf, but the
    // copying cases return the leaf of the copy.
    struct Case {
        const char* change;
        std::function<Transform*(Transform* top, Transform* middle, Transform* leaf)> apply;  // the one to check
    };
    const Case cases[] = {
        {"top moved", [](Transform* top, Transform*, Transform* leaf) { top->set_localPosition({3, 4, 5}); return leaf; }},
        {"middle turned",
         [](Transform*, Transform* middle, Transform* leaf) { middle->set_localRotation(Quaternion::Euler(30, 0, 0)); return leaf; }},
        {"top scaled", [](Transform* top, Transform*, Transform* leaf) { top->set_localScale({1, 3, 1}); return leaf; }},
        {"world position set above",
         [](Transform*, Transform* middle, Transform* leaf) { middle->set_position({-1, -2, -3}); return leaf; }},
        {"middle re-parented keeping local values",
         [](Transform*, Transform* middle, Transform* leaf) { middle->SetParent(nullptr, false); return leaf; }},
        {"middle's transform replaced",
         [](Transform*, Transform* middle, Transform* leaf) {
             // Adding a RectTransform replaces the object's transform, so the leaf must now follow
             // the new one. The case does not use the middle pointer again after this call.
             middle->gameObject()->AddComponent<RectTransform>();
             return leaf;
         }},
        {"copied under another parent",
         [](Transform* top, Transform* middle, Transform*) {
             // The copy goes under base with its local values kept, so its world pose differs from
             // the source's. A copy that carried the source's cached world values along would
             // report the old place. Child 0 of the copied middle is the copied leaf.
             GameObject* copy = Object::Instantiate(middle->gameObject(), top->parent(), false);
             return copy->transform()->GetChild(0);
         }},
        {"copied keeping the world pose",
         [](Transform*, Transform* middle, Transform*) {
             return Object::Instantiate(middle->gameObject())->transform()->GetChild(0);
         }},
    };
    // A fresh chain is built for each case, because the changes move, re-parent or replace parts
    // of it.
    for (const Case& c : cases) {
        Transform* base = Make("Base");
        base->set_localPosition({0, 1, 0});
        Transform* top = Make("Top", base);
        top->set_localPosition({10, 0, 0});
        top->set_localRotation(Quaternion::Euler(0, 90, 0));
        top->set_localScale({2, 2, 2});
        Transform* middle = Make("Middle", top);
        middle->set_localPosition({1, 0, 0});
        Transform* leaf = Make("Leaf", middle);
        leaf->set_localPosition({0, 0, 1});
        leaf->set_localRotation(Quaternion::Euler(0, 0, 45));
        // Without these reads nothing would be cached before the change, and a missed invalidation
        // would go unnoticed.
        for (Transform* t : {top, middle, leaf}) {  // fill the caches
            (void)t->position();
            (void)t->rotation();
            (void)t->lossyScale();
            (void)t->worldToLocalMatrix();
        }

        SCOPED_TRACE(c.change);
        const Transform* checked = c.apply(top, middle, leaf);
        // Composed runs after the change and walks the parents of the returned transform, so
        // re-parented and copied leaves are measured against their new chain.
        const Matrix4x4 expected = Composed(checked);
        // The fourth column of the matrix holds the translation, which is the world position.
        ExpectNear(checked->position(), {expected.m03, expected.m13, expected.m23});
        // The matrix also scales the vector, so it is normalised before the comparison. A
        // non-uniform scale could bend it as well, but in the scaled case the leaf's forward lies
        // along top's z, where {1, 3, 1} changes nothing.
        ExpectNear(checked->TransformDirection(Vector3::forward), expected.MultiplyVector(Vector3::forward).normalized());
        EXPECT_TRUE(checked->localToWorldMatrix() == expected);
        // The point goes out through the fresh matrix and comes back through the transform's own
        // inverse, so a stale worldToLocalMatrix would not return {1, 2, 3}.
        ExpectNear(checked->InverseTransformPoint(expected.MultiplyPoint3x4({1, 2, 3})), {1, 2, 3});
    }
}

TEST_F(TransformTest, MovementHelpers) {
    Transform* t = Make("T");
    t->set_rotation(Quaternion::Euler(0, 90, 0));
    t->Translate({0, 0, 1});  // along its own forward, which points to +x
    ExpectNear(t->position(), {1, 0, 0});
    // With Space::World the offset ignores the transform's turn, so z grows although forward
    // points to +x.
    t->Translate({0, 0, 1}, Space::World);
    ExpectNear(t->position(), {1, 0, 1});

    t->set_position({1, 0, 0});
    t->set_rotation(Quaternion::identity);
    // RotateAround both carries the position round the point, from (1, 0, 0) to (0, 0, -1), and
    // turns the transform itself, so its forward goes from +z to +x.
    t->RotateAround(Vector3::zero, Vector3::up, 90);
    ExpectNear(t->position(), {0, 0, -1});
    ExpectNear(t->forward(), {1, 0, 0});

    t->LookAt(Vector3{0, 0, 5});
    ExpectNear(t->forward(), {0, 0, 1});
    t->Rotate({0, 90, 0});
    ExpectNear(t->forward(), {1, 0, 0});
    // Rotate works about the transform's own axes unless told otherwise. Its up still matches the
    // world's here, so -90 degrees about world up undoes the turn before it.
    t->Rotate(Vector3::up, -90, Space::World);
    ExpectNear(t->forward(), {0, 0, 1});
}

}  // namespace
}  // namespace engine::testing
