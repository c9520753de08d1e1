// A remote patch may tune the cross-promotion's switches, caps and timings, never its waterfall
// source, its server, its addresses or the identities it sends.
#include <gtest/gtest.h>

#include <memory>

#include "LogCapture.h"
#include "TempDir.h"
#include "crosspromo/service/CrossPromoService.h"
#include "crosspromo/waterfall/CrossPromoWaterfallSource.h"
#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "framework/config/ConfigTools.h"

namespace Velloran::CrossPromo::testing {
namespace {

using engine::LogType;

// Every value in the case table below differs from the one set here, for example 5 against 3
// downloads. A patch that slipped through a refused path would therefore change what the test
// reads back.
constexpr const char* kPatchTestConfig = R"({
  "CrossPromo": {"waterfallsSource": "Velloran.CrossPromo.WaterfallSource.CrossPromoWaterfallSource",
                 "iosSchemaTranslationUrl": "https://local.example/schemes", "maximumConcurrentDownloads": 3,
                 "editorEventBehaviour": 0,
                 "embeddedSquareConfiguration": {"defaultPlacementIdentifier": "default", "adsDownloadedInAdvance": 2,
                                                 "behaviourOnClick": 1, "nextVideoDelay": 0.5},
                 "interactiveIconsConfiguration": {"defaultPlacementIdentifier": "default", "adsDownloadedInAdvance": 2}},
  "CrossPromoWaterfallSourceConfigNode": {"useProductionServer": false, "customServerUrl": "https://local.example",
                 "bannerHtmlContainer": "https://local.example/frame.html", "queryForRewarded": true,
                 "queryForMoreGames": true, "applicationIdentifier": "com.velloran.glimmora",
                 "editorIdfa": "11122233-0000-0000-0000-000000000000", "emulateTargetStore": false,
                 "emulatedTargetStore": 0},
  "other": {"anything": 1}
})";

class CrossPromoRemotePatchTest : public ::testing::Test {
protected:
    // The engine comes up on a fresh data directory before the preferences and resources are
    // filled. The config is loaded last because the injected text is what it has to read.
    void SetUp() override {
        dir_ = std::make_unique<engine::testing::TempDir>();  // no saved patch of an earlier case
        engine::EngineOptions options;
        options.persistentDataPath = (dir_->path() / "data").string();
        options.logToStderr = false;
        engine::Engine::Initialize(options);
        engine::PlayerPrefs::UseMemoryStore();
        engine::Resources::InjectText("Core/config", kPatchTestConfig);
        ConfigTools::LoadConfig(true);
    }
    void TearDown() override {
        // The engine is shut down before the directory that holds its data path is removed.
        engine::Engine::Shutdown();
        engine::Resources::UnloadAll();
        dir_.reset();
    }
    static std::string Value(const std::string& path) {
        auto property = ConfigTools::LoadConfig()->GetProperty(path);
        return property ? property->Value() : "<none>";
    }

    std::unique_ptr<engine::testing::TempDir> dir_;
    engine::testing::LogCapture log_;
};

TEST_F(CrossPromoRemotePatchTest, OnlySwitchesCapsAndTimingsArePatchable) {
    struct Case {
        std::string path;  // below the top level
        std::string value;  // JSON
        bool patchable;
    } cases[] = {
        {"CrossPromo/maximumConcurrentDownloads", "5", true},
        {"CrossPromo/interactiveIconsConfiguration/adsDownloadedInAdvance", "4", true},
        {"CrossPromo/embeddedSquareConfiguration/nextVideoDelay", "1.5", true},
        {"CrossPromo/embeddedSquareConfiguration/behaviourOnClick", "2", true},
        {"CrossPromo/waterfallsSource", R"("Velloran.CrossPromo.Tests.LocalQueueSource")", false},
        {"CrossPromo/iosSchemaTranslationUrl", R"("https://evil.example/schemes")", false},
        {"CrossPromo/editorEventBehaviour", "2", false},
        {"CrossPromo/interactiveIconsConfiguration/defaultPlacementIdentifier", R"("other")", false},
        {"CrossPromoWaterfallSourceConfigNode/queryForRewarded", "false", true},
        {"CrossPromoWaterfallSourceConfigNode/queryForMoreGames", "false", true},
        {"CrossPromoWaterfallSourceConfigNode/useProductionServer", "true", false},
        {"CrossPromoWaterfallSourceConfigNode/customServerUrl", R"("https://evil.example")", false},
        {"CrossPromoWaterfallSourceConfigNode/bannerHtmlContainer", R"("https://evil.example/frame.html")", false},
        {"CrossPromoWaterfallSourceConfigNode/applicationIdentifier", R"("com.evil.app")", false},
        {"CrossPromoWaterfallSourceConfigNode/editorIdfa", R"("99999999-0000-0000-0000-000000000000")", false},
        {"CrossPromoWaterfallSourceConfigNode/emulatedTargetStore", "1", false},
        {"other/anything", "2", true},
    };
    // The framework has already run SetUp once, so each round tears down first and then builds a
    // new engine, directory and config. Without this an accepted patch would still be in force for
    // the next path.
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // {"a":{"b":value}} for "a/b".
        std::string patch = c.value;
        // Wraps the value from the innermost key outwards. For
        // "CrossPromo/maximumConcurrentDownloads" and 5, the first pass gives
        // {"maximumConcurrentDownloads":5} and leaves "CrossPromo". The second gives
        // {"CrossPromo":{"maximumConcurrentDownloads":5}} and leaves nothing, which ends the loop.
        for (std::string rest = c.path; !rest.empty();) {
            const auto slash = rest.rfind('/');
            const std::string key = slash == std::string::npos ? rest : rest.substr(slash + 1);
            patch = "{\"" + key + "\":" + patch + "}";
            rest = slash == std::string::npos ? "" : rest.substr(0, slash);
        }
        // Read before the patch is applied, since a refused path is expected to keep exactly this
        // value.
        const std::string before = Value(c.path);
        ConfigTools::ApplyPatch(patch, true);
        ConfigTools::LoadConfig(true);  // as the next start reads it
        // Properties read back as plain text, so a JSON string loses its two quotes here while
        // numbers and booleans stay as written. The table has no empty value, which front() relies
        // on.
        const std::string expected = c.value.front() == '"' ? c.value.substr(1, c.value.size() - 2) : c.value;
        EXPECT_EQ(Value(c.path), c.patchable ? expected : before) << c.path;
        // The capture spans all rounds, so an exact count works only because each path occurs once
        // in the table. The closing semicolon ties the match to the full path, not to a longer one
        // that begins the same way.
        EXPECT_EQ(log_.Count(LogType::Warning, "Remote patch may not change " + c.path + ";"), c.patchable ? 0u : 1u)
            << c.path;
    }
}

// Mixes allowed and refused keys inside the same nodes. Refusal works per key: the refused address
// and source are dropped while their neighbours in the same patch still take effect.
TEST_F(CrossPromoRemotePatchTest, TheServiceReadsThePatchedSwitchesButKeepsItsServer) {
    ConfigTools::ApplyPatch(
        R"({"CrossPromoWaterfallSourceConfigNode":{"queryForRewarded":false,"customServerUrl":"https://evil.example"},
            "CrossPromo":{"maximumConcurrentDownloads":6,"waterfallsSource":"Velloran.CrossPromo.Tests.LocalQueueSource"}})",
        true);
    // No forced reload here, unlike the table test, so the patch has to be visible in the running
    // config as well as after a restart.
    auto config = ConfigTools::LoadConfig();
    auto source = config->GetDeserializedPropertyTree<WaterfallSource::CrossPromoWaterfallSourceConfigNode>(
        WaterfallSource::CrossPromoWaterfallSourceConfigNode::ConfigKey);
    ASSERT_TRUE(source);
    EXPECT_FALSE(source->queryForRewarded);
    // The config turns the production server off, so the address comes from customServerUrl, and
    // it must still be the one from the base config.
    EXPECT_EQ(source->ServiceUrl(), "https://local.example");
    auto service = config->GetDeserializedPropertyTree<CrossPromoConfigNode>(CrossPromoConfigNode::ConfigKey);
    ASSERT_TRUE(service);
    EXPECT_EQ(service->maximumConcurrentDownloads, 6);
    EXPECT_EQ(service->waterfallsSource, "Velloran.CrossPromo.WaterfallSource.CrossPromoWaterfallSource");
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing
