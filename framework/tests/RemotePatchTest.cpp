/*
 * Tests how remote patches change the loaded config, in two groups. The first group calls
 * ConfigTools directly and then looks at the loaded values, the saved patch and counter-patch
 * files, and the PlayerPrefs entries that go with them. The second group starts the core over a
 * simulated remote-configuration plug-in and checks when the start-up result arrives relative to
 * the patch. The simulator's replies have to be set before StartCore, because a waiting core
 * already sends its requests during start-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FrameworkFixture.h"
#include "sims/AndroidSims.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/config/ConfigTools.h"
#include "framework/config/RemoteConfigHandlers.h"
#include "framework/core/Core.h"

using namespace Velloran;
using engine::LogType;
using engine::sim::RemoteConfigSim;
using engine::sim::Reply;

namespace {

// A file that can't be opened reads as an empty string, just like an empty file, so tests for
// absence use HasFile instead.
std::string ReadFile(const std::string& name) {
    std::ifstream in(ConfigTools::PersistentFilePath(name));
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
bool HasFile(const std::string& name) {
    return std::filesystem::exists(ConfigTools::PersistentFilePath(name));
}
std::string Value(const std::string& path) {
    auto p = ConfigTools::LoadConfig()->GetProperty(path);
    return p ? p->Value() : "<none>";
}

class RemotePatchTest : public frameworktests::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // These local values are the baseline that the counter-patches in the tests below return
        // to.
        UseConfig(R"({"g":{"a":0,"b":0},"keep":"local"})");
    }
};

TEST_F(RemotePatchTest, SequenceOfPatchesRestoresKeysTheNewPatchDoesNotName) {
    ConfigTools::ApplyPatch(R"({"g":{"a":1,"b":2}})", true);
    EXPECT_EQ(Value("g/a"), "1");
    // The counter-patch holds the local value of each key the patch named: a went 0 to 1 and b
    // went 0 to 2, so both are saved as 0.
    EXPECT_EQ(ReadFile(ConfigTools::LastCounterPatchFileName), R"({"g":{"a":0,"b":0}})");

    const std::string second = R"({"g":{"b":3,"c":4}})";
    ConfigTools::ApplyPatch(second, true);
    // The second patch doesn't name a, so a falls back from 1 to the local 0: the first patch is
    // undone, not merged with the second.
    EXPECT_EQ(Value("g/a"), "0");
    EXPECT_EQ(Value("g/b"), "3");
    EXPECT_EQ(Value("g/c"), "4");
    // b is saved as the local 0, not as the 2 from the first patch. c has no local value, so null
    // marks it for removal.
    EXPECT_EQ(ReadFile(ConfigTools::LastCounterPatchFileName), R"({"g":{"b":0,"c":null}})");
    EXPECT_EQ(ReadFile(ConfigTools::LastPatchFileName), second);
    // The patch id is the checksum of the patch text, and the stored config hash ties the patch to
    // the config it was applied over.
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
    // A stored hash that differs from the current one makes the reload treat the patch as
    // belonging to another build and discard it along with its counter-patch.
    engine::PlayerPrefs::SetString(ConfigTools::PatchedConfigHashKey, "hash-of-an-older-build");

    ConfigTools::LoadConfig(true);
    EXPECT_EQ(Value("keep"), "local");
    EXPECT_FALSE(HasFile(ConfigTools::LastPatchFileName));
    EXPECT_FALSE(HasFile(ConfigTools::LastCounterPatchFileName));
    EXPECT_EQ(engine::PlayerPrefs::GetString(ConfigTools::LastPatchIdKey, "x"), "");
}

// With false as the second argument the patch only reaches the config in memory; no file and no
// patch id is written.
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
    // The saved patch stays but its counter-patch is gone, so the local values can't be restored
    // first. The next patch is then refused and a keeps the 5 from the earlier one.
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
    // Had this been computed against the patched config, it would hold x as 1. Staying null shows
    // that the comparison is with the local config.
    EXPECT_EQ(ReadFile(ConfigTools::LastCounterPatchFileName), R"({"extra":null})");
    ConfigTools::ApplyPatch(R"({"keep":"other"})", true);
    EXPECT_EQ(Value("extra"), "null");
    EXPECT_EQ(Value("keep"), "other");
}

// ---- the handler over the remote-configuration plug-in ----------------------------------------

class RemoteConfigHandlerTest : public frameworktests::FrameworkTest {
protected:
    // Joins two JSON fragments into the config, which must be in place before Initialize reads the
    // handler type and the wait flag from it.
    void StartCore(bool wait) {
        UseConfig(frameworktests::ConfigWith(
            {R"("servicesFacade":{"remoteConfigHandlerTypeName":"Velloran.FirebaseRemoteConfigHandler","waitForRemoteConfig":)" +
                 std::string(wait ? "true" : "false") + "}",
             R"("g":{"v":"local"})"}));
        // The remote-configuration and analytics services start (and at the end stop) the wrappers.
        Core::SetServiceTypeSource([] {
            return std::vector<const engine::TypeInfo*>{
                engine::TypeRegistry::Find("Velloran.FirebaseRemoteConfigService"),
                engine::TypeRegistry::Find("Velloran.FirebaseService")};
        });
        Core::Initialize([this](bool ok) { result_ = ok; });
    }
    // Empty until the core reports back, which tells "not finished" apart from "finished with
    // false".
    std::optional<bool> result_;
};

TEST_F(RemoteConfigHandlerTest, WaitingCoreStartsAfterThePatchArrivesFromAnotherThread) {
    auto& sim = RemoteConfigSim::Get();
    sim.initialize = {Reply::Late, true};
    sim.fetch = {Reply::Succeed, true};
    sim.entries = {{"CORE_CONFIG_DIFF", R"({"g":{"v":"remote"}})"}};

    StartCore(true);
    EXPECT_FALSE(result_.has_value());
    EXPECT_EQ(sim.minimumFetchInterval, 3600);
    EXPECT_EQ(Logged(LogType::Log, "Waiting for config."), 1u);

    sim.late.DeliverLate();             // initialised, reported from the plug-in's thread
    EXPECT_FALSE(result_.has_value());  // not before the main thread has seen it
    ASSERT_TRUE(StepUntil([&] { return result_.has_value(); }));
    EXPECT_TRUE(*result_);
    EXPECT_EQ(Core::Config()->GetProperty("g/v")->Value(), "remote");
    EXPECT_EQ(Logged(LogType::Log, "Core Config patched with remote diff from Firebase Remote Config."), 1u);
}

TEST_F(RemoteConfigHandlerTest, FailedFetchOrMissingKeyStillStartsTheCore) {
    auto& sim = RemoteConfigSim::Get();
    sim.fetch = {Reply::Fail, false};
    StartCore(true);
    ASSERT_TRUE(StepUntil([&] { return result_.has_value(); }));
    // A failed download doesn't fail the start-up: the core reports success and runs on the local
    // values.
    EXPECT_TRUE(*result_);
    EXPECT_EQ(Logged(LogType::Error, "Downloading Firebase Remote Config failed."), 1u);
    EXPECT_EQ(Core::Config()->GetProperty("g/v")->Value(), "local");

    Core::Deinitialize(nullptr);
    // Without this reset, StepUntil would see the first run's result and return at once, before
    // the second start-up had finished.
    result_.reset();
    sim.fetch = {Reply::Succeed, false};
    sim.entries = {{"OTHER", "{}"}};
    StartCore(true);
    ASSERT_TRUE(StepUntil([&] { return result_.has_value(); }));
    EXPECT_EQ(Logged(LogType::Warning, "No Core Config diff with key: CORE_CONFIG_DIFF"), 1u);
}

TEST_F(RemoteConfigHandlerTest, CoreThatDoesNotWaitFetchesAfterItStarted) {
    auto& sim = RemoteConfigSim::Get();
    sim.entries = {{"CORE_CONFIG_DIFF", R"({"g":{"v":"later"}})"}};
    StartCore(false);
    // Checked without stepping a frame: the core has already reported success inside Initialize,
    // while the patch shows up only in later frames.
    EXPECT_TRUE(result_.value_or(false));
    EXPECT_TRUE(StepUntil([] { return Core::Config()->GetProperty("g/v")->Value() == "later"; }));
}

}  // namespace
