/*
 * Checks the island popup by calling its static show functions and reading back the texts, icon,
 * colour and canvas alpha they leave on a popup built in the test. Popup and squad hosts stay
 * inactive until their fields are filled. The fight message needs just a creature, while the type
 * progress also counts over the squad's list and the saved tamed state, so the squad is set up
 * before that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "WorldFixture.h"
#include "creatures/definitions/Animal.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/tests/ScreenFixture.h"
#include "world/map/UIIslandPopup.h"

namespace {

using engine::GameObject;

class UIIslandPopupTest : public ScreenFixtureOf<WorldFixture> {
protected:
    void SetUp() override {
        ScreenFixtureOf::SetUp();
        Open(2);
    }
    // The id becomes both the type and the object name. The animal type is held as a reference by
    // name, so the fight test can use "Fire" without creating that type.
    static Animal* MakeAnimal(const std::string& id, const std::string& typeId) {
        auto* animal = engine::ScriptableObject::CreateInstance<Animal>();
        animal->type = id;
        animal->set_name(id);
        animal->animalType = AnimalTypeReference(typeId);
        return animal;
    }
    // The object is inactive while its parts are attached, so the popup first wakes with them in
    // place. Passing false leaves title and progress unset.
    static UIIslandPopup* MakePopup(bool withTexts = true) {
        GameObject* object = GameObject::Create("IslandPopup");
        object->SetActive(false);
        object->AddComponent<engine::CanvasGroup>();
        auto* popup = object->AddComponent<UIIslandPopup>();
        if (withTexts) {
            popup->title = GameObject::Create("Title")->AddComponent<engine::Text>();
            popup->progress = GameObject::Create("Progress")->AddComponent<engine::Text>();
        }
        popup->animalIcon = GameObject::Create("Icon")->AddComponent<engine::Image>();
        object->SetActive(true);
        return popup;
    }
    static void MakeSquad(const std::vector<Animal*>& animals) {
        GameObject* host = GameObject::Create("SquadManager");
        host->SetActive(false);
        host->AddComponent<AnimalHealthDatabase>();
        auto* squad = host->AddComponent<SquadManager>();
        for (Animal* animal : animals) squad->list.push_back(animal);
        host->SetActive(true);
    }
};

TEST_F(UIIslandPopupTest, TheFightTargetNamesTheCreatureWithItsIcon) {
    Animal* fox = MakeAnimal("Fox", "Fire");
    engine::Texture2D atlas(8, 8);
    fox->Icon = engine::Sprite::Create(&atlas, engine::Rect(0, 0, 8, 8));
    UIIslandPopup::ShowFightTarget(fox);  // no popup: nothing
    engine::testing::LogCapture log;
    MakePopup(false);
    UIIslandPopup::ShowFightTarget(fox);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Something went wrong referencing animal types"), 1u);

    // The earlier popup still exists, yet the static calls below must reach this newer one.
    UIIslandPopup* popup = MakePopup();
    // Starts from half-transparent black, so the white expected below proves that showing a target
    // resets the tint.
    popup->animalIcon->set_color(engine::Color(0, 0, 0, 0.5f));
    UIIslandPopup::ShowFightTarget(nullptr);
    EXPECT_EQ(popup->title->text(), "");
    UIIslandPopup::ShowFightTarget(fox);
    EXPECT_EQ(popup->title->text(), "Fight Fox");
    EXPECT_EQ(popup->progress->text(), "0/1");
    EXPECT_EQ(popup->animalIcon->sprite(), fox->Icon.get());
    EXPECT_EQ(popup->animalIcon->color(), engine::Color(1, 1, 1, 1));
}

TEST_F(UIIslandPopupTest, TheTypeProgressCountsTamedCreaturesOfTheTypeAndFadesInHoldsAndOut) {
    auto* fire = engine::ScriptableObject::CreateInstance<AnimalType>();
    fire->type = "Fire";
    fire->set_name("Fire");
    Animal* fox = MakeAnimal("Fox", "Fire");
    Animal* newt = MakeAnimal("Newt", "Fire");
    // Eel has another type and must not be counted, which gives a total of 2; Newt alone is marked
    // tamed, which gives "1 / 2".
    MakeSquad({fox, newt, MakeAnimal("Eel", "Water")});
    SecurePrefs::SetInt(Animal::TamedKey("Newt"), 1);
    UIIslandPopup* popup = MakePopup();
    popup->totalFadeTime = 2;
    popup->totalTimeAtMaxOpacity = 1.5f;
    auto* group = popup->GetComponent<engine::CanvasGroup>();

    UIIslandPopup::ShowTypeProgress(fire);
    EXPECT_EQ(popup->title->text(), "Fire Type");
    EXPECT_EQ(popup->progress->text(), "1 / 2");
    EXPECT_EQ(group->alpha(), 0.0f);
    // Five frames reach half opacity and ten reach full, so each ramp takes half of totalFadeTime:
    // 1 s in and 1 s out.
    Frames(5);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
    Frames(5);
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-4f);
    Frames(15);  // held for 1.5 s
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-4f);
    Frames(6);
    EXPECT_LT(group->alpha(), 1.0f);
    Frames(6);
    EXPECT_NEAR(group->alpha(), 0.0f, 1e-4f);
}

}  // namespace
