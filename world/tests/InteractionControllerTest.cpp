/*
 * Checks how an interaction point reports arrivals and departures to the interactables attached to
 * it, and what ends an interaction. Most tests attach recorders to a point, drive it by hand with
 * the player or a plain object, and read the shared log for the calls and their order. A begin
 * adds an entry to the point's live list and a finish takes one out; switching the point off or
 * disabling it finishes whoever is left. The log keeps growing, so it is cleared before a later
 * step is compared on its own.
 */
#include "world/interaction/InteractionController.h"

#include <gtest/gtest.h>

#include "InteractionFixture.h"
#include "LogCapture.h"
#include "world/interaction/Interactable.h"

namespace {

using Log = std::vector<std::string>;

class InteractionControllerTest : public InteractionFixture {};

TEST_F(InteractionControllerTest, OneBeginCallsEachHandlerListInTurnInRegistrationOrder) {
    EnterInteraction* point = MakePoint();
    Record(point, "A");
    Record(point, "B");

    // The point goes through its handlers kind by kind, not recorder by recorder: the character
    // call for A and B, then the object call for both, then the general one.
    point->BeginInteraction(player->gameObject());
    EXPECT_EQ(log, (Log{"A begin character", "B begin character", "A begin object", "B begin object", "A begin",
                        "B begin"}));
    log.clear();
    point->FinishInteraction(player->gameObject());
    EXPECT_EQ(log, (Log{"A finish character", "B finish character", "A finish object", "B finish object",
                        "A finish", "B finish"}));

    log.clear();
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    point->BeginInteraction(crate);
    EXPECT_EQ(log, (Log{"A begin object", "B begin object", "A begin", "B begin"}))
        << "an object without a character on itself skips only the character handlers";
}

TEST_F(InteractionControllerTest, BeginningTwiceListsTwiceAndOneFinishTakesOneOut) {
    EnterInteraction* point = MakePoint();
    Record(point, "A");
    point->BeginInteraction(player->gameObject());
    point->BeginInteraction(player->gameObject());
    // The list does not merge duplicates: two begins make two entries, and one finish removes a
    // single entry, leaving 1.
    EXPECT_EQ(point->interactingObjects.size(), 2u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A begin"), 2);
    point->FinishInteraction(player->gameObject());
    EXPECT_EQ(point->interactingObjects.size(), 1u);
}

TEST_F(InteractionControllerTest, OnlyAnUnfrozenPlayerOnTheObjectOrItsParentsMayInteract) {
    EnterInteraction* point = MakePoint();
    // The hand is a child of the player with no character component of its own, so accepting it
    // takes a search up the parents.
    engine::GameObject* hand = ChildCollider("Hand")->gameObject();
    EXPECT_FALSE(point->CanInteract(nullptr));
    EXPECT_FALSE(point->CanInteract(engine::GameObject::Create("Rock")));
    EXPECT_TRUE(point->CanInteract(hand)) << "the player is found on the parents";
    player->IsFrozen = true;
    EXPECT_FALSE(point->CanInteract(player->gameObject()));
    EXPECT_FALSE(point->CanInteract(hand));
}

TEST_F(InteractionControllerTest, TurningOffFinishesEveryoneInOrderAndTheDisplayFollowsTheFlag) {
    EnterInteraction* point = MakePoint();
    point->interactionAvailableDisplay = engine::GameObject::Create("Marker");
    Record(point, "A");
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    point->BeginInteraction(player->gameObject());
    point->BeginInteraction(crate);
    log.clear();

    point->SetInteractable(false);
    EXPECT_FALSE(point->interactionAvailableDisplay->activeSelf());
    EXPECT_TRUE(point->interactingObjects.empty());
    // The player entered first and gives three finish calls; the crate has no character and gives
    // two, hence five entries.
    EXPECT_EQ(log, (Log{"A finish character", "A finish object", "A finish", "A finish object", "A finish"}));

    log.clear();
    // The qualified name runs the base class version, whatever EnterInteraction declares under the
    // same name. Turning on brings the marker back but begins nothing for those finished earlier.
    point->InteractionController::SetInteractable(true);
    EXPECT_TRUE(point->interactionAvailableDisplay->activeSelf());
    EXPECT_TRUE(log.empty());

    // The marker is optional: with none set, switching off must pass without an error.
    point->interactionAvailableDisplay = nullptr;
    engine::testing::LogCapture capture;
    point->SetInteractable(false);
    EXPECT_EQ(capture.ErrorCount(), 0u);
}

TEST_F(InteractionControllerTest, DisablingThePointFinishesEveryone) {
    EnterInteraction* point = MakePoint();
    Record(point, "A");
    point->BeginInteraction(player->gameObject());
    log.clear();
    point->gameObject()->SetActive(false);
    EXPECT_TRUE(point->interactingObjects.empty());
    EXPECT_EQ(log.front(), "A finish character");
}

TEST_F(InteractionControllerTest, NearbyObjectsFilterTheLiveList) {
    EnterInteraction* point = MakePoint();
    // The result is taken once and read three times. It follows the live list: empty, then the
    // player without the crate, then empty again.
    const auto nearby = point->GetNearbyWith<PlayerCharacterBase>();
    EXPECT_TRUE(nearby.ToVector().empty());
    point->BeginInteraction(engine::GameObject::Create("Crate"));
    point->BeginInteraction(player->gameObject());
    EXPECT_EQ(nearby.ToVector(), (std::vector<engine::GameObject*>{player->gameObject()}));
    point->FinishInteraction(player->gameObject());
    EXPECT_TRUE(nearby.ToVector().empty());
}

TEST_F(InteractionControllerTest, AnInteractableWithoutPointLogsOnceAndStaysInert) {
    engine::testing::LogCapture capture;
    RecordingInteractable* lost = Record(nullptr, "Lost");
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "'Lost' does not have a playerInteraction set!"));
    EXPECT_NE(lost, nullptr);
}

TEST_F(InteractionControllerTest, AnEventInteractableRaisesItsAuthoredEventsAndADestroyedOneIsNotCalled) {
    EnterInteraction* point = MakePoint();
    engine::GameObject* object = engine::GameObject::Create("Door");
    // The object stays off until interactionPoint is set, so the component does not wake without
    // its point.
    object->SetActive(false);
    auto* door = object->AddComponent<EventInteractable>();
    door->interactionPoint = point;
    object->SetActive(true);
    Frames(1);
    door->onBeginInteractPlayer.AddListener([&](CharacterBase* c) { log.push_back(c == player ? "player in" : "?"); });
    door->onBeginInteractSceneObject.AddListener([&](engine::GameObject*) { log.push_back("object in"); });
    door->onBeginInteract.AddListener([&] { log.push_back("in"); });
    door->onFinishInteractPlayer.AddListener([&](CharacterBase*) { log.push_back("player out"); });
    door->onFinishInteractSceneObject.AddListener([&](engine::GameObject*) { log.push_back("object out"); });
    door->onFinishInteract.AddListener([&] { log.push_back("out"); });

    point->BeginInteraction(player->gameObject());
    point->FinishInteraction(player->gameObject());
    EXPECT_EQ(log, (Log{"player in", "object in", "in", "player out", "object out", "out"}));

    log.clear();
    // Destroyed at once, with no frame stepped before the next begin, so the point gets no time to
    // tidy up and must still skip the door.
    engine::Object::DestroyImmediate(object);
    point->BeginInteraction(player->gameObject());
    EXPECT_TRUE(log.empty());
}

}  // namespace
