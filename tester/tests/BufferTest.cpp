/*
 * Checks the fixed-size ring Buffer and the growing LimitedList with inputs small enough to work
 * out by hand. The ring tests read values both by position and through Walk, so indexing and
 * enumeration must agree on the order. The list tests also count the "List cleared" log line, the
 * outward sign of a trim.
 */
#if GAME_TESTER_PANEL
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "tester/output/Buffer.h"
#include "tester/output/ConsoleMessage.h"

using namespace Velloran::TesterGUI::Output;

namespace {

std::vector<int> Walk(const Buffer<int>& b) {
    std::vector<int> out;
    for (auto it = b.GetEnumerator(); it.MoveNext();) out.push_back(it.Current());
    return out;
}

// After six adds the slots hold 5, 6, 3, 4 and the next write goes to slot 2, so position 0 is the
// 3. Positions wrap both ways: 4 is 0 again, and -5 lands on 3, the newest value.
TEST(RingBuffer, WrappedBufferReadsOldestFirstAtAnyPosition) {
    Buffer<int> b(4);
    for (int v : {1, 2, 3, 4, 5, 6}) b.Add(v);
    EXPECT_EQ(b.Count(), 4);
    struct Case {
        int64_t position;
        int value;
    };
    for (auto c : {Case{0, 3}, Case{1, 4}, Case{2, 5}, Case{3, 6}, Case{-1, 6}, Case{4, 3}, Case{-5, 6}})
        EXPECT_EQ(b[c.position], c.value) << c.position;
    EXPECT_EQ(b.writeIndex, 2);
    EXPECT_EQ(b.totalSamples, 6);
    EXPECT_EQ(b.lastAddeValue, 6);
    EXPECT_EQ(Walk(b), (std::vector<int>{3, 4, 5, 6}));
}

TEST(RingBuffer, UnfilledBufferReadsInAddingOrderWithEmptySlots) {
    Buffer<int> b(4);
    b.Add(1);
    b.Add(2);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 2);
    EXPECT_EQ(b[2], 0);
    // Position -1 wraps over the length of 4, not the count of 2, so it reads an unwritten slot.
    EXPECT_EQ(b[-1], 0);
    EXPECT_EQ(Walk(b), (std::vector<int>{1, 2, 0, 0}));

    b.Clear();
    EXPECT_EQ(b.Count(), 0);
    EXPECT_EQ(b[0], 1);  // slots keep their values
    EXPECT_EQ(b.lastAddeValue, 2);
}

TEST(RingBuffer, RefusesInvalidSizesAndPositionalWrites) {
    EXPECT_THROW(Buffer<int>(0), std::invalid_argument);
    Buffer<int> b(2);
    EXPECT_THROW(b.Set(0, 1), std::logic_error);
    // A limited list needs an overlap above 0; with capacity 0, meaning no limit, an overlap of 0
    // is accepted.
    EXPECT_THROW((LimitedList<int>(3, 0)), std::invalid_argument);
    EXPECT_NO_THROW((LimitedList<int>(0, 0)));
}

TEST(LimitedList, DropsTheOldestChunkOncePastCapacityAndOverlap) {
    engine::testing::LogCapture log;
    LimitedList<std::string> l(3, 2);
    for (const char* s : {"a", "b", "c", "d", "e"}) l.Add(s);
    EXPECT_EQ(l.Count(), 5);
    EXPECT_FALSE(log.Contains(engine::LogType::Log, "List cleared"));
    // Capacity 3 plus overlap 2 holds five items; the sixth drops the two oldest together.
    l.Add("f");
    EXPECT_EQ(std::vector<std::string>(l.list.begin(), l.list.end()), (std::vector<std::string>{"c", "d", "e", "f"}));
    EXPECT_EQ(log.Count(engine::LogType::Log, "List cleared"), 1u);

    LimitedList<int> unlimited(0, 0);
    for (int i = 0; i < 10000; ++i) unlimited.Add(i);
    EXPECT_EQ(unlimited.Count(), 10000);
    EXPECT_EQ(log.Count(engine::LogType::Log, "List cleared"), 1u);
}

TEST(LimitedList, MessageListFromLinesNumbersThemFromOne) {
    MessageList list(std::vector<std::string>{"first", "", "third"});
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.list[2].message, "third");
    EXPECT_EQ(list.list[2].sequenceNumber, 3);
    EXPECT_EQ(list.list[1].type, engine::LogType::Log);
    EXPECT_EQ(list.capacity, 0);
}

}  // namespace
#endif
