#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/utility/MulticastEvent.h"

using namespace Velloran;

namespace {

TEST(MulticastEventTest, AnEventThatNeverHadAHandlerRaisesNothingAndRemovesNothing) {
    MulticastEvent<int> event;
    EXPECT_FALSE(event.HasHandlers());
    EXPECT_EQ(event.Count(), 0u);
    event.Invoke(1);
    EXPECT_FALSE(event.Remove(42));
    event.Clear();
    EXPECT_EQ(event.Count(), 0u);
}

TEST(MulticastEventTest, HandlersComeAndGoInOrderAcrossAClear) {
    MulticastEvent<int> event;
    std::vector<std::string> seen;
    const HandlerId first = event.Add([&](int v) { seen.push_back("a" + std::to_string(v)); });
    event.Add([&](int v) { seen.push_back("b" + std::to_string(v)); });
    EXPECT_EQ(event.Count(), 2u);
    event.Invoke(1);
    EXPECT_TRUE(event.Remove(first));
    EXPECT_FALSE(event.Remove(first));
    event.Invoke(2);
    event.Clear();
    event.Invoke(3);
    EXPECT_FALSE(event.HasHandlers());
    event.Add([&](int v) { seen.push_back("c" + std::to_string(v)); });
    event.Invoke(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "b2", "c4"}));
}

}  // namespace
