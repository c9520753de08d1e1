/*
 * Covers how followers claim slots in the leader's formation, how the chosen formation is stored
 * and read back, and how the squad size label counts. Slot and formation choices go through
 * SaveStore, so the tests compare both the live objects and the saved values. A formation slot
 * names its follower while the follower caches its slot, and the two sides can differ after a
 * takeover.
 */
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "engine/ui/Graphic.h"
#include "foundation/save/SaveStore.h"

namespace {

using creatures_test::CreatureFixture;
using engine::LogType;

class SquadFormationTest : public CreatureFixture {
protected:
    static SquadFollower* Follower(const std::string& name, SquadFormation* leader) { return MakeFollower(name, leader); }
};

// Slots 0 to 2 are taken in order, so asking for slot 3 is out of range. The request logs an error
// and falls back to slot 0, whose holder is replaced.
TEST_F(SquadFormationTest, AFourthFollowerInThreeSlotsTakesSlotZeroFromTheFirst) {
    PlayerCharacter* player = MakePlayer(3);
    SquadFormation* leader = player->squad.get();
    std::vector<SquadFollower*> followers;
    for (int i = 0; i < 3; ++i) {
        followers.push_back(Follower("Helper" + std::to_string(i), leader));
        followers.back()->AssignSlot(i);
    }
    Slot* firstSlot = followers[0]->GetAssignedSlot();
    engine::testing::LogCapture log;

    SquadFollower* fourth = Follower("Helper3", leader);
    fourth->AssignSlot(3);

    EXPECT_EQ(log.Count(LogType::Error, "Tried to get slot 3 but there are only 3 slots available"), 1u);
    SquadFormation::Formation* formation = leader->GetCurrentFormation();
    EXPECT_EQ(formation->slots[0].assignedFollower.get(), fourth);
    // Who occupies a slot is therefore decided by assignedFollower in the formation. The cached
    // slot of a follower can name one that now belongs to another.
    EXPECT_EQ(followers[0]->GetAssignedSlot(), firstSlot) << "the displaced follower keeps its cached slot";
    EXPECT_EQ(fourth->transform()->position(), formation->slots[0].transform->position());
    EXPECT_EQ(formation->FindSlotOf(followers[2]), &formation->slots[2]);
}

// Here -1 asks for whichever slot is free. With the single slot taken the follower gets a null
// slot, and -1 is also what is stored.
TEST_F(SquadFormationTest, AFreeSlotRequestWhenAllAreTakenAssignsNothingAndStoresMinusOne) {
    PlayerCharacter* player = MakePlayer(1);
    SquadFollower* first = Follower("Helper0", player->squad.get());
    first->AssignSlot(0);
    SquadFollower* second = Follower("Helper1", player->squad.get());
    // A position far from the slot makes an unwanted move visible.
    second->transform()->set_position({9, 9, 9});

    second->AssignSlot(-1);

    EXPECT_EQ(player->squad->GetCurrentFormation()->slots[0].assignedFollower.get(), first);
    EXPECT_EQ(second->GetAssignedSlot(), nullptr);
    EXPECT_EQ(second->GetStoredPosition(), -1);
    EXPECT_EQ(SaveStore::Get<int>("helper", "squadFollow.pos", "0"), -1);
    EXPECT_EQ(second->transform()->position(), engine::Vector3(9, 9, 9)) << "not moved";
}

// The fallback happens on reading: the record keeps 4 while the getter returns 0.
TEST_F(SquadFormationTest, AStoredFormationPastTheEndFallsBackToTheFirst) {
    PlayerCharacter* player = MakePlayer(2);
    player->squad->SetFormationIndex(4);
    EXPECT_EQ(SaveStore::Get<int>("player", "squadLeader.formation", "0"), 4);
    EXPECT_EQ(player->squad->GetFormationIndex(), 0);
    EXPECT_EQ(player->squad->GetCurrentFormation(), &player->squad->formations[0]);
}

TEST_F(SquadFormationTest, TheFormationIndexFollowsEveryStoredChangeAndTheLeadersSaveType) {
    PlayerCharacter* player = MakePlayer(2);
    SquadFormation* squad = player->squad.get();
    // Two copies of the first formation make indexes 1 and 2 valid. Without them both would fall
    // back to 0 and the later checks could not tell the stored values apart.
    squad->formations.push_back(squad->formations[0]);
    squad->formations.push_back(squad->formations[0]);
    EXPECT_EQ(squad->GetFormationIndex(), 0);
    squad->SetFormationIndex(1);
    EXPECT_EQ(squad->GetFormationIndex(), 1);
    SaveStore::Set("player", "squadLeader.formation", 2);  // written by someone else (a save import)
    EXPECT_EQ(squad->GetFormationIndex(), 2);
    EXPECT_EQ(squad->GetCurrentFormation(), &squad->formations[2]);
    // The two records hold different values, 2 for "player" and 1 for "other", so the result shows
    // which one was read. It also rules out an index cached from the former type.
    SaveStore::Set("other", "squadLeader.formation", 1);
    player->type = "other";  // another save type reads its own record
    EXPECT_EQ(squad->GetFormationIndex(), 1);
}

// Two creatures over five slots read "2/5", though the last two slots still need 2 videos each.
TEST_F(SquadFormationTest, TheSizeLabelCountsLockedSlots) {
    Animal* a = MakeAnimal("a");
    Animal* b = MakeAnimal("b");
    SquadManager* squad = MakeSquad({a, b}, {{"s0"}, {"s1"}, {"s2"}, {"s3", false, 2}, {"s4", false, 2}});
    squad->currentSquad = {{0, "a"}, {1, "b"}};
    auto* display = engine::GameObject::Create("Size")->AddComponent<SquadAmountDisplay>();
    display->squadTXT = display->gameObject()->AddComponent<engine::Text>();

    // The label is read after one frame, which gives the new display time to fill it.
    Step(1, creatures_test::kFrame);

    EXPECT_EQ(display->squadTXT->text(), "2/5");
}

}  // namespace
