/*
 * Runs the ConnectionChecker loop against the fake server and compares the order of its events,
 * which the fixture collects as words in one string. Check drives one round at a time and returns
 * once the reply has been read, so a test can change the network or the ping's reply between
 * rounds.
 */
#include "platform_client/connectivity/ConnectionChecker.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/platform/Application.h"

namespace platformtests {
namespace {

using KorrinSDK::ConnectionChecker;
using KorrinSDK::testing::FakeReply;

class ConnectionCheckerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ConnectionChecker::onConnectedWifi.Subscribe([this] { events_ += "wifi "; });
        ConnectionChecker::onConnected.Subscribe([this] { events_ += "connected "; });
        ConnectionChecker::onConnectionLost.Subscribe([this] { events_ += "lost "; });
    }
    // Runs one check to its end (the first at once, later ones 35 s after the last).
    void Check(bool first = false) {
        // Counted before the round starts, so the wait below is for a new ping and not an earlier
        // one.
        const std::size_t pings = server_->CountOf("GET", "ping");
        if (first) {
            ConnectionChecker::StartChecking();
        } else {
            Advance(35.1);
        }
        // Without a network no ping is sent, and waiting for one would fail.
        if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) {
            ASSERT_TRUE(ServerReceives("GET", "ping", pings + 1));
        }
        ASSERT_TRUE(Settle());  // the reply is read
    }
    std::string events_;
};

TEST_F(ConnectionCheckerTest, AnOnlineStartRaisesTheNetworkAndTheConnectionTwice) {
    Check(true);
    EXPECT_EQ(events_, "wifi connected connected ");
    EXPECT_EQ(Logged(engine::LogType::Log, "onConenctedWifi"), 1u);
    EXPECT_TRUE(ConnectionChecker::IsServerReachable());
    ConnectionChecker::StartChecking();  // no second loop
    // A round that finds nothing changed raises no event. A second loop would show as extra pings
    // in the count below.
    Check();
    EXPECT_EQ(server_->CountOf("GET", "ping"), 2u) << "35 s apart, past the cache";
    EXPECT_EQ(events_, "wifi connected connected ");
}

TEST_F(ConnectionCheckerTest, AnOfflineStartIsLostOnceAndTheReturnIsAnnounced) {
    engine::Application::facts().reachability = engine::NetworkReachability::NotReachable;
    Check(true);
    EXPECT_EQ(events_, "lost ");
    EXPECT_EQ(server_->CountOf("GET", "ping"), 0u);
    engine::Application::facts().reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    Check();
    // Coming back raises "connected" once, where an online start raises it twice.
    EXPECT_EQ(events_, "lost wifi connected ");
}

TEST_F(ConnectionCheckerTest, APlatformThatRefusesThePingCountsAsLost) {
    Check(true);
    // Drops the words of the first round, so only the effect of the refusal is compared.
    events_.clear();
    server_->Script("GET", "ping", FakeReply{403, R"({"message":"no"})"});
    Check();
    EXPECT_EQ(events_, "lost ");
    EXPECT_FALSE(ConnectionChecker::IsServerReachable());
    // The two flags are separate: a refused ping clears the server's flag and leaves the network's
    // set.
    EXPECT_TRUE(ConnectionChecker::isNetworkReachable);
}

}  // namespace
}  // namespace platformtests
