// Trigger and collision reports: which pairs report, enter/stay/exit as colliders move, and the
// exits of colliders that are disabled, deactivated or destroyed while touching.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class TriggerTest : public PhysicsFixture {
protected:
    // A kinematic trigger zone of radius 1 at the origin and a player sphere far away.
    void SetUp() override {
        PhysicsFixture::SetUp();
        zone_ = At("zone", Vector3::zero);
        Sphere(zone_, 1.0f, true);
        Body(zone_, true);
        Logged(zone_);
        player_ = At("player", {5, 0, 0});
        playerCollider_ = Sphere(player_, 0.5f);
        Logged(player_);
    }
    GameObject* zone_ = nullptr;
    GameObject* player_ = nullptr;
    SphereCollider* playerCollider_ = nullptr;
};

TEST_F(TriggerTest, EnterStayExitFollowTheMoves) {
    Fixed();
    EXPECT_EQ(Take(), Events{});
    player_->transform()->set_position({1.4f, 0, 0});  // touching the trigger's edge counts
    Fixed();
    EXPECT_EQ(Take(), (Events{"zone enter player", "player enter zone"}));
    Fixed(2);
    EXPECT_EQ(Take(),
              (Events{"zone stay player", "player stay zone", "zone stay player", "player stay zone"}));
    player_->transform()->set_position({1.6f, 0, 0});
    Fixed();
    EXPECT_EQ(Take(), (Events{"zone exit player", "player exit zone"}));
    Fixed();
    EXPECT_EQ(Take(), Events{});
}

// Each physics message is passed over only for the behaviours whose class has no handler for
// that message: one override of several, or an override inherited from a base, keeps arriving.
class StayOnly : public MonoBehaviour {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerStay(Collider* other) override { log->push_back("stay-only stay " + other->name()); }
};
class InheritedStay : public StayOnly {};
class ExitOnly : public MonoBehaviour {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerExit(Collider* other) override { log->push_back("exit-only exit " + other->name()); }
};

TEST_F(TriggerTest, MessagesKeepReachingTheBehavioursThatHandleThem) {
    GameObject* probe = At("probe", {-5, 0, 0});
    Sphere(probe, 0.5f);
    Body(probe, true);
    probe->AddComponent<StayOnly>()->log = &events_;
    probe->AddComponent<InheritedStay>()->log = &events_;
    probe->AddComponent<ExitOnly>()->log = &events_;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        probe->transform()->set_position(Vector3::zero);
        Fixed();
        EXPECT_EQ(Take(), (Events{"zone enter probe"}));
        Fixed(2);
        EXPECT_EQ(Take(), (Events{"zone stay probe", "stay-only stay zone", "stay-only stay zone", "zone stay probe",
                                  "stay-only stay zone", "stay-only stay zone"}));
        probe->transform()->set_position({-5, 0, 0});
        Fixed();
        EXPECT_EQ(Take(), (Events{"zone exit probe", "exit-only exit zone"}));
    }
}

TEST_F(TriggerTest, ReportsReachDisabledBehavioursAndTheBodyOfAChildCollider) {
    // The player's collider moves to a child; the body (and the log) stay on the parent.
    Object::DestroyImmediate(playerCollider_);
    Body(player_, true);
    player_->GetComponent<ContactLog>()->set_enabled(false);
    GameObject* hand = At("hand", {5, 0, 0});
    hand->transform()->SetParent(player_->transform());
    Sphere(hand, 0.5f);
    player_->transform()->set_position(Vector3::zero);
    Fixed();
    EXPECT_EQ(Take(), (Events{"zone enter hand", "player enter zone"}));
}

TEST_F(TriggerTest, PairsNeedATriggerAndAMovingSide) {
    struct Case {
        const char* what;
        bool otherIsTrigger;
        int otherMover;  // 0 none, 1 kinematic body, 2 character controller
        bool zoneHasBody;
        bool reports;
    };
    const Case cases[] = {
        {"static trigger and static collider", false, 0, false, false},
        {"static trigger and kinematic body", false, 1, false, true},
        {"static trigger and character controller", false, 2, false, true},
        {"two kinematic triggers", true, 1, true, true},
        {"kinematic trigger and static trigger", true, 0, true, true},
        {"static trigger and static trigger", true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* zone = At("z", {100, 0, 0});
        Sphere(zone, 1.0f, true);
        if (c.zoneHasBody) Body(zone, true);
        Logged(zone);
        GameObject* other = At("o", {100, 0, 0});
        if (c.otherMover == 2) {
            other->AddComponent<CharacterController>()->set_isTrigger(c.otherIsTrigger);
        } else {
            Sphere(other, 0.5f, c.otherIsTrigger);
            if (c.otherMover == 1) Body(other, true);
        }
        Fixed();
        EXPECT_EQ(Take().size(), c.reports ? 1u : 0u);
        Object::DestroyImmediate(zone);
        Object::DestroyImmediate(other);
        Take();
    }
}

TEST_F(TriggerTest, IgnoredLayerPairsReportNothing) {
    player_->set_layer(9);
    Physics::IgnoreLayerCollision(0, 9);
    player_->transform()->set_position(Vector3::zero);
    Fixed();
    EXPECT_EQ(Take(), Events{});
    Physics::IgnoreLayerCollision(0, 9, false);
    Fixed();
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(TriggerTest, DisablingOrDeactivatingInsideReportsAnExitAtTheNextStep) {
    player_->transform()->set_position(Vector3::zero);
    Fixed();
    Take();
    // Off and on again within one frame (a teleport that ends where it began): no report.
    playerCollider_->set_enabled(false);
    playerCollider_->set_enabled(true);
    Fixed();
    EXPECT_EQ(Take(), (Events{"zone stay player", "player stay zone"}));

    playerCollider_->set_enabled(false);
    Fixed();
    EXPECT_EQ(Take(), (Events{"zone exit player", "player exit zone"}));
    playerCollider_->set_enabled(true);
    Fixed();
    EXPECT_EQ(Take(), (Events{"zone enter player", "player enter zone"}));

    player_->SetActive(false);
    Fixed();
    EXPECT_EQ(Take(), (Events{"zone exit player", "player exit zone"}));
    Fixed();
    EXPECT_EQ(Take(), Events{});
}

TEST_F(TriggerTest, DestroyingInsideReportsTheExitOnce) {
    player_->transform()->set_position(Vector3::zero);
    Fixed();
    Take();
    Object::Destroy(player_);
    Engine::Step(0.0f);  // the destroy happens at the end of this frame, with no fixed step
    EXPECT_EQ(Take(), (Events{"zone exit player", "player exit zone"}));
    Fixed(2);
    EXPECT_EQ(Take(), Events{});
}

// Colliders leaving and rejoining reshuffle the world's records: the pairs still come in instance
// id order, and a collider moved to another record is found, and dropped, where it now stands.
TEST_F(TriggerTest, PairsKeepTheirOrderAsCollidersLeaveAndRejoin) {
    std::vector<SphereCollider*> props;
    for (const char* name : {"a", "b", "c", "d"}) props.push_back(Sphere(At(name, {0.5f, 0, 0}), 0.5f));
    Fixed();
    EXPECT_EQ(Take(), (Events{"zone enter a", "zone enter b", "zone enter c", "zone enter d"}));
    Object::DestroyImmediate(props[0]->gameObject());
    props[1]->set_enabled(false);  // b rejoins behind c and d
    props[1]->set_enabled(true);
    Take();
    Fixed();
    EXPECT_EQ(Take(), (Events{"zone stay b", "zone stay c", "zone stay d"}));
    props[3]->transform()->set_position({10, 0, 0});
    Fixed();
    EXPECT_EQ(Take(), (Events{"zone exit d", "zone stay b", "zone stay c"}));
    EXPECT_EQ(Physics::OverlapSphere({10, 0, 0}, 0.1f), (std::vector<Collider*>{props[3]}));
    EXPECT_EQ(Physics::OverlapSphere({0.5f, 0, 0}, 0.1f),
              (std::vector<Collider*>{zone_->GetComponent<SphereCollider>(), props[1], props[2]}));
}

// Destroys the other collider's object from inside the enter report.
class Eater : public MonoBehaviour {
public:
    int exits = 0;
    void OnTriggerEnter(Collider* other) override { Object::DestroyImmediate(other->gameObject()); }
    void OnTriggerExit(Collider*) override { ++exits; }
};

TEST_F(TriggerTest, DestroyingFromACallbackEndsThePairSafely) {
    auto* eater = zone_->AddComponent<Eater>();
    GameObject* second = At("second", Vector3::zero);
    Sphere(second, 0.5f);
    player_->transform()->set_position(Vector3::zero);
    Fixed();
    // Each entering object is eaten by the zone's first callback; its other reports are dropped.
    EXPECT_EQ(eater->exits, 2);
    Fixed();
    EXPECT_EQ(eater->exits, 2);
    EXPECT_EQ(capture_.ErrorCount(), 0u);
}

TEST_F(TriggerTest, ExceptionsInReportsAreLoggedAndOthersStillRun) {
    class Thrower : public MonoBehaviour {
    public:
        void OnTriggerEnter(Collider*) override { throw std::runtime_error("boom"); }
    };
    zone_->AddComponent<Thrower>();
    player_->transform()->set_position(Vector3::zero);
    Fixed();
    EXPECT_EQ(Take(), (Events{"zone enter player", "player enter zone"}));
    EXPECT_TRUE(capture_.Contains(LogType::Exception, "boom"));
}

TEST_F(TriggerTest, CollisionsReportTheOtherSide) {
    GameObject* rock = At("rock", {50, 5, 0});
    Sphere(rock, 0.5f);
    Body(rock, false);
    Logged(rock);
    GameObject* floor = At("floor", {50, -0.5f, 0});
    Box(floor, {10, 1, 10});
    Logged(floor);
    Fixed(200);
    const Events events = Take();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 2),
              (Events{"rock hit floor", "floor hit rock"}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "rock hit floor"), 1);
    const Collision& c = rock->GetComponent<ContactLog>()->last;
    EXPECT_EQ(c.gameObject.get(), floor);
    EXPECT_EQ(c.rigidbody.get(), nullptr);
    ASSERT_EQ(c.contactCount(), 1);
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_LT(c.relativeVelocity.y, -1.0f);  // it was falling when it touched

    rock->GetComponent<Rigidbody>()->set_isKinematic(true);  // kinematic against static: no collision
    Fixed();
    EXPECT_EQ(Take(), (Events{"rock part floor", "floor part rock"}));
}

}  // namespace
}  // namespace physics_test
