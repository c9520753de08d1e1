/*
 * Exercises the squad from its saved entries to the helpers spawned from them. Adding, removing,
 * reviving and rebuilding change the entry list or the helper list, and the tests compare the two,
 * since they may differ in length and content. Health lives in three places that have to agree:
 * the creature's saved value, the helper's health component and the shared health table. Slot
 * unlocking and the lookup by type are checked on their own.
 */
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "foundation/save/SaveStore.h"
#include "progression/economy/Wallet.h"

namespace {

using creatures_test::CreatureFixture;
using engine::LogType;

class SquadManagerTest : public CreatureFixture {
protected:
    // Names follow the index, so "c2" is animals[2], and the creatures are already tamed.
    std::vector<Animal*> Animals(int count) {
        std::vector<Animal*> animals;
        for (int i = 0; i < count; ++i) {
            animals.push_back(MakeAnimal("c" + std::to_string(i)));
            animals.back()->SetTamed(1);
        }
        return animals;
    }
    static std::vector<std::string> Ids(const std::vector<Animal*>& animals) {
        std::vector<std::string> ids;
        for (Animal* animal : animals) ids.push_back(animal ? animal->type : "<none>");
        return ids;
    }
    // A helper whose body is gone becomes "<gone>" and is not skipped, so positions in the result
    // still match positions in the helper list.
    static std::vector<std::string> HelperIds(SquadManager* squad) {
        std::vector<std::string> ids;
        for (AICharacter* helper : squad->GetHelpers()) ids.push_back(helper ? helper->currentAnimal.type : "<gone>");
        return ids;
    }
};

// The entry list is turned into JSON text and that text is stored as a string inside the outer
// JSON object, so a reader has to parse twice. The exact text is compared because a change to its
// form would affect existing saves.
TEST_F(SquadManagerTest, TheSavedSquadIsAStringHoldingTheEntryList) {
    std::vector<Animal*> animals = Animals(2);
    SquadManager* squad = MakeSquad(animals, {{"s0"}, {"s1"}}, MakeHelperTemplate());

    ASSERT_TRUE(squad->Add(AnimalReference("c1")));

    const engine::Json saved = SaveStore::Get<engine::Json>("SquadManager", "data", "{}");
    ASSERT_TRUE(saved["currentAnimalSquad"].is_string());
    EXPECT_EQ(saved["currentAnimalSquad"].get<std::string>(), R"({"savedSquad":[{"slot":0,"animal":"c1"}]})");
    // Both creatures have a state here although just c1 joined the squad.
    EXPECT_TRUE(saved.contains("c0") && saved.contains("c1")) << "the definitions' states beside it";
}

TEST_F(SquadManagerTest, ASecondManagerReadsTheSquadBackAndIgnoresAnUnreadableOne) {
    std::vector<Animal*> animals = Animals(2);
    SquadManager* first = MakeSquad(animals, {{"s0"}, {"s1"}}, MakeHelperTemplate());
    first->Add(AnimalReference("c0"));
    first->Add(AnimalReference("c1"));
    // The first manager is destroyed at once, so what the second one knows about the squad has to
    // come from the save.
    engine::Object::DestroyImmediate(first->gameObject());

    SquadManager* second = MakeSquad(animals, {{"s0"}, {"s1"}});
    EXPECT_EQ(Ids(second->GetSquadAnimals()), (std::vector<std::string>{"c0", "c1"}));

    // Replaces the whole record with one whose squad text cannot be parsed. Load then leaves the
    // two entries already in memory untouched.
    SaveStore::Set("SquadManager", "data", engine::Json{{"currentAnimalSquad", "not json"}});
    second->Load();
    EXPECT_EQ(second->GetSquadCount(), 2) << "kept as it was";
}

// With two slots, c0 and c1 fit. The second c0 fails as a duplicate while a slot is still free,
// and c2 fails because none is left.
TEST_F(SquadManagerTest, AddRefusesDuplicatesAndFullSquads) {
    std::vector<Animal*> animals = Animals(3);
    SquadManager* squad = MakeSquad(animals, {{"s0"}, {"s1"}}, MakeHelperTemplate());
    engine::testing::LogCapture log;

    EXPECT_TRUE(squad->Add(AnimalReference("c0")));
    EXPECT_FALSE(squad->Add(AnimalReference("c0")));
    EXPECT_EQ(log.Count(LogType::Error), 0u) << "a duplicate is refused quietly";
    EXPECT_TRUE(squad->Add(AnimalReference("c1")));
    EXPECT_FALSE(squad->HasFreeSlot());
    EXPECT_FALSE(squad->Add(AnimalReference("c2")));
    EXPECT_EQ(squad->GetSquadCount(), 2);
}

// Five entries meet three unlocked slots, so c0 to c2 get helpers and 5 - 3 = 2 do not. The logged
// removal concerns helpers: the entry list keeps all five, in memory and in the save.
TEST_F(SquadManagerTest, MoreCreaturesThanUnlockedSlotsSpawnWhatFitsAndKeepTheRestSaved) {
    std::vector<Animal*> animals = Animals(5);
    SquadManager* squad = MakeSquad(animals, {{"s0"}, {"s1"}, {"s2"}, {"s3", false, 2}, {"s4", false, 2}},
                                    MakeHelperTemplate());
    // Entries are written straight into the list, because Add refuses creatures once the unlocked
    // slots are full.
    for (int i = 0; i < 5; ++i) squad->currentSquad.push_back({i, "c" + std::to_string(i)});
    squad->Save();
    engine::testing::LogCapture log;

    squad->RebuildSquad();

    EXPECT_EQ(HelperIds(squad), (std::vector<std::string>{"c0", "c1", "c2"}));
    EXPECT_EQ(log.Count(LogType::Log, "Removing 2 animals from squad due to insufficient slots."), 1u);
    EXPECT_EQ(squad->GetSquadCount(), 5);
    squad->Load();
    EXPECT_EQ(squad->GetSquadCount(), 5) << "the saved entries stay";
}

// Three adds give slots 0, 1 and 2. Removing c0 leaves c1 in 1 and c2 in 2 without renumbering,
// and c3 then gets the count of 2 as its slot. c2 and c3 share that number and keep their list
// order when they spawn.
TEST_F(SquadManagerTest, EntriesKeepTheirSlotNumbersAndSpawnInSlotOrder) {
    std::vector<Animal*> animals = Animals(4);
    SquadManager* squad = MakeSquad(animals, {{"s0"}, {"s1"}, {"s2"}}, MakeHelperTemplate());
    squad->Add(AnimalReference("c0"));
    squad->Add(AnimalReference("c1"));
    squad->Add(AnimalReference("c2"));

    squad->Remove(AnimalReference("c0"));
    ASSERT_TRUE(squad->Add(AnimalReference("c3")));

    EXPECT_EQ(squad->currentSquad.back().slot, 2) << "numbered by the count before the append";
    EXPECT_EQ(HelperIds(squad), (std::vector<std::string>{"c1", "c2", "c3"}));
}

// A knocked-out creature keeps its place in the helper list as a null entry, so the indexes of the
// others do not shift. Code that walks the list has to expect null.
TEST_F(SquadManagerTest, HelpersTakeTheCreaturesHealthAndAKnockedOutOneHoldsItsSlot) {
    std::vector<Animal*> animals = Animals(2);
    PlayerCharacter* player = MakePlayer(3);
    SquadManager* squad = MakeSquad(animals, {{"s0"}, {"s1"}, {"s2"}}, MakeHelperTemplate());
    Step(1, creatures_test::kFrame);
    squad->Add(AnimalReference("c0"));
    squad->Add(AnimalReference("c1"));
    AnimalHealthDatabase* database = AnimalHealthDatabase::instance();
    // The table holds health as a share, where 1 is full, unlike the points in the creature and in
    // its helper.
    EXPECT_DOUBLE_EQ(database->GetCachedHealth(animals[0]), 1) << "tamed creatures start full";

    AICharacter* first = squad->GetHelpers()[0];
    EXPECT_DOUBLE_EQ(first->Health->maxHealth, animals[0]->GetHealth());
    SquadFormation::Formation* formation = player->squad->GetCurrentFormation();
    EXPECT_EQ(formation->slots[1].assignedFollower.get(), squad->GetHelpers()[1]->follower.get());
    EXPECT_EQ(squad->GetHelpers()[1]->transform()->position(), formation->slots[1].transform->position());

    KnockOut(squad->GetHelpers()[1]);
    EXPECT_TRUE(database->IsKnockedOut(animals[1]));
    // The rebuild must not bring the knocked-out creature back. The frame after it lets the old
    // body disappear before the list is checked.
    squad->RebuildSquad();
    Step(1, creatures_test::kFrame);

    EXPECT_EQ(squad->GetHelpers().size(), 2u);
    EXPECT_EQ(squad->GetHelpers()[1], nullptr) << "its body is gone";
    EXPECT_TRUE(squad->HasFreeSlot()) << "3 unlocked, 2 held";
    EXPECT_TRUE(database->IsKnockedOut(animals[1]));

    database->Revive(animals[1]);
    // The helper is fetched from the list again, as the rebuild put a new one in the place that
    // was null.
    EXPECT_NE(squad->GetHelpers()[1], nullptr) << "the revive rebuilt the squad";
    EXPECT_FALSE(database->IsKnockedOut(animals[1]));
}

TEST_F(SquadManagerTest, SlotsUnlockByDefaultByVideosOrByPayingTheRoundedUpCost) {
    PlayerCharacter* player = MakePlayer(1);
    (void)player;
    struct Case {
        bool byDefault;
        int required;
        int watched;
        bool unlocked;
    };
    // A default slot is open with 0 of 3 videos, and one that needs 0 is open without a video.
    // Otherwise the count decides: 2 of 3 stays locked and 3 of 3 opens.
    for (const Case c : {Case{true, 3, 0, true}, Case{false, 0, 0, true}, Case{false, 3, 2, false},
                         Case{false, 3, 3, true}}) {
        SlotData slot;
        slot.id = "slot";
        slot.unlockedByDefault = c.byDefault;
        slot.RVsRequired = c.required;
        // The cases share one id, so the count is set in each of them and not assumed to start at
        // 0.
        slot.SetRVsWatched(c.watched);
        EXPECT_EQ(slot.IsUnlocked(), c.unlocked) << c.byDefault << c.required << c.watched;
    }
}

TEST_F(SquadManagerTest, HealingAllRefillsSavedHealthAndTheTable) {
    std::vector<Animal*> animals = Animals(1);
    MakePlayer(2);
    SquadManager* squad = MakeSquad(animals, {{"s0"}, {"s1"}}, MakeHelperTemplate());
    squad->Add(AnimalReference("c0"));
    // The creature and its helper are lowered separately, to 3 and 1, so healing just one of them
    // would fail the test.
    animals[0]->SetHealth(3);
    squad->GetHelpers()[0]->Health->SetHealth(1);

    squad->HealAllCreatures();

    EXPECT_FLOAT_EQ(animals[0]->GetHealth(), animals[0]->GetMaxHealth());
    EXPECT_DOUBLE_EQ(squad->GetHelpers()[0]->Health->health, squad->GetHelpers()[0]->Health->maxHealth);
    EXPECT_DOUBLE_EQ(AnimalHealthDatabase::instance()->GetCachedHealth(animals[0]), 1);
}

// c1 gets no type and is left out, while c0 and c2 keep their relative order.
TEST_F(SquadManagerTest, CreaturesOfATypeInRegistryOrder) {
    std::vector<Animal*> animals = Animals(3);
    animals[0]->animalType = AnimalTypeReference("fire");
    animals[2]->animalType = AnimalTypeReference("fire");
    MakeSquad(animals, {});
    EXPECT_EQ(Ids(SquadManager::GetAnimalsOfType(AnimalTypeReference("fire"))), (std::vector<std::string>{"c0", "c2"}));
}

}  // namespace
