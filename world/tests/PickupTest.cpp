/*
 * Checks how a pickup is created, collected, expired, pooled and handed to a character, by what
 * reaches the player and whether the object stays active. The fixture makes a pickup factory
 * before each test, and the tests get their pickups from its static calls. Settle lets a new
 * pickup run a few frames, and then the trigger handlers of its interaction point are called by
 * hand, without moving a body. Time passes through Frames at 0.125 s a frame, so the frame counts
 * below stand for durations.
 */
#include "world/pickups/Pickup.h"
#include "world/pickups/PickupFactory.h"

#include <gtest/gtest.h>

#include "InteractionFixture.h"
#include "LogCapture.h"
#include "engine/physics/Rigidbody.h"
#include "production/inventory/ResourceStorage.h"
#include "progression/economy/Wallet.h"
#include "characters/items/Item.h"
#include "characters/items/ItemInventoryComponent.h"

namespace {

class PickupTest : public InteractionFixture {
protected:
    // The base fixture goes first because the world the factory is made in comes from it. The
    // extra frame lets the new factory start before a test asks it for a pickup.
    void SetUp() override {
        InteractionFixture::SetUp();
        MakePickupFactory();
        Frames(1);
    }
    // Started and past its point's first frames.
    template <class T>
    static T* Settle(T* pickup) {
        // Three frames are 0.375 s, so a pickup with an expiry of 1 s is still lying when this
        // returns and a test can still subscribe to its expiry.
        Frames(3);
        return pickup;
    }
    void WalkInto(Pickup* pickup) {
        // The cast is unchecked: these helpers hold only for a pickup whose point is an
        // EnterInteraction. Calling the handler directly makes the visit happen at once, without
        // waiting for a physics step.
        EnterInteraction* point = static_cast<EnterInteraction*>(pickup->interactionPoint.get());
        point->OnTriggerEnter(playerCollider);
    }
    // Must come between two WalkInto calls when a test wants the second one to count as a new
    // visit.
    void WalkOutOf(Pickup* pickup) {
        static_cast<EnterInteraction*>(pickup->interactionPoint.get())->OnTriggerExit(playerCollider);
    }
    double Money() const { return player->currencies->GetAmount(CurrencyReference("money")); }
    static engine::GameObject* Cube() { return MakeModel("Cube", 1); }
};

TEST_F(PickupTest, WalkingIntoACurrencyPickupPaysItOnceAndItGoesWhenTheFlightLands) {
    CurrencyPickup* coins = Settle(PickupFactory::CreateCurrencyPickup({3, 0, 0}, CurrencyReference("money"), 25, 0,
                                                                        PickupExpiryMode::DESTROY, false));
    ASSERT_NE(coins, nullptr);
    EXPECT_FALSE(coins->data.contains("expiry")) << "an expiry of 0 writes no key";
    WalkInto(coins);
    EXPECT_TRUE(coins->pickedUp);
    EXPECT_FALSE(coins->gameObject()->activeSelf()) << "hidden at once";
    EXPECT_EQ(Money(), 25);
    // This goes straight to the pickup, past its interaction point, so the pickup itself has to
    // refuse the repeat. The money stays 25 instead of becoming 50.
    coins->OnBeginCharacterInteraction(player);
    EXPECT_EQ(Money(), 25) << "collected only once";
    // Forty frames are 5 s, enough for the flight to land. The money was paid at the touch, and
    // letting go of the model is what waits for the landing.
    Frames(40);
    EXPECT_FALSE(coins->model) << "discarded when the flight landed";
}

TEST_F(PickupTest, ANonCollectiblePickupIsTakenAtOnceWhenItBecomesCollectible) {
    int collected = 0;
    // The callback adds 1 for the player and 100 for anyone else, so one comparison checks both
    // how often it ran and for whom.
    Pickup* pickup = Settle(PickupFactory::CreateGenericPickup(
        {0, 0, 0}, [&](CharacterBase* c) { collected += c == player ? 1 : 100; }, "", 0, PickupExpiryMode::DESTROY));
    // Has to be switched off before the player enters, or the entry itself would collect the
    // pickup.
    pickup->SetCollectible(false);
    WalkInto(pickup);
    EXPECT_EQ(collected, 0);
    pickup->SetCollectible(true);
    EXPECT_EQ(collected, 1) << "the player was standing inside";
    // A full new visit after the collection: the callback must not run a second time.
    WalkOutOf(pickup);
    WalkInto(pickup);
    EXPECT_EQ(collected, 1);
}

TEST_F(PickupTest, TheExpiryRunsOnlyWhenDescribedAndOnlyOnALyingPickup) {
    struct Case {
        const char* name;
        float expiry;
        PickupExpiryMode mode;
        bool collectFirst;
        bool expectExpired;
    };
    // An expiry of 0 means no timer. DO_NOTHING still raises the expiry event but leaves the
    // pickup lying, which is why the event and the removal are checked apart.
    const Case cases[] = {
        {"no expiry key", 0, PickupExpiryMode::DESTROY, false, false},
        {"destroyed", 1, PickupExpiryMode::DESTROY, false, true},
        {"left lying", 1, PickupExpiryMode::DO_NOTHING, false, true},
        {"collected before", 1, PickupExpiryMode::DESTROY, true, false},
    };
    for (const Case& c : cases) {
        int expired = 0;
        int collected = 0;
        Pickup* pickup = Settle(PickupFactory::CreateGenericPickup(
            {0, 0, 0}, [&](CharacterBase*) { ++collected; }, "", c.expiry, c.mode));
        pickup->onExpired.Subscribe([&] { ++expired; });
        // Collected about 0.4 s after creation, before the 1 s expiry is due, so the event must
        // stay silent although the time runs on.
        if (c.collectFirst) pickup->TryPickup(player);
        // With the three frames from Settle this makes 15 frames, or 1.875 s, well past the expiry
        // of 1 s.
        Frames(12);
        EXPECT_EQ(expired, c.expectExpired ? 1 : 0) << c.name;
        const bool discarded = !pickup->gameObject()->activeSelf();
        EXPECT_EQ(discarded, c.expectExpired && c.mode == PickupExpiryMode::DESTROY) << c.name;
        // The callbacks hold this turn's counters by reference, so a pickup that is still active
        // is put away before the counters go out of scope.
        if (!discarded) pickup->Discard();
    }
}

TEST_F(PickupTest, AnExpiredCurrencyPickupGoesToTheLocalPlayer) {
    CurrencyPickup* coins = PickupFactory::CreateCurrencyPickup({0, 0, 0}, CurrencyReference("money"), 7, 0.5f,
                                                                PickupExpiryMode::GIVE_TO_PLAYER, false);
    // The expiry of 0.5 s is four frames, so six are enough. Nobody walks in: the expiry alone
    // hands the coins over.
    Frames(6);
    EXPECT_TRUE(coins->pickedUp);
    EXPECT_EQ(Money(), 7);
}

TEST_F(PickupTest, APooledPickupHandedOutAgainForgetsItsEarlierExpiry) {
    int expired = 0;
    Pickup* first = PickupFactory::CreateGenericPickup({0, 0, 0}, nullptr, "", 1, PickupExpiryMode::DESTROY);
    first->onExpired.Subscribe([&] { ++expired; });
    first->Discard();
    Pickup* again = PickupFactory::CreateGenericPickup({0, 0, 0}, nullptr, "", 0, PickupExpiryMode::DESTROY);
    EXPECT_EQ(again, first) << "the pool hands the same copy out";
    // Twelve frames are 1.5 s, past the 1 s expiry of the first use. A timer left over from that
    // use would raise the event or put the reused copy away.
    Frames(12);
    EXPECT_EQ(expired, 0);
    EXPECT_TRUE(again->gameObject()->activeSelf());
}

TEST_F(PickupTest, AResourcePickupThatDoesNotFitKeepsTheRestUntilTheNextVisit) {
    // Of the 10 logs offered 4 fit and 6 stay in the pickup. Once the limit is 100, the next visit
    // takes those 6 and the total is 10.
    player->resourceInventory->SetLimit(woodRef, 4, false);
    ResourcePickup* logs = Settle(PickupFactory::CreateResourcePickup(Cube(), {0, 0, 0}, woodRef, 10, true, 0,
                                                                     PickupExpiryMode::DESTROY));
    WalkInto(logs);
    EXPECT_EQ(player->resourceInventory->GetAmount(woodRef), 4);
    EXPECT_EQ(logs->amount, 6);
    EXPECT_FALSE(logs->pickedUp);
    EXPECT_TRUE(logs->gameObject()->activeSelf());
    WalkOutOf(logs);

    player->resourceInventory->SetLimit(woodRef, 100, false);
    // The larger limit is followed by a new entry, since it is the entry that makes the pickup try
    // again.
    WalkInto(logs);
    EXPECT_EQ(player->resourceInventory->GetAmount(woodRef), 10);
    EXPECT_TRUE(logs->pickedUp);
    EXPECT_FALSE(logs->gameObject()->activeSelf());
}

TEST_F(PickupTest, ADescriptionWithKeysOfTheWrongTypeKeepsTheDefaultsAndLogsEachKeyOnce) {
    engine::testing::LogCapture errors;
    PickupFactory* factory = PickupFactory::instance();
    ASSERT_NE(factory, nullptr);
    // Text in place of a number, a number in place of a currency and null in place of a flag. The
    // expiryMode entry is also in the description but is not among the keys counted below.
    const engine::Json bad = engine::Json::parse(R"({"amount": "lots", "currency": 5, "expiryMode": "soon",
                                                     "showAmountOnPlayerPickup": null})");
    // The same description is used twice, so a count of one error per key shows that the second
    // pickup did not report it again.
    for (int i = 0; i < 2; ++i) {
        auto* coins = dynamic_cast<CurrencyPickup*>(
            PickupFactory::CreatePickup(factory->templatePickupCurrency.get(), {0, 0, 0}, bad, nullptr));
        ASSERT_NE(coins, nullptr);
        EXPECT_EQ(coins->amount, 0);
        EXPECT_FALSE(coins->showAmountOnPlayerPickup);
    }
    for (const char* key : {"CurrencyPickup.amount", "CurrencyPickup.currency", "CurrencyPickup.showAmountOnPlayerPickup"})
        EXPECT_EQ(errors.Count(engine::LogType::Error, key), 1u) << key;
}

TEST_F(PickupTest, TheBurstThrowsOutwardAndUpWithinItsRanges) {
    // The throw may differ from pickup to pickup, so twenty are sampled against the limits. The
    // speed over the ground is the length of x and z together, whatever the direction, and the
    // 1e-3 margin absorbs float rounding.
    for (int i = 0; i < 20; ++i) {
        Pickup* pickup = PickupFactory::CreateGenericPickup(Cube(), {0, 0, 0}, nullptr, "", 0, PickupExpiryMode::DESTROY);
        engine::Rigidbody* body = pickup->AddMeshColliderPhysics(2, 0, -1);
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic());
        const engine::Vector3 v = body->velocity();
        const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
        EXPECT_GE(horizontal, 4 - 1e-3f);
        EXPECT_LE(horizontal, 6 + 1e-3f);
        EXPECT_GE(v.y, 9 - 1e-3f);
        EXPECT_LE(v.y, 12 + 1e-3f);
        EXPECT_EQ(pickup->AddMeshColliderPhysics(2, 0, -1), nullptr) << "only once";
        // The next turn may be handed this same copy by the pool, and it must then accept the
        // physics anew, although a second call in the same use returns null.
        pickup->Discard();
    }
    engine::testing::LogCapture capture;
    // Made without the cube, so there is no model to build a mesh collider from: the call returns
    // null and logs an error.
    Pickup* bare = PickupFactory::CreateGenericPickup({0, 0, 0}, nullptr, "", 0, PickupExpiryMode::DESTROY);
    EXPECT_EQ(bare->AddMeshColliderPhysics(1, 1, -1), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogType::Error,
                                 "Can't add mesh collider physics to the pickup since there is no model set"));
}

TEST_F(PickupTest, ASphereBurstLiftsAPickupLyingOnTheGroundByItsRadius) {
    Pickup* pickup = PickupFactory::CreateGenericPickup({2, 0, 0}, nullptr, "", 0, PickupExpiryMode::DESTROY);
    ASSERT_NE(pickup->AddSphereColliderPhysics(0.5f, 0, 0, -1), nullptr);
    // Read with no frame in between, so the call itself does the lifting: a sphere of radius 0.5
    // centred at height 0 would be half in the ground.
    EXPECT_FLOAT_EQ(pickup->transform()->position().y, 0.5f);
}

TEST_F(PickupTest, ADroppedItemKeepsItsStateAndGoesIntoTheFirstFreeSlot) {
    engine::GameObject* host = engine::GameObject::Create("ItemDatabase");
    // Kept inactive until the list is filled, so that the database wakes with the gem already in
    // it.
    host->SetActive(false);
    auto* items = host->AddComponent<ItemDatabase>();
    auto* gem = engine::ScriptableObject::CreateInstance<Item>();
    gem->type = "gem";
    gem->name = "Gem";
    gem->value = 3;
    items->list.emplace_back(gem);
    host->SetActive(true);
    // The item template is put into the factory here and must be there before CreateItemPickup is
    // called.
    PickupFactory::instance()->templatePickupItem = PickupTemplate<ItemPickup>("ItemPickup");
    auto* collector = SpawnPlayerEntity("Collector", [](PlayerCharacterBase& p) { p.useItemInventoryModule = true; });

    Item* dropped = ItemDatabase::InstantiateById("gem");
    // Differs from the authored 3, so a copy that lost the saved state would show 3 instead of 9.
    dropped->value = 9;
    ItemPickup* pickup = PickupFactory::CreateItemPickup({0, 0, 0}, dropped, 0, PickupExpiryMode::DESTROY);
    ASSERT_NE(pickup, nullptr);
    ASSERT_TRUE(pickup->item);
    EXPECT_NE(pickup->item.get(), dropped) << "a copy made from the description";
    EXPECT_EQ(pickup->item->value, 9) << "with the dropped item's saved state";
    pickup->TryPickup(collector);
    ASSERT_TRUE(collector->itemInventory->GetAt(0));
    EXPECT_EQ(collector->itemInventory->GetAt(0)->value, 9);
}

TEST_F(PickupTest, APickupHandedToACharacterFliesToTheTargetBeforeItsCallbackRuns) {
    engine::Transform* hand = engine::GameObject::Create("Hand")->transform();
    hand->set_position({0, 0, 6});
    Pickup* hat = PickupFactory::CreateGenericPickup(Cube(), {0, 0, 0}, nullptr, "", 0, PickupExpiryMode::DESTROY);
    // Shows that MakeCollectibleAndPickup turns collecting on by itself. The pickup counts as
    // taken at once, while the callback waits for the flight to reach the hand.
    hat->SetCollectible(false);
    int done = 0;
    hat->MakeCollectibleAndPickup(player, hand, [&] { ++done; });
    EXPECT_TRUE(hat->pickedUp);
    EXPECT_EQ(done, 0);
    Frames(13);  // past the 1.5 s flight
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(hat->transform()->position().z, 6, 1e-3f);

    Pickup* plain = PickupFactory::CreateGenericPickup({0, 0, 0}, nullptr, "", 0, PickupExpiryMode::DESTROY);
    plain->MakeCollectibleAndPickup(player, [&] { ++done; });
    EXPECT_EQ(done, 2) << "without a target the callback runs at once";
}

}  // namespace
