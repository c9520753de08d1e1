/*
 * Checks that credentials and e-mail addresses are kept out of log text on two levels: masking a
 * finished line, where *** takes the place of a secret, and filtering a JSON record by its keys
 * before it is dumped. The first tests call these functions directly with sample lines and sign-in
 * bodies. The fixture tests then switch debug mode on, send requests to the fake server and search
 * the whole captured log. Searches for text that must be gone are paired with searches for text
 * that must remain, because an empty or over-masked log would satisfy the first kind alone.
 */
#include "platform_client/util/LogMasker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_client/net/PlatformApiClient.h"

namespace platformtests {
namespace {

using KorrinSDK::LogMasker;

TEST(LogMasker, HidesEveryKindOfSecretAndKeepsTheRestOfTheLine) {
    // secret must vanish from the masked line and kept must survive it, which catches a mask that
    // swallows the text next to the secret.
    struct Case {
        const char* line;
        const char* secret;
        const char* kept;
    };
    // The rows vary how a value is delimited: quoted, as a bare number, after a space before the
    // colon, with escaped quotes, after Bearer, and as a query parameter ended by &. The
    // webview-login line appears twice because a row checks one secret, and both of its tokens
    // have to go.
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
    // A line without secrets comes back unchanged, line break included. The status after "response
    // code:" must not be taken for the value of a code key.
    EXPECT_EQ(LogMasker::Mask("Done get to https://h/api/v1/ping\nresponse code: 200"),
              "Done get to https://h/api/v1/ping\nresponse code: 200");
}

TEST(LogMasker, LeavesCredentialKeysOutOfARecordAtAnyDepth) {
    // Credential keys sit at three depths here: at the top, in a nested object, and in an object
    // inside an array. They are removed together with their values, while the containers and the
    // neighbouring day stay.
    engine::Json record = engine::Json::parse(
        R"({"message":"ok","accessToken":"a","nested":{"refreshToken":"r","list":[{"code":"c","day":1}]}})");
    EXPECT_EQ(LogMasker::WithoutCredentials(record).dump(),
              R"({"message":"ok","nested":{"list":[{"day":1}]}})");
}

// The body of every sign-in route, as the platform client sends it, and the secrets it holds:
// neither the payload as logged nor a line holding it shows one, and the rest stays readable.
TEST(LogMasker, TheSignInPayloadsOfEveryRouteShowNoSecret) {
    struct Case {
        const char* route;
        engine::Json body;
        std::vector<std::string> secrets;
    };
    // The forwarded link varies the spelling of its keys: authCode, OTP_CODE and SessionTOKEN show
    // that neither letter case nor a longer name around the telling word hides a key. The value of
    // OTP_CODE is a number, so it has no quotes in the dump.
    const std::vector<Case> cases = {
        {"auth/login (passcode request)",
         {{"method", "korrinId"}, {"korrinId", "player@example.com"}, {"gameId", "glimmora"}, {"confirm", false}},
         {"player@example.com"}},
        {"auth/verifyOTP",
         {{"method", "korrinId"}, {"korrinId", "player@example.com"}, {"gameId", "glimmora"}, {"code", "73915"},
          {"otpCode", "73915"}},
         {"player@example.com", "73915"}},
        {"auth/googlePlay", {{"code", "4/0AbCdEf-server"}, {"gameId", "glimmora"}}, {"4/0AbCdEf-server"}},
        {"users/refreshToken", {{"refreshToken", "refresh-secret-1"}}, {"refresh-secret-1"}},
        {"auth/login (identity provider)",
         {{"method", "google"}, {"token", "id-token-xyz"}, {"gameId", "glimmora"}, {"confirm", true}},
         {"id-token-xyz"}},
        {"auth/login (wallet)",
         {{"method", "imx"}, {"token", "wallet-token-7"}, {"gameId", "glimmora"}, {"confirm", false}},
         {"wallet-token-7"}},
        {"imx (wallet link)", {{"accessToken", "wallet-access-8"}}, {"wallet-access-8"}},
        {"forwarded sign-in link",
         {{"authCode", "fwd-code-9"}, {"OTP_CODE", 4242}, {"userPassword", "hunter2"}, {"clientSecret", "s3cr3t"},
          {"SessionTOKEN", "sess-1"}, {"gameId", "glimmora"}},
         {"fwd-code-9", "4242", "hunter2", "s3cr3t", "sess-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        // The two ways into a log are tested apart: this one filters by key before dumping, while
        // the line below masks the raw dump as plain text.
        const std::string payload = LogMasker::WithoutCredentials(c.body).dump();
        // A line holding the whole body, as the request runner and a reply's log may show it.
        const std::string line = LogMasker::Mask("doing post to https://h/api/v1/x with payload: $" + c.body.dump());
        for (const std::string& secret : c.secrets) {
            EXPECT_EQ(payload.find(secret), std::string::npos) << payload;
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
        // The token refresh and the wallet link send no gameId, so there is nothing to look for in
        // them.
        if (c.body.contains("gameId")) {
            EXPECT_NE(payload.find(R"("gameId":"glimmora")"), std::string::npos) << payload;
            EXPECT_NE(line.find(R"("gameId":"glimmora")"), std::string::npos) << line;
        }
    }
    // key on its own is secret but monkey is not, so a name that merely ends in those letters must
    // not match. In api_secret the telling word is one part of a longer name.
    for (const char* secret : {"otpCode", "serverAuthCode", "PASSCODE", "idToken", "password", "api_secret", "key"})
        EXPECT_TRUE(LogMasker::IsSecretKey(secret)) << secret;
    for (const char* plain : {"gameId", "method", "confirm", "state", "message", "monkey"})
        EXPECT_FALSE(LogMasker::IsSecretKey(plain)) << plain;
}

class LoggedRequestsTest : public PlatformTest {};

TEST_F(LoggedRequestsTest, DebugLinesOfRequestsCarryNoCredential) {
    // The lines searched for below are debug output, so the mode is switched on before the
    // requests are sent.
    settings().debugMode = true;
    SignInTokens();
    Await(KorrinSDK::PlatformApiClient::DoPost<KorrinSDK::Data::AuthTokenData>(
        "users/refreshToken", engine::Json{{"refreshToken", "refresh-1"}}, true, true, false));
    Await(KorrinSDK::PlatformApiClient::DoGet<KorrinSDK::Data::User>("Users/Me", true));
    std::string text = AllLogText();
    // These two searches prove that the requests were logged at all. Without them an empty log
    // would pass the checks for missing secrets.
    EXPECT_NE(text.find("doing post to "), std::string::npos);
    EXPECT_NE(text.find("Done get to "), std::string::npos);
    // Of these values only refresh-1 is written into a request here. The others are meant to catch
    // what replies may bring into the log.
    for (const char* secret : {"refresh-1", "refresh-2", "access-2", "player@example.com"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

// The passcode of the e-mail sign-in never reaches the debug log, under either of its keys.
TEST_F(LoggedRequestsTest, ThePasscodeOfTheEmailSignInIsNotLogged) {
    settings().debugMode = true;
    // The same digits stand under both keys, so one search for 73915 fails if either key is
    // missed.
    engine::Json body{{"method", "korrinId"}, {"korrinId", "player@example.com"}, {"gameId", "glimmora"},
                      {"code", "73915"}, {"otpCode", "73915"}};
    Await(KorrinSDK::PlatformApiClient::DoPost<KorrinSDK::Data::AuthTokenData>("auth/verifyOTP", body, true, true,
                                                                              false));
    const std::string text = AllLogText();
    EXPECT_NE(text.find("doing post to "), std::string::npos);
    // The route has to stay readable: masking must not blank out the line that names it.
    EXPECT_NE(text.find("auth/verifyOTP"), std::string::npos);
    EXPECT_EQ(text.find("73915"), std::string::npos) << text;
    EXPECT_EQ(text.find("player@example.com"), std::string::npos) << text;
}

}  // namespace
}  // namespace platformtests
