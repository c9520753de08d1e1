// Events changed from inside their own raise: handlers that unsubscribe themselves or others,
// subscribe new ones, clear the list, raise again, or end the event itself.
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Event;
using engine::SubscriptionId;
using Calls = std::vector<std::string>;

TEST(EventTest, HandlersMayChangeTheListWhileItIsRaised) {
    // Raise(1) runs self, which unsubscribes itself, then remover, which drops later before its
    // turn and adds a handler that waits for the next raise.
    Event<int> event;
    Calls calls;
    // Captured by reference, because each id is known only once Subscribe has returned; both are
    // set before the first raise.
    SubscriptionId self = 0, later = 0;
    self = event.Subscribe([&](int n) {
        calls.push_back("self" + std::to_string(n));
        event.Unsubscribe(self);
    });
    event.Subscribe([&](int n) {
        calls.push_back("remover" + std::to_string(n));
        event.Unsubscribe(later);
        if (n == 1) event.Subscribe([&](int m) { calls.push_back("added" + std::to_string(m)); });
    });
    later = event.Subscribe([&](int n) { calls.push_back("later" + std::to_string(n)); });

    event.Raise(1);
    EXPECT_EQ(calls, (Calls{"self1", "remover1"})) << "a removed handler is not called; an added one waits";
    // Four subscriptions were made and two removed, so remover and the added handler are left.
    EXPECT_EQ(event.Count(), 2u);
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, (Calls{"remover2", "added2"}));
}

TEST(EventTest, ClearNestedRaiseAndThrowingHandlers) {
    Event<int> event;
    Calls calls;
    event.Subscribe([&](int n) {
        calls.push_back("outer" + std::to_string(n));
        // The guard ends the recursion: the inner raise passes 2, which neither raises nor clears.
        if (n == 1) event.Raise(2);  // re-entrant raise sees the same handlers
    });
    event.Subscribe([&](int n) {
        calls.push_back("second" + std::to_string(n));
        if (n == 1) event.Clear();
    });
    event.Subscribe([&](int n) { calls.push_back("third" + std::to_string(n)); });
    event.Raise(1);
    // The inner raise runs to its end before second sees 1. That call then clears the list, so
    // third never gets 1.
    EXPECT_EQ(calls, (Calls{"outer1", "outer2", "second2", "third2", "second1"}));
    EXPECT_EQ(event.Count(), 0u);

    Event<> throwing;
    calls.clear();
    throwing.Subscribe([] { throw std::runtime_error("handler failed"); });
    throwing.Subscribe([&] { calls.push_back("after"); });
    EXPECT_THROW(throwing.Raise(), std::runtime_error);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(throwing.Count(), 2u) << "a throwing handler stays subscribed";
}

TEST(EventTest, AHandlerMayEndTheEventItself) {
    auto event = std::make_unique<Event<>>();
    Calls calls;
    event->Subscribe([&] {
        calls.push_back("first");
        // Destroys the event, and its subscription list, while Raise is still on the stack. Raise
        // must therefore reach the second handler without the event's own storage.
        event.reset();
    });
    event->Subscribe([&] { calls.push_back("second"); });
    event->Raise();
    EXPECT_EQ(calls, (Calls{"first", "second"})) << "the raise finishes over the handlers it started with";
    EXPECT_EQ(event, nullptr);
}

}  // namespace
