/*
 * Checks how NetworkHandler builds addresses, sends JSON posts and tracking requests, and decides
 * between retrying and giving up. Most tests set the fake server's mode, start a request and drive
 * its task to the end, then compare the result with the server's recorded requests and the
 * captured log. Back-off waits are measured on the runtime's clock, so the expected times are sums
 * of the waits. Three patterns are covered: replies that end the call at once, server failures
 * that get a widened window of attempts, and connection failures that run in cycles with a
 * cool-off between them.
 */
#include <gtest/gtest.h>

#include "CrossPromoFixture.h"

namespace Velloran::CrossPromo::testing {
namespace {

using WaterfallSource::NetworkHandler;
using engine::LogType;

struct Body {
    std::string productId = "com.velloran.glimmora";
    std::string idfa = "00000000-0000-0000-0000-000000000000";
};
// Found by argument-dependent lookup, so it has to stay in the same namespace as Body. The order
// of the keys matters too: PostsCompactJsonAndAnswersTheBody compares the sent text exactly.
void to_json(engine::Json& json, const Body& body) {
    json = {{"productId", body.productId}, {"idfa", body.idfa}};
}

class NetworkHandlerTest : public CrossPromoTest {
protected:
    engine::Task<NetworkHandler::Reply> Post(NetworkHandler& handler, const Body& body = {}) {
        return handler.SendJsonPostAsync(server_->BaseUrl(), "/api/runtime/queue", body, "[Test]");
    }
    // One handler per test, because cancelling lasts beyond the call it was meant for.
    NetworkHandler handler_;
};

// The route replaces the whole path, gaining a leading slash when it lacks one. Port and query
// stay, while a fragment such as "#top" is dropped.
TEST(NetworkHandlerAddress, ReplacesThePathAndKeepsTheQuery) {
    struct Case {
        std::string server, route, expected;
    } cases[] = {
        {"https://cp.example", "/api/runtime/queue", "https://cp.example/api/runtime/queue"},
        {"https://cp.example:8443/old/path", "api/runtime/queue", "https://cp.example:8443/api/runtime/queue"},
        {"https://cp.example/x?region=eu#top", "/q", "https://cp.example/q?region=eu"},
    };
    for (const auto& c : cases) EXPECT_EQ(NetworkHandler::BuildAddress(c.server, c.route), c.expected) << c.server;
    // A plain http address, one with no scheme and one with no host all throw instead of being
    // repaired.
    for (const char* refused : {"http://cp.example", "cp.example/api", "", "https://"})
        EXPECT_THROW(NetworkHandler::BuildAddress(refused, "/q"), std::invalid_argument) << refused;
}

TEST_F(NetworkHandlerTest, PostsCompactJsonAndAnswersTheBody) {
    auto reply = Post(handler_);
    ASSERT_TRUE(Drive(reply));
    ASSERT_TRUE(reply.Result().has_value());
    EXPECT_NE(reply.Result()->find("\"productId\":\"com.velloran.glimmora\""), std::string::npos);
    const auto requests = server_->Requests();
    // ASSERT rather than EXPECT, since the lines below index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, R"({"productId":"com.velloran.glimmora","idfa":"00000000-0000-0000-0000-000000000000"})");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(Logged(LogType::Log, "[Test] JSON RESPONSE"), 1u);
}

TEST_F(NetworkHandlerTest, EndsWithoutRetryOnNoContentAndClientErrors) {
    struct Case {
        QueueMode mode;
        LogType type;
        std::string message;
    } cases[] = {
        {QueueMode::NoContent, LogType::Log, "[Test] Queue request was successful, but no content has been received."},
        {QueueMode::NotFound, LogType::Error,
         "[Test] Request failed with status code 404. No retry attempts will be made. Request "
         "sent:{\"productId\":\"com.velloran.glimmora\",\"idfa\":\"***\"}. Response received:{\"error\":\"unknown "
         "product\"}"},
    };
    for (const auto& c : cases) {
        server_->SetQueueMode(c.mode);
        // Counted before the call because the server's total covers both cases; a difference of 1
        // shows that nothing was retried.
        const int before = server_->CountOf("/api/runtime/queue");
        auto reply = Post(handler_);
        ASSERT_TRUE(Drive(reply));
        EXPECT_FALSE(reply.Result().has_value());
        EXPECT_EQ(server_->CountOf("/api/runtime/queue") - before, 1);
        EXPECT_EQ(Logged(c.type, c.message), 1u) << c.message;
    }
}

TEST_F(NetworkHandlerTest, ServerFailuresBackOffUntilTheWidenedWindowEnds) {
    server_->SetQueueMode(QueueMode::Unavailable);
    const double start = engine::AsyncRuntime::Now();
    auto reply = Post(handler_);
    ASSERT_TRUE(Drive(reply));
    EXPECT_FALSE(reply.Result().has_value());
    // Twelve attempts 0.5, 1, 2 ... 512 seconds apart, then the 1024-second wait ends the cycle.
    EXPECT_EQ(server_->CountOf("/api/runtime/queue"), 12);
    // The eleven waits between the attempts add up to 1023.5 seconds, and the closing wait of 1024
    // brings the total to 2047.5. That last wait is spent even though no attempt follows it.
    EXPECT_NEAR(engine::AsyncRuntime::Now() - start, 2047.5, 0.3);
    EXPECT_EQ(Logged(LogType::Error, "Waiting 512 seconds to retry."), 1u);
    EXPECT_EQ(Logged(LogType::Error,
                     "[Test] Could not retrieve data from the server after 12 attempts. No further attempts will be made."),
              1u);
}

TEST_F(NetworkHandlerTest, ServerFailuresThenSuccessAnswersTheBody) {
    server_->SetQueueMode(QueueMode::UnavailableTimes);
    server_->SetUnavailableTimes(2);
    const double start = engine::AsyncRuntime::Now();
    auto reply = Post(handler_);
    ASSERT_TRUE(Drive(reply));
    EXPECT_TRUE(reply.Result().has_value());
    // Two refusals cost waits of 0.5 and 1 second, so the third request succeeds after 1.5
    // seconds. The log counts attempts from one, hence "attempt 3".
    EXPECT_EQ(server_->CountOf("/api/runtime/queue"), 3);
    EXPECT_NEAR(engine::AsyncRuntime::Now() - start, 1.5, 0.3);
    EXPECT_EQ(Logged(LogType::Log, "on retry attempt 3."), 1u);
}

TEST_F(NetworkHandlerTest, UnreachableServerCoolsOffBetweenCyclesAndGivesUpAfterTheCap) {
    // Read while the server still runs, then used after it has stopped.
    const std::string base = server_->BaseUrl();
    server_->Stop();
    const double start = engine::AsyncRuntime::Now();
    auto reply = handler_.SendJsonPostAsync(base, "/api/runtime/queue", Body{}, "[Test]");
    ASSERT_TRUE(Drive(reply, 100000));
    EXPECT_FALSE(reply.Result().has_value());
    const auto cycles = static_cast<size_t>(NetworkHandler::kMaxCycles);
    // Each cycle makes six attempts and each logs the warning once. The narrower window applies
    // because no server answered; a server that answers with a failure gets twelve.
    EXPECT_EQ(Logged(LogType::Warning, "This usually means that there is no connection to the server."), 6 * cycles);
    // The last cycle has no cool-off after it, so this message appears once less than there are
    // cycles.
    EXPECT_EQ(Logged(LogType::Log, "after 6 attempts. Waiting 30 seconds to try again."), cycles - 1);
    EXPECT_EQ(Logged(LogType::Error, "after 6 attempts. No further attempts will be made."), 1u);
    // Each cycle waits 0.5 + 1 + ... + 16 seconds; cool-offs of 30 seconds sit between them.
    EXPECT_NEAR(engine::AsyncRuntime::Now() - start, 31.5 * cycles + 30 * (cycles - 1), 1.0);
}

TEST_F(NetworkHandlerTest, CancelDuringTheCoolOffEndsTheCallAtTheNextCycle) {
    const std::string base = server_->BaseUrl();
    server_->Stop();
    auto reply = handler_.SendJsonPostAsync(base, "/q", Body{}, "[Test]");
    // Reached after the first cycle's six failed attempts, with the call now waiting out the
    // cool-off.
    ASSERT_TRUE(DriveUntil([&] { return Logged(LogType::Log, "Waiting 30 seconds to try again.") == 1; }));
    handler_.CancelRequests();
    ASSERT_TRUE(Drive(reply));
    EXPECT_FALSE(reply.Result().has_value());
    EXPECT_EQ(Logged(LogType::Log, "[Test] The request has been cancelled."), 1u);
    // Still the six warnings of the first cycle, so no attempt was made after the cancel.
    EXPECT_EQ(Logged(LogType::Warning, "no connection to the server"), 6u);

    auto later = handler_.SendGetAsync(server_->Url("/track/ok"), "[Test]");
    // The handler stays cancelled: a later request is already complete with false, without the
    // runtime being driven.
    ASSERT_TRUE(later.IsCompleted());
    EXPECT_FALSE(later.Result());
}

TEST_F(NetworkHandlerTest, TimeOutsAndClosedConnectionsAreRetried) {
    struct Case {
        QueueMode mode;
        LogType type;
        std::string message;
    } cases[] = {
        {QueueMode::DelayPastTimeout, LogType::Warning, "[Test] The request has timed out."},
        {QueueMode::CloseConnection, LogType::Warning, "[Test] Http request error"},
    };
    // The server answers after 3 seconds against a limit of 0.3, so the delayed case is bound to
    // time out.
    handler_.SetRequestTimeout(0.3);
    server_->SetDelaySeconds(3);
    for (const auto& c : cases) {
        server_->SetQueueMode(c.mode);
        auto reply = Post(handler_);
        ASSERT_TRUE(DriveUntil([&] { return Logged(c.type, c.message) >= 1; }));
        // Switched only after the first failure has been logged, so that the next retry meets a
        // working server and the call ends with a body.
        server_->SetQueueMode(QueueMode::Normal);
        ASSERT_TRUE(Drive(reply));
        EXPECT_TRUE(reply.Result().has_value()) << c.message;
        log_->Clear();
    }
}

TEST_F(NetworkHandlerTest, AdvertisingIdentifiersNeverReachTheLog) {
    // The 404 path is used because its error message quotes the request, which is where an
    // identifier would appear.
    server_->SetQueueMode(QueueMode::NotFound);
    auto reply = Post(handler_, Body{"com.velloran.glimmora", "38400000-8cf0-11bd-b23e-10b96e40000d"});
    ASSERT_TRUE(Drive(reply));
    // Searching for the first two groups only also catches an identifier that was cut short.
    for (const auto& message : log_->messages())
        EXPECT_EQ(message.text.find("38400000-8cf0"), std::string::npos) << message.text;
    // The server did receive the identifier, so the masking affects the log alone.
    EXPECT_NE(server_->Requests().at(0).body.find("38400000-8cf0"), std::string::npos);
}

TEST_F(NetworkHandlerTest, TrackingGetsAnswerDeliveredOrNot) {
    // Status 500 counts as delivered after one request, while 502 is retried through all twelve
    // attempts and ends undelivered. A 404 is final and undelivered.
    struct Case {
        std::string path;
        bool delivered;
        int requests;
    } cases[] = {
        {"/track/ok", true, 1},   {"/track/404", false, 1}, {"/track/500", true, 1},
        {"/track/redirect", true, 1}, {"/track/502", false, 12},
    };
    for (const auto& c : cases) {
        auto delivered = handler_.SendGetAsync(server_->Url(c.path), "[Test]");
        ASSERT_TRUE(Drive(delivered));
        EXPECT_EQ(delivered.Result(), c.delivered) << c.path;
        EXPECT_EQ(server_->CountOf(c.path), c.requests) << c.path;
    }
    // A redirect counts as delivered and is not followed.
    EXPECT_EQ(server_->Requests().size(), 16u);
}

TEST_F(NetworkHandlerTest, TrackingGetsGoOnlyToHttpsAddresses) {
    auto delivered = handler_.SendGetAsync("http://127.0.0.1:1/track/ok?token=secret", "[Test]");
    // Refused before anything is sent, so the task is complete without being driven.
    ASSERT_TRUE(delivered.IsCompleted());
    EXPECT_FALSE(delivered.Result());
    EXPECT_EQ(Logged(LogType::Error, "only https addresses are requested"), 1u);
    // The error leaves out the address's query, which may carry tokens.
    EXPECT_EQ(Logged(LogType::Error, "secret"), 0u);
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing
