#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FrameworkFixture.h"
#include "RemotePatchFixture.h"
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

class RemoteConfigHandlerTest : public frameworktests::FrameworkTest {
protected:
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
    EXPECT_TRUE(*result_);
    EXPECT_EQ(Logged(LogType::Error, "Downloading Firebase Remote Config failed."), 1u);
    EXPECT_EQ(Core::Config()->GetProperty("g/v")->Value(), "local");

    Core::Deinitialize(nullptr);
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
    EXPECT_TRUE(result_.value_or(false));
    EXPECT_TRUE(StepUntil([] { return Core::Config()->GetProperty("g/v")->Value() == "later"; }));
}

}  // namespace
