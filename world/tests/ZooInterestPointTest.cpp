/*
 * Plays visits to the zoo point: the player is moved onto its trigger, the camera travels to the
 * pens, and the view becomes interactive for browsing, dragging and snapping. The saved last
 * completed island decides which pens are open, and together with the dirty flag whether a reveal
 * runs first. Tests therefore save that state and create the creatures before they build the zoo
 * or enter it. After entering, they step the component's own durations and then read the camera,
 * current pen, spawned creatures and pens view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Collector.h"
#include "LogCapture.h"
#include "characters/tests/EntitySpawn.h"
#include "creatures/definitions/Animal.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "foundation/camera/FollowCamera.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/tests/ScreenFixture.h"
#include "world/islands/Island.h"
#include "world/islands/IslandSceneManager.h"
#include "world/map/IslandPanels.h"
#include "world/triggers/MarkerIncrementer.h"
#include "world/zoo/ZooInterestPoint.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// An eighth of a second is exact in binary, so adding up frames brings no rounding error into the
// timed moves.
constexpr float kZooInterestPointFrame = 0.125f;
constexpr float kPenSpacing = 40;
// The zoo stands at depth -40 with a trigger 2 units wide, so here the player is well outside it.
const Vector3 kZooInterestPointAway{0, 0, -300};

class ZooInterestPointTest : public ScreenFixture {
protected:
    // Builds what a visit needs besides the zoo itself: the player with its collector, the squad
    // whose creatures fill the pens, and the pens view. The player starts far away so that
    // building the zoo does not begin a visit.
    void SetUp() override {
        ScreenFixture::SetUp();
        player = SpawnPlayerEntity();
        player->transform()->set_position(kZooInterestPointAway);
        AddCollector(player->transform());

        GameObject* squadHost = GameObject::Create("Squad");
        squadHost->AddComponent<AnimalHealthDatabase>();
        squad = squadHost->AddComponent<SquadManager>();

        pens = MakeScreen<UIViewPens>("Pens", [](UIViewPens* view) {
            view->islandProgressTXT = GameObject::Create("Progress")->AddComponent<engine::Text>();
            view->totalAnimalsUnlockedTXT = GameObject::Create("Count")->AddComponent<engine::Text>();
            view->visitBtn = GameObject::Create("Visit");
        });
    }

    // A tamed creature first caught on the island, with a model to show in its pen.
    Animal* Creature(const std::string& id, IslandScene origin) {
        auto* animal = engine::ScriptableObject::CreateInstance<Animal>();
        animal->type = id;
        GameObject* model = GameObject::Create(id + "Model");
        model->SetActive(false);
        animal->model = model;
        // Appended to a squad that is already running, so creatures must be added before a pen is
        // filled, not before the squad wakes.
        squad->list.emplace_back(animal);
        animal->SetTamed(1);
        // The origin is saved as a scene name under the creature's id. It decides the pen: "crab"
        // from SandLand appears in the pen whose scene is SandLand.
        SecurePrefs::SetString(Animal::OriginKey(id), IslandSceneName(origin));
        return animal;
    }
    // Four pens along the depth axis, 40 apart: GrassLand, SandLand, BlueLand, OrangeLand.
    ZooInterestPoint* MakeZoo(const std::function<void(ZooInterestPoint*)>& configure = {}) {
        GameObject* rig = GameObject::Create("CameraRig");
        followCamera = rig->AddComponent<FollowCamera>();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->set_tag("MainCamera");
        // The camera is a child of the rig, so a local position of zero means it is back in its
        // normal place after a visit.
        cameraObject->transform()->SetParent(rig->transform(), false);
        camera = cameraObject->AddComponent<engine::Camera>();
        resourceBar = GameObject::Create("ResourceBar");

        GameObject* object = GameObject::Create("Zoo");
        // Stays inactive until the pens are listed and the configure callback has run, so the
        // component wakes with its final settings.
        object->SetActive(false);
        object->transform()->set_position({0, 0, -40});
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->set_isTrigger(true);
        box->set_size({2, 2, 2});
        auto* zoo = object->AddComponent<ZooInterestPoint>();
        zoo->camParent = followCamera;
        zoo->mainCamera = camera;
        zoo->resourceBar = resourceBar;
        zoo->intrestUI = GameObject::Create("ZooMarker");
        int i = 0;
        for (IslandScene scene : {IslandScene::GrassLand, IslandScene::SandLand, IslandScene::BlueLand,
                                  IslandScene::OrangeLand}) {
            ZooInterestPoint::Map pen;
            pen.mapOrigin = GameObject::Create("Pen" + std::to_string(i))->transform();
            // Pen i sits at depth 40 * i, so the four are at 0, 40, 80 and 120.
            pen.mapOrigin->set_position({0, 0, kPenSpacing * static_cast<float>(i)});
            pen.scene = scene;
            pen.active = GameObject::Create("Open" + std::to_string(i));
            pen.locked = GameObject::Create("Locked" + std::to_string(i));
            zoo->maps.push_back(pen);
            ++i;
        }
        if (configure) configure(zoo);
        object->SetActive(true);
        // One frame with the player still away, so the zoo has started before a test uses it.
        Frame();
        return zoo;
    }
    static void Frame(int count = 1) { Step(count, kZooInterestPointFrame); }
    // Rounds to the nearest whole frame: 1 s gives 8 + 0.5, cut to 8 frames.
    static void Seconds(float seconds) { Frame(static_cast<int>(seconds / kZooInterestPointFrame + 0.5f)); }
    // Moves the player onto the trigger and steps one frame so that the contact is noticed.
    void Enter(ZooInterestPoint* zoo) {
        player->transform()->set_position(zoo->transform()->position());
        Frame();
    }
    static void Completed(IslandScene island, bool dirty) {
        engine::PlayerPrefs::SetString(IslandSceneManager::kLastSceneCompletedKey, IslandSceneName(island));
        IslandSceneManager::SetUpdateMapDirty(dirty);
    }
    // Where the camera comes to rest for a pen: the pen's origin less the zoo's camera offset.
    Vector3 RestAt(const ZooInterestPoint* zoo, int pen) const {
        return zoo->maps[static_cast<size_t>(pen)].mapOrigin->position() - zoo->cameraOffset;
    }
    // Counts references that still lead to an object; the vector's size alone would include empty
    // ones.
    static size_t Alive(const std::vector<engine::Ref<GameObject>>& models) {
        size_t n = 0;
        for (const auto& m : models) n += m ? 1 : 0;
        return n;
    }

    PlayerCharacterBase* player = nullptr;
    SquadManager* squad = nullptr;
    UIViewPens* pens = nullptr;
    FollowCamera* followCamera = nullptr;
    engine::Camera* camera = nullptr;
    GameObject* resourceBar = nullptr;
};

TEST_F(ZooInterestPointTest, PensAreOpenUpToTheIslandAfterTheCompletedOne) {
    struct Case {
        const char* completed;
        std::vector<bool> open;
    };
    // Pens open up to one past the completed island's position. SandLand is at 1, so 0 to 2 are
    // open; OrangeLand is the last, so all four are; BlackLand has no pen here, which leaves just
    // the first.
    for (const Case& c : {Case{"SandLand", {true, true, true, false}}, Case{"BlackLand", {true, false, false, false}},
                          Case{"OrangeLand", {true, true, true, true}}}) {
        SCOPED_TRACE(c.completed);
        engine::PlayerPrefs::SetString(IslandSceneManager::kLastSceneCompletedKey, c.completed);
        ZooInterestPoint* zoo = MakeZoo();
        for (size_t i = 0; i < c.open.size(); ++i) {
            EXPECT_EQ(zoo->maps[i].active->activeSelf(), c.open[i]) << i;
            EXPECT_EQ(zoo->maps[i].locked->activeSelf(), !c.open[i]) << i;
        }
        EXPECT_FALSE(zoo->isInteractive);
    }
}

TEST_F(ZooInterestPointTest, AfterACompletedIslandTheRevealFillsItsPenThenTravelsToThePenJustOpened) {
    // Two creatures from SandLand and one from GrassLand: the completed pen must fill with 2, not
    // 3.
    Creature("crab", IslandScene::SandLand);
    Creature("gull", IslandScene::SandLand);
    Creature("frog", IslandScene::GrassLand);
    Completed(IslandScene::SandLand, true);
    ZooInterestPoint* zoo = MakeZoo();
    Enter(zoo);
    // While the camera is away the player, the follow camera and the resource bar are all off, so
    // that none of them works against the focused view.
    EXPECT_FALSE(player->enabled());
    EXPECT_FALSE(followCamera->enabled());
    EXPECT_FALSE(resourceBar->activeSelf());
    Seconds(ZooInterestPoint::kMoveInSeconds);
    EXPECT_EQ(camera->transform()->position(), RestAt(zoo, 1)) << "the view opens on the completed island's pen";
    // The pen is filled on the frame after the camera arrives.
    Frame();
    EXPECT_EQ(Alive(zoo->spawnedCreatures), 2u) << "the completed pen fills with its creatures";
    EXPECT_FALSE(zoo->isInteractive);

    // The reveal pauses on the filled pen and then travels on to the next. The extra frame lets it
    // finish, clear the flag, and give control to browsing.
    Seconds(ZooInterestPoint::kRevealWaitSeconds + ZooInterestPoint::kRevealMoveSeconds);
    Frame();
    EXPECT_EQ(camera->transform()->position(), RestAt(zoo, 2));
    EXPECT_TRUE(zoo->isInteractive);
    EXPECT_FALSE(IslandSceneManager::UpdateMapDirty());
    // No creature in this test comes from BlueLand, so the pen just opened is empty.
    EXPECT_TRUE(zoo->spawnedCreatures.empty());
    EXPECT_TRUE(pens->IsShowing());
    EXPECT_EQ(zoo->currentPen, 2) << "the first snap after the reveal settles on the pen just opened";
    EXPECT_EQ(pens->sceneToVisit, IslandScene::BlueLand);

    // The next visit goes straight to browsing: the first frame without a press fills the nearest pen.
    zoo->ExitFocusedView();
    Seconds(1);
    EXPECT_TRUE(player->enabled());
    EXPECT_EQ(camera->transform()->localPosition(), Vector3::zero);
    // The player has to leave the trigger and come back, since a visit begins on entering.
    player->transform()->set_position(kZooInterestPointAway);
    Frame(2);
    Enter(zoo);
    Seconds(ZooInterestPoint::kMoveInSeconds);
    EXPECT_EQ(camera->transform()->position(), RestAt(zoo, 2));
    Frame(2);
    EXPECT_TRUE(zoo->isInteractive);
    EXPECT_EQ(zoo->currentPen, 2);
    EXPECT_EQ(pens->visitBtn->activeSelf(), true) << "the pen after the completed one is open";
}

TEST_F(ZooInterestPointTest, NoRevealWhenTheCompletedPenIsTheLastAndTheFlagStays) {
    // OrangeLand is the last pen, so there is no next one to travel to. The visit goes straight to
    // browsing and the dirty flag is left set.
    Completed(IslandScene::OrangeLand, true);
    ZooInterestPoint* zoo = MakeZoo();
    Enter(zoo);
    Seconds(ZooInterestPoint::kMoveInSeconds);
    Frame();
    EXPECT_TRUE(zoo->isInteractive);
    EXPECT_TRUE(IslandSceneManager::UpdateMapDirty());
}

TEST_F(ZooInterestPointTest, TheNearestPenWinsTiesLaterAndWithinTheMarginGivesThePenAfterIt) {
    ZooInterestPoint* zoo = MakeZoo();
    struct Case {
        float cameraZ;
        int pen;
    };
    // Depths are compared with pens at 0, 40, 80 and 120. Ties at 20, 60 and 100 go to the later
    // pen. At 3 and 78 the camera is so close to pens 0 and 2 that the pen after each is chosen,
    // while -15.16 is outside the margin and keeps pen 0. At 125 the last pen stays, having none
    // after it.
    for (const Case c : {Case{-15.16f, 0}, Case{20, 1}, Case{3, 1}, Case{78, 3}, Case{125, 3}, Case{100, 3},
                         Case{60, 2}}) {
        SCOPED_TRACE(c.cameraZ);
        camera->transform()->set_position({0, 0, c.cameraZ});
        EXPECT_EQ(zoo->NearestPen(), c.pen);
    }
}

TEST_F(ZooInterestPointTest, DraggingUpMovesTheCameraTowardMinusDepthAndReleaseSnapsToAPen) {
    // The flag is off, so no reveal delays the interactive state that the drag needs.
    Completed(IslandScene::GrassLand, false);
    ZooInterestPoint* zoo = MakeZoo([](ZooInterestPoint* z) { z->cameraSpeed = 50; });
    Enter(zoo);
    Seconds(ZooInterestPoint::kMoveInSeconds);
    Frame(2);
    ASSERT_TRUE(zoo->isInteractive);
    const float before = camera->transform()->position().z;
    const float height = static_cast<float>(engine::Screen::height());
    engine::InputInjector::PointerDown({100, 100});
    // The press needs a frame of its own, so the following move is measured from the point where
    // it began.
    Frame();
    engine::InputInjector::PointerMove({100, 100 + height / 2});
    Frame();
    // The drag is taken as a share of the screen height: 0.5 * 50 = 25 units toward minus depth,
    // whatever the screen's size.
    EXPECT_FLOAT_EQ(camera->transform()->position().z, before - 25) << "half a screen up at speed 50";
    engine::InputInjector::PointerUp({100, 100 + height / 2});
    Frame();
    EXPECT_EQ(zoo->currentPen, zoo->NearestPen());
}

TEST_F(ZooInterestPointTest, PenCreaturesTakeTheMarkersWhileThereAreAnyAndAMissingPensViewIsReported) {
    Creature("crab", IslandScene::GrassLand);
    Creature("gull", IslandScene::GrassLand);
    Completed(IslandScene::GrassLand, false);
    GameObject* markerHost = GameObject::Create("Markers");
    auto* markers = markerHost->AddComponent<MarkerIncrementer>();
    GameObject* spot = GameObject::Create("Spot");
    spot->transform()->set_position({7, 3, 9});
    // One marker for two creatures: the first takes it, and the request for the second finds none
    // left and logs the single warning counted below.
    markers->markers.emplace_back(spot->transform());
    ZooInterestPoint* zoo = MakeZoo([&](ZooInterestPoint* z) {
        // With the default margin, a camera this close to a pen would pick the one after it; zero
        // makes nearest mean nearest.
        z->maps[0].optionalMarkers = markers;
        z->minExclusiveMargin = 0;  // the camera snaps to the pen it is nearest to
    });
    // Removed only after the zoo is built, so the missing view is met during the visit.
    engine::Object::DestroyImmediate(pens->gameObject());
    engine::testing::LogCapture log;
    Enter(zoo);
    Seconds(ZooInterestPoint::kMoveInSeconds);
    camera->transform()->set_position(RestAt(zoo, 0));
    // Asks for a new snap from the position just set, because the camera was moved by hand and not
    // by a drag and release.
    zoo->needsSnap = true;
    Frame(2);
    EXPECT_EQ(zoo->currentPen, 0);
    ASSERT_EQ(Alive(zoo->spawnedCreatures), 2u);
    // The marker is at height 3 but the pen's origin is at 0, so the creature ends up at (7, 0,
    // 9).
    const Vector3 first = zoo->spawnedCreatures[0]->transform()->position();
    EXPECT_EQ(first, (Vector3{7, 0, 9})) << "the marker's x and z at the anchor's height";
    // The second creature is still spawned without a marker, as the count of 2 above shows.
    EXPECT_EQ(log.Count(engine::LogType::Warning, "IncrementMarker: Index is out of bounds"), 1u);
    EXPECT_GE(log.Count(engine::LogType::Error, "ERR: Missing UI View Pens, required for display map info"), 1u);
}

}  // namespace
