/*
 * Pins down how characters' sensors and stations pair up: who is listed as a user, who is active,
 * what waits and what starts next. The tests call the sensor's trigger callbacks directly with a
 * station's collider, so the order of events is exact and no physics step is involved. Begin and
 * end handlers write to a shared log, and comparing the whole log checks order as well as count. A
 * station has one active user among its listed users, and a sensor has one current station and a
 * queue.
 */
#include "world/interaction/ActionStation.h"

#include <gtest/gtest.h>

#include "InteractionFixture.h"
#include "world/interaction/ActionSensor.h"

namespace {

using Log = std::vector<std::string>;

class ActionStationTest : public InteractionFixture {
protected:
    // A character with a sensor supporting the actions.
    CharacterBase* Worker(const std::string& id, std::vector<StationAction> supported = {StationAction::HARVEST}) {
        // The name is passed twice so that `type`, which the handlers log, reads as the
        // character's name.
        auto* character = SpawnEntity<CharacterBase>(id, id);
        character->gameObject()->AddComponent<ActionSensor>()->supportedActions = std::move(supported);
        return character;
    }
    // A station on its own object with a trigger collider; begins and ends are logged by name.
    ActionStation* Station(const std::string& name, StationAction what = StationAction::HARVEST) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->AddComponent<engine::SphereCollider>()->set_isTrigger(true);
        auto* station = object->AddComponent<ActionStation>();
        // The last argument makes a station continuous; it is false here, so staying inside the
        // trigger does not start it.
        station->SetAction(what, CharacterAnimator::Type::AXE_CHOP, false)
            ->AddBeginEndHandlers([this, name](CharacterBase* c) { log.push_back(c->type + " begins " + name); },
                                  [this, name](CharacterBase* c) { log.push_back(c->type + " ends " + name); });
        return station;
    }
    static engine::Collider* Volume(ActionStation* station) { return station->GetComponent<engine::Collider>(); }
    static void Enter(CharacterBase* c, ActionStation* s) { c->actions->OnTriggerEnter(Volume(s)); }
    static void Leave(CharacterBase* c, ActionStation* s) { c->actions->OnTriggerExit(Volume(s)); }
};

TEST_F(ActionStationTest, ASecondStationWaitsInTheQueueUntilTheFirstIsLeft) {
    CharacterBase* ann = Worker("ann");
    ActionStation* tree = Station("tree");
    ActionStation* rock = Station("rock");
    Enter(ann, tree);
    Enter(ann, rock);
    EXPECT_EQ(ann->actions->currentStation.get(), tree);
    EXPECT_TRUE(ann->actions->IsQueued(rock));
    EXPECT_EQ(ann->actions->CurrentAction(), StationAction::HARVEST);

    // One exit does both steps: tree ends first, then rock is taken from the queue and begins
    // without being entered again.
    Leave(ann, tree);
    EXPECT_EQ(log, (Log{"ann begins tree", "ann ends tree", "ann begins rock"}));
    EXPECT_EQ(ann->actions->currentStation.get(), rock);
    EXPECT_FALSE(ann->actions->IsQueued(rock));
    EXPECT_FALSE(tree->IsUser(ann));
}

TEST_F(ActionStationTest, AStationInUseIsOfferedToTheNextUserWhenTheFirstLeaves) {
    CharacterBase* ann = Worker("ann");
    CharacterBase* bob = Worker("bob");
    ActionStation* tree = Station("tree");
    Enter(ann, tree);
    Enter(bob, tree);
    EXPECT_TRUE(tree->IsUser(bob));
    // Bob waits in the station's list of users, not in his own queue, because his sensor has no
    // current station.
    EXPECT_TRUE(bob->actions->queue.empty()) << "a free sensor queues nothing";
    EXPECT_EQ(bob->actions->currentStation.get(), nullptr);

    // Ann's exit frees the station, which then begins with Bob although he has not moved.
    Leave(ann, tree);
    EXPECT_EQ(log, (Log{"ann begins tree", "ann ends tree", "bob begins tree"}));
    EXPECT_EQ(tree->GetActiveUser(), bob);
}

TEST_F(ActionStationTest, WhoMayJoinDependsOnTheSupportedActionsAndTheUseCheck) {
    CharacterBase* idle = Worker("idle", {});
    // The empty list of supported actions rules out harvest but not NONE, so the same character is
    // refused by the tree and accepted by the bench.
    ActionStation* anything = Station("bench", StationAction::NONE);
    ActionStation* tree = Station("tree");
    Enter(idle, tree);
    EXPECT_FALSE(tree->IsUser(idle)) << "harvest is not supported";
    Enter(idle, anything);
    EXPECT_EQ(anything->GetActiveUser(), idle) << "NONE is open to any sensor";

    CharacterBase* ann = Worker("ann");
    // The use check decides whether a character is listed at all, unlike the begin check in the
    // next test, which refuses only the start.
    ActionStation* locked = Station("locked")->SetAllowUseCheck([](CharacterBase*) { return false; });
    Enter(ann, locked);
    EXPECT_FALSE(locked->IsUser(ann));
    // The single entry is the bench's begin; neither refused station logged anything.
    EXPECT_TRUE(log.size() == 1u);
}

TEST_F(ActionStationTest, ABeginRefusedByTheCheckWaitsInABusySensorsQueue) {
    CharacterBase* ann = Worker("ann");
    ActionStation* tree = Station("tree");
    bool open = false;
    ActionStation* gate = Station("gate")->SetAllowBeginCheck([&](CharacterBase*) { return open; });
    Enter(ann, gate);
    EXPECT_TRUE(gate->IsUser(ann)) << "listed even though the begin was refused";
    EXPECT_EQ(ann->actions->currentStation.get(), nullptr);
    Enter(ann, gate);
    EXPECT_TRUE(log.empty()) << "entering again changes nothing";

    Enter(ann, tree);
    // Ann is still listed at the gate, and entering while listed has no effect, so she has to
    // leave before the second entry can count. This time her sensor is busy with the tree, and the
    // refused gate goes into its queue.
    Leave(ann, gate);
    Enter(ann, gate);
    EXPECT_TRUE(ann->actions->IsQueued(gate));
    // Opening the gate starts nothing by itself; the queue is tried again when the tree ends.
    open = true;
    Leave(ann, tree);
    EXPECT_EQ(ann->actions->currentStation.get(), gate) << "tried again when the current station ended";
}

TEST_F(ActionStationTest, AnActivatedStationWaitsForAReentryOrAnOffer) {
    CharacterBase* ann = Worker("ann");
    ActionStation* tile = Station("tile");
    tile->SetActive(false);
    Enter(ann, tile);
    // Activating does not look for characters already standing inside, so Ann has to leave and
    // enter again before she becomes the active user.
    tile->Activate();
    EXPECT_EQ(tile->GetActiveUser(), nullptr);
    Leave(ann, tile);
    Enter(ann, tile);
    EXPECT_EQ(tile->GetActiveUser(), ann);
}

TEST_F(ActionStationTest, DeactivatingEndsEveryListedUserOnce) {
    CharacterBase* ann = Worker("ann");
    CharacterBase* bob = Worker("bob");
    ActionStation* tree = Station("tree");
    Enter(ann, tree);
    Enter(bob, tree);
    // Drops Ann's begin so that the comparison covers only what deactivation causes.
    log.clear();
    tree->SetActive(false);
    // Bob was listed but never began, yet his end handler runs too. End handlers must therefore
    // cope with a user who had no begin.
    EXPECT_EQ(log, (Log{"ann ends tree", "bob ends tree"}));
    EXPECT_EQ(ann->actions->currentStation.get(), nullptr);
    EXPECT_EQ(tree->GetActiveUser(), nullptr);
}

TEST_F(ActionStationTest, ABeginHandlerThatDeactivatesTheStationRefusesTheBegin) {
    CharacterBase* ann = Worker("ann");
    ActionStation* once = Station("once");
    // Handlers add up: the logging pair from Station stays in place and runs as well, and a null
    // end handler is accepted.
    once->AddBeginEndHandlers([once](CharacterBase*) { once->SetActive(false); }, nullptr);
    Enter(ann, once);
    EXPECT_EQ(ann->actions->currentStation.get(), nullptr);
    EXPECT_EQ(once->GetActiveUser(), nullptr);
    // The begin was already logged when the station switched itself off, so one matching end
    // follows even though the sensor never keeps the station as current.
    EXPECT_EQ(log, (Log{"ann begins once", "ann ends once"}));
}

TEST_F(ActionStationTest, HitsOfTheUsersAnimationReachTheCurrentStation) {
    CharacterBase* ann = Worker("ann");
    ActionStation* tree = Station("tree");
    int hits = 0;
    // A hit credited to any other character would add 100, so the totals below show a wrong user
    // as well as a wrong count.
    tree->SetAnimationHitHandler([&](CharacterBase* c) { hits += c == ann ? 1 : 100; });
    auto* animation = ann->gameObject()->AddComponent<CharacterAnimator>();
    ann->animation = animation;
    // The animator is added after the sensor, so the change is announced by hand before any hit is
    // sent.
    ann->onSetAnimation.Raise();
    animation->OnAnimationEventHit();
    EXPECT_EQ(hits, 0) << "no current station";
    Enter(ann, tree);
    animation->OnAnimationEventHit();
    animation->OnAnimationEventHit();
    EXPECT_EQ(hits, 2);
    Leave(ann, tree);
    // After the exit the animator still sends hits, but no station receives them, so the total
    // stays at 2.
    animation->OnAnimationEventHit();
    EXPECT_EQ(hits, 2);
}

TEST_F(ActionStationTest, AContinuousStationTakesAStayingCharacterOnceTheCheckAccepts) {
    CharacterBase* ann = Worker("ann");
    bool ready = false;
    ActionStation* pad = Station("pad");
    // Replaces the action set by Station; the true makes this pad continuous, while `plain` keeps
    // the default and serves as the contrast.
    pad->SetAction(StationAction::HARVEST, CharacterAnimator::Type::IDLE, true)
        ->SetAllowUseCheck([&](CharacterBase*) { return ready; });
    ActionStation* plain = Station("plain")->SetAllowUseCheck([&](CharacterBase*) { return ready; });
    Enter(ann, pad);
    Enter(ann, plain);
    // Staying asks the use check again, and it still refuses, so nothing begins.
    ann->actions->OnTriggerStay(Volume(pad));
    EXPECT_EQ(ann->actions->currentStation.get(), nullptr);
    ready = true;
    // The plain station is tried first, while the sensor is still free, so the null result cannot
    // be put down to the pad already being current.
    ann->actions->OnTriggerStay(Volume(plain));
    EXPECT_EQ(ann->actions->currentStation.get(), nullptr) << "only continuous stations take stays";
    ann->actions->OnTriggerStay(Volume(pad));
    EXPECT_EQ(ann->actions->currentStation.get(), pad);
}

}  // namespace
