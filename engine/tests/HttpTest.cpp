/*
 * Drives HttpClient over sockets against servers running in the same process, and checks both what
 * the caller gets and what the server received. A test scripts answers by path, sends through a
 * callback or a Task, then pumps AsyncRuntime on its own thread, since an answer waits there until
 * a pump takes it in. Transport failures arrive as a response with status 0 and an error text,
 * while HTTP error statuses are ordinary responses. A cancel sets a flag on the callback's
 * response but makes a Task throw. The server's request list also proves the negative cases, where
 * nothing may have been sent.
 */
#include "engine/net/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AsyncTestSupport.h"
#include "LoopbackServer.h"
#include "engine/async/Async.h"
#include "engine/async/MainThreadDispatcher.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

using testing::LoopbackServer;
using testing::PumpUntil;
using testing::ScriptedResponse;

// GoogleTest builds a new fixture for each test, so scripts, connections and the list of received
// requests start empty every time.
class HttpClientTest : public testing::AsyncTest {
protected:
    void TearDown() override {
        // Some tests have already reset the client; a second reset does nothing.
        client.reset();  // closes its kept-alive connections before the server stops
        AsyncTest::TearDown();
    }

    HttpRequest Get(const std::string& path) {
        HttpRequest request;
        request.url = server.Url(path);
        return request;
    }

    // Sends and pumps until the callback ran; also checks it ran once, on the main thread.
    HttpResponse Fetch(HttpRequest request) {
        // A list rather than a single slot, so that a callback run twice shows up as a size of 2.
        std::vector<HttpResponse> responses;
        std::thread::id ranOn;
        client->Send(std::move(request), [&](const HttpResponse& response) {
            responses.push_back(response);
            ranOn = std::this_thread::get_id();
        });
        EXPECT_TRUE(PumpUntil([&] { return !responses.empty(); }));
        // One more pump after the answer gives a repeated callback the chance to run before the
        // count is checked.
        AsyncRuntime::Tick(AsyncRuntime::Now());
        EXPECT_EQ(responses.size(), 1u);
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        // The checks above are EXPECTs because ASSERT cannot be used in a function that returns a
        // value. If no answer came, the caller gets a default response instead of a read from an
        // empty list.
        return responses.empty() ? HttpResponse{} : responses.front();
    }

    // Waits on the total since the server started, not on new arrivals: a test that has already
    // sent one request must pass 2 to wait for its next.
    bool ServerReceived(std::size_t count) {
        return PumpUntil([&] { return server.Requests().size() >= count; });
    }

    LoopbackServer server;
    std::unique_ptr<HttpClient> client = std::make_unique<HttpClient>();
};

TEST_F(HttpClientTest, DeliversTheResponseAndSendsTheRequestAsGiven) {
    // The fields are status, headers and body. The key is the path alone, so the request below
    // still matches with its query attached.
    server.Script("/scores", {201, {{"X-Reply", "yes"}, {"Content-Type", "text/plain"}}, "stored"});
    HttpRequest request = Get("/scores?season=3&mode=duel");
    request.method = "POST";
    request.headers = {{"Authorization", "Bearer abc"}, {"Content-Type", "application/json"}};
    request.body = R"({"score":120})";

    HttpResponse response = Fetch(request);
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, "stored");
    EXPECT_TRUE(response.error.empty());
    // The server sent X-Reply; looking it up in lower case shows that header names match without
    // regard to case.
    ASSERT_NE(response.FindHeader("x-reply"), nullptr);
    EXPECT_EQ(*response.FindHeader("x-reply"), "yes");

    auto received = server.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/scores");
    EXPECT_EQ(received[0].query, "season=3&mode=duel");
    EXPECT_EQ(received[0].body, R"({"score":120})");
    EXPECT_EQ(received[0].Header("Authorization"), "Bearer abc");
    EXPECT_EQ(received[0].Header("Content-Type"), "application/json");
    // Header gives an empty string for a header that was not sent. An Expect header on a POST
    // could hold the body back until the server gives an interim answer.
    EXPECT_EQ(received[0].Header("Expect"), "");
}

TEST_F(HttpClientTest, TheObserverSeesEachExchangeBeforeItsCallerUntilRemoved) {
    server.Script("/seen", {202, {}, "ok"});
    std::vector<std::string> order;
    // The observer is static and captures a local, so it has to go even when an ASSERT leaves the
    // test early. Declared after order, this guard is destroyed before it.
    struct RemoveObserver {
        ~RemoveObserver() { HttpClient::SetObserver(nullptr); }
    } removeObserver;
    HttpClient::SetObserver([&](const HttpRequest& request, const HttpResponse& response) {
        order.push_back("observer " + request.method + " " + request.body + " " + std::to_string(response.status));
        throw std::runtime_error("an observer's fault");  // never reaches the caller
    });
    HttpRequest request = Get("/seen");
    request.method = "POST";
    request.body = "x";
    bool done = false;
    client->Send(request, [&](const HttpResponse& response) {
        order.push_back("caller " + std::to_string(response.status));
        done = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    // The observer comes first and its exception is swallowed: the caller still gets its 202.
    EXPECT_EQ(order, (std::vector<std::string>{"observer POST x 202", "caller 202"}));

    // Removed while a request is under way: that request is not told to it.
    order.clear();
    done = false;
    client->Send(request, [&](const HttpResponse&) { done = true; });
    // No pump has run since the send, so the answer cannot have been delivered yet when the
    // observer is removed.
    HttpClient::SetObserver(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_TRUE(order.empty());
}

TEST_F(HttpClientTest, EveryMethodReachesTheServerWithItsBody) {
    server.Script("/item", {200, {}, "ok"});
    struct Case {
        std::string method, body;
    };
    // The pairs cover methods with and without a body, among them a POST with an empty one and a
    // DELETE with one.
    for (const Case& c : std::vector<Case>{{"GET", ""},
                                           {"POST", ""},
                                           {"PUT", "{\"a\":1}"},
                                           {"PATCH", "p"},
                                           {"DELETE", ""},
                                           {"DELETE", "why"},
                                           {"OPTIONS", ""},
                                           {"HEAD", ""}}) {
        SCOPED_TRACE(c.method + " " + c.body);
        HttpRequest request = Get("/item");
        request.method = c.method;
        request.body = c.body;
        HttpResponse response = Fetch(request);
        EXPECT_EQ(response.status, 200);
        // By the rules of HTTP the answer to a HEAD carries no body, even though the script has
        // one.
        EXPECT_EQ(response.body, c.method == "HEAD" ? "" : "ok");
        auto received = server.Requests();
        ASSERT_FALSE(received.empty());
        EXPECT_EQ(received.back().method, c.method);
        EXPECT_EQ(received.back().body, c.body);
    }
}

TEST_F(HttpClientTest, ErrorStatusesCompleteTheTaskAsResponses) {
    server.Script("/broken", {500, {}, "database down"});
    struct Case {
        std::string path;
        int status;
        std::string body;
    };
    // Nothing is scripted for /missing, so the server answers with its own 404 and the body "no
    // route".
    for (const Case& c :
         std::vector<Case>{{"/missing", 404, "no route"}, {"/broken", 500, "database down"}}) {
        SCOPED_TRACE(c.path);
        Task<HttpResponse> task = client->SendAsync(Get(c.path));
        ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
        // A 404 or 500 is a completed exchange: the task does not fault and error stays empty, so
        // callers have to look at the status.
        ASSERT_FALSE(task.IsFaulted());
        EXPECT_EQ(task.Result().status, c.status);
        EXPECT_EQ(task.Result().body, c.body);
        EXPECT_TRUE(task.Result().error.empty());
        EXPECT_FALSE(task.Result().timedOut);
    }
}

// The request is taken by value because a coroutine keeps its parameters in its frame, where a
// reference to the caller's temporary would dangle after the first suspension. The client is a
// plain pointer, so it must still exist when SendAsync is called.
Task<int> StatusOf(HttpClient* client, HttpRequest request) {
    HttpResponse response = co_await client->SendAsync(std::move(request));
    co_return response.status;
}

TEST_F(HttpClientTest, ACoroutineAwaitsTheResponse) {
    server.Script("/ping", {204, {}, ""});
    Task<int> status = StatusOf(client.get(), Get("/ping"));
    ASSERT_TRUE(PumpUntil([&] { return status.IsCompleted(); }));
    EXPECT_EQ(status.Result(), 204);
}

TEST_F(HttpClientTest, AHangingServerTimesOut) {
    ScriptedResponse hang;
    // The server takes the request in but never answers, so only the timeout can end it.
    hang.hang = true;
    server.Script("/hang", hang);
    HttpRequest request = Get("/hang");
    request.timeoutSeconds = 0.3;

    HttpResponse response = Fetch(request);
    // A timeout has status 0 and an error text like other transport failures; only timedOut tells
    // it apart, and it does not count as a cancel.
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.timedOut);
    EXPECT_FALSE(response.cancelled);
    EXPECT_FALSE(response.error.empty());
}

TEST_F(HttpClientTest, ABodyPastTheRequestsLimitFailsTheRequest) {
    server.Script("/big", {200, {}, std::string(4096, 'x')});
    struct Case {
        std::size_t limit;
        // The limit is inclusive: a body of 4096 bytes passes a limit of 4096 and fails one of
        // 4095.
        bool delivered;
    } cases[] = {{4096, true}, {4095, false}, {16, false}};
    for (const Case& c : cases) {
        HttpRequest request = Get("/big");
        request.maxBodyBytes = c.limit;
        const HttpResponse response = Fetch(request);
        if (c.delivered) {
            EXPECT_EQ(response.status, 200) << c.limit;
            EXPECT_EQ(response.body.size(), 4096u) << c.limit;
            EXPECT_TRUE(response.error.empty()) << c.limit;
        } else {
            EXPECT_EQ(response.status, 0) << c.limit;
            // The part read before the limit was hit is not handed over, so a failed response
            // never looks like a short but complete body.
            EXPECT_TRUE(response.body.empty()) << c.limit;
            EXPECT_NE(response.error.find("larger than the limit of " + std::to_string(c.limit) + " bytes"),
                      std::string::npos)
                << response.error;
        }
    }
    EXPECT_GT(HttpRequest{}.maxBodyBytes, 0u) << "every request has a limit by default";
}

TEST_F(HttpClientTest, ARefusedConnectionFailsWithoutAStatus) {
    // Starting a server and stopping it again yields a port on which nothing should be listening
    // any more.
    auto closed = std::make_unique<LoopbackServer>();
    std::string url = closed->Url("/");
    closed.reset();
    HttpRequest request;
    request.url = url;

    HttpResponse response = Fetch(request);
    // Status 0 with both flags false marks a failure that was neither a timeout nor a cancel; the
    // reason is in error alone.
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
    EXPECT_FALSE(response.timedOut);
    EXPECT_FALSE(response.cancelled);
}

TEST_F(HttpClientTest, ASelfSignedCertificateIsRefused) {
    // The fixture's client was built without this server's certificate, so the handshake has to
    // fail.
    LoopbackServer tls(LoopbackServer::Transport::Tls);
    tls.Script("/secret", {200, {}, "should never be read"});
    HttpRequest request;
    request.url = tls.Url("/secret");

    HttpResponse response = Fetch(request);
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;
    EXPECT_TRUE(response.body.empty());
    // The client gives up before it sends anything: the server has no request on record, not
    // merely an unread answer.
    EXPECT_TRUE(tls.Requests().empty()) << "no request may pass an untrusted handshake";
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWhenAsked) {
    server.Script("/old", {302, {{"Location", "/new"}}, ""});
    server.Script("/new", {200, {{"X-Final", "1"}}, "arrived"});

    // Following is the default, since Get leaves followRedirects untouched.
    HttpResponse followed = Fetch(Get("/old"));
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "arrived");
    EXPECT_NE(followed.FindHeader("X-Final"), nullptr);
    EXPECT_EQ(followed.FindHeader("Location"), nullptr) << "headers of the redirect itself are dropped";

    HttpRequest manual = Get("/old");
    manual.followRedirects = false;
    HttpResponse stopped = Fetch(manual);
    // With following off, the 302 itself is the answer, complete with its Location, and counts as
    // no error.
    EXPECT_EQ(stopped.status, 302);
    ASSERT_NE(stopped.FindHeader("location"), nullptr);
    EXPECT_EQ(*stopped.FindHeader("location"), "/new");

    std::vector<std::string> paths;
    for (const auto& received : server.Requests()) paths.push_back(received.path);
    // The followed fetch made two requests and the manual one only the first of them, hence three
    // paths.
    EXPECT_EQ(paths, (std::vector<std::string>{"/old", "/new", "/old"}));
}

TEST_F(HttpClientTest, ARedirectFromHttpsToTheClearIsNotFollowed) {
    LoopbackServer tls(LoopbackServer::Transport::Tls, LoopbackServer::Connections::CloseAfterEachAnswer);
    // The target is the fixture's plain http server, which has an answer ready, so only the
    // client's refusal keeps the request from arriving there.
    tls.Script("/auth", {302, {{"Location", server.Url("/auth")}}, ""});
    tls.Script("/safe", {302, {{"Location", "/arrived"}}, ""});
    tls.Script("/arrived", {200, {}, "secure"});
    server.Script("/auth", {200, {}, "{}"});
    // The new client accepts the TLS server's certificate. With the default one the handshake
    // would fail and the redirect would never be reached.
    client = std::make_unique<HttpClient>(tls.CertificatePem());

    HttpRequest request;
    request.url = tls.Url("/auth");
    HttpResponse response = Fetch(request);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(response.body.empty());
    EXPECT_TRUE(server.Requests().empty()) << "nothing may travel in the clear";

    request.url = tls.Url("/safe");
    EXPECT_EQ(Fetch(request).body, "secure") << "a redirect that stays on https is followed";
}

TEST_F(HttpClientTest, SameOriginRedirectsOnlyRefusesEveryOtherOrigin) {
    LoopbackServer other;
    other.Script("/elsewhere", {200, {}, "elsewhere"});
    const std::string port = std::to_string(server.Port());
    struct Case {
        std::string location;
        bool followed;
    } cases[] = {
        {"/new", true},
        {"new", true},
        {"http://127.0.0.1:" + port + "/new", true},
        {"HTTP://127.0.0.1:" + port + "/new", true},
        {other.Url("/elsewhere"), false},
        {"//127.0.0.1:" + std::to_string(other.Port()) + "/elsewhere", false},
        {"http://localhost:" + port + "/new", false},
    };
    server.Script("/new", {200, {}, "arrived"});
    for (const Case& c : cases) {
        // Scripting a path again replaces its earlier answer, so each round redirects to its own
        // target.
        server.Script("/old", {302, {{"Location", c.location}}, ""});
        HttpRequest request = Get("/old");
        request.sameOriginRedirectsOnly = true;
        HttpResponse response = Fetch(request);
        // A refused redirect is a failure with status 0, unlike followRedirects = false, which
        // hands back the 302.
        EXPECT_EQ(response.status, c.followed ? 200 : 0) << c.location;
        EXPECT_EQ(response.body, c.followed ? "arrived" : "") << c.location;
        if (!c.followed) {
            EXPECT_NE(response.error.find("another origin"), std::string::npos) << c.location;
        }
    }
    // Neither the absolute nor the scheme-relative target on the other port was contacted.
    EXPECT_TRUE(other.Requests().empty());
}

TEST_F(HttpClientTest, CancelStopsTheTransferAndReportsItOnce) {
    ScriptedResponse hang;
    hang.hang = true;
    server.Script("/hang", hang);
    std::vector<HttpResponse> responses;
    HttpRequestHandle handle =
        client->Send(Get("/hang"), [&](const HttpResponse& r) { responses.push_back(r); });
    // Waits until the request has reached the server, so that the cancel meets a running transfer
    // and not one still to be sent.
    ASSERT_TRUE(ServerReceived(1));

    handle.Cancel();
    // The second cancel has no effect; the single response below shows it.
    handle.Cancel();
    AsyncRuntime::Tick(AsyncRuntime::Now());
    ASSERT_EQ(responses.size(), 1u) << "the cancel arrives at the next pump";
    EXPECT_TRUE(responses[0].cancelled);
    EXPECT_EQ(responses[0].status, 0);

    // Through a token, the task faults with TaskCanceledException.
    CancellationTokenSource cancel;
    Task<HttpResponse> task = client->SendAsync(Get("/hang"), cancel.Token());
    // The total is 2 because the first /hang request still counts.
    ASSERT_TRUE(ServerReceived(2));
    cancel.Cancel();
    ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    // Result rethrows what the task faulted with, whereas the callback form above gets a response
    // with cancelled set.
    EXPECT_THROW(task.Result(), TaskCanceledException);

    // Cancelling after the callback ran changes nothing.
    server.Script("/quick", {200, {}, "done"});
    std::vector<HttpResponse> quick;
    HttpRequestHandle finished =
        client->Send(Get("/quick"), [&](const HttpResponse& r) { quick.push_back(r); });
    ASSERT_TRUE(PumpUntil([&] { return !quick.empty(); }));
    // The handle may be used after its request is over; the tick that follows would bring out a
    // second callback if the cancel had queued one.
    finished.Cancel();
    AsyncRuntime::Tick(AsyncRuntime::Now());
    ASSERT_EQ(quick.size(), 1u);
    EXPECT_FALSE(quick[0].cancelled);
    EXPECT_EQ(responses.size(), 1u);
}

TEST_F(HttpClientTest, ShuttingTheClientDownCancelsWhatIsInFlight) {
    ScriptedResponse hang;
    hang.hang = true;
    server.Script("/hang", hang);
    std::optional<HttpResponse> response;
    client->Send(Get("/hang"), [&](const HttpResponse& r) { response = r; });
    Task<HttpResponse> task = client->SendAsync(Get("/hang"));
    // Both requests must have arrived, so that the client is destroyed with two transfers running.
    ASSERT_TRUE(ServerReceived(2));

    client.reset();
    // After this one tick both the callback and the task have their cancelled outcome, though the
    // client is already gone.
    AsyncRuntime::Tick(AsyncRuntime::Now());
    ASSERT_TRUE(response.has_value());
    EXPECT_TRUE(response->cancelled);
    EXPECT_THROW(task.Result(), TaskCanceledException);
}

TEST_F(HttpClientTest, ClientAndServerCountWhatIsInFlightUntilItsAnswerIsTakenIn) {
    server.Script("/quick", {200, {}, "done"});
    bool ran = false;
    client->Send(Get("/quick"), [&](const HttpResponse&) { ran = true; });
    // Nothing has been pumped yet: Send itself raises the count.
    EXPECT_EQ(client->InFlight(), 1u) << "from the send on";
    ASSERT_TRUE(PumpUntil([&] { return ran; }));
    EXPECT_EQ(client->InFlight(), 0u);
    EXPECT_EQ(server.InFlight(), 0u);
    EXPECT_EQ(server.Answered(), 1u);

    ScriptedResponse hang;
    hang.hang = true;
    server.Script("/hang", hang);
    HttpRequestHandle handle = client->Send(Get("/hang"), [](const HttpResponse&) {});
    // The quick request was the first, so this waits for the second.
    ASSERT_TRUE(ServerReceived(2));
    EXPECT_EQ(server.InFlight(), 1u) << "a hanging request stays in flight on the server";
    handle.Cancel();
    AsyncRuntime::Tick(AsyncRuntime::Now());
    // The client's count falls once the tick has taken in the cancelled answer, not when the
    // server lets go of the request.
    EXPECT_EQ(client->InFlight(), 0u) << "its cancelled answer is taken in";
    server.Stop();
    EXPECT_EQ(server.InFlight(), 0u) << "let go by the stop";
}

// Unanswered counts a request only while its answer is still on the network: once it is queued
// for the main thread the count drops, and the very next pump runs the callback. A cancel answers
// at once.
TEST_F(HttpClientTest, UnansweredCountsARequestUntilItsAnswerWaitsForTheNextPump) {
    // The fourth field delays the answer by that many seconds, which leaves time to see the count
    // at 1.
    server.Script("/slow", {200, {}, "late", 0.2});
    bool ran = false;
    client->Send(Get("/slow"), [&](const HttpResponse&) { ran = true; });
    EXPECT_EQ(HttpClient::Unanswered(), 1u) << "from the send on";
    // The wait deliberately does not pump, so the count can only fall through the arrival of the
    // answer. The deadline keeps a lost answer from hanging the test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (HttpClient::Unanswered() > 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    ASSERT_EQ(HttpClient::Unanswered(), 0u);
    EXPECT_FALSE(ran) << "nothing pumped yet";
    // The two counts differ here: the answer has arrived, so Unanswered is 0, but its callback has
    // not run, so InFlight is still 1.
    EXPECT_EQ(client->InFlight(), 1u);
    AsyncRuntime::Tick(AsyncRuntime::Now());
    EXPECT_TRUE(ran) << "one pump takes the answer in";

    ScriptedResponse hang;
    hang.hang = true;
    server.Script("/hang", hang);
    HttpRequestHandle handle = client->Send(Get("/hang"), [](const HttpResponse&) {});
    ASSERT_TRUE(ServerReceived(2));
    EXPECT_EQ(HttpClient::Unanswered(), 1u);
    handle.Cancel();
    // Read without a tick in between: the count falls inside Cancel, while the callback still
    // waits for the pump below.
    EXPECT_EQ(HttpClient::Unanswered(), 0u) << "a cancel is an answer";
    AsyncRuntime::Tick(AsyncRuntime::Now());
    server.Stop();
}

// Requests of a run still in flight when the engine shuts down are cancelled then, on every
// client: their callbacks run once, during the shutdown, and nothing of theirs reaches a later run.
TEST_F(HttpClientTest, TheEngineShuttingDownCancelsEveryRequestInFlight) {
    EngineOptions options;
    options.persistentPrefs = false;
    options.logToStderr = false;
    Engine::Initialize(options);
    ScriptedResponse hang;
    hang.hang = true;
    server.Script("/hang", hang);
    // The delay of one second is meant to bring this answer in after the shutdown, during the next
    // run, where it must not be delivered.
    server.Script("/slow", {200, {}, "late", 1.0});
    // A second client shows that the shutdown reaches more than the fixture's own.
    auto other = std::make_unique<HttpClient>();
    std::vector<HttpResponse> responses;
    client->Send(Get("/hang"), [&](const HttpResponse& r) { responses.push_back(r); });
    other->Send(Get("/slow"), [&](const HttpResponse& r) { responses.push_back(r); });
    Task<HttpResponse> task = client->SendAsync(Get("/hang"));
    ASSERT_TRUE(ServerReceived(3));

    Engine::Shutdown();
    // No tick runs between the shutdown and this check, so the callbacks cannot have waited for a
    // later pump.
    ASSERT_EQ(responses.size(), 2u) << "both callbacks ran during the shutdown";
    EXPECT_TRUE(responses[0].cancelled);
    EXPECT_TRUE(responses[1].cancelled);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW(task.Result(), TaskCanceledException);
    EXPECT_EQ(client->InFlight(), 0u);
    EXPECT_EQ(other->InFlight(), 0u);

    // The next run: the slow answer comes and the client goes on serving, but nothing of the
    // cancelled requests is delivered.
    Engine::Initialize(options);
    // Only /slow can be answered, since the hanging requests never are. Pumping during the wait
    // gives a late delivery the chance to show itself in responses.
    ASSERT_TRUE(PumpUntil([&] { return server.Answered() >= 1; }));
    server.Script("/quick", {200, {}, "done"});
    std::vector<HttpResponse> quick;
    // Uses the client whose slow request was cancelled, to show that it still works after the
    // engine has restarted.
    other->Send(Get("/quick"), [&](const HttpResponse& r) { quick.push_back(r); });
    ASSERT_TRUE(PumpUntil([&] { return !quick.empty(); }));
    EXPECT_EQ(quick[0].body, "done");
    // Still the two cancelled responses from the first run; the late answer added none.
    EXPECT_EQ(responses.size(), 2u);
    other.reset();
    Engine::Shutdown();
}

TEST_F(HttpClientTest, SequentialRequestsReuseOneConnection) {
    server.Script("/a", {200, {}, "a"});
    // Fetch waits for each answer before the next send, so the requests never overlap and one
    // connection is enough.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Fetch(Get("/a")).status, 200);
    auto received = server.Requests();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_GT(received[0].remotePort, 0);
    // The remote port is the client's end of the connection. A new connection would normally get
    // another port, so an equal one means that the first was kept open and used again.
    EXPECT_EQ(received[1].remotePort, received[0].remotePort);
    EXPECT_EQ(received[2].remotePort, received[0].remotePort);
}

TEST_F(HttpClientTest, ARequestCarriesNoneOfTheSettingsOfTheOneBeforeIt) {
    server.Script("/item", {200, {}, "ok"});
    // Each request sets something the next must not inherit: the HEAD its lack of a response body
    // and a header, the POST its method and body. The plain GET comes last and would show any of
    // them.
    HttpRequest head = Get("/item");
    head.method = "HEAD";
    head.headers.emplace_back("X-Trace", "first");
    EXPECT_EQ(Fetch(head).body, "");
    HttpRequest post = Get("/item");
    post.method = "POST";
    post.body = "payload";
    EXPECT_EQ(Fetch(post).body, "ok");
    HttpResponse plain = Fetch(Get("/item"));
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(plain.body, "ok") << "no body left off from the HEAD";
    auto received = server.Requests();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2].method, "GET");
    EXPECT_EQ(received[2].body, "");
    EXPECT_EQ(received[2].Header("X-Trace"), "");
    EXPECT_EQ(received[1].Header("X-Trace"), "");
}

TEST_F(HttpClientTest, RequestsThatWouldBeAlteredOnTheWireAreNeverSent) {
    server.Script("/a", {200, {}, "a"});
    struct Case {
        std::string method, headerName, headerValue, url;
    };
    // Line breaks in a value or method would add lines to the request, a zero byte could cut a
    // value short, and a space is not allowed in a header name. The empty method and the file URL
    // do not make an HTTP request at all. The zero byte needs the explicit length 3, without which
    // the string would end after its first letter.
    for (const Case& c : std::vector<Case>{{"GET", "X-Note", "a\r\nX-Injected: 1", ""},
                                           {"GET", "X-Note", std::string("a\0b", 3), ""},
                                           {"GET", "Bad Name", "v", ""},
                                           {"GET /evil HTTP/1.1\r\n", "X-Note", "v", ""},
                                           {"", "X-Note", "v", ""},
                                           {"GET", "X-Note", "v", "file:///etc/hostname"}}) {
        SCOPED_TRACE(c.method + "|" + c.headerName + "|" + c.url);
        HttpRequest request = Get("/a");
        request.method = c.method;
        request.headers = {{c.headerName, c.headerValue}};
        // An empty url in a case keeps the valid address from Get, so that only the method or the
        // header can be the reason for the refusal.
        if (!c.url.empty()) request.url = c.url;
        HttpResponse response = Fetch(request);
        EXPECT_EQ(response.status, 0);
        EXPECT_FALSE(response.error.empty());
        EXPECT_TRUE(response.body.empty());
    }
    // Checked once after all the cases: the refusals came from the client itself, before anything
    // reached the server.
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
}  // namespace engine
