/*
 * Covers the settings object and the small helpers around it: the server address, the shipped
 * asset, the handler containers, the provider list, the in-game reward and the contrast colour.
 * The fixture's settings() gives an instance to change freely, while two tests unload the
 * resources to make GetInstance load from the content root. A container turns a stored class name
 * into a new handler object, and the outcome depends on whether that name is known and fits the
 * interface.
 */
#include "platform_client/settings/KorrinSettings.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/storage/Resources.h"
#include "platform_client/settings/ContrastColorHelper.h"
#include "platform_client/services/RemoteConfigsHandler.h"

namespace platformtests {
namespace {

using KorrinSDK::KorrinEnvironment;
using KorrinSDK::KorrinSettings;
using KorrinSDK::testing::FakeReply;

class KorrinSettingsTest : public PlatformTest {};

TEST_F(KorrinSettingsTest, TheEnvironmentChoosesTheBaseAddressAndAnyOtherValueIsTesting) {
    KorrinSettings::SetDeploymentUrls("https://test.example/api/v1/", "https://dev.example/api/v1/",
                                      "https://prod.example/api/v1/");
    struct Case {
        int environment;
        const char* base;
    };
    // 3 and -1 match no named environment, as a damaged or newer asset might contain; both have to
    // give the testing address and not the production one.
    for (Case c : {Case{0, "https://test.example/api/v1/"}, Case{1, "https://dev.example/api/v1/"},
                   Case{2, "https://prod.example/api/v1/"}, Case{3, "https://test.example/api/v1/"},
                   Case{-1, "https://test.example/api/v1/"}}) {
        settings().currentEnvironment = static_cast<KorrinEnvironment>(c.environment);
        EXPECT_EQ(KorrinSettings::GetBaseUrl(), c.base) << c.environment;
    }
}

TEST_F(KorrinSettingsTest, TheShippedAssetReadsAndNamesTheGamesHandlers) {
    // Drops what is already loaded, so that GetInstance reads the asset itself.
    engine::Resources::UnloadAll();
    KorrinSettings* shipped = KorrinSettings::GetInstance();
    ASSERT_NE(shipped, nullptr);
    EXPECT_FALSE(shipped->gameID.empty());
    // These values guard the asset that ships with the game: it must point at production with both
    // developer switches off.
    EXPECT_EQ(shipped->currentEnvironment, KorrinEnvironment::PRODUCTION);
    EXPECT_FALSE(shipped->debugMode);
    EXPECT_FALSE(shipped->devMode);
    // A null here would mean that the class name stored in the asset matches no registered
    // handler, for instance after a class was renamed.
    EXPECT_NE(shipped->firebaseManager.CreateInstance(), nullptr);
    EXPECT_NE(shipped->playGamesManager.CreateInstance(), nullptr);
    EXPECT_NE(shipped->adTrackingHandler.CreateInstance(), nullptr);
}

TEST_F(KorrinSettingsTest, AMissingAssetNamesItsPathAndReadsAsDefaults) {
    // The content root is shared by the whole process, so it is remembered here and put back at
    // the end. The checks in between are EXPECTs, which let the test run on to that line after a
    // failure.
    const std::string root = engine::Resources::contentRoot();
    engine::Resources::UnloadAll();
    engine::Resources::set_contentRoot("/nonexistent");
    EXPECT_EQ(KorrinSettings::GetInstance(), nullptr);
    EXPECT_EQ(Logged(engine::LogType::Error, "KorrinSDK/KorrinSettings"), 1u);
    // The static readers have to cope with a null instance and answer with an empty id and false.
    EXPECT_EQ(KorrinSettings::GetGameId(), "");
    EXPECT_FALSE(KorrinSettings::IsDebugMode());
    engine::Resources::set_contentRoot(root);
}

TEST_F(KorrinSettingsTest, AContainerMakesANewHandlerEachTimeOrNoneForAnUnknownName) {
    auto first = settings().firebaseManager.CreateInstance();
    auto second = settings().firebaseManager.CreateInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<FWRemoteConfigsHandler*>(first.get()), nullptr);

    for (const char* name : {"", "NoSuchHandler"}) {
        settings().hapticsHandler.lastSelectedScriptName = name;
        EXPECT_EQ(settings().hapticsHandler.CreateInstance(), nullptr) << name;
    }
    EXPECT_EQ(log_->ErrorCount(), 0u) << "without debugMode nothing is logged";

    settings().debugMode = true;
    // The name is still NoSuchHandler from the last turn of the loop. The result is null as
    // before; debugMode adds nothing but the log entry.
    EXPECT_EQ(settings().hapticsHandler.CreateInstance(), nullptr);
    EXPECT_EQ(Logged(engine::LogType::Error, "failed gett class type: NoSuchHandler"), 1u);

    // This class exists, but it is not a haptics handler. An unknown name gives null, whereas a
    // known name of the wrong interface throws.
    settings().hapticsHandler.lastSelectedScriptName = "FWRemoteConfigsHandler";
    EXPECT_THROW(settings().hapticsHandler.CreateInstance(), KorrinSDK::HandlerTypeError)
        << "a class of another interface is a configuration error";
}

TEST_F(KorrinSettingsTest, TheAuthConfigIsAlwaysAskedAndAFailureKeepsTheLastList) {
    server_->Script("GET", "auth/getConfig",
                    FakeReply{200, R"([{"provider":"discord","authUrl":"https://x","requestCustomParams":{"a":"1"}}])"});
    auto first = Await(KorrinSettings::GetAuthConfig());
    auto second = Await(KorrinSettings::GetAuthConfig());
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(server_->CountOf("GET", "auth/getConfig"), 2u) << "the cache is not used";
    ASSERT_EQ(first->list.size(), 1u);
    EXPECT_EQ(first->list[0].requestCustomParams["a"], "1");

    server_->Script("GET", "auth/getConfig", FakeReply{500, "{}"});
    // The caller gets no value from the failed request, while GetAuthList still holds the discord
    // entry from the last success, so the sign-in choices do not vanish when the server fails.
    EXPECT_FALSE(Await(KorrinSettings::GetAuthConfig()).has_value());
    ASSERT_TRUE(KorrinSettings::GetAuthList().has_value());
    EXPECT_EQ(KorrinSettings::GetAuthList()->list[0].provider, "discord");
}

TEST_F(KorrinSettingsTest, TheInGameRewardIsRolledWithinItsRangeAndKept) {
    KorrinSDK::InGameCurrencySettings currency;
    EXPECT_EQ(currency.GetLastInGameReward(), 0.0f);
    // A fixed seed gives the same 200 rolls in every run, so a failure can be repeated.
    engine::Random::InitState(11);
    for (int i = 0; i < 200; ++i) {
        float reward = currency.RollInGameReward();
        ASSERT_GE(reward, 100.0f);
        ASSERT_LE(reward, 1000.0f);
        // Each roll also replaces the stored value, and it must come back exactly equal, without
        // rounding.
        EXPECT_EQ(engine::PlayerPrefs::GetFloat("KorrinSettings.lastInGameReward"), reward);
    }
}

TEST_F(KorrinSettingsTest, ContrastIsWhiteOverDarkColoursAndBlackOverLightOnes) {
    // The expected number is the text's channel value: 1 for white, 0 for black.
    struct Case {
        engine::Color colour;
        float expected;
    };
    // The channels do not count equally. Green at 0.7 averages about 0.23 and still gets black
    // text, while magenta at 0.9 averages 0.6 and gets white. Middle grey falls on the light side.
    for (Case c : {Case{{0, 0, 0, 0.2f}, 1}, Case{{1, 1, 1, 1}, 0}, Case{{0, 0.7f, 0, 1}, 0}, Case{{0.9f, 0, 0.9f, 1}, 1},
                   Case{{0.5f, 0.5f, 0.5f, 1}, 0}}) {
        engine::Color text = KorrinSDK::ContrastColorHelper::GetContrastColor(c.colour);
        EXPECT_EQ(text.r, c.expected);
        EXPECT_EQ(text.g, c.expected);
        // The text is fully opaque even over the first colour, whose own alpha is 0.2.
        EXPECT_EQ(text.a, 1.0f);
    }
}

}  // namespace
}  // namespace platformtests
