// The balance formulas and curves of the settings asset.
#include <gtest/gtest.h>

#include "BalanceFixture.h"

namespace {

// The expected values follow floor(base + expo ^ sqrt(level)): level 4 gives 10 + 2^2 = 14, level
// 0 gives 10 + 1 = 11, and level 2 gives about 12.67, cut to 12.
TEST_F(BalanceTest, SinglePrecisionLevelFormulas) {
    GlimmoraSettings* settings = Settings();
    settings->DMGBase = 10;
    settings->DMGExpo = 2;
    EXPECT_EQ(settings->GetDamageForLevel(4), 14);
    EXPECT_EQ(settings->GetDamageForLevel(0), 11);
    EXPECT_EQ(settings->GetDamageForLevel(2), 12) << "floor(10 + 2^1.4142135)";
    EXPECT_EQ(settings->GetDamageText(4), "14");

    // With a base of 0 the result is the bare power, so the edge case 0^0 = 1 shows at level 0,
    // while level 5 gives 0.
    settings->coinBase = 0;
    settings->coinExpo = 0;
    EXPECT_EQ(settings->GetCoinsForLevel(0), 1) << "0 to the power 0";
    EXPECT_EQ(settings->GetCoinsForLevel(5), 0);
    // 0.1f + 0.9f rounds to exactly 1 in single precision; in double precision the sum is just
    // below 1 and would floor to 0.
    settings->coinBase = 0.1f;
    settings->coinExpo = 0.9f;
    EXPECT_EQ(settings->GetCoinsForLevel(1), 1);
}

TEST_F(BalanceTest, ExperienceHealthAndBattleCurves) {
    GlimmoraSettings* settings = Settings();
    EXPECT_EQ(settings->GetXpRequired(0), 0);
    EXPECT_EQ(settings->GetXpRequired(3), 30) << "10 per level without a curve";
    settings->growthFunction = Curve(exponential, {0, 2});
    // With a curve set, the requirement is the curve plus this value times the level: level 0
    // gives 2^0 + 0 = 1, and level 4 gives 2^4 + 2.5 * 4 = 26.
    settings->baseLevelXPRequired = 2.5f;
    EXPECT_EQ(settings->GetXpRequired(0), 1);
    EXPECT_EQ(settings->GetXpRequired(4), 16 + 10);
    EXPECT_EQ(settings->GetXpRequiredText(4), "26");

    settings->growthFunctionHealth = Curve(linear, {100, 20});
    // Level 2 gives 0.1 + 0.005 * 2 = 0.11. These decimals have no exact binary form, so the check
    // allows for rounding, while the health sum 100 + 20 * 3 is exact.
    settings->growthFunctionBattle = Curve(linear, {0.1, 0.005});
    EXPECT_EQ(settings->GetHealthForLevel(3), 160);
    EXPECT_DOUBLE_EQ(settings->GetBattleDamage(2), 0.11);
    EXPECT_EQ(settings->GetHealthText(1), "120");
    EXPECT_EQ(settings->GetBattleDamageText(2), "0.11");
}

// Health and experience are checked just for rising with the level, so the asset can be retuned.
// Damage at level 4 is pinned to 14, and a change that moves it must be made here as well.
TEST_F(BalanceTest, ShippedSettingsLoadWithTheirCurves) {
    engine::testing::LogCapture log;
    GlimmoraSettings* settings = GlimmoraSettings::instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(GlimmoraSettings::instance(), settings) << "loaded once";
    ASSERT_TRUE(settings->growthFunctionHealth.function);
    EXPECT_GT(settings->GetHealthForLevel(5), settings->GetHealthForLevel(0));
    EXPECT_GT(settings->GetXpRequired(2), settings->GetXpRequired(1));
    EXPECT_EQ(settings->GetDamageForLevel(4), 14);
    EXPECT_EQ(log.ErrorCount(), 0u);
}

}  // namespace
