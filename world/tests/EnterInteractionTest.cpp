/*
 * Pins down when a walk-in point begins and finishes an interaction for a player. The tests before
 * the last call the trigger handlers and SetInteractable by hand, which fixes the order of entries
 * and exits exactly; the last one moves the player and leaves the calls to the physics. A recorder
 * labelled "A" writes into the fixture's log, and the begin and finish counts taken from it add up
 * over a test. Two lists matter throughout: players in the area, and objects that are interacting.
 */
#include "world/interaction/EnterInteraction.h"

#include <gtest/gtest.h>

#include "InteractionFixture.h"
#include "LogCapture.h"
#include "engine/physics/Rigidbody.h"

namespace {

using Log = std::vector<std::string>;

class EnterInteractionTest : public InteractionFixture {
protected:
    // The count is a running total, so a second begin reads as 2 even after a finish in between.
    size_t Begins() const { return static_cast<size_t>(std::count(log.begin(), log.end(), "A begin")); }
    size_t Finishes() const { return static_cast<size_t>(std::count(log.begin(), log.end(), "A finish")); }
};

TEST_F(EnterInteractionTest, APlayerWithTwoCollidersFinishesWhenTheLastLeaves) {
    EnterInteraction* point = MakePoint();
    Record(point, "A");
    engine::Collider* foot = ChildCollider();
    point->OnTriggerEnter(playerCollider);
    point->OnTriggerEnter(foot);
    EXPECT_EQ(Begins(), 1u);
    // One of two colliders has left, so the player as a whole is still inside and stays listed.
    point->OnTriggerExit(playerCollider);
    EXPECT_EQ(Finishes(), 0u);
    EXPECT_TRUE(Lists(point->playersInArea, player->gameObject()));
    point->OnTriggerExit(foot);
    EXPECT_EQ(Finishes(), 1u);
    EXPECT_FALSE(Lists(point->playersInArea, player->gameObject()));
    EXPECT_TRUE(point->interactingObjects.empty());
}

TEST_F(EnterInteractionTest, EntriesOfTheFirstFramesAreHeldBackAndReplayedOnceAtTheThirdUpdate) {
    // Passing true leaves the point in its first updates, where entries are queued in
    // pendingEntries instead of beginning at once.
    EnterInteraction* point = MakePoint("Point", true);
    Record(point, "A");  // the point's first update
    point->OnTriggerEnter(playerCollider);
    point->OnTriggerEnter(ChildCollider());
    EXPECT_EQ(point->pendingEntries.size(), 1u) << "one entry per interactor";
    EXPECT_EQ(Begins(), 0u);
    Frames(1);  // second update
    EXPECT_EQ(Begins(), 0u);
    Frames(1);
    EXPECT_EQ(Begins(), 1u);
    EXPECT_TRUE(point->pendingEntries.empty());
    EXPECT_TRUE(Lists(point->interactingObjects, player->gameObject()));
}

TEST_F(EnterInteractionTest, APlayerWhoLeftDuringTheFirstFramesIsNotBegunByTheReplay) {
    EnterInteraction* point = MakePoint("Point", true);
    Record(point, "A");
    engine::Collider* foot = ChildCollider();
    point->OnTriggerEnter(playerCollider);
    point->OnTriggerEnter(foot);
    // The queued entry came from the collider that now leaves, so the replay has to fall back on
    // the foot.
    point->OnTriggerExit(playerCollider);
    Frames(2);
    EXPECT_EQ(Begins(), 1u) << "the foot is still inside: the replay uses it";
    point->OnTriggerExit(foot);
    EXPECT_EQ(Finishes(), 1u) << "and its exit finishes";

    EnterInteraction* other = MakePoint("Other", true);
    // The counts read the whole log, and the first point has already left a begin in it.
    log.clear();
    Record(other, "A");
    other->OnTriggerEnter(playerCollider);
    other->OnTriggerExit(playerCollider);
    Frames(3);
    EXPECT_EQ(Begins(), 0u);
    EXPECT_TRUE(other->interactingObjects.empty());
}

TEST_F(EnterInteractionTest, APlayerInsideBeginsWhenThePointBecomesInteractable) {
    EnterInteraction* point = MakePoint();
    Record(point, "A");
    point->SetInteractable(false);
    point->OnTriggerEnter(playerCollider);
    // Being in the area is tracked apart from interacting, and that is what lets the point begin
    // later without a new trigger entry.
    EXPECT_TRUE(Lists(point->playersInArea, player->gameObject()));
    EXPECT_EQ(Begins(), 0u);

    point->SetInteractable(true);
    EXPECT_EQ(Begins(), 1u);
    point->SetInteractable(false);
    EXPECT_EQ(Finishes(), 1u);
    point->SetInteractable(true);
    EXPECT_EQ(Begins(), 2u) << "begun again without moving";

    point->SetInteractable(false);
    // The exit arrives while the point is closed and must still take the player off the list, or
    // reopening would raise the count to 3.
    point->OnTriggerExit(playerCollider);
    point->SetInteractable(true);
    EXPECT_EQ(Begins(), 2u) << "a player who left is no longer in the area";
}

TEST_F(EnterInteractionTest, AFrozenPlayerIsNeitherListedNorBegun) {
    EnterInteraction* point = MakePoint();
    Record(point, "A");
    player->IsFrozen = true;
    point->OnTriggerEnter(playerCollider);
    EXPECT_TRUE(point->playersInArea.empty());
    EXPECT_EQ(Begins(), 0u);
    point->OnTriggerExit(playerCollider);

    player->IsFrozen = false;
    // Closed while the player enters unfrozen, so the player is listed but not begun; the freeze
    // then comes before the point opens.
    point->SetInteractable(false);
    point->OnTriggerEnter(playerCollider);
    player->IsFrozen = true;
    point->SetInteractable(true);
    EXPECT_TRUE(point->playersInArea.empty()) << "dropped when it may not interact";
    EXPECT_EQ(Begins(), 0u);
}

TEST_F(EnterInteractionTest, DebugLinesAreWrittenOnlyWhenAskedFor) {
    EnterInteraction* point = MakePoint("Well");
    {
        // The inner scope ends this capture before the second one starts, so the silent run and
        // the talking run are judged apart.
        engine::testing::LogCapture capture;
        point->OnTriggerEnter(playerCollider);
        point->OnTriggerExit(playerCollider);
        EXPECT_TRUE(capture.messages().empty());
    }
    point->showDebugMessages = true;
    engine::testing::LogCapture capture;
    point->OnTriggerEnter(playerCollider);
    point->OnTriggerExit(playerCollider);
    // The exit line reports True because it is written while the player still counts as
    // interacting, before the finish. Contains looks for each line alone, so the order is not
    // checked.
    for (const char* line : {"Player entered the trigger", "Player Entered Area @ Well", "Player Begin Interaction @ Well",
                             "Player exited the trigger (interacting players contains us = True)",
                             "Player Finish Interaction @ Well", "Player Exited Area @ Well"})
        EXPECT_TRUE(capture.Contains(engine::LogType::Log, line)) << line;
}

TEST_F(EnterInteractionTest, ThePhysicsTriggerBeginsAndFinishesAWalkingPlayer) {
    std::vector<std::string> calls;
    EnterInteraction* point = EnterInteraction::CreateAt(
        {10, 0, 0}, 1, [&](CharacterBase* c) { calls.push_back(c == player ? "begin" : "?"); },
        [&](CharacterBase*) { calls.push_back("finish"); });
    EXPECT_TRUE(point->GetComponent<engine::Rigidbody>()->isKinematic());
    auto* body = player->gameObject()->AddComponent<engine::Rigidbody>();
    body->set_isKinematic(true);
    // Carries the point past its first updates, in which entries are held back, before the player
    // moves in.
    Frames(4);
    player->transform()->set_position({10, 0, 0});
    Frames(2);
    // Comparing the whole list also catches a begin that fires twice.
    EXPECT_EQ(calls, (std::vector<std::string>{"begin"}));
    player->transform()->set_position({0, 0, 0});
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "finish"}));
}

}  // namespace
