/*
 * Checks the plate that hangs over a creature: when it shows or hides, which level it prints, who
 * wears the crown, and what death and revival do to it. The fixture builds a squad with two
 * animals, then a test spawns a creature, hangs a plate under it and drives it with damage,
 * level-ups or player-near and player-far events. Results are read from the plate's animator
 * state, its text and the active flags of its objects. The squad has to stand first, since
 * creatures refer to their animal by an id from its list.
 */
#include <gtest/gtest.h>

#include <string>

#include "characters/helpers/AICharacter.h"
#include "characters/tests/CharacterFixture.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadManager.h"
#include "engine/physics/NavMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "world/hud/CreatureNameplate.h"

namespace {

using engine::GameObject;

class CreatureNameplateTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        GameObject* host = GameObject::Create("SquadManager");
        // Kept inactive until the squad's flag and animal list are filled in, so that activation
        // finds the finished setup.
        host->SetActive(false);
        host->AddComponent<AnimalHealthDatabase>();
        squad = host->AddComponent<SquadManager>();
        squad->spawnSquad = false;
        for (const char* id : {"moss", "rare"}) {
            Animal* animal = engine::ScriptableObject::CreateInstance<Animal>();
            animal->type = id;
            animal->localHealthBarOffset = 0.75f;
            // Rarity is the one difference between the two animals, so the crown checks compare
            // "rare" with "moss".
            if (std::string(id) == "rare") animal->unlockRarity = Animal::UnlockRarity::RARE;
            squad->list.push_back(animal);
        }
        host->SetActive(true);
        plateController = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
        auto& layer = plateController->AddLayer("Base Layer");
        // No transitions are added between the states, so the state that was played last stays the
        // current one and can be asked for after its clip has run out.
        layer.defaultState = "Idle";
        layer.AddState("Idle", engine::AnimationClip{"idle", 1, true, {}});
        layer.AddState("Show", engine::AnimationClip{"show", 0.25f, false, {}});
        layer.AddState("Hide", engine::AnimationClip{"hide", 0.25f, false, {}});
    }

    // The plate sits two levels below the creature, as authored.
    CreatureNameplate* Plate(engine::Transform* creature, bool followsPlayer) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->transform()->SetParent(creature, false);
        GameObject* object = GameObject::Create("Plate");
        // Inactive while the animator, slider, text and crown are wired, so the plate wakes with
        // its references in place.
        object->SetActive(false);
        object->transform()->SetParent(canvas->transform(), false);
        object->AddComponent<engine::Animator>()->set_runtimeAnimatorController(plateController);
        auto* plate = object->AddComponent<CreatureNameplate>();
        plate->hideWhenDead = true;
        plate->showWhenPlayerNear = followsPlayer;
        plate->slider = object->AddComponent<engine::Slider>();
        plate->levelText = GameObject::Create("Level")->AddComponent<engine::Text>();
        plate->crown = GameObject::Create("Crown");
        object->SetActive(true);
        // Lets the plate start up and find its creature before the test raises events at it.
        Step(2);
        return plate;
    }
    WildCreatureCharacter* Wild(const std::string& animal, int level) {
        return Spawn<WildCreatureCharacter>("Wild-" + animal, {}, [&](WildCreatureCharacter* w) {
            w->useCurrencyInventoryModule = false;
            w->currentAnimal = AnimalReference(animal);
            w->level = level;
            w->baseHealth = 1000;
        });
    }
    // After a frame, in which the animator takes up what was played.
    static bool InState(const CreatureNameplate* plate, const char* state) {
        Step(1);
        return plate->anim->GetCurrentAnimatorStateInfo(0).IsName(state);
    }

    SquadManager* squad = nullptr;
    engine::AnimatorController* plateController = nullptr;
};

TEST_F(CreatureNameplateTest, ASquadCreaturesPlateHidesAtFullHealthShowsWhenHurtAndFollowsItsLevel) {
    AICharacter* helper = Spawn<AICharacter>("Helper", {}, [](AICharacter* h) {
        h->useCurrencyInventoryModule = false;
        h->currentAnimal = AnimalReference("moss");
        h->gameObject()->AddComponent<engine::NavMeshAgent>();
    });
    CreatureNameplate* plate = Plate(helper->transform(), false);
    EXPECT_EQ(plate->followerCreature.get(), helper);
    // Zero damage leaves health full but still makes the plate look at it again, which is how the
    // hidden state is reached here.
    helper->Health->TakeDamage(0, nullptr, DamageType::DEFAULT);
    EXPECT_TRUE(InState(plate, "Hide"));
    EXPECT_EQ(plate->levelText->text(), "1") << "the saved level 0 shows as 1";
    helper->Health->TakeDamage(helper->Health->maxHealth / 4, nullptr, DamageType::DEFAULT);
    EXPECT_TRUE(InState(plate, "Show")) << "any damage shows the plate";
    Animal* moss = helper->currentAnimal.Resolve();
    moss->LevelUp();
    // The squad's level is counted from 0 and printed one higher; a wild creature's level, below,
    // is printed as it stands.
    EXPECT_EQ(plate->levelText->text(), std::to_string(moss->GetLevel() + 1));
    EXPECT_FALSE(plate->crown->activeSelf());
}

TEST_F(CreatureNameplateTest, AWildCreaturesPlateFollowsThePlayersDistanceButStaysWhileTheCreatureIsHurt) {
    WildCreatureCharacter* wild = Wild("rare", 7);
    CreatureNameplate* plate = Plate(wild->transform(), true);
    EXPECT_FLOAT_EQ(plate->transform()->localPosition().y, 0.75f) << "raised by the creature's offset";
    EXPECT_TRUE(plate->crown->activeSelf()) << "a rare creature wears the crown";
    wild->onPlayerNear.Raise();
    EXPECT_TRUE(InState(plate, "Show"));
    wild->onPlayerFar.Raise();
    EXPECT_TRUE(InState(plate, "Hide"));
    // The hit comes between two near-and-far rounds: the first round ends hidden at full health,
    // the second ends shown because health is now missing.
    wild->Health->TakeDamage(100, nullptr, DamageType::DEFAULT);
    EXPECT_EQ(plate->levelText->text(), "7");
    wild->onPlayerNear.Raise();
    wild->onPlayerFar.Raise();
    EXPECT_TRUE(InState(plate, "Show")) << "a hurt creature keeps its plate";
}

TEST_F(CreatureNameplateTest, APlateHiddenAtDeathComesBackWhenTheCreatureIsRevived) {
    WildCreatureCharacter* wild = Wild("moss", 2);
    CreatureNameplate* plate = Plate(wild->transform(), true);
    EXPECT_FALSE(plate->crown->activeSelf());
    // 5000 damage against a base health of 1000 kills outright, and hideWhenDead then switches off
    // the whole plate object rather than playing the hide clip.
    wild->Health->TakeDamage(5000, nullptr, DamageType::DEFAULT);
    EXPECT_FALSE(plate->gameObject()->activeSelf());
    // The plate has to react to this change while its own object is inactive, so its way back
    // cannot depend on a per-frame update of that object.
    wild->Health->SetHealth(500);
    EXPECT_TRUE(plate->gameObject()->activeSelf());
}

}  // namespace
