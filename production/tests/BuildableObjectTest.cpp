/*
 * Checks placement on buildable planes, the sizing and dragging of buildables, and the touch state
 * of a tile. Planes built by the fixture join the static list that FindNearestBuildPoint searches:
 * each offers its nearest fitting cell, and the closest of these wins. Grid size comes from the
 * injected settings, so it must be set before anything is snapped or measured. Editing and the
 * current drag are static state shared by all grabbers.
 */
#include "production/building/BuildableObject.h"

#include "LogCapture.h"
#include "ProductionFixture.h"
#include "engine/physics/Collider.h"
#include "engine/storage/Resources.h"

// Buildable planes with box colliders, on a grid of one cell per unit unless a test says otherwise.
class BuildGridTest : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        UseGridSize(1);
    }
    // Replaces the settings under the name the grid code looks up; a test may call it again
    // midway, and later snaps use the new size.
    static void UseGridSize(int size) {
        auto settings = std::make_unique<BuildableSettings>();
        settings->gridSize = size;
        engine::Resources::Inject("BuildableSettings", std::move(settings));
    }
    // A plane whose collider spans min to max on x and z.
    static BuildGrid* MakePlane(engine::Vector3 min, engine::Vector3 max) {
        engine::GameObject* object = engine::GameObject::Create("Floor");
        // The object stays inactive until the mesh is assigned, so the plane's activation finds
        // its collider in place.
        object->SetActive(false);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->set_center((min + max) * 0.5f);
        box->set_size({max.x - min.x, 0.1f, max.z - min.z});
        auto* plane = object->AddComponent<BuildGrid>();
        plane->mesh = box;
        object->SetActive(true);
        return plane;
    }
    static BuildableGrabber* MakeGrabber() {
        engine::GameObject* object = engine::GameObject::Create("Sofa");
        object->AddComponent<engine::BoxCollider>();
        return object->AddComponent<BuildableGrabber>();
    }
    static void ExpectPoint(engine::Vector3 actual, engine::Vector3 expected, const std::string& what) {
        EXPECT_NEAR(engine::Vector3::Distance(actual, expected), 0, 1e-4f) << what;
    }
};

TEST_F(BuildGridTest, SnappingRoundsHalvesToEvenOnTheGrid) {
    // A half goes to the even neighbour: 2.5 becomes 2, while 3.5 becomes 4.
    ExpectPoint(BuildGrid::SnapToGrid({2.5f, 0, 3.5f}), {2, 0, 4}, "one cell per unit");
    UseGridSize(2);
    // Coordinates are scaled, rounded and scaled back: 1.3 × 2 = 2.6 rounds to 3 and gives 1.5,
    // and -0.8 × 2 = -1.6 rounds to -2 and gives -1.
    ExpectPoint(BuildGrid::SnapToGrid({1.3f, 0.2f, -0.8f}), {1.5f, 0, -1}, "two cells per unit");
}

TEST_F(BuildGridTest, APlaneOffersTheCellsThatFitTheObjectAndAnswersTheNearest) {
    BuildGrid* plane = MakePlane({-2.4f, 0, 0}, {2.4f, 0, 4});
    const auto [min, max] = plane->GetGridBounds();
    ExpectPoint(min, {-2, 0, 0}, "minimum corner");
    ExpectPoint(max, {2, 0, 4}, "maximum corner");
    struct Case {
        engine::Vector3 query;
        engine::Vector3 cell;
    };
    // The object's centre keeps half its size, 1, away from the bounds, which leaves x from -1 to
    // 1 and z from 1 to 3. Queries outside are pulled to the nearest end, so (5, 9) answers (1,
    // 3).
    for (Case c : {Case{{-5, 0, -5}, {-1, 0, 1}}, Case{{5, 0, 9}, {1, 0, 3}}, Case{{0.2f, 0, 2.2f}, {0, 0, 2}}})
        ExpectPoint(plane->NearestCell(c.query, {2, 1, 2}), c.cell, "2 x 2 object");
    ExpectPoint(plane->NearestCell({3, 0, 3}, {9, 1, 9}), {0, 0, 0}, "too small a plane answers the origin");
}

TEST_F(BuildGridTest, TheNearestBuildPointRanksPlanesByDistanceAndForgetsPlanesThatAreGone) {
    EXPECT_TRUE(std::isinf(BuildGrid::FindNearestBuildPoint({1, 0, 1}, {1, 1, 1}).x)) << "no planes";
    MakePlane({-2, 0, -2}, {2, 0, 2});
    BuildGrid* far = MakePlane({20, 0, 20}, {24, 0, 24});
    // With a 2 x 2 object the far plane offers centres from 21 to 23 on both axes, so 21.2 goes to
    // 21 and 22.7 to 23.
    ExpectPoint(BuildGrid::FindNearestBuildPoint({21.2f, 0, 22.7f}, {2, 1, 2}), {21, 0, 23},
                "the plane near the query wins over the plane near the origin");
    // Half a unit wide, this plane has no room for the object. The query lies right on it, but the
    // answer is the far plane's closest corner cell, (23, 23).
    MakePlane({30, 0, 30}, {30.5f, 0, 30.5f});
    ExpectPoint(BuildGrid::FindNearestBuildPoint({30, 0, 30}, {2, 1, 2}), {23, 0, 23},
                "a plane too small offers nothing");

    engine::Object::DestroyImmediate(far->gameObject());
    ExpectPoint(BuildGrid::FindNearestBuildPoint({21, 0, 22}, {2, 1, 2}), {1, 0, 1}, "a destroyed plane is gone");
    // The plane at the origin and the small one stay listed: offering no cell does not remove a
    // plane.
    EXPECT_EQ(BuildGrid::buildablePlanes.size(), 2u);
}

TEST_F(BuildGridTest, ABuildableIsSizedInCellsAndOnlyOneGrabberDragsWhileEditing) {
    auto* sofa = engine::ScriptableObject::CreateInstance<BuildableObject>();
    sofa->type = "sofa";
    sofa->model = MakeModel("SofaModel", 1.5f);
    engine::GameObject* registry = engine::GameObject::Create("Buildables");
    // The list is filled before activation, so the database starts with the sofa in it and the
    // grabber can find it by its type.
    registry->SetActive(false);
    registry->AddComponent<BuildableDatabase>()->list.emplace_back(sofa);
    registry->SetActive(true);
    ExpectPoint(sofa->GetGridSize(), {2, 2, 2}, "1.5 units round up to 2 cells");

    BuildableGrabber* first = MakeGrabber();
    first->SetBuildable(BuildableObjectReference("sofa"));
    ASSERT_TRUE(first->modelInstance);
    EXPECT_EQ(first->modelInstance->transform()->parent(), first->transform());
    ExpectPoint(first->gridCollider->size(), {2, 2, 2}, "collider size");
    // Half the height of 2, which rests the collider's bottom on the grabber's origin.
    EXPECT_FLOAT_EQ(first->gridCollider->center().y, 1);

    engine::testing::LogCapture log;
    BuildableGrabber* second = MakeGrabber();
    first->OnMouseDrag();
    EXPECT_FALSE(first->isGrabbed) << "editing is off";
    // The attempt is logged even when it is refused, so the log line alone does not mean that a
    // drag began.
    EXPECT_EQ(log.Count(engine::LogType::Log, "grabbed Obj"), 1u);

    BuildableSettings::canEdit = true;
    first->OnMouseDrag();
    second->OnMouseDrag();
    EXPECT_TRUE(first->isGrabbed);
    EXPECT_FALSE(second->isGrabbed) << "one drag at a time";
    Frames(1);  // the pointer is up: the drag ends
    EXPECT_FALSE(BuildableGrabber::isObjectGrabbed);
    second->OnMouseDrag();
    EXPECT_TRUE(second->isGrabbed);
}

TEST_F(BuildGridTest, ATileRecordsThePlayersTouchOfItsSidesAndCentre) {
    PlayerCharacterBase* player = SpawnPlayer();
    auto* body = player->gameObject()->AddComponent<engine::BoxCollider>();
    auto* rock = engine::GameObject::Create("Rock")->AddComponent<engine::BoxCollider>();
    auto* tile = engine::GameObject::Create("Tile")->AddComponent<BuildTile>();
    auto trigger = [](const char* name) { return engine::GameObject::Create(name)->AddComponent<engine::BoxCollider>(); };
    engine::BoxCollider* left = trigger("Left");
    engine::BoxCollider* centre = trigger("Centre");
    tile->triggers.left = left->gameObject();
    tile->triggers.center = centre->gameObject();
    EXPECT_EQ(tile->triggers.Get(TileSide::CENTER), centre->gameObject());

    tile->OnPlayerTouched(left, rock);
    EXPECT_FALSE(tile->isPlayerTouchingSideTrigger) << "only the player counts";
    // Lets the clock move off zero; otherwise a start time that was never set could not be told
    // from a real one.
    Frames(2);
    tile->OnPlayerTouched(left, body);
    const float started = tile->touchStartTime;
    EXPECT_GT(started, 0);
    EXPECT_TRUE(tile->isPlayerTouchingSideTrigger);
    // Time passes between the two touches, so a start time taken afresh would differ from the
    // first.
    Frames(2);
    // No leave call comes in between: touching the centre itself clears the side flag.
    tile->OnPlayerTouched(centre, body);
    EXPECT_FALSE(tile->isPlayerTouchingSideTrigger);
    EXPECT_TRUE(tile->isPlayerTouchingCenterTrigger);
    EXPECT_EQ(tile->touchStartTime, started) << "a touch that goes on keeps its start";
    tile->OnPlayerLeft(TileSide::CENTER);
    EXPECT_FALSE(tile->isPlayerTouchingCenterTrigger);
}
