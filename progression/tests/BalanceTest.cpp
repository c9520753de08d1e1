// Growth curves and the balance formulas of the settings asset.
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/storage/Resources.h"
#include "progression/balance/GlimmoraSettings.h"
#include "progression/balance/GrowthFunction.h"

namespace {

using engine::ScriptableObject;

// Gives each test its own linear and exponential function. A test may hang several references on
// one of them, which is how the sharing of parameters is checked.
class BalanceTest : public engine::testing::EngineFixture {
protected:
    // The values are stored by position, base value first and growth second, and their number is
    // not checked here; a list that is too short fails when it is evaluated.
    GrowthFunctionReference Curve(GrowthFunction* function, std::vector<double> inputs) {
        GrowthFunctionReference reference;
        reference.function = function;
        reference.inputValues = std::move(inputs);
        return reference;
    }
    // Starts from a fresh asset, not the shipped one behind GlimmoraSettings::instance(), so a
    // test sets the fields its formula reads.
    GlimmoraSettings* Settings() { return ScriptableObject::CreateInstance<GlimmoraSettings>(); }

    LinearGrowthFunction* linear = ScriptableObject::CreateInstance<LinearGrowthFunction>();
    ExponentialGrowthFunction* exponential = ScriptableObject::CreateInstance<ExponentialGrowthFunction>();
};

// The linear curve is 10 + 5 * 3 = 25 and is not rounded, as 22.5 at level 2.5 shows. The
// exponential one is rounded up, so 10 + 1.5^2 = 12.25 gives 13.
TEST_F(BalanceTest, LinearAndExponentialCurvesAtSampleLevels) {
    const GrowthFunctionReference line = Curve(linear, {10, 5});
    EXPECT_EQ(line.Evaluate(3), 25);
    EXPECT_EQ(line.Evaluate(0), 10);
    EXPECT_EQ(line.Evaluate(2.5f), 22.5);

    const GrowthFunctionReference curve = Curve(exponential, {10, 1.5});
    EXPECT_EQ(curve.Evaluate(2), 13) << "ceiling of 12.25";
    // Anything to the power 0 is 1, so level 0 yields the base value plus one, not the base value
    // itself.
    EXPECT_EQ(curve.Evaluate(0), 11);
    EXPECT_EQ(Curve(exponential, {10, 2}).Evaluate(2), 14) << "an integral sum stays";

    EXPECT_EQ(GrowthFunctionReference{}.Evaluate(7), 0) << "no function";
    EXPECT_EQ(exponential->GetFormulaText(), "f(x) = baseValue + expo ^ x");
    EXPECT_EQ(linear->GetInputNames(), (std::vector<std::string>{"baseValue", "linearGrowth"}));
}

// Both references share one function object, and evaluating copies the reference's inputs into it.
// That copy has to happen on each call, or cheap would give 127 after dear had been evaluated.
TEST_F(BalanceTest, EachReferenceEvaluatesWithItsOwnParameters) {
    const GrowthFunctionReference cheap = Curve(exponential, {0, 2});
    const GrowthFunctionReference dear = Curve(exponential, {100, 3});
    EXPECT_EQ(cheap.Evaluate(3), 8);
    EXPECT_EQ(dear.Evaluate(3), 127);
    EXPECT_EQ(cheap.Evaluate(3), 8);
    EXPECT_EQ(exponential->inputValues, (std::vector<double>{0, 2})) << "the last evaluation's parameters";
}

// Level 1 needs a base and a step. With the step absent the evaluation throws instead of treating
// it as zero.
TEST_F(BalanceTest, TooFewParametersFailInsteadOfMakingOneUp) {
    const GrowthFunctionReference shortList = Curve(linear, {10});
    EXPECT_THROW(shortList.Evaluate(1), std::out_of_range);
}

// Damage is the base plus the factor raised to the square root of the level, rounded down: level 4
// gives 10 + 2^2 = 14 and level 0 gives 10 + 2^0 = 11.
TEST_F(BalanceTest, SinglePrecisionLevelFormulas) {
    GlimmoraSettings* settings = Settings();
    settings->DMGBase = 10;
    settings->DMGExpo = 2;
    EXPECT_EQ(settings->GetDamageForLevel(4), 14);
    EXPECT_EQ(settings->GetDamageForLevel(0), 11);
    EXPECT_EQ(settings->GetDamageForLevel(2), 12) << "floor(10 + 2^1.4142135)";
    EXPECT_EQ(settings->GetDamageText(4), "14");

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

// Required experience is the curve's value plus baseLevelXPRequired for each level: at level 4
// that is 2^4 + 2.5 * 4 = 26, and at level 0 the curve alone gives 1.
TEST_F(BalanceTest, ExperienceHealthAndBattleCurves) {
    GlimmoraSettings* settings = Settings();
    EXPECT_EQ(settings->GetXpRequired(0), 0);
    EXPECT_EQ(settings->GetXpRequired(3), 30) << "10 per level without a curve";
    settings->growthFunction = Curve(exponential, {0, 2});
    settings->baseLevelXPRequired = 2.5f;
    EXPECT_EQ(settings->GetXpRequired(0), 1);
    EXPECT_EQ(settings->GetXpRequired(4), 16 + 10);
    EXPECT_EQ(settings->GetXpRequiredText(4), "26");

    settings->growthFunctionHealth = Curve(linear, {100, 20});
    settings->growthFunctionBattle = Curve(linear, {0.1, 0.005});
    // Health is 100 + 20 * 3 = 160. The battle value 0.1 + 0.005 * 2 has no exact binary form, so
    // it is compared with a tolerance.
    EXPECT_EQ(settings->GetHealthForLevel(3), 160);
    EXPECT_DOUBLE_EQ(settings->GetBattleDamage(2), 0.11);
    EXPECT_EQ(settings->GetHealthText(1), "120");
    EXPECT_EQ(settings->GetBattleDamageText(2), "0.11");
}

// Health and experience are only required to rise with the level, which leaves the shipped curves
// free to be tuned. Damage at level 4 is fixed at 14, so changing its parameters can mean updating
// this test.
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

// Reading resolves the asset name to a function, giving 1 + 2 * 3 = 7, and writing returns the
// same name with the inputs as floating point numbers.
TEST_F(BalanceTest, CurveDataNamesItsFunctionAssetByPath) {
    engine::testing::LogCapture log;
    GrowthFunctionReference read =
        engine::Json{{"function", {{"asset", "LinearGrowth"}}}, {"inputValues", {1, 2}}};
    ASSERT_TRUE(read.function);
    EXPECT_EQ(read.Evaluate(3), 7);
    const engine::Json written = read;
    EXPECT_EQ(written,
              (engine::Json{{"function", {{"asset", "LinearGrowth"}}}, {"inputValues", {1.0, 2.0}}}));

    GrowthFunctionReference missing =
        engine::Json{{"function", {{"asset", "NoSuchCurve"}}}, {"inputValues", {1}}};
    EXPECT_FALSE(missing.function);
    EXPECT_EQ(missing.Evaluate(3), 0);
    // The log spans both reads, so a count of one also shows that the reference that was found
    // logged no error.
    EXPECT_EQ(log.ErrorCount(), 1u);
}

}  // namespace
