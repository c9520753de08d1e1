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

}  // namespace
