/*
 * Drives the world map screen, the pens view and the map notification against saved island state
 * and real scene changes. Each test writes the unlock, last-visited or notification state, builds
 * a screen from code, then steps frames and reads the objects back. Travel goes through the fade
 * made in SetUp, so a test that changes scene steps past its clip before it reads the active
 * index. Island entries keep the order in which they were added, and the tests index them by that
 * order.
 */
#include <gtest/gtest.h>

#include <string>

#include "WorldFixture.h"
#include "engine/input/Input.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/tests/ScreenFixture.h"
#include "world/islands/IslandSceneManager.h"
#include "world/map/IslandPanels.h"
#include "world/map/UIMapScreen.h"
#include "world/transitions/FadeTransition.h"
#include "creatures/definitions/Animal.h"
#include "creatures/spawner/EnemyAnimalSpawner.h"
#include "creatures/squad/SquadManager.h"
#include "engine/ui/Graphic.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// Build indices, which must match the positions of BASE_HUB, SandLand and BlueLand in the
// fixture's scene name list.
constexpr int kUIMapScreenHub = 1, kUIMapScreenSandLand = 2, kBlueLand = 3;

class WorldMapTest : public ScreenFixtureOf<WorldFixture> {
protected:
    // The fade is made after the hub is opened, so that it belongs to the loaded scene and is
    // there when a button or the pens view starts a transition.
    void SetUp() override {
        ScreenFixtureOf::SetUp();
        Open(kUIMapScreenHub);
        MakeFade();
    }
    // Builds one island row whose parts hang under the given parent and are named after the scene,
    // for example "SandLandMarker". The showcase is left unset; the showcase test builds its own
    // entries.
    static IslandData Entry(IslandScene scene, engine::Transform* parent) {
        IslandData entry;
        entry.scene = scene;
        auto part = [parent](const std::string& name) {
            GameObject* object = GameObject::Create(name);
            object->transform()->SetParent(parent, false);
            return engine::Ref<GameObject>(object);
        };
        const std::string name = IslandSceneName(scene);
        entry.mapMarker = part(name + "Marker");
        entry.lockedOverlay = part(name + "Overlay");
        entry.pathLines = part(name + "Path");
        entry.btn = part(name + "Button")->AddComponent<engine::Button>();
        return entry;
    }
    UIMapScreen* MakeMap() {
        // The callback already uses map->panel, so the panel must exist by the time the callback
        // runs.
        return MakeScreen<UIMapScreen>("Map", [](UIMapScreen* map) {
            GameObject* content = GameObject::Create("Content");
            content->transform()->SetParent(map->panel->transform(), false);
            map->handle = content->transform();
            // Lower and upper limits of the handle's local y. Showing the map puts the handle at
            // the upper one, 50.
            map->scrollData = {-100, 50};
            map->scrollSpeed = 2;
            for (IslandScene scene : {IslandScene::GrassLand, IslandScene::SandLand, IslandScene::BlueLand})
                map->islands.push_back(Entry(scene, content->transform()));
        });
    }
};

TEST_F(WorldMapTest, ShowingTheMapMarksLockedIslandsAndTheLastVisitedOne) {
    // The key is the scene name followed by ".unlocked". BlueLand gets no key, so it is the locked
    // case.
    SecurePrefs::SetInt("GrassLand.unlocked", 1);
    SecurePrefs::SetInt("SandLand.unlocked", 1);
    IslandSceneManager::SetLastVisitedIsland("SandLand");
    UIMapScreen* map = MakeMap();
    // Starts away from 50, so the check after Show proves that the handle was moved.
    map->handle->set_localPosition({0, -40, 0});
    map->Show();

    EXPECT_EQ(map->handle->localPosition().y, 50.0f) << "scrolled to the top";
    EXPECT_FALSE(map->islands[0].lockedOverlay->activeSelf());
    EXPECT_FALSE(map->islands[1].lockedOverlay->activeSelf());
    EXPECT_TRUE(map->islands[2].lockedOverlay->activeSelf());
    EXPECT_FALSE(map->islands[0].mapMarker->activeSelf());
    EXPECT_TRUE(map->islands[1].mapMarker->activeSelf());
    EXPECT_TRUE(map->islands[1].pathLines->activeSelf());
    EXPECT_FALSE(map->islands[2].pathLines->activeSelf());
    // Read before any frame runs: the marker starts at zero scale and has grown to full size three
    // frames later.
    EXPECT_EQ(map->islands[1].mapMarker->transform()->localScale(), engine::Vector3::zero);
    Frames(3);
    EXPECT_EQ(map->islands[1].mapMarker->transform()->localScale(), engine::Vector3::one);

    // A stored name that matches no entry must leave every marker off, including SandLand's from
    // the first Show.
    IslandSceneManager::SetLastVisitedIsland("Atlantis");
    map->Show();
    for (const IslandData& entry : map->islands) EXPECT_FALSE(entry.mapMarker->activeSelf());
}

TEST_F(WorldMapTest, AnIslandButtonStoresItsIslandThenFadesThere) {
    UIMapScreen* map = MakeMap();
    map->Show();
    map->Show();  // listeners are replaced, not added
    int started = 0;
    // The check inside the handler runs at the moment the fade starts, which is how the test sees
    // that the island was stored first.
    const auto id = TransitionBase::onTransitionStarted.Subscribe([&] {
        ++started;
        EXPECT_EQ(IslandSceneManager::LastVisitedIsland(), "BlueLand") << "stored before the fade starts";
    });
    // The map was shown twice, so a listener added on each Show would make this one press start
    // two transitions.
    map->islands[2].btn->onClick.Invoke();
    EXPECT_EQ(started, 1);
    // Four frames outlast the quarter-second FadeOut clip, after which the scene has changed.
    Frames(4);
    EXPECT_EQ(ActiveIndex(), kBlueLand) << "the map does not check the lock";
    // The event is static and the handler captures a local by reference, so it must be removed
    // before this function returns.
    TransitionBase::onTransitionStarted.Unsubscribe(id);
}

TEST_F(WorldMapTest, DraggingScrollsWithinTheRangeAndANewPressStartsAfresh) {
    UIMapScreen* map = MakeMap();
    map->Show();
    Frames(1);
    // Moves the handle off the upper limit that Show chose, leaving 50 units of room upward and
    // 100 downward.
    map->handle->set_localPosition({0, 0, 0});
    engine::InputInjector::PointerDown(Vector2{10, 100});
    Frames(1);
    // Ten pixels at scrollSpeed 2 move the handle by 20. The next move adds 90 pixels, worth 180,
    // and is cut off at 50.
    engine::InputInjector::PointerMove(Vector2{10, 110});
    Frames(1);
    EXPECT_FLOAT_EQ(map->handle->localPosition().y, 20.0f);
    engine::InputInjector::PointerMove(Vector2{10, 200});
    Frames(1);
    EXPECT_FLOAT_EQ(map->handle->localPosition().y, 50.0f) << "held at the top";
    engine::InputInjector::PointerUp(Vector2{10, 200});
    Frames(1);
    // Moves the pointer 200 pixels with no press held, so the next press lands far from the last
    // drag position. Measuring from the old position would make the handle jump.
    engine::InputInjector::PointerMove(Vector2{10, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(map->handle->localPosition().y, 50.0f) << "released";

    engine::InputInjector::PointerDown(Vector2{10, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(map->handle->localPosition().y, 50.0f) << "no jump on the new press";
    engine::InputInjector::PointerMove(Vector2{10, -500});
    Frames(1);
    EXPECT_FLOAT_EQ(map->handle->localPosition().y, -100.0f) << "held at the bottom";
}

TEST_F(WorldMapTest, ThePensViewRoundsHalvesToEvenAndVisitsItsIsland) {
    UIViewPens* pens = MakeScreen<UIViewPens>("Pens", [](UIViewPens* p) {
        p->islandProgressTXT = GameObject::Create("Progress")->AddComponent<engine::Text>();
        p->totalAnimalsUnlockedTXT = GameObject::Create("Caught")->AddComponent<engine::Text>();
        p->visitBtn = GameObject::Create("Visit");
    });
    struct Case {
        float percent;
        const char* shown;
    };
    // 12.5 and 13.5 are exact in binary, so they are true ties: each goes to its even neighbour,
    // 12 and 14. The values near a third and two thirds check ordinary rounding.
    for (const Case c : {Case{12.5f, "12%"}, Case{13.5f, "14%"}, Case{33.333f, "33%"}, Case{66.67f, "67%"},
                         Case{0, "0%"}, Case{100, "100%"}}) {
        // The last argument decides whether the visit button is shown.
        pens->Refresh(c.percent, 4, IslandScene::SandLand, false);
        EXPECT_EQ(pens->islandProgressTXT->text(), c.shown) << c.percent;
    }
    EXPECT_EQ(pens->totalAnimalsUnlockedTXT->text(), "4");
    EXPECT_FALSE(pens->visitBtn->activeSelf());
    pens->Refresh(50, 7, IslandScene::SandLand, true);
    EXPECT_TRUE(pens->visitBtn->activeSelf());

    // The visit takes no argument: it goes to the scene given in the latest Refresh.
    pens->OnClickVisitWorld();
    Frames(4);
    EXPECT_EQ(ActiveIndex(), kUIMapScreenSandLand);
}

TEST_F(WorldMapTest, TheNotificationShowsOncePerUnlockAndLooksAgainASecondLater) {
    MapNotificationPopup* quiet = MakeScreen<MapNotificationPopup>("Quiet");
    EXPECT_FALSE(quiet->IsShowing()) << "no unlock, no show";

    IslandSceneManager::SetShowMapNotification(true);
    MapNotificationPopup* popup = MakeScreen<MapNotificationPopup>("Notice");
    EXPECT_TRUE(popup->IsShowing()) << "shown when it wakes";
    EXPECT_FALSE(IslandSceneManager::ShowMapNotification()) << "the flag is consumed";
    // Hidden by hand so that a later IsShowing can come only from a new look at the flag.
    popup->HideInstant();
    // Unlocking an island raises the notification flag by itself; the test doesn't set it again.
    IslandSceneManager::UnlockIsland(IslandScene::BlueLand);
    Frames(12);  // just over a second
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_FALSE(IslandSceneManager::ShowMapNotification());
    popup->HideInstant();
    Frames(20);
    EXPECT_FALSE(popup->IsShowing()) << "nothing new to announce";
}

}  // namespace

namespace {

TEST_F(WorldMapTest, ShowcasesHoldEachCreatureThatTheIslandsSpawnersSpawnOnce) {
    auto* squad = GameObject::Create("Squad")->AddComponent<SquadManager>();
    std::vector<Animal*> animals;
    for (const char* id : {"fox", "owl"}) {
        Animal* animal = engine::ScriptableObject::CreateInstance<Animal>();
        animal->type = id;
        // Each creature gets its own sprite object, so comparing pointers later tells which icon
        // was placed.
        animal->Icon = engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}, 100);
        squad->list.push_back(animal);
        animals.push_back(animal);
    }
    // The second "fox" must not add a second icon, and "nobody" matches no creature in the squad's
    // list, so four spawners yield two entries.
    for (const char* id : {"fox", "owl", "fox", "nobody"}) {
        GameObject* object = GameObject::Create(std::string(id) + "Spawner");
        object->SetActive(false);  // placed, never run
        object->AddComponent<EnemyAnimalSpawner>()->animalToSpawn = AnimalReference(id);
    }
    UIMapScreen* map = MakeScreen<UIMapScreen>("Map", [](UIMapScreen* m) {
        // The hub is the scene that SetUp opened, so the spawners above belong to it; SandLand is
        // not loaded and gets an empty showcase.
        for (IslandScene scene : {IslandScene::BASE_HUB, IslandScene::SandLand}) {
            IslandData entry;
            entry.scene = scene;
            entry.animalShowcase = GameObject::Create(IslandSceneName(scene) + "Showcase")->transform();
            m->islands.push_back(entry);
        }
        // The Image sits on the prefab's first child, not on its root, which is why the check
        // below goes through GetChild(0).
        GameObject* prefab = GameObject::Create("Icon");
        GameObject* picture = GameObject::Create("Picture");
        picture->transform()->SetParent(prefab->transform(), false);
        picture->AddComponent<engine::Image>();
        prefab->SetActive(false);
        m->animalShowcasePrefab = prefab;
    });
    // Stands for an icon from an earlier fill. No frame runs between the fill and the count, so
    // the old child has to be gone at once.
    GameObject::Create("Stale")->transform()->SetParent(map->islands[0].animalShowcase.get(), false);

    map->FillShowcases();
    const IslandData& hub = map->islands[0];
    ASSERT_EQ(hub.animals.size(), 2u);
    EXPECT_EQ(hub.animals[0].get(), animals[0]);
    EXPECT_EQ(hub.animals[1].get(), animals[1]);
    ASSERT_EQ(hub.animalShowcase->childCount(), 2) << "the old icon is cleared";
    const auto* image = hub.animalShowcase->GetChild(1)->GetChild(0)->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite(), animals[1]->Icon.get());
    EXPECT_TRUE(map->islands[1].animals.empty()) << "SandLand's scene has no spawners loaded";
    EXPECT_EQ(map->islands[1].animalShowcase->childCount(), 0);
}

}  // namespace
