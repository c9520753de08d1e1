#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FrameworkFixture.h"
#include "RemotePatchFixture.h"
#include "sims/AndroidSims.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"

using namespace Velloran;
using engine::LogType;
using engine::sim::RemoteConfigSim;
using engine::sim::Reply;
namespace {

class RemotePatchTest : public frameworktests::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        UseConfig(R"({"g":{"a":0,"b":0},"keep":"local"})");
    }
};

TEST_F(RemotePatchTest, SequenceOfPatchesRestoresKeysTheNewPatchDoesNotName) {
    ConfigTools::ApplyPatch(R"({"g":{"a":1,"b":2}})", true);
    EXPECT_EQ(Value("g/a"), "1");
    EXPECT_EQ(ReadFile(ConfigTools::LastCounterPatchFileName), R"({"g":{"a":0,"b":0}})");

    const std::string second = R"({"g":{"b":3,"c":4}})";
    ConfigTools::ApplyPatch(second, true);
    EXPECT_EQ(Value("g/a"), "0");
    EXPECT_EQ(Value("g/b"), "3");
    EXPECT_EQ(Value("g/c"), "4");
    EXPECT_EQ(ReadFile(ConfigTools::LastCounterPatchFileName), R"({"g":{"b":0,"c":null}})");
    EXPECT_EQ(ReadFile(ConfigTools::LastPatchFileName), second);
    EXPECT_EQ(engine::PlayerPrefs::GetString(ConfigTools::LastPatchIdKey), ConfigTools::GetChecksum(second));
    EXPECT_EQ(engine::PlayerPrefs::GetString(ConfigTools::PatchedConfigHashKey),
              ConfigTools::GetConfigHash());

    // The next start of this build reapplies the saved patch while loading.
    ConfigTools::LoadConfig(true);
    EXPECT_EQ(Value("g/b"), "3");
    EXPECT_EQ(Value("g/a"), "0");

    // The same patch again changes nothing.
    ConfigTools::ApplyPatch(second, true);
    EXPECT_EQ(Logged(LogType::Log, "New patch is identical to currently applied one"), 1u);
}

TEST_F(RemotePatchTest, ANewBuildDropsTheSavedPatch) {
    ConfigTools::ApplyPatch(R"({"keep":"patched"})", true);
    ASSERT_TRUE(HasFile(ConfigTools::LastPatchFileName));
    engine::PlayerPrefs::SetString(ConfigTools::PatchedConfigHashKey, "hash-of-an-older-build");

    ConfigTools::LoadConfig(true);
    EXPECT_EQ(Value("keep"), "local");
    EXPECT_FALSE(HasFile(ConfigTools::LastPatchFileName));
    EXPECT_FALSE(HasFile(ConfigTools::LastCounterPatchFileName));
    EXPECT_EQ(engine::PlayerPrefs::GetString(ConfigTools::LastPatchIdKey, "x"), "");
}

TEST_F(RemotePatchTest, PatchWithoutSavingLeavesFilesAlone) {
    ConfigTools::ApplyPatch(R"({"keep":"for now"})", false);
    EXPECT_EQ(Value("keep"), "for now");
    EXPECT_FALSE(HasFile(ConfigTools::LastPatchFileName));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ConfigTools::LastPatchIdKey));
}

TEST_F(RemotePatchTest, InvalidPatchAndMissingCounterPatchChangeNothing) {
    ConfigTools::ApplyPatch("{not json", true);
    EXPECT_EQ(Logged(LogType::Error, "Unable to apply patch. Invalid json format."), 1u);
    EXPECT_FALSE(HasFile(ConfigTools::LastPatchFileName));

    ConfigTools::ApplyPatch(R"({"g":{"a":5}})", true);
    std::filesystem::remove(ConfigTools::PersistentFilePath(ConfigTools::LastCounterPatchFileName));
    ConfigTools::ApplyPatch(R"({"g":{"a":6}})", true);
    EXPECT_EQ(Logged(LogType::Error, "Can't load last patch's counter-patch. To prevent data corruption"),
              1u);
    EXPECT_EQ(Value("g/a"), "5");
}

TEST_F(RemotePatchTest, CounterPatchRemembersKeysThatDidNotExistLocally) {
    // A sub-tree a first patch created must go again (as null) once a later patch no longer names it.
    ConfigTools::ApplyPatch(R"({"extra":{"x":1}})", true);
    EXPECT_EQ(ReadFile(ConfigTools::LastCounterPatchFileName), R"({"extra":null})");
    ConfigTools::ApplyPatch(R"({"extra":{"x":2}})", true);
    EXPECT_EQ(ReadFile(ConfigTools::LastCounterPatchFileName), R"({"extra":null})");
    ConfigTools::ApplyPatch(R"({"keep":"other"})", true);
    EXPECT_EQ(Value("extra"), "null");
    EXPECT_EQ(Value("keep"), "other");
}

class LimitedPatchTest : public RemotePatchTest {
protected:
    void SetUp() override {
        RemotePatchTest::SetUp();
        ConfigTools::LimitPatchKeys("limited", {"on", "caps/count"});
        UseConfig(R"({"limited":{"on":false,"address":"https://local.example","caps":{"count":1,"bytes":2}},"keep":"local"})");
    }
};

TEST_F(LimitedPatchTest, ALimitedNodeTakesOnlyItsPatchableKeysAndTheRestOfThePatchApplies) {
    struct Case {
        std::string patch;
        std::vector<std::string> refused;  // the keys the warnings name
    } cases[] = {
        {R"({"limited":{"on":true}})", {}},
        {R"({"limited":{"caps":{"count":9}}})", {}},
        {R"({"limited":{"address":"https://evil.example"}})", {"limited/address"}},
        {R"({"limited":{"caps":{"bytes":99}}})", {"limited/caps/bytes"}},
        {R"({"limited":{"caps":null}})", {"limited/caps"}},
        {R"({"limited":{"added":1}})", {"limited/added"}},
        {R"({"limited":null})", {"limited"}},
        {R"({"limited":{"on":true,"address":"https://evil.example","caps":{"count":9,"bytes":99}}})",
         {"limited/address", "limited/caps/bytes"}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        const std::string patch = c.patch.substr(0, c.patch.size() - 1) + R"(,"keep":"patched"})";
        ConfigTools::ApplyPatch(patch, true);
        const bool onPatched = c.patch.find(R"("on":true)") != std::string::npos;
        const bool countPatched = c.patch.find(R"("count":9)") != std::string::npos;
        // What the saved patch holds is what a later start applies again.
        for (bool reloaded : {false, true}) {
            if (reloaded) ConfigTools::LoadConfig(true);
            EXPECT_EQ(Value("keep"), "patched") << c.patch;
            EXPECT_EQ(Value("limited/on"), onPatched ? "true" : "false") << c.patch;
            EXPECT_EQ(Value("limited/caps/count"), countPatched ? "9" : "1") << c.patch;
            EXPECT_EQ(Value("limited/caps/bytes"), "2") << c.patch;
            EXPECT_EQ(Value("limited/address"), "https://local.example") << c.patch;
            EXPECT_EQ(Value("limited/added"), "<none>") << c.patch;
        }
        EXPECT_EQ(ReadFile(ConfigTools::LastPatchFileName).find("evil"), std::string::npos) << c.patch;
        EXPECT_EQ(Logged(LogType::Warning, "Remote patch may not change"), c.refused.size()) << c.patch;
        for (const std::string& key : c.refused)
            EXPECT_EQ(Logged(LogType::Warning, "Remote patch may not change " + key + ";"), 1u) << c.patch;
    }
}

TEST_F(LimitedPatchTest, APatchAfterAnotherStillKeepsToTheLimits) {
    ConfigTools::ApplyPatch(R"({"limited":{"on":true}})", true);
    ConfigTools::ApplyPatch(R"({"limited":{"caps":{"count":5,"bytes":7}}})", true);
    EXPECT_EQ(Value("limited/on"), "false");  // the first patch's key returns to its local value
    EXPECT_EQ(Value("limited/caps/count"), "5");
    EXPECT_EQ(Value("limited/caps/bytes"), "2");
    EXPECT_EQ(Logged(LogType::Warning, "Remote patch may not change limited/caps/bytes;"), 1u);
}

}  // namespace
