/*
 * Pins down the arithmetic of a currency stack: rounding, the cap, the floor at zero, the events
 * and the JSON form. The plain tests work on stacks alone, while the transfer test uses the
 * economy fixture because it compares currency definitions. In the calls to Add, Remove and Set,
 * the first flag ignores the limits and the second keeps the change silent. An event log is
 * attached after the starting amount is in place, so it holds just what the calls under test
 * raised.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EconomyFixture.h"
#include "progression/economy/Currency.h"

namespace {

// What a stack raised, in order.
struct StackEvents {
    // The handlers keep a pointer to this object, so it must stay where it was built and must not
    // be gone while the stack still raises events. The amounts are cut to whole numbers for the
    // log, and a removal keeps its minus sign.
    explicit StackEvents(CurrencyAmountStack& stack) {
        stack.onAdded.Subscribe([this](double d) { log.push_back("added " + std::to_string(int(d))); });
        stack.onRemoved.Subscribe([this](double d) { log.push_back("removed " + std::to_string(int(d))); });
        stack.onChanged.Subscribe([this] { log.push_back("changed"); });
    }
    std::vector<std::string> log;
};
using Log = std::vector<std::string>;

// From 8 with a cap of 10, adding 5 changes the amount by 2. The return value reports those 2,
// while the event reports the 5 that were asked for.
TEST(AmountStackTest, AddsRoundedDeltasWithinTheCap) {
    CurrencyAmountStack stack(CurrencyReference("money"), 8);
    stack.SetLimit(10, false);
    StackEvents events(stack);
    EXPECT_EQ(stack.Add(5, false, false), 2) << "what the cap let in";
    EXPECT_EQ(stack.Amount(), 10);
    EXPECT_EQ(events.log, (Log{"added 5", "changed"})) << "events carry the rounded delta";

    CurrencyAmountStack fractional(CurrencyReference("money"), 0);
    // A delta is rounded up before it is applied: 0.2 becomes 1 and 2.5 becomes 3, giving 4 in
    // total.
    EXPECT_EQ(fractional.Add(0.2, false, false), 1);
    EXPECT_EQ(fractional.Add(2.5, false, false), 3);
    EXPECT_EQ(fractional.Amount(), 4);
}

TEST(AmountStackTest, SubtractionsStopAtZeroUnlessLimitsAreIgnored) {
    CurrencyAmountStack stack(CurrencyReference("money"), 3);
    StackEvents events(stack);
    // Three of the requested five are there to take. The result is that change without its sign,
    // while the event carries the full -5.
    EXPECT_EQ(stack.Add(-5, false, false), 3);
    EXPECT_EQ(stack.Amount(), 0);
    EXPECT_EQ(events.log, (Log{"removed -5", "changed"}));

    CurrencyAmountStack overdraft(CurrencyReference("money"), 3);
    // With limits ignored the whole 5 is taken, so 3 falls to -2.
    EXPECT_EQ(overdraft.Add(-5, true, false), 5);
    EXPECT_EQ(overdraft.Amount(), -2);

    CurrencyAmountStack paying(CurrencyReference("money"), 60);
    EXPECT_TRUE(paying.Has(60));
    EXPECT_FALSE(paying.Has(61));
    EXPECT_EQ(paying.Remove(100, false, false), 60) << "a payment above the amount takes what is there";
    EXPECT_EQ(paying.Amount(), 0);

    CurrencyAmountStack half(CurrencyReference("money"), 10);
    // Remove turns 2.5 into a delta of -2.5, and rounding that up gives -2, so 10 becomes 8.
    EXPECT_EQ(half.Remove(2.5, false, false), 2) << "a negative delta rounds up, towards zero";
    EXPECT_EQ(half.Amount(), 8);
}

// A delta of -0.2 rounds up to zero: neither the added nor the removed event fires, but the
// changed event still does.
TEST(AmountStackTest, ZeroDeltasStillAnnounceAndSilentChangesDoNot) {
    CurrencyAmountStack stack(CurrencyReference("money"), 4);
    StackEvents events(stack);
    EXPECT_EQ(stack.Add(-0.2, false, false), 0);
    EXPECT_EQ(stack.Amount(), 4);
    EXPECT_EQ(events.log, (Log{"changed"}));
    events.log.clear();
    stack.Add(7, false, true);
    stack.Set(1, false, true);
    EXPECT_TRUE(events.log.empty());
}

// Set rounds 4.1 up to 5 and raises the changed event alone, without an added event for the
// difference.
TEST(AmountStackTest, SetRoundsUpAndOnlyAnnouncesAChange) {
    CurrencyAmountStack stack(CurrencyReference("money"), 0);
    StackEvents events(stack);
    stack.Set(4.1, false, false);
    EXPECT_EQ(stack.Amount(), 5);
    EXPECT_EQ(events.log, (Log{"changed"}));
    EXPECT_TRUE(stack.Has(4.1));
    stack.Set(4, false, false);
    EXPECT_FALSE(stack.Has(4.1));

    // The amount is 4 at this point, so the new cap of 3 cuts it at once.
    stack.SetLimit(3, false);
    EXPECT_EQ(stack.Amount(), 3);
    stack.Set(-6, true, true);
    EXPECT_EQ(stack.Amount(), -6) << "ignoring limits skips the floor too";
}

// Lowering the cap to 5 cuts 12 to 5 and returns the 7 that were lost.
TEST(AmountStackTest, NewCapCutsAtOnceSilently) {
    CurrencyAmountStack stack(CurrencyReference("money"), 12);
    StackEvents events(stack);
    EXPECT_EQ(stack.SetLimit(5, false), 7);
    EXPECT_EQ(stack.Amount(), 5);
    EXPECT_EQ(stack.SetLimit(0, false), 0) << "0 means no cap";
    EXPECT_TRUE(events.log.empty());
    // The answer keeps its sign, unlike the result of Add: of the 9 asked for, 5 can be taken.
    EXPECT_EQ(stack.AcceptableChange(-9, false), -5);
}

// Loading puts back exactly what was saved, so 12.5 passes a cap of 3 unrounded. Data without an
// amount leaves the present value alone.
TEST(AmountStackTest, JsonFormKeepsTheAmountAsStored) {
    CurrencyAmountStack stack(CurrencyReference("money"), 0);
    stack.SetLimit(3, false);
    stack.LoadFromJson(engine::Json{{"amount", 12.5}});
    EXPECT_EQ(stack.Amount(), 12.5) << "no rounding and no limit on load";
    EXPECT_EQ(stack.ToJson(), (engine::Json{{"amount", 12.5}}));
    stack.LoadFromJson(engine::Json{{"other", 1}});
    EXPECT_EQ(stack.Amount(), 12.5);
}

class AmountStackRegistryTest : public EconomyFixture {};

// A stack of another currency, or one with an unknown id, moves nothing and returns 0. The other
// stack is read and not drained: the 7 from moreMoney can be added and then removed again, taking
// money from 5 to 12 and back.
TEST_F(AmountStackRegistryTest, AddFromTakesOnlyTheSameDefinition) {
    CurrencyAmountStack money(CurrencyReference("money"), 5);
    CurrencyAmountStack moreMoney(CurrencyReference("money"), 7);
    CurrencyAmountStack gems(CurrencyReference("gems"), 100);
    CurrencyAmountStack unknown(CurrencyReference("shells"), 100);
    EXPECT_EQ(money.GetDefinition(), Currency::GetMoneyCurrency());
    EXPECT_EQ(money.AddFrom(moreMoney, false, false), 7);
    EXPECT_EQ(money.AddFrom(gems, false, false), 0);
    EXPECT_EQ(money.RemoveFrom(unknown, false, false), 0);
    EXPECT_EQ(money.RemoveFrom(moreMoney, false, false), 7);
    EXPECT_EQ(money.Amount(), 5);
}

}  // namespace
