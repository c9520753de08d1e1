#include "platform_client/util/LogMasker.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_client/net/PlatformApiClient.h"

namespace platformtests {
namespace {

using KorrinSDK::LogMasker;

TEST(LogMasker, HidesEveryKindOfSecretAndKeepsTheRestOfTheLine) {
    struct Case {
        const char* line;
        const char* secret;
        const char* kept;
    };
    const Case cases[] = {
        {R"(reply {"accessToken":"eyJhbGciOi.abc","message":"ok"})", "eyJhbGciOi.abc", R"("message":"ok")"},
        {R"(reply {"refreshToken" : "r-123456"})", "r-123456", "reply"},
        {R"({"token":"tok-9"})", "tok-9", "{"},
        {R"(body {"code":"4/0AbCdEf","gameId":"glimmora"})", "4/0AbCdEf", R"("gameId":"glimmora")"},
        {R"({"otp":"834512"})", "834512", "{"},
        {R"({"passcode": 834512})", "834512", "{"},
        {"Authorization: Bearer abc.def.ghi", "abc.def.ghi", "Authorization: Bearer"},
        {"glimmora://korrin/auth?code=xyz987&state=1", "xyz987", "state=1"},
        {"https://h/api/v1/webview-login?accessToken=AT1&refreshToken=RT1&gameId=g", "AT1", "gameId=g"},
        {"https://h/api/v1/webview-login?accessToken=AT1&refreshToken=RT1&gameId=g", "RT1", "gameId=g"},
        {"signed in as player.one+test@example.co.uk today", "player.one+test@example.co.uk", "today"},
        {R"(escaped {\"accessToken\":\"AT2\"})", "AT2", "escaped"},
    };
    for (const Case& c : cases) {
        std::string masked = LogMasker::Mask(c.line);
        EXPECT_EQ(masked.find(c.secret), std::string::npos) << c.line << " -> " << masked;
        EXPECT_NE(masked.find(c.kept), std::string::npos) << c.line << " -> " << masked;
        EXPECT_NE(masked.find("***"), std::string::npos) << c.line;
    }
    EXPECT_EQ(LogMasker::Mask("Done get to https://h/api/v1/ping\nresponse code: 200"),
              "Done get to https://h/api/v1/ping\nresponse code: 200");
}

TEST(LogMasker, LeavesCredentialKeysOutOfARecordAtAnyDepth) {
    engine::Json record = engine::Json::parse(
        R"({"message":"ok","accessToken":"a","nested":{"refreshToken":"r","list":[{"code":"c","day":1}]}})");
    EXPECT_EQ(LogMasker::WithoutCredentials(record).dump(),
              R"({"message":"ok","nested":{"list":[{"day":1}]}})");
}

class LoggedRequestsTest : public PlatformTest {};

TEST_F(LoggedRequestsTest, DebugLinesOfRequestsCarryNoCredential) {
    settings().debugMode = true;
    SignInTokens();
    Await(KorrinSDK::PlatformApiClient::DoPost<KorrinSDK::Data::AuthTokenData>(
        "users/refreshToken", engine::Json{{"refreshToken", "refresh-1"}}, true, true, false));
    Await(KorrinSDK::PlatformApiClient::DoGet<KorrinSDK::Data::User>("Users/Me", true));
    std::string text = AllLogText();
    EXPECT_NE(text.find("doing post to "), std::string::npos);
    EXPECT_NE(text.find("Done get to "), std::string::npos);
    for (const char* secret : {"refresh-1", "refresh-2", "access-2", "player@example.com"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

}  // namespace
}  // namespace platformtests
