/*
 * Checks how remote config texts become typed values paired with a presence flag, and how a
 * component refreshes its local parameters from the same service. The simulated service either
 * serves its entries through ServeRemoteConfig or replies late, when a test delivers the reply and
 * steps a frame. Until the service is ready, a read reports the key as missing and returns the
 * caller's default. A text that is present but cannot be parsed still counts as present, and the
 * default or the local value stands in for it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "RemoteConfigServing.h"
#include "ads/core/RemoteConfigReader.h"
#include "ads/core/RemoteParameters.h"
#include "engine/core/GameObject.h"
#include "framework/core/Core.h"
#include "framework/firebase/FirebaseWrappers.h"
#include "sims/AndroidSims.h"

namespace {

using engine::sim::RemoteConfigSim;

class RemoteConfigReaderTest : public engine::testing::EngineFixture {};

TEST_F(RemoteConfigReaderTest, TypedReadsTellPresenceAndFallBackOnTextsThatDoNotParse) {
    // "60 " and " True " carry spaces and "FALSE" is in capitals, so the reads below also show
    // that spaces around a value and its letter case do not matter.
    adstests::ServeRemoteConfig({{"flag_off", "FALSE"}, {"flag_on", " True "}, {"flag_odd", "no"},
                                 {"count", "60 "}, {"half", "1.5"}, {"empty", ""}, {"name", "tiles"},
                                 {"comma", "1,5"}});
    ASSERT_TRUE(RemoteConfigReader::IsReady());

    using B = std::pair<bool, bool>;
    // The first half of the pair tells whether the key exists, the second is the value to use. The
    // default passed in is the opposite of the expected value, so a fallback could not pass for a
    // read.
    EXPECT_EQ(RemoteConfigReader::GetBool("flag_off", true), B(true, false));
    EXPECT_EQ(RemoteConfigReader::GetBool("flag_on", false), B(true, true));
    // "no" is neither true nor false, so the key is present but the default is returned.
    EXPECT_EQ(RemoteConfigReader::GetBool("flag_odd", true), B(true, true));
    EXPECT_EQ(RemoteConfigReader::GetBool("missing", true), B(false, true));

    using I = std::pair<bool, int>;
    EXPECT_EQ(RemoteConfigReader::GetInt("count", 1), I(true, 60));
    // "1.5" is no whole number, so the default 7 comes back; it is not cut down to 1.
    EXPECT_EQ(RemoteConfigReader::GetInt("half", 7), I(true, 7));
    EXPECT_EQ(RemoteConfigReader::GetInt("missing", 7), I(false, 7));

    using F = std::pair<bool, float>;
    EXPECT_EQ(RemoteConfigReader::GetFloat("half", 0), F(true, 1.5f));
    // If the comma were taken as a group separator, "1,5" would read as 15.
    EXPECT_EQ(RemoteConfigReader::GetFloat("comma", 2), F(true, 2.0f)) << "no group separators";
    EXPECT_EQ(RemoteConfigReader::GetFloat("name", 2), F(true, 2.0f));

    using S = std::pair<bool, std::string>;
    // GetString replaces an empty text with the fallback yet reports the key as present.
    // TryGetString further down returns the empty text itself, so only its flag tells empty from
    // missing.
    EXPECT_EQ(RemoteConfigReader::GetString("empty", "fallback"), S(true, "fallback"));
    EXPECT_EQ(RemoteConfigReader::GetString("name", "fallback"), S(true, "tiles"));
    EXPECT_EQ(RemoteConfigReader::GetString("missing", "fallback"), S(false, "fallback"));
    EXPECT_EQ(RemoteConfigReader::TryGetString("empty"), S(true, ""));
    EXPECT_EQ(RemoteConfigReader::TryGetString("missing"), S(false, ""));
}

TEST_F(RemoteConfigReaderTest, FloatsReadTheSameUnderACommaLocale) {
    // The C locale belongs to the whole process, and the German one has a decimal comma, under
    // which a locale-bound parser would stop at the "1" of "1.5". The old locale is put back
    // before the check, so the check runs and reports under "C".
    if (!std::setlocale(LC_ALL, "de_DE.utf8")) GTEST_SKIP() << "no German locale on this machine";
    adstests::ServeRemoteConfig({{"half", "1.5"}});
    const auto read = RemoteConfigReader::GetFloat("half", 0);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(read, (std::pair<bool, float>(true, 1.5f)));
}

TEST_F(RemoteConfigReaderTest, BeforeTheServiceInitialisedEveryReadGivesTheDefaultThenListenersHearItOnce) {
    RemoteConfigSim::Get().initialize.reply = engine::sim::Reply::Late;
    RemoteConfigSim::Get().entries = {{"count", "5"}};
    int heard = 0;
    RemoteConfigReader::AddInitializedListener([&] { ++heard; });
    // The removed listener would add 100, so one counter shows both that the kept listener ran
    // once and that this one never did.
    const auto removed = RemoteConfigReader::AddInitializedListener([&] { heard += 100; });
    RemoteConfigReader::RemoveInitializedListener(removed);

    RemoteConfigReader::Initialize();  // no core yet: nothing to wait on
    EXPECT_FALSE(RemoteConfigReader::IsReady());
    // Only the remote config service is offered to the core, so nothing else starts with it.
    Velloran::Core::SetServiceTypeSource(
        [] { return std::vector<const engine::TypeInfo*>{engine::TypeRegistry::Find("Velloran.FirebaseRemoteConfigService")}; });
    Velloran::Core::Initialize(nullptr);
    RemoteConfigReader::Initialize();
    RemoteConfigReader::Initialize();  // asked again by the next scene: still one wait
    // The entry exists in the simulation, but the initialisation has not been answered, so the key
    // counts as missing.
    EXPECT_EQ(RemoteConfigReader::GetInt("count", 1), (std::pair<bool, int>(false, 1)));
    EXPECT_EQ(heard, 0);

    RemoteConfigSim::Get().late.DeliverLate();
    // The late reply is followed by a frame before the listener is checked. Had the two Initialize
    // calls each left a wait, the counter would be 2.
    Step(1);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(RemoteConfigReader::IsReady());
    Velloran::Core::GetService<Velloran::IFirebaseRemoteConfigService>()->FetchRemoteConfig();
    EXPECT_EQ(RemoteConfigReader::GetInt("count", 1), (std::pair<bool, int>(true, 5)));

    Velloran::Core::Deinitialize(nullptr);
    // The type source is global, so it is cleared here and does not carry over into the next test.
    Velloran::Core::SetServiceTypeSource(nullptr);
    EXPECT_FALSE(RemoteConfigReader::IsReady()) << "the service went away";
}

class RemoteParametersTest : public engine::testing::EngineFixture {
protected:
    RemoteParameters* Make() {
        auto* parameters = engine::GameObject::Create("RemoteParameters")->AddComponent<RemoteParameters>();
        // Each row gives the id, the remote key, the type, and then the text, float, int and bool
        // values, of which just the one matching the type matters. Find takes the id, while the
        // served entries use the key.
        parameters->remoteParameters = {
            {"speed", "SPEED", RemoteParameterType::FLOAT, "", 1.0f, 0, false},
            {"lives", "LIVES", RemoteParameterType::INT, "", 0, 3, false},
            {"shop", "SHOP_ON", RemoteParameterType::BOOL, "", 0, 0, true},
            {"later", "LATER", RemoteParameterType::STRING, "local", 0, 0, false},
        };
        return parameters;
    }
};

TEST_F(RemoteParametersTest, RefreshesOnceReadyAndAsksAgainEverySecondForAKeyNotThereYet) {
    RemoteParameters* parameters = Make();
    Step(1);
    EXPECT_EQ(RemoteParameters::Find("speed")->floatValue, 1.0f) << "nothing remote yet";

    // LATER is absent from this first set, which leaves its parameter waiting for the retry, and
    // "x" cannot be read as a whole number.
    adstests::ServeRemoteConfig({{"SPEED", "2.5"}, {"LIVES", "x"}, {"SHOP_ON", "false"}});
    EXPECT_EQ(parameters->remoteParameters[0].floatValue, 2.5f);
    EXPECT_EQ(parameters->remoteParameters[1].intValue, 3) << "an unreadable text keeps the value";
    EXPECT_FALSE(parameters->remoteParameters[2].boolValue);
    EXPECT_EQ(parameters->remoteParameters[3].stringValue, "local");

    adstests::ServeRemoteConfig({{"SPEED", "2.5"}, {"LATER", "remote"}});
    // Thirty frames of 1/60 s are half a second. The forty after them bring the total to about
    // 1.17 s, past the one-second retry.
    Step(30, 1.0f / 60.0f);
    EXPECT_EQ(parameters->remoteParameters[3].stringValue, "local") << "not before a second";
    Step(40, 1.0f / 60.0f);
    EXPECT_EQ(RemoteParameters::Find("later")->stringValue, "remote");
}

TEST_F(RemoteParametersTest, FindingAnUnknownIdLogsAndGivesNone) {
    engine::testing::LogCapture log;
    Make();
    // The step lets the component start before the lookup, so the failure comes from the id and
    // not from an unstarted component.
    Step(1);
    EXPECT_EQ(RemoteParameters::Find("nothing"), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Could not find a remote parameter with ID: nothing"), 1u);
}

}  // namespace
