/*
 * Checks that a settings asset is loaded from Resources under its short class name and that a
 * missing one gives null.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "SingletonFixture.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace {

using engine::LogType;
using engine::testing::LogCapture;

TEST_F(SingletonTest, SettingsAssetLoadsOnceByShortName) {
    auto asset = std::make_unique<ProbeSettings>();
    asset->value = 7;
    // Taken before the move, to compare identity and not just the value.
    ProbeSettings* raw = asset.get();
    engine::Resources::Inject("ProbeSettings", std::move(asset));
    EXPECT_EQ(ProbeSettings::instance(), raw);
    EXPECT_EQ(ProbeSettings::instance()->value, 7);
}

TEST_F(SingletonTest, MissingSettingsAssetLogsOnEveryAccess) {
    LogCapture log;
    EXPECT_EQ(MissingSettings::instance(), nullptr);
    EXPECT_EQ(MissingSettings::instance(), nullptr);
    // Two asks give two errors, so a miss is reported each time, not remembered silently.
    EXPECT_EQ(log.Count(LogType::Error, "Tests.MissingSettings"), 2u);
}

}  // namespace
