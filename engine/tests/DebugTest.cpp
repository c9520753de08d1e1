/*
 * Checks what reaches subscribers of the log event: type, text and context of a message, and what
 * happens when a subscriber itself logs or throws. The tests log through the static calls and read
 * the result back from a capture that each one creates first.
 */
#include "engine/diag/Debug.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "LogCapture.h"
#include "engine/diag/Report.h"

namespace {

using namespace engine;
using engine::testing::LogCapture;

TEST(Debug, ListenersGetTypeTextAndContext) {
    LogCapture log;
    class Named : public Object {};
    Named chest;
    chest.set_name("Chest");
    Debug::Log("hello");
    Debug::LogWarning("careful", &chest);
    Debug::LogException(std::runtime_error("boom"), &chest);
    // An assert that holds sends nothing, so the seven calls here give six messages and the failed
    // assert lands at index 3.
    Debug::Assert(true, "never shown");
    Debug::Assert(false, "x > 0");
    detail::ReportException("Dispatcher", std::logic_error("bad step"));
    detail::ReportError("lost");

    auto m = log.messages();
    // Stops the test on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0].type, LogType::Log);
    EXPECT_EQ(m[0].context, "");
    EXPECT_EQ(m[1].type, LogType::Warning);
    EXPECT_EQ(m[1].context, "Chest");
    EXPECT_EQ(m[2].type, LogType::Exception);
    EXPECT_EQ(m[2].text, "boom");
    EXPECT_EQ(m[3].type, LogType::Assert);
    EXPECT_EQ(m[3].text, "x > 0");
    EXPECT_EQ(m[4].text, "Dispatcher: bad step");
    EXPECT_EQ(m[4].type, LogType::Exception);
    EXPECT_TRUE(log.Contains(LogType::Error, "lost"));
    EXPECT_FALSE(Debug::echoToStderr());
}

TEST(Debug, ListenerThatLogsNeitherDeadlocksNorRecurses) {
    LogCapture log;
    int calls = 0;
    auto id = Debug::onLogMessage.Subscribe([&](const LogMessage& m) {
        ++calls;
        Debug::LogError("listener saw: " + m.text);
    });
    Debug::Log("first");
    std::thread other([] { Debug::Log("from another thread"); });
    other.join();
    // The lambda holds a reference to the local counter, so it has to be unsubscribed before the
    // test returns.
    Debug::onLogMessage.Unsubscribe(id);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log.messages().size(), 2u);  // the listener's own messages are not dispatched again
    EXPECT_TRUE(log.Contains(LogType::Log, "from another thread"));
}

TEST(Debug, ThrowingListenerDoesNotReachTheCaller) {
    LogCapture log;
    auto id = Debug::onLogMessage.Subscribe([](const LogMessage&) { throw std::runtime_error("listener"); });
    EXPECT_NO_THROW(Debug::Log("still fine"));
    Debug::onLogMessage.Unsubscribe(id);
    // A second message shows that dispatch still works after a listener has thrown.
    Debug::Log("after");
    EXPECT_TRUE(log.Contains(LogType::Log, "after"));
}

}  // namespace
