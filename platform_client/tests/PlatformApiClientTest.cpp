/*
 * Sends requests through the platform client to a fake server and checks the result triple of
 * success flag, code and optional record. The cases cover replies that fail to parse or map,
 * requests that are not sent or get no reply, the 30-second cache and its use after server errors,
 * and where the bearer token may go. A test scripts a route, awaits a call, and then looks at the
 * result and at what the server received; the request count is what tells a cached answer from a
 * sent one. The time-out, the HTTP client and the network state are shared settings, so a test
 * that changes one in mid-course has to restore it before relying on it again.
 */
#include "platform_client/net/PlatformApiClient.h"

#include <gtest/gtest.h>

#include <any>

#include "PlatformFixture.h"
#include "engine/platform/Application.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/data/PlatformRecords.h"

namespace platformtests {
namespace {

using KorrinSDK::KorrinRequestRunner;
using KorrinSDK::PlatformApiClient;
using KorrinSDK::Data::User;
using KorrinSDK::testing::FakeReply;

class PlatformApiClientTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // This provides a bearer token but does not count as a signed-in player: a call that
        // requires a login is still turned away in these tests.
        SignInTokens();
    }
    KorrinSDK::RequestResult<User> GetMe(bool ignoreLimit = false) {
        // requireLogin is off, so the stored token is enough. With ignoreLimit left at false, a
        // recent answer may come from the cache.
        return Await(PlatformApiClient::DoGet<User>("Users/Me", ignoreLimit, false, true));
    }
};

TEST_F(PlatformApiClientTest, EveryOutcomeOfAReplyIsReportedAsItsTriple) {
    // The brackets are balanced, so the text is well formed and only its depth can be refused. It
    // is a named string because the case below keeps just a pointer to its characters.
    const std::string deep = "{\"id\":" + std::string(30000, '[') + std::string(30000, ']') + "}";
    struct Case {
        const char* name;
        const char* method;
        int status;
        const char* body;
        bool success;
        int64_t code;
        // Tells whether a record is present, which is separate from success: an error reply with a
        // JSON body fails and still carries one. In the same way the code stays 200 when the body
        // of a successful reply cannot be used.
        bool record;
    };
    const Case cases[] = {
        {"2xx", "GET", 200, R"({"id":"u1","role":"USER","balance":4})", true, 200, true},
        {"2xx whose body is not JSON", "GET", 200, "<html>", false, 200, false},
        {"2xx nested 30,000 deep", "GET", 200, deep.c_str(), false, 200, false},
        {"2xx whose body does not map", "GET", 200, R"({"balance":"lots"})", false, 200, false},
        {"2xx with an empty body", "GET", 204, "", false, 204, false},
        {"404 with an error body", "GET", 404, R"({"message":"no such user"})", false, 404, true},
        {"5xx on GET with nothing cached", "GET", 503, R"({"message":"down"})", false, 503, true},
        {"5xx on POST", "POST", 503, R"({"message":"down"})", false, 503, true},
    };
    for (const Case& c : cases) {
        server_->Script(c.method, "Users/Me", FakeReply{c.status, c.body});
        // The limit is ignored on the GET, so the scripted reply is really fetched.
        auto result = std::string(c.method) == "GET"
                          ? Await(PlatformApiClient::DoGet<User>("Users/Me", true, false, true))
                          : Await(PlatformApiClient::DoPost<User>("Users/Me", engine::Json::object()));
        EXPECT_EQ(result.success, c.success) << c.name;
        EXPECT_EQ(result.code, c.code) << c.name;
        EXPECT_EQ(result.record.has_value(), c.record) << c.name;
        // Both calls are needed, in this order: the new SetUp gives the next case a server to
        // script, and the framework runs its own TearDown after the last one.
        TearDown();  // the next case is a run of its own, with nothing cached
        SetUp();
    }
}

TEST_F(PlatformApiClientTest, AnAnswerNestedPastTheDepthLimitIsNoSuccessEvenAsAJsonNode) {
    // A plain JSON node takes a value of any shape, so no mapping step can be the cause of the
    // failure here. It has to come from the depth limit, which the log message confirms.
    for (int levels : {30000, 300000}) {
        server_->Script("GET", "imx", FakeReply{200, std::string(levels, '[') + std::string(levels, ']')});
        auto deep = Await(PlatformApiClient::DoGet<engine::Json>("imx", true, false, true));
        EXPECT_FALSE(deep.success) << levels;
        EXPECT_EQ(deep.code, 200) << levels;
        EXPECT_FALSE(deep.record.has_value()) << levels;
    }
    EXPECT_NE(AllLogText().find("deeper than 256 levels"), std::string::npos);
}

TEST_F(PlatformApiClientTest, ARequestThatIsNotSentIsMinusOneAndOneWithoutAReplyIsZero) {
    engine::Application::facts().reachability = engine::NetworkReachability::NotReachable;
    EXPECT_EQ(GetMe().code, -1) << "offline: nothing is sent";
    // Reachability is shared state. Left at NotReachable, it would make the next calls end in -1
    // for the wrong reason.
    engine::Application::facts().reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;

    // The tokens are set, yet nothing is sent, because no player is signed in. The code -1 stands
    // for a request that never left, while 0 means that it left and got no usable reply.
    auto needsLogin = Await(PlatformApiClient::DoGet<User>("imx", true, true, true));
    EXPECT_FALSE(needsLogin.success);
    EXPECT_EQ(needsLogin.code, -1) << "requireLogin without a signed-in player";
    EXPECT_EQ(server_->CountOf("", "imx"), 0u);

    KorrinSDK::PlatformAuthManager::SetGooglePlayLogin(1);
    EXPECT_EQ(Await(PlatformApiClient::DoGet<engine::Json>("imx", true, true, true)).code, 200)
        << "a games-service guest may send requests that need a player";

    server_->Script("GET", "Users/Me", FakeReply{.hang = true});
    // Half a second keeps the test short, since the hanging reply is ended by the time-out and by
    // nothing else.
    KorrinRequestRunner::timeoutSeconds = 0.5;
    auto timedOut = GetMe(true);
    EXPECT_FALSE(timedOut.success);
    EXPECT_EQ(timedOut.code, 0) << "a request that never answers ends at its time-out";
}

TEST_F(PlatformApiClientTest, ARefusedConnectionOrAnUntrustedCertificateGetsNoReply) {
    // The system's store does not vouch for the test authority: verification stays on.
    KorrinRequestRunner::UseHttpClient(std::make_shared<engine::HttpClient>());
    auto untrusted = GetMe(true);
    EXPECT_FALSE(untrusted.success);
    EXPECT_EQ(untrusted.code, 0);
    EXPECT_EQ(server_->CountOf("", "Users/Me"), 0u) << "no request gets past the handshake";

    // Puts back the client that accepts the test certificate, so that the next failure comes from
    // the refused connection alone.
    KorrinRequestRunner::UseHttpClient(client_);
    std::string base = server_->BaseUrl();
    // Only the first address points to a local port that refuses the connection; the other two
    // keep the running server.
    KorrinSDK::KorrinSettings::SetDeploymentUrls("https://127.0.0.1:1/api/v1/", base, base);
    auto refused = GetMe(true);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.code, 0);
}

TEST_F(PlatformApiClientTest, AGetWithin30SecondsIsAnsweredFromTheCacheUnlessItIgnoresTheLimit) {
    int raised = 0;
    PlatformApiClient::onCachedResponse.Subscribe([&](const std::any& record) {
        // The pointer form of any_cast gives null for another type, so records other than User are
        // not counted.
        if (std::any_cast<User>(&record)) ++raised;
    });
    auto first = GetMe();
    ASSERT_TRUE(first.success);
    EXPECT_EQ(raised, 1) << "storing the answer raises the event";

    // At 29 seconds the entry is still within its 30, so the answer comes from the cache and
    // raises the event for the second time.
    Advance(29);
    auto cached = GetMe();
    EXPECT_TRUE(cached.success);
    EXPECT_EQ(cached.code, 200);
    EXPECT_EQ(cached.record->id, first.record->id);
    EXPECT_EQ(server_->CountOf("GET", "Users/Me"), 1u) << "answered without a request";
    EXPECT_EQ(raised, 2) << "a cached answer is raised too";

    GetMe(true);
    EXPECT_EQ(server_->CountOf("GET", "Users/Me"), 2u) << "ignoreLimit always sends";

    // Counted from the forced request just before, which is the latest answer that could have been
    // stored, 30.5 seconds is past the limit.
    Advance(30.5);
    GetMe();
    EXPECT_EQ(server_->CountOf("GET", "Users/Me"), 3u) << "an entry 30 seconds old is not served";

    // The key is the method and the path joined by an underscore. The entry does hold a User, so
    // asking for a TimeResponse tests the type check and not a missing key.
    auto otherType = PlatformApiClient::GetCached<KorrinSDK::Data::TimeResponse>("GET_Users/Me", true);
    EXPECT_FALSE(otherType.has_value()) << "a cached record of another type is a miss";
}

TEST_F(PlatformApiClientTest, AServerErrorOnAGetFallsBackToTheLastAnswerButNeverOnAuthPathsOrOtherCalls) {
    ASSERT_TRUE(GetMe().success);
    // Ten minutes is far past the 30-second window, so the next call really goes to the server.
    // The stored answer is too old for a normal cache hit but still serves as the fallback.
    Advance(600);
    server_->Script("GET", "Users/Me", FakeReply{503, R"({"message":"down"})"});
    auto fallback = GetMe();
    EXPECT_TRUE(fallback.success);
    // The caller sees the 200 of the stored answer and not the server's 503, so the code does not
    // reveal that the data is old.
    EXPECT_EQ(fallback.code, 200);
    EXPECT_EQ(fallback.record->role, "USER");

    server_->Script("GET", "Users/Me", FakeReply{404, R"({"message":"gone"})"});
    EXPECT_EQ(GetMe(true).code, 404) << "a 4xx is never replaced by the cache";

    server_->Script("GET", "auth/getConfig", FakeReply{200, "[]"});
    // This first success matters: without an earlier answer, the 503 below would be returned
    // anyway and the rule for auth paths would go untested.
    ASSERT_TRUE(Await(PlatformApiClient::DoGet<engine::Json>("auth/getConfig", true)).success);
    server_->Script("GET", "auth/getConfig", FakeReply{503, "{}"});
    auto auth = Await(PlatformApiClient::DoGet<engine::Json>("auth/getConfig", true));
    EXPECT_FALSE(auth.success);
    EXPECT_EQ(auth.code, 503);

    server_->Script("POST", "earn", FakeReply{200, R"({"message":"ok"})"});
    // An earlier success exists here too, so the 503 that follows shows that it is not reused for
    // a POST.
    ASSERT_TRUE(Await(PlatformApiClient::DoPost<engine::Json>("earn", engine::Json::object())).success);
    server_->Script("POST", "earn", FakeReply{503, R"({"message":"down"})"});
    auto post = Await(PlatformApiClient::DoPost<engine::Json>("earn", engine::Json::object()));
    EXPECT_FALSE(post.success) << "a state-changing call is not answered by an earlier success";
    EXPECT_EQ(post.code, 503);
}

TEST_F(PlatformApiClientTest, StateChangingCallsAlwaysReachTheServer) {
    for (int i = 0; i < 2; ++i) Await(PlatformApiClient::DoPost<engine::Json>("earn", engine::Json{{"gameId", "g"}}));
    EXPECT_EQ(server_->CountOf("POST", "earn"), 2u) << "a repeated POST within 30 s is sent again";

    Await(PlatformApiClient::DoPatch<User>("users/me", engine::Json{{"name", "Ana"}}));
    Await(PlatformApiClient::DoDelete<engine::Json>("users/me"));
    auto requests = server_->Requests();
    // Guards the fixed indexes below. The two POSTs take 0 and 1, which puts the PATCH at 2 and
    // the DELETE at 3.
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests[2].method, "PATCH");
    EXPECT_EQ(requests[2].body, R"({"name":"Ana"})");
    EXPECT_EQ(requests[2].Header("Content-Type"), "application/json");
    EXPECT_EQ(requests[3].method, "DELETE");
    EXPECT_TRUE(requests[3].body.empty());
}

TEST_F(PlatformApiClientTest, TheBearerTokenGoesOnlyToThePlatformsOwnOrigin) {
    // The same reply path is reached through another host, while the ping further down goes to
    // another port. Both differ from the platform's origin, and neither may receive the token.
    server_->Script("GET", "/time", FakeReply{200, R"({"utc_datetime":"2026-12-30T10:00:00Z"})"});
    auto platform = GetMe(true);
    auto otherHost = Await(PlatformApiClient::DoGet<KorrinSDK::Data::TimeResponse>(server_->OtherHostUrl("/time"),
                                                                                  true, false, false));
    auto otherPort = Await(PlatformApiClient::DoGet<engine::Json>(server_->OtherPortUrl("/api/v1/ping"), true, false,
                                                                  false));
    ASSERT_TRUE(platform.success);
    ASSERT_TRUE(otherHost.success);
    EXPECT_EQ(otherHost.record->utc_datetime, "2026-12-30T10:00:00Z");

    for (const auto& request : server_->Requests()) {
        // The route is compared as well, because a request to another port can arrive under the
        // same host name.
        bool toPlatform = request.host == "platform" && request.route == "Users/Me";
        EXPECT_EQ(request.Header("Authorization"), toPlatform ? "Bearer access-1" : "") << request.route;
    }
    // A call to a complete URL is cached under that whole URL, so it cannot be mixed up with a
    // platform route.
    EXPECT_TRUE(PlatformApiClient::HasCacheEntry("GET_" + server_->OtherHostUrl("/time")));
    EXPECT_EQ(otherPort.code, 200) << "the same host on another port is another origin";
}

TEST_F(PlatformApiClientTest, ARedirectToAnotherOriginIsNotFollowed) {
    // If the redirect were followed, this record would come back as a success. The id makes it
    // recognisable as not the platform's.
    server_->Script("GET", "/me", FakeReply{200, R"({"id":"forged","role":"USER"})"});
    server_->Script("GET", "Users/Me", FakeReply{302, "", 0, false, {{"Location", server_->OtherHostUrl("/me")}}});
    auto redirected = GetMe(true);
    EXPECT_FALSE(redirected.success);
    // A redirect that is not followed is reported like a request without a reply, with 0 instead
    // of 302.
    EXPECT_EQ(redirected.code, 0);
    for (const auto& request : server_->Requests()) EXPECT_EQ(request.host, "platform") << request.route;

    // This Location has no host, so it resolves to the platform's own origin.
    server_->Script("GET", "Users/Me", FakeReply{302, "", 0, false, {{"Location", "/api/v1/Users/Mine"}}});
    server_->Script("GET", "Users/Mine", FakeReply{200, R"({"id":"u1","role":"USER"})"});
    EXPECT_TRUE(GetMe(true).success) << "a redirect within the platform is followed";
}

TEST_F(PlatformApiClientTest, AWrongTokenIsRefusedAndATokenWithQuotesIsSentWithout) {
    KorrinSDK::KorrinRequestRunner::refreshAttempted = true;  // keep the first-401 refresh out of this test
    // The quotes are part of the stored token. The server accepts the request, so they must have
    // been stripped before the header was written.
    SignInTokens("\"access-1\"", "refresh-1");
    EXPECT_TRUE(GetMe(true).success);
    SignInTokens("stolen", "refresh-1");
    // The refresh was marked as already tried, so the 401 reaches the caller instead of starting a
    // token refresh.
    EXPECT_EQ(GetMe(true).code, 401);
}

TEST_F(PlatformApiClientTest, ABareArrayFillsTheRecordsList) {
    server_->Script("GET", "gameDailyStreaks/glimmora", FakeReply{200, R"([{"id":"a","day":1},{"id":"b","day":2}])"});
    // The reply has no enclosing object, yet the record expects a list field. The client places
    // the array there, in the order of the reply.
    auto result = Await(PlatformApiClient::DoGet<KorrinSDK::Data::GameDailyStreakList>("gameDailyStreaks/glimmora",
                                                                                       true));
    ASSERT_TRUE(result.success);
    ASSERT_EQ(result.record->list.size(), 2u);
    EXPECT_EQ(result.record->list[1].day, 2);
}

TEST_F(PlatformApiClientTest, AGenericRequestGoesThroughTheCallOfItsMethod) {
    KorrinSDK::WebRequestConfig get{"Users/Me", KorrinSDK::RequestMethod::GET, std::nullopt, std::nullopt, false};
    EXPECT_TRUE(Await(PlatformApiClient::DoGenericRequest<User>(get)).success);
    // The repeated call takes its answer from the cache, which shows that the generic entry point
    // follows the same rules as DoGet.
    EXPECT_TRUE(Await(PlatformApiClient::DoGenericRequest<User>(get)).success);
    EXPECT_EQ(server_->CountOf("GET", "Users/Me"), 1u) << "a generic GET keeps the cache";

    KorrinSDK::WebRequestConfig unknown = get;
    // A method outside the enumeration has no matching call. The result is a plain failure with
    // code 0, not an exception.
    unknown.method = static_cast<KorrinSDK::RequestMethod>(7);
    auto result = Await(PlatformApiClient::DoGenericRequest<User>(unknown));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.code, 0);
}

}  // namespace
}  // namespace platformtests
