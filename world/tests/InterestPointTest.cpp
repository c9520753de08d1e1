/*
 * Checks what a point in the world does when the collector volume enters and leaves it: showing
 * its screen and marker, playing a sound, ending the arrow that leads to it, or being used up.
 * Points and volumes are built in code, and MoveTo sets a volume's position and steps a frame so
 * the trigger can react. What must outlast a point is kept in stored flags, keyed by the point's
 * name for the arrow and by its id for a used multiplier point.
 */
#include <gtest/gtest.h>

#include <string>

#include "Collector.h"
#include "LogCapture.h"
#include "ads/boosts/CoinMultiplierPopup.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/tests/ScreenFixture.h"
#include "progression/onboarding/UIScreenSpaceOnboarding.h"
#include "world/interest/InterestPoint.h"

namespace {

using engine::GameObject;
using engine::Vector3;

const Vector3 kInterestPointAway{0, 0, -30};

class InterestPointTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Gives the WorldInteract sound the clip splash, which a test then counts through
        // OneShots.
        MakeSoundManager({{"WorldInteract", "splash"}});
    }

    // A kinematic volume under the given name, away from every point.
    static GameObject* Volume(const std::string& name) {
        GameObject* volume = AddCollector(nullptr, name.c_str());
        volume->transform()->set_position(kInterestPointAway);
        return volume;
    }
    // The configure callback runs while the object is off, so fields, id and position are in place
    // before the point wakes. The box is 2 units a side and reaches 1 unit each way: a point at x
    // = 4 covers 3 to 5.
    template <class T = InterestPoint>
    static T* MakePoint(const std::string& name, const std::function<void(T*)>& configure = {}) {
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->set_isTrigger(true);
        box->set_size({2, 2, 2});
        T* point = object->AddComponent<T>();
        if (configure) configure(point);
        object->SetActive(true);
        return point;
    }
    static void MoveTo(GameObject* volume, Vector3 position) {
        volume->transform()->set_position(position);
        Frames(1);
    }
};

TEST_F(InterestPointTest, OnlyTheCollectorOpensThePointAndLeavingHidesTheScreenButNotTheMarker) {
    UIPanel* screen = MakeScreen("Info");
    GameObject* marker = GameObject::Create("Marker");
    InterestPoint* point = MakePoint("Well", std::function<void(InterestPoint*)>([&](InterestPoint* p) {
        p->intrestUI = marker;
        p->intrestBaseScreen = screen;
    }));
    EXPECT_FALSE(marker->activeSelf()) << "the marker starts hidden";

    // This volume differs from the collector only in its name, so it shows that entering is not
    // enough to open a point.
    GameObject* other = Volume("Companion");
    MoveTo(other, Vector3::zero);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(screen->IsShowing());
    EXPECT_EQ(InterestPoint::lastInterestPointInteracted.get(), nullptr);

    GameObject* collector = Volume("Collector");
    // The second visit shows that the first does not use the point up. The sound count runs on
    // over both, so it equals the visit number, 1 and then 2.
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        MoveTo(collector, Vector3::zero);
        EXPECT_TRUE(marker->activeSelf());
        EXPECT_TRUE(screen->IsShowing());
        EXPECT_EQ(OneShots("splash"), visit) << "the world sound plays on every entry";
        EXPECT_EQ(InterestPoint::lastInterestPointInteracted.get(), point);
        MoveTo(collector, kInterestPointAway);
        FinishClip();
        EXPECT_FALSE(screen->IsShowing());
        EXPECT_TRUE(marker->activeSelf()) << "leaving keeps the marker";
    }
    MoveTo(other, kInterestPointAway);
    EXPECT_FALSE(point->onboardWithArrow);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Well.ArrowOnboarded")) << "a point without the arrow keeps no flag";
}

TEST_F(InterestPointTest, TheArrowPointsAtAPointUntilItsFirstVisit) {
    auto* arrow = MakeScreen<UIScreenSpaceOnboarding>("Arrow");
    MakePoint("Pier", std::function<void(InterestPoint*)>([](InterestPoint* p) {
        p->onboardWithArrow = true;
        p->transform()->set_position({4, 0, 4});
    }));
    Frames(1);
    EXPECT_TRUE(arrow->following);
    EXPECT_EQ(arrow->followedPoint, (Vector3{4, 0, 4}));

    GameObject* collector = Volume("Collector");
    MoveTo(collector, {4, 0, 4});
    EXPECT_FALSE(arrow->following);
    EXPECT_FALSE(arrow->IsShowing());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Pier.ArrowOnboarded", 0), 1);

    // The next run: a point of the same name is onboarded already.
    auto* again = MakePoint("Pier", std::function<void(InterestPoint*)>([](InterestPoint* p) { p->onboardWithArrow = true; }));
    // Nothing is moved onto this second point; the flag stored under the name Pier is enough to
    // keep the arrow off.
    Frames(1);
    EXPECT_TRUE(again->IsArrowOnboarded());
    EXPECT_FALSE(arrow->following);
}

TEST_F(InterestPointTest, AMultiplierPointOpensTheCoinOfferOnceAndIsGoneForGood) {
    auto* offer = MakeScreen<CoinMultiplierPopup>("Multiplier");
    // Held by Ref, not by raw pointer, because the point removes itself when used and the Ref can
    // then be tested for that.
    engine::Ref<MultiplierInterestPoint> first = MakePoint<MultiplierInterestPoint>("Chest");
    engine::Ref<MultiplierInterestPoint> twin = MakePoint<MultiplierInterestPoint>(
        "Twin", [](MultiplierInterestPoint* p) { p->transform()->set_position({10, 0, 0}); });
    Frames(1);
    EXPECT_EQ(first->intrestBaseScreen.get(), offer) << "the coin offer is the point's screen";

    GameObject* collector = Volume("Collector");
    MoveTo(collector, Vector3::zero);
    EXPECT_TRUE(offer->IsShowing());
    EXPECT_FALSE(first) << "the used point removes itself";
    EXPECT_EQ(SecurePrefs::GetInt("MultiplierInterestPoint_-1_Used", 0), 1);

    // Points that keep the default id share the flag; a used point is gone as soon as it wakes.
    MoveTo(collector, {10, 0, 0});
    // The twin shares id -1 and with it the used flag, yet it was awake before the flag was set,
    // so it stays.
    EXPECT_TRUE(twin);
    GameObject* marker = GameObject::Create("Marker");
    engine::Ref<MultiplierInterestPoint> later = MakePoint<MultiplierInterestPoint>(
        "Later", [&](MultiplierInterestPoint* p) { p->intrestUI = marker; });
    EXPECT_TRUE(marker->activeSelf()) << "the multiplier point keeps its marker as authored";
    Frames(1);
    EXPECT_FALSE(later);

    // The id is made before the point wakes, so the point has a key of its own and not the -1 key
    // stored above.
    MultiplierInterestPoint* numbered = MakePoint<MultiplierInterestPoint>("Numbered", [](MultiplierInterestPoint* p) {
        p->GenerateId();
    });
    EXPECT_GE(numbered->id, 10000.0f);
    EXPECT_LT(numbered->id, 9999999.0f);
    EXPECT_FALSE(numbered->IsUsed());
    // The id is compared as a float above, but its key holds a plain whole number.
    EXPECT_EQ(MultiplierInterestPoint::UsedKey(123456), "MultiplierInterestPoint_123456_Used");
}

}  // namespace
