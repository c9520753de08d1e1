/*
 * Checks that a treasure pays its gems once, records that in the saved preferences under a key
 * made from its id, and removes its object when touched or, in a later run, as it wakes. A
 * separate test times the sweep and pause of a glint. Touches are simulated by calling
 * OnTriggerEnter directly, and removals are looked at one frame later.
 */
#include "world/loot/TreasureCollectable.h"

#include <gtest/gtest.h>

#include "InteractionFixture.h"
#include "foundation/save/SecurePrefs.h"
#include "progression/economy/Wallet.h"

namespace {

class TreasureCollectableTest : public InteractionFixture {
protected:
    void SetUp() override {
        InteractionFixture::SetUp();
        playerCollider->gameObject()->set_name("Collector");
    }
    GenericTreasureCollectable* Place(float id) {
        engine::GameObject* object = engine::GameObject::Create("Treasure");
        // Inactive while the fields are set, so the component wakes at SetActive(true) below with
        // its id in place and can find the saved flag for it.
        object->SetActive(false);
        auto* treasure = object->AddComponent<GenericTreasureCollectable>();
        treasure->id = id;
        treasure->treasureObject = engine::GameObject::Create("Gold");
        treasure->rewardCurrency = CurrencyReference("gems");
        treasure->rewardAmount = 3;
        object->SetActive(true);
        return treasure;
    }
    double Gems() const { return player->currencies->GetAmount(CurrencyReference("gems")); }
};

TEST_F(TreasureCollectableTest, ATreasureIsPaidOnceAndStaysGoneInTheNextRun) {
    GenericTreasureCollectable* treasure = Place(1234567);
    EXPECT_EQ(treasure->CollectedKey(), "Treasure.1234567.Collected");
    engine::Ref<engine::GameObject> gold(treasure->treasureObject.get());
    treasure->OnTriggerEnter(playerCollider);
    // Same frame, before the removal is checked: 3 gems and not 6 show that the second touch paid
    // nothing.
    treasure->OnTriggerEnter(playerCollider);
    EXPECT_EQ(Gems(), 3) << "paid once";
    EXPECT_EQ(SecurePrefs::GetInt("Treasure.1234567.Collected", 0), 1);
    Frames(1);
    EXPECT_FALSE(gold);

    GenericTreasureCollectable* again = Place(1234567);  // the scene of a later run
    engine::Ref<engine::GameObject> shown(again->treasureObject.get());
    Frames(1);
    EXPECT_FALSE(shown) << "removed when it woke";
}

TEST_F(TreasureCollectableTest, OnlyTheCollectorColliderTakesItAndDefaultIdsShareOneFlag) {
    GenericTreasureCollectable* treasure = Place(-1);
    EXPECT_EQ(treasure->CollectedKey(), "Treasure.-1.Collected");
    auto* other = engine::GameObject::Create("Rock")->AddComponent<engine::SphereCollider>();
    treasure->OnTriggerEnter(other);
    EXPECT_EQ(Gems(), 0);
    treasure->OnTriggerEnter(playerCollider);
    // A new treasure that nobody touched counts as collected, since it shares its key with the
    // first; two treasures pay separately only if their ids differ.
    EXPECT_TRUE(Place(-1)->IsCollected()) << "every treasure left at the default id";
}

TEST_F(TreasureCollectableTest, TheGlintSweepsThenPausesBetweenTheTwoDelaysInEitherOrder) {
    auto* glint = engine::GameObject::Create("Glint")->AddComponent<GlintController>();
    glint->glintObj = engine::GameObject::Create("Shine");
    glint->glintStart = engine::GameObject::Create("From")->transform();
    glint->glintEnd = engine::GameObject::Create("To")->transform();
    glint->glintEnd->set_position({8, 0, 0});
    glint->duration = 1;
    // Larger value first; the shorter pause is still 3 s, and the 23 frames of 0.125 s below,
    // 2.875 s, stay inside it.
    glint->delayTime = {5, 3};
    Frames(5);  // started, then half a second of sweep
    // One frame to start and four of 0.125 s give half of the 1 s sweep, x = 4 on the way from 0
    // to 8; the tolerance admits one frame, which moves x by 1.
    EXPECT_NEAR(glint->glintObj->transform()->position().x, 4, 1.01f);
    Frames(4);
    EXPECT_FLOAT_EQ(glint->glintObj->transform()->position().x, 8) << "at the end once the sweep is over";
    Frames(23);  // under three seconds of pause
    EXPECT_FLOAT_EQ(glint->glintObj->transform()->position().x, 8);
    Frames(18);  // past five seconds
    EXPECT_LT(glint->glintObj->transform()->position().x, 8) << "a new sweep began";
}

}  // namespace
