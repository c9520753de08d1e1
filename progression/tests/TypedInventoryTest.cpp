/*
 * Tests an inventory that keeps two sets of stacks: the real contents, which change at once, and
 * the displayed contents, which catch up as flying models land. The test double records each
 * flight instead of animating it, so a test can stop between "added" and "arrived" and compare the
 * two. A counting entity shows when the owner is saved. Together they check limits, removals,
 * transfers, the saved form and the order of events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EconomyFixture.h"
#include "engine/core/GameObject.h"
#include "progression/inventory/TypedInventory.h"

namespace {

using Stack = std::shared_ptr<CurrencyAmountStack>;

// An inventory whose model flights the test lands by hand.
class TestInventory : public Vanto::Core::TypedInventory<Currency, CurrencyReference, CurrencyAmountStack> {
public:
    struct Flight {
        double models;
        Action onComplete, onEach;
        FlightCallbackTiming timing;
        bool showModels;
    };
    void FlyModels(StackPtr stack, engine::Transform*, engine::Transform*, bool, Action onComplete,
                   Action onEach, FlightCallbackTiming timing, bool showModels) override {
        // The amount is copied as a number, so the record keeps what the flight was asked to carry
        // even if the stack changes later. The callbacks are kept unrun until the test calls them.
        flights.push_back({stack->Amount(), std::move(onComplete), std::move(onEach), timing, showModels});
    }
    // Stands for that many models arriving. It does not finish the flight; the test runs
    // onComplete itself when it wants that.
    void Land(size_t flight, int models) {
        for (int i = 0; i < models; ++i) flights[flight].onEach();
    }
    std::vector<Flight> flights;
};

// Counts the records it writes.
class CountingEntity : public SaveableEntity {
public:
    // Counts first, then saves for real, so the entity behaves as usual apart from the counter.
    void Save() override {
        ++saves;
        SaveableEntity::Save();
    }
    int saves = 0;
};

}  // namespace

ENGINE_REGISTER(TestInventory, "Tests.TestInventory", CharacterComponent) {}
ENGINE_REGISTER(CountingEntity, "Tests.CountingEntity", SaveableEntity) {}

namespace {

class TypedInventoryTest : public EconomyFixture {
protected:
    struct Holder {
        CountingEntity* entity;
        TestInventory* inventory;
    };
    Holder Make(const std::string& id) {
        auto* entity = Spawn<CountingEntity>(id, id);
        auto* inventory = entity->GetModule<TestInventory>(nullptr);
        return {entity, inventory};
    }
    CurrencyReference money{"money"}, gems{"gems"};
};

TEST_F(TypedInventoryTest, TotalCapLimitsAdditionsAndFullAdditionsStillAnnounce) {
    auto [entity, inventory] = Make("chest");
    inventory->SetTotalItemsLimit(20);
    inventory->Add(money, 18);
    std::vector<double> added;
    int changes = 0;
    inventory->onItemAdded.Subscribe([&](Stack s) { added.push_back(s->Amount()); });
    inventory->onContentsChanged.Subscribe([&] { ++changes; });
    // The first Add and the setup may have saved already, so later counts are compared with this
    // baseline.
    const int savesBefore = entity->saves;

    // 18 of 20 places are taken, so 2 of the 5 gems fit. The return value is what was really
    // added.
    EXPECT_EQ(inventory->Add(gems, 5), 2);
    EXPECT_TRUE(inventory->IsFull());
    EXPECT_EQ(inventory->Add(gems, 5), 0);
    EXPECT_EQ(added, (std::vector<double>{2, 0})) << "a full inventory adds 0 and still announces it";
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(entity->saves, savesBefore + 2);

    inventory->SetLimit(gems, 3, false);
    // Goes past both the stack cap of 3 and the total cap of 20: gems become 2 + 5 = 7 and the
    // total 18 + 7 = 25.
    EXPECT_EQ(inventory->Add(gems, 5, true), 5) << "ignoring limits skips the stack cap too";
    EXPECT_EQ(inventory->GetAmount(gems), 7);
    EXPECT_EQ(inventory->GetTotal(), 25);
}

TEST_F(TypedInventoryTest, StackCapAndRemovalsReturnWhatWasApplied) {
    auto [entity, inventory] = Make("chest");
    inventory->SetLimit(money, 10, false);
    EXPECT_EQ(inventory->Add(money, 15), 10);
    // The change of -2.5 is rounded up to -2, so 8 of the 10 remain and the result reports 2.
    EXPECT_EQ(inventory->Remove(money, 2.5), 2) << "the stack rounds the delta up";
    EXPECT_EQ(inventory->Remove(money, 50), 8) << "more than held removes what is held";
    EXPECT_TRUE(inventory->IsEmpty());
    EXPECT_FALSE(inventory->IsFull()) << "no total cap";

    EXPECT_EQ(inventory->GetAmount(gems), 0);
    // The one stack is money, which stays listed after being emptied; asking for gems added
    // nothing.
    EXPECT_EQ(inventory->contents.size(), 1u) << "reading never creates a stack";
    EXPECT_EQ(inventory->Remove(gems, 4), 0);
    EXPECT_EQ(inventory->contents.size(), 2u) << "removing from a missing stack creates an empty one";
}

TEST_F(TypedInventoryTest, DisplayedAmountFollowsArrivingModelsThenSnaps) {
    auto [entity, inventory] = Make("player");
    bool completed = false;
    EXPECT_EQ(inventory->AddWithFlight(
                  money, 100, nullptr, false, [&] { completed = true; }, std::nullopt, false),
              100);
    EXPECT_EQ(inventory->GetAmount(money), 100) << "the real amount changes at once";
    ASSERT_EQ(inventory->flights.size(), 1u);
    EXPECT_EQ(inventory->flights[0].models, 100);
    EXPECT_EQ(inventory->flights[0].timing, FlightCallbackTiming::ON_FINISH);
    EXPECT_EQ(inventory->GetDisplayedAmount(money), 0);
    // Each landed model counts for one, so 32 of the 100 show while the real amount is already
    // 100.
    inventory->Land(0, 32);
    EXPECT_EQ(inventory->GetDisplayedAmount(money), 32);
    EXPECT_FALSE(completed);
    // Finishing brings the display up to the full amount, and then the caller's action runs.
    inventory->flights[0].onComplete();
    EXPECT_EQ(inventory->GetDisplayedAmount(money), 100);
    EXPECT_TRUE(completed);

    inventory->AddWithFlight(money, 5, nullptr, false, nullptr, 1, false);
    EXPECT_EQ(inventory->flights.back().models, 1) << "a model count replaces the amount";

    // 100 + 5 are held, so this cap leaves no room. Unlike a plain Add, which still announces a
    // zero, no flight starts and the caller's action does not run, so nothing may depend on it
    // being called.
    inventory->SetTotalItemsLimit(105);
    bool ranForNothing = false;
    EXPECT_EQ(inventory->AddWithFlight(
                  money, 3, nullptr, false, [&] { ranForNothing = true; }, std::nullopt, false),
              0);
    EXPECT_EQ(inventory->flights.size(), 2u) << "nothing added, nothing flies";
    EXPECT_FALSE(ranForNothing);
}

TEST_F(TypedInventoryTest, RemovalFlightCountsDownAsModelsLeave) {
    auto [entity, inventory] = Make("player");
    inventory->AddNow(money, 10);
    EXPECT_EQ(inventory->GetDisplayedAmount(money), 10);
    EXPECT_EQ(inventory->RemoveWithFlight(money, 4, nullptr, false, nullptr, std::nullopt, false), 4);
    ASSERT_EQ(inventory->flights.size(), 1u);
    // Removals count as models set off rather than as they land, so the shown amount falls from 10
    // to 9 with the first one and to 6 at the end.
    EXPECT_EQ(inventory->flights[0].timing, FlightCallbackTiming::ON_BEGIN);
    EXPECT_FALSE(inventory->flights[0].showModels);
    inventory->Land(0, 1);
    EXPECT_EQ(inventory->GetDisplayedAmount(money), 9);
    inventory->flights[0].onComplete();
    EXPECT_EQ(inventory->GetDisplayedAmount(money), 6);
    // Changes the real and the displayed amount together, with no flight to wait for.
    EXPECT_EQ(inventory->RemoveNow(money, 1), 1);
    EXPECT_EQ(inventory->GetDisplayedAmount(money), 5);
}

TEST_F(TypedInventoryTest, TransferMovesWhatTheTargetAccepts) {
    auto source = Make("source");
    auto target = Make("target");
    source.inventory->Add(money, 30);
    target.inventory->SetTotalItemsLimit(10);
    // The smallest number wins: 50 asked, 30 held, room for 10. The source gives up just those 10,
    // so nothing is lost on the way.
    EXPECT_EQ(source.inventory->Transfer(*target.inventory, money, 50, false, nullptr, std::nullopt, false),
              10);
    EXPECT_EQ(source.inventory->GetAmount(money), 20);
    EXPECT_EQ(target.inventory->GetAmount(money), 10);
    ASSERT_EQ(source.inventory->flights.size(), 1u);
    // Both sides record a flight so that both displays follow, but the source's is marked as not
    // drawn; otherwise the same goods would be shown flying twice.
    EXPECT_FALSE(source.inventory->flights[0].showModels) << "the source's models are not drawn";
    ASSERT_EQ(target.inventory->flights.size(), 1u);

    // A total limit of 0 lifts the cap, so the remaining 20 all fit.
    target.inventory->SetTotalItemsLimit(0);
    EXPECT_EQ(source.inventory->TransferAll(*target.inventory, money, false, nullptr, std::nullopt, false),
              20);
    EXPECT_EQ(source.inventory->GetAmount(money), 0);
    EXPECT_EQ(target.inventory->GetAmount(money), 30);
}

TEST_F(TypedInventoryTest, SavedFormRoundTripsRealAmountsOnly) {
    auto [entity, inventory] = Make("chest");
    inventory->Add(money, 12);
    // Adding zero still creates a stack, which is why gems appear in the saved text with an amount
    // of 0.
    inventory->Add(gems, 0);
    inventory->SetLimit(money, 50, false);
    const engine::Json saved = inventory->ToJson();
    EXPECT_EQ(saved.dump(), R"({"money":{"amount":12.0},"gems":{"amount":0.0}})");

    auto [otherEntity, loaded] = Make("copy");
    int events = 0;
    loaded->onContentsChanged.Subscribe([&] { ++events; });
    const int savesBefore = otherEntity->saves;
    // Loading fills both sets of stacks quietly: no contents event and no save, so restoring an
    // inventory does not at once write it back.
    loaded->LoadFromJson(saved);
    EXPECT_EQ(loaded->GetAmount(money), 12);
    EXPECT_EQ(loaded->GetDisplayedAmount(money), 12);
    // If both lists shared one stack, a flight's step-by-step display changes would alter the real
    // amount.
    EXPECT_NE(loaded->contents[0], loaded->displayedContents[0]) << "separate stack objects";
    EXPECT_EQ(loaded->GetLimit(money), -1) << "limits are not saved";
    EXPECT_EQ(events, 0);
    EXPECT_EQ(otherEntity->saves, savesBefore);
}

TEST_F(TypedInventoryTest, WholeStacksLeaveTogether) {
    auto [entity, inventory] = Make("chest");
    inventory->AddNow(money, 3);
    inventory->AddNow(gems, 4);
    std::vector<std::string> order;
    inventory->onContentsChanged.Subscribe([&] { order.push_back("contents"); });
    inventory->onDisplayedContentsChanged.Subscribe([&] { order.push_back("displayed"); });
    inventory->onTotalItemsLimitChanged.Subscribe([&] { order.push_back("limit"); });
    // Changing the cap raises the contents and displayed events before its own, although no amount
    // changes. The 3 + 4 already held stay above the new cap of 5.
    inventory->SetTotalItemsLimit(5);
    EXPECT_EQ(order, (std::vector<std::string>{"contents", "displayed", "limit"}));
    EXPECT_EQ(inventory->GetTotal(), 7) << "a lower cap cuts nothing already held";

    // Takes the whole stack out of both lists, whereas removing an amount would leave an empty
    // stack behind.
    inventory->RemoveType(money);
    EXPECT_EQ(inventory->contents.size(), 1u);
    EXPECT_EQ(inventory->displayedContents.size(), 1u);
    EXPECT_EQ(inventory->GetAmount(gems), 4);
    inventory->Clear();
    EXPECT_TRUE(inventory->contents.empty());
    EXPECT_EQ(inventory->GetDisplayedTotal(), 0);
}

}  // namespace
