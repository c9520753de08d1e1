// Rectangles from anchors, pivots and offsets; re-placement when the parent changes; root
// canvases sized to the screen; safe-area anchors.
#include <gtest/gtest.h>

#include <functional>

#include "UIFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine::testing {
namespace {

// Compares each axis on its own, so a failure tells which one is off; eps absorbs float rounding.
void ExpectVec(Vector3 actual, Vector3 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Gives each test a parent rectangle of known size at the world origin, so expected positions can
// be worked out by hand: its bottom-left corner is (-200, -150) and its top-right corner (200,
// 150).
class RectTransformTest : public UIFixture {
protected:
    // A 400 x 300 parent centred on the world origin (its rect runs -200..200, -150..150).
    RectTransform* parent_ = nullptr;
    void SetUp() override {
        UIFixture::SetUp();
        parent_ = GameObject::Create("Parent")->AddComponent<RectTransform>();
        parent_->set_sizeDelta({400, 300});
    }
    // Parents without keeping the world place, so the anchored values the child already has are
    // what position it.
    RectTransform* Child() {
        auto* rt = GameObject::Create("Child")->AddComponent<RectTransform>();
        rt->SetParent(parent_, false);
        return rt;
    }
};

// One row of inputs with the rectangle and position they must give. Along each axis the size is
// the anchor span times the parent's size plus sizeDelta, and the rectangle starts at minus pivot
// times size.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;              // local, around the pivot
    Vector3 localPosition;  // the pivot in the parent's space
};

// Two rows traced. Stretched: the width is 400 - 20 = 380 and the height 300 - 40 = 260, so with a
// centred pivot the rectangle starts at (-190, -130). Top-right corner: the anchor is (200, 150),
// and adding (-5, -5) puts the pivot at (195, 145).
TEST_F(RectTransformTest, RectAndPlacementFollowAnchorsAndPivot) {
    const RectCase cases[] = {
        {"centred point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {-50, -25, 100, 50},
         {10, 20, 0}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0, 100, 50}, {-190, -130, 0}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {-50, -50, 50, 50}, {195, 145, 0}},
        {"stretched, inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {-190, -130, 380, 260},
         {0, 0, 0}},
        {"horizontal band",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0},
         {0, 10},
         {0, 30},
         {-200, 0, 400, 30},
         {0, 10, 0}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = Child();
        rt->set_anchorMin(c.anchorMin);
        rt->set_anchorMax(c.anchorMax);
        rt->set_pivot(c.pivot);
        rt->set_sizeDelta(c.sizeDelta);
        rt->set_anchoredPosition(c.anchoredPosition);
        ExpectRect(rt->rect(), c.rect);
        ExpectVec(rt->localPosition(), c.localPosition);
        // Corner 0 is the bottom left and corner 2 the top right. The parent sits unrotated and
        // unscaled at the world origin, so the local position plus the rectangle's edge is already
        // a world position.
        const auto corners = rt->GetWorldCorners();
        ExpectVec(corners[0], c.localPosition + Vector3(c.rect.xMin(), c.rect.yMin(), 0));
        ExpectVec(corners[2], c.localPosition + Vector3(c.rect.xMax(), c.rect.yMax(), 0));
    }
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchors) {
    RectTransform* rt = Child();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 1});
    // With stretched anchors the offsets are insets from the parent's corners: left -200 + 10 =
    // -190, bottom -150 + 20 = -130, right 200 - 30 = 170, top 150 - 40 = 110. That is 360 x 240
    // around the centre (-10, -10).
    rt->set_offsetMin({10, 20});
    rt->set_offsetMax({-30, -40});
    ExpectRect(rt->rect(), {-180, -120, 360, 240});
    ExpectVec(rt->localPosition(), {-10, -10, 0});
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));

    // The anchors stay stretched across 400 units, so a width of 100 has to be stored as a
    // sizeDelta of 100 - 400 = -300.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->rect().width, 100, 1e-3f);
    EXPECT_NEAR(rt->sizeDelta().x, -300, 1e-3f);

    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 60);
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Corner 1 is the top left. The parent's top edge is at 150, so the child runs from 135 down
    // to 75.
    EXPECT_NEAR(corners[1].y, 150 - 15, 1e-3f);
    EXPECT_NEAR(corners[1].y - corners[0].y, 60, 1e-3f);
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRectangle) {
    RectTransform* corner = Child();
    corner->set_anchorMin({0, 0});
    corner->set_anchorMax({0, 0});
    corner->set_pivot({0, 0});
    corner->set_anchoredPosition({10, 20});
    RectTransform* stretched = Child();
    stretched->set_anchorMin({0, 0});
    stretched->set_anchorMax({1, 1});
    stretched->set_sizeDelta({0, 0});
    // Sits one level deeper than the resized parent, so it lands correctly only if the new size
    // passes through the stretched rectangle first.
    RectTransform* grandchild = GameObject::Create("Grandchild")->AddComponent<RectTransform>();
    grandchild->SetParent(stretched, false);
    grandchild->set_anchorMin({1, 1});
    grandchild->set_anchorMax({1, 1});
    grandchild->set_anchoredPosition({0, 0});

    // Only the parent changes from here on. Its left edge goes from -200 to -300, so the corner
    // child moves from x -190 to -290 while its anchored position stays (10, 20).
    parent_->set_sizeDelta({600, 300});

    EXPECT_EQ(corner->anchoredPosition(), Vector2(10, 20));
    ExpectVec(corner->localPosition(), {-290, -130, 0});
    EXPECT_NEAR(stretched->rect().width, 600, 1e-3f);
    // The top-right corner of the stretched rectangle is now (300, 150), and the grandchild is
    // anchored exactly there.
    ExpectVec(grandchild->position(), {300, 150, 0});
}

TEST_F(RectTransformTest, MovesMadeThroughTheTransformAreTakenOver) {
    RectTransform* rt = Child();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_localPosition({5, 6, 0});
    // Measured from the anchor at the parent's bottom-left corner: 5 + 200 = 205 and 6 + 150 =
    // 156.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(205, 156));

    // A new parent without keeping the world place keeps the anchored values.
    RectTransform* other = GameObject::Create("Other")->AddComponent<RectTransform>();
    other->set_sizeDelta({100, 100});
    other->set_position({1000, 0, 0});
    rt->SetParent(other, false);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(205, 156));
    // The new parent's bottom-left corner is at (950, -50) in the world; adding the kept (205,
    // 156) gives (1155, 106).
    ExpectVec(rt->position(), {1000 - 50 + 205, -50 + 156, 0});

    // Keeping the world place keeps the position and re-derives the anchored one.
    rt->SetParent(parent_, true);
    ExpectVec(rt->position(), {1155, 106, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(1155 + 200, 106 + 150));
}

// Adding a RectTransform replaces the object's plain Transform, so links to the old one must be
// moved over: the object's own pointer, the child's parent and the local pose, including z. Code
// holding the object's earlier transform pointer has to fetch it again.
TEST_F(RectTransformTest, AddingARectTransformKeepsPoseAndHierarchy) {
    GameObject* go = GameObject::Create("Plain");
    Transform* child = GameObject::Create("Kid")->transform();
    child->SetParent(go->transform(), false);
    go->transform()->set_localPosition({7, 8, 9});
    auto* rt = go->AddComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(go->transform(), rt);
    EXPECT_EQ(child->parent(), rt);
    ExpectVec(rt->localPosition(), {7, 8, 9});
    // There is no parent rectangle to measure from, so the anchored position equals the local x
    // and y.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(7, 8));
    // A UI component brings its own.
    auto* image = GameObject::Create("Image")->AddComponent<Image>();
    EXPECT_NE(image->rectTransform(), nullptr);
}

// Frames where nothing changes leave the interface as it is; whatever changes next, however it is
// made, is taken up by the next frame, with nothing read through the rectangle in between.
TEST_F(RectTransformTest, AfterStillFramesTheNextChangeIsTakenUp) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel = Place(GameObject::Create("Panel"), canvas, Rect(0, 0, 200, 100));
    RectTransform* other = Place(GameObject::Create("Other"), canvas, Rect(300, 0, 400, 400));
    RectTransform* item = GameObject::Create("Item")->AddComponent<RectTransform>();
    item->SetParent(panel, false);
    item->set_anchorMin({1, 1});
    item->set_anchorMax({1, 1});
    item->set_anchoredPosition({-10, -10});
    // The cases build on one another: each starts from the layout the previous one left, so their
    // order matters.
    struct Case {
        const char* change;
        std::function<void()> apply;
        Vector3 itemLocal;  // where the next frame puts the item
    };
    const Case cases[] = {
        {"a still frame", [] {}, {190, 90, 0}},
        {"the panel resized through data",
         [&] {
             // Changes the size through the type registry instead of calling set_sizeDelta. The
             // item hangs 10 units inside the top-right corner, so a width of 300 puts it at (290,
             // 90).
             TypeRegistry::FromJson(*TypeRegistry::Find<RectTransform>(), panel,
                                    Json{{"sizeDelta", {{"x", 300}, {"y", 100}}}});
         },
         {290, 90, 0}},
        {"a still frame", [] {}, {290, 90, 0}},
        {"moved to another panel, keeping its values", [&] { item->SetParent(other, false); }, {390, 390, 0}},
        {"the other panel made taller", [&] { other->set_sizeDelta({400, 600}); }, {390, 590, 0}},
    };
    // Settles the newly built layout, so that the first case really is a still frame.
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        Step();
        ExpectVec(item->localPosition(), c.itemLocal);
        // The step above may have set these flags. Clearing them means that a flag found set after
        // the next step comes from a move made in that step.
        for (Transform* t : {panel, other, item}) t->hasChanged = false;
        Step();
        EXPECT_FALSE(item->hasChanged || panel->hasChanged || other->hasChanged);  // still: no moves
    }
}

TEST_F(RectTransformTest, ReplacingTheTransformKeepsCollidersFollowingTheObject) {
    GameObject* go = GameObject::Create("Button");
    auto* box = go->AddComponent<BoxCollider>();
    box->set_size({1, 1, 1});
    GameObject* kid = GameObject::Create("Kid");
    kid->transform()->SetParent(go->transform(), false);
    kid->transform()->set_localPosition({0, 5, 0});
    kid->AddComponent<SphereCollider>()->set_radius(0.5f);
    // Without this step the colliders would first reach physics after the transform was replaced,
    // and stale links to the old one would go unnoticed.
    Step();  // the physics world has cached both shapes
    Ref<Transform> plain(go->transform());

    go->AddComponent<Image>();
    EXPECT_FALSE(plain) << "handles to the replaced transform read absent";
    // Fetches the transform again, since the one from before the Image was added has been
    // replaced.
    go->transform()->set_position({10, 0, 0});
    Step();
    EXPECT_TRUE(Physics::CheckSphere({10, 0, 0}, 0.1f));
    EXPECT_TRUE(Physics::CheckSphere({10, 5, 0}, 0.1f)) << "a child's collider moves with it";
    // The old places must be empty too; a shape left behind there would still be hit.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({0, 5, 0}, 0.1f));
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreen) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* rt = dynamic_cast<RectTransform*>(canvas->transform());
    ASSERT_NE(rt, nullptr);
    // The rectangle is centred on its pivot, while the world corners run from (0, 0) to (800,
    // 600), so one world unit is one screen pixel.
    ExpectRect(rt->rect(), {-400, -300, 800, 600});
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    ExpectVec(corners[0], {0, 0, 0});
    ExpectVec(corners[2], {800, 600, 0});

    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({400, 600});
    scaler->set_matchWidthOrHeight(0);  // width: 800 / 400
    Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    // At scale 2 the canvas is 800 / 2 by 600 / 2 units, yet its world corners must still span the
    // whole screen.
    ExpectRect(rt->rect(), {-200, -150, 400, 300});
    rt->GetWorldCorners(corners);
    ExpectVec(corners[2], {800, 600, 0});

    scaler->set_matchWidthOrHeight(1);  // height: 600 / 600
    Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    Screen::SetResolution(1600, 1200);
    Step();
    // Matching by height now gives 1200 / 600 = 2, so the rectangle is 1600 / 2 by 1200 / 2 units.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    ExpectRect(rt->rect(), {-400, -300, 800, 600});
}

TEST_F(RectTransformTest, SafeAreaBecomesAnchors) {
    Screen::set_safeArea(Rect(40, 50, 720, 500));
    const SafeAreaAnchors anchors = SafeAreaAnchors::FromScreen();
    // The safe area runs from 40 to 760 of 800 across and from 50 to 550 of 600 up, and the
    // anchors are those edges as fractions of the screen.
    EXPECT_EQ(anchors.anchorMin, Vector2(0.05f, 50.0f / 600));
    EXPECT_EQ(anchors.anchorMax, Vector2(0.95f, 550.0f / 600));

    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel = GameObject::Create("Panel")->AddComponent<RectTransform>();
    panel->SetParent(canvas->transform(), false);
    anchors.ApplyTo(panel);
    Vector3 corners[4];
    panel->GetWorldCorners(corners);
    // The root canvas covers the screen, so the panel's corners equal the safe area in pixels,
    // provided ApplyTo leaves no extra size or offset beyond the anchors.
    ExpectVec(corners[0], {40, 50, 0});
    ExpectVec(corners[2], {760, 550, 0});
    // A degenerate screen gives the whole-screen anchors instead of dividing by zero.
    EXPECT_EQ(SafeAreaAnchors::From(Rect(0, 0, 10, 10), 0, 0).anchorMax, Vector2::one);
}

TEST_F(RectTransformTest, ScreenPointsInRectangles) {
    Canvas* canvas = MakeCanvas("Canvas");
    // Covers 100 to 300 across and 100 to 200 up, so x = 350 misses it by 50 pixels.
    auto* image = Make<Image>("Box", canvas, Rect(100, 100, 200, 100));
    RectTransform* rt = image->rectTransform();
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {150, 150}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {350, 150}));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {300, 200}, nullptr, local));
    EXPECT_EQ(local, Vector2(200, 100));  // the pivot is its bottom-left corner
    rt->set_localScale({2, 2, 1});
    // Scaling by 2 about the bottom-left pivot stretches the box to 500 across and 300 up, which
    // now takes in this point.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {450, 250}));
}

}  // namespace
}  // namespace engine::testing
