/*
 * Opens registered scenes, moves the character "Hero" and checks which position is stored in
 * PlayerPrefs and which one the next visit starts from. Saving happens on pause, on loss of focus
 * and when the scene is left; restoring happens while a scene opens. Each load builds a new Hero
 * and a new saver, so what passes between visits is the stored keys, not the objects. A completed
 * portal takes precedence over a stored position and turns saving off for that visit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CharacterFixture.h"
#include "characters/position/CharacterPositionSaver.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "production/portals/Portal.h"

namespace {

using engine::PlayerPrefs;
using engine::Vector3;

constexpr float kSaverTolerance = 1e-4f;

// Island scenes by their build index (GrassLand 0, BASE_HUB 1, BattleScene 6), each placing the
// character "Hero" with its position saver at (1, 0, 1).
class CharacterPositionSaverTest : public CharacterFixture {
protected:
    // The builder registered here runs at each load, not now. It reads withCompletedPortal at that
    // moment, so a test has to set the flag before it calls Open.
    void SetUp() override {
        CharacterFixture::SetUp();
        for (int index : {0, 1, 6})
            engine::SceneManager::RegisterScene(index, "Island" + std::to_string(index), [this](engine::Scene&) {
                hero = Spawn<CharacterBase>("Hero", {1, 0, 1}, [](CharacterBase* c) {
                    c->useCurrencyInventoryModule = false;
                    c->gameObject()->AddComponent<CharacterPositionSaver>();
                });
                if (withCompletedPortal) {
                    // A portal without requirements counts as completed.
                    engine::GameObject* spawn = engine::GameObject::Create("Spawn");
                    spawn->transform()->set_position({9, 0, 2});
                    spawn->transform()->set_forward({1, 0, 0});
                    engine::GameObject* object = engine::GameObject::Create("EndPortal");
                    // The portal is kept inactive until its spawn point is set, so that it doesn't
                    // wake without one.
                    object->SetActive(false);
                    object->AddComponent<Portal>()->SpawnPoint = spawn->transform();
                    object->SetActive(true);
                }
            });
        CharacterPositionSaver::onCharacterTeleported.Subscribe([this](CharacterBase*) { ++teleports; });
    }
    // Loading replaces Hero, so pointers taken on an earlier visit are stale. The builder renews
    // hero, the step lets the saver start and perhaps restore, and then saver is fetched from the
    // new object.
    void Open(int index) {
        engine::SceneManager::LoadSceneImmediate(index);
        Step();
        saver = hero->gameObject()->GetComponent<CharacterPositionSaver>();
    }
    Vector3 Position() const { return hero->transform()->position(); }

    CharacterBase* hero = nullptr;
    CharacterPositionSaver* saver = nullptr;
    int teleports = 0;
    bool withCompletedPortal = false;
};

TEST_F(CharacterPositionSaverTest, APausedIslandVisitIsRestoredOnTheNextOne) {
    Open(0);
    // The key joins the character's type, the island's name and the axis: "Hero" + "GrassLand" +
    // "_x". The island's name goes with build index 0 and not with the registered scene name,
    // "Island0".
    EXPECT_EQ(saver->keyX, "HeroGrassLand_x");
    EXPECT_EQ(saver->keyZ, "HeroGrassLand_z");
    EXPECT_TRUE(saver->savingEnabled);
    EXPECT_EQ(teleports, 0) << "nothing stored yet";

    hero->Teleport({3, 0.5f, -7});
    engine::Engine::SetPaused(true);
    engine::Engine::SetPaused(false);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("HeroGrassLand_x", 0), 3);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("HeroGrassLand_y", 0), 0.5f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("HeroGrassLand_z", 0), -7);

    hero->Teleport({4, 0, 4});
    engine::Engine::SetFocused(false);  // losing focus saves too
    engine::Engine::SetFocused(true);
    // Focus loss stored (4, 0, 4), and (5, 0, 5) is not stored until the scene is left. Finding
    // Hero at 5 therefore proves the save on leaving.
    hero->Teleport({5, 0, 5});
    Open(0);  // leaving the scene disables the saver, which saves once more
    EXPECT_NEAR(Vector3::Distance(Position(), {5, 0, 5}), 0, kSaverTolerance);
    // Hero was teleported three times by the test, yet the count is 1: the event reports the
    // saver's own placement, not each Teleport.
    EXPECT_EQ(teleports, 1);
}

TEST_F(CharacterPositionSaverTest, TheBaseAndTheArenaNeitherRestoreNorSave) {
    // Stored values give the base something to restore, so a Hero still at (1, 0, 1) shows that
    // they were ignored and not merely absent.
    PlayerPrefs::SetFloat("HeroBASE_HUB_x", 8);
    PlayerPrefs::SetFloat("HeroBASE_HUB_y", 0);
    PlayerPrefs::SetFloat("HeroBASE_HUB_z", 8);
    for (int index : {1, 6}) {
        Open(index);
        SCOPED_TRACE(index);
        EXPECT_FALSE(saver->savingEnabled);
        EXPECT_NEAR(Vector3::Distance(Position(), {1, 0, 1}), 0, kSaverTolerance);
        hero->Teleport({2, 0, 2});
        engine::Engine::SetPaused(true);
        engine::Engine::SetPaused(false);
    }
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("HeroBASE_HUB_x", 0), 8) << "untouched";
    EXPECT_FALSE(PlayerPrefs::HasKey("HeroBattleScene_x"));
    EXPECT_EQ(teleports, 0);
}

TEST_F(CharacterPositionSaverTest, AStoredOriginCountsAsNoPosition) {
    // Missing keys and stored zeros look alike to the saver, since LoadPosition returns zero when
    // nothing is stored. Hero keeps the scene's position, but saving stays on, so the next save
    // can replace the zeros.
    for (const char* key : {"HeroGrassLand_x", "HeroGrassLand_y", "HeroGrassLand_z"}) PlayerPrefs::SetFloat(key, 0);
    Open(0);
    EXPECT_NEAR(Vector3::Distance(Position(), {1, 0, 1}), 0, kSaverTolerance);
    EXPECT_EQ(teleports, 0);
    EXPECT_TRUE(saver->savingEnabled);
}

TEST_F(CharacterPositionSaverTest, ClearingForgetsThePositionAndStopsSavingForTheVisit) {
    Open(0);
    hero->Teleport({6, 0, 6});
    engine::Engine::SetPaused(true);
    engine::Engine::SetPaused(false);
    ASSERT_TRUE(PlayerPrefs::HasKey("HeroGrassLand_x"));
    CharacterPositionSaver::ClearSavedPosition(hero);
    EXPECT_FALSE(saver->savingEnabled);
    for (const char* key : {"HeroGrassLand_x", "HeroGrassLand_y", "HeroGrassLand_z"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    // Hero still stands at (6, 0, 6), so another save would bring the keys back. Neither this
    // pause nor leaving the scene below may write them.
    engine::Engine::SetPaused(true);
    engine::Engine::SetPaused(false);
    EXPECT_FALSE(PlayerPrefs::HasKey("HeroGrassLand_x"));
    Open(0);
    EXPECT_NEAR(Vector3::Distance(Position(), {1, 0, 1}), 0, kSaverTolerance);
    EXPECT_EQ(saver->LoadPosition(), Vector3::zero);
}

}  // namespace

TEST_F(CharacterPositionSaverTest, ArrivingThroughACompletedPortalPlacesTheCharacterAtItsSpawnPoint) {
    Open(0);
    hero->Teleport({3, 0, 3});
    // The flag is raised between the visits, because the portal is created by the load in the next
    // line.
    withCompletedPortal = true;
    Open(0);  // the visit before saved (3, 0, 3); the portal's arrival wins over it
    EXPECT_NEAR(Vector3::Distance(Position(), {9, 0, 2}), 0, kSaverTolerance);
    EXPECT_NEAR(Vector3::Distance(hero->transform()->forward(), {1, 0, 0}), 0, kSaverTolerance);
    EXPECT_FALSE(saver->savingEnabled);
    // Placing Hero at the portal counts as one teleport; a restore of (3, 0, 3) as well would make
    // it two.
    EXPECT_EQ(teleports, 1);

    hero->Teleport({6, 0, 6});
    engine::Engine::SetPaused(true);
    engine::Engine::SetPaused(false);
    // The 3 dates from leaving the first visit. Had the pause saved, it would read 6 now.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("HeroGrassLand_x", 0), 3) << "saving stays off for the visit";
}
