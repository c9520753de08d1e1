// The growth curves and the references that evaluate them.
#include <gtest/gtest.h>

#include "BalanceFixture.h"

namespace {

// The line is base + growth * x without rounding, so 10 + 5 * 2.5 stays 22.5. The exponential
// curve rounds up: 10 + 1.5^2 = 12.25 becomes 13, while 10 + 2^2 stays 14.
TEST_F(BalanceTest, LinearAndExponentialCurvesAtSampleLevels) {
    const GrowthFunctionReference line = Curve(linear, {10, 5});
    EXPECT_EQ(line.Evaluate(3), 25);
    EXPECT_EQ(line.Evaluate(0), 10);
    EXPECT_EQ(line.Evaluate(2.5f), 22.5);

    const GrowthFunctionReference curve = Curve(exponential, {10, 1.5});
    EXPECT_EQ(curve.Evaluate(2), 13) << "ceiling of 12.25";
    EXPECT_EQ(curve.Evaluate(0), 11);
    EXPECT_EQ(Curve(exponential, {10, 2}).Evaluate(2), 14) << "an integral sum stays";

    EXPECT_EQ(GrowthFunctionReference{}.Evaluate(7), 0) << "no function";
    EXPECT_EQ(exponential->GetFormulaText(), "f(x) = baseValue + expo ^ x");
    EXPECT_EQ(linear->GetInputNames(), (std::vector<std::string>{"baseValue", "linearGrowth"}));
}

// Both references share one function object, and evaluating writes the reference's parameters into
// it. The second call on cheap returns 2^3 = 8 again after dear has left 100 and 3 there, so no
// reference may rely on values from an earlier call.
TEST_F(BalanceTest, EachReferenceEvaluatesWithItsOwnParameters) {
    const GrowthFunctionReference cheap = Curve(exponential, {0, 2});
    const GrowthFunctionReference dear = Curve(exponential, {100, 3});
    EXPECT_EQ(cheap.Evaluate(3), 8);
    EXPECT_EQ(dear.Evaluate(3), 127);
    EXPECT_EQ(cheap.Evaluate(3), 8);
    EXPECT_EQ(exponential->inputValues, (std::vector<double>{0, 2})) << "the last evaluation's parameters";
}

// A line needs two parameters. With one, the evaluation throws instead of taking the missing
// growth as 0.
TEST_F(BalanceTest, TooFewParametersFailInsteadOfMakingOneUp) {
    const GrowthFunctionReference shortList = Curve(linear, {10});
    EXPECT_THROW(shortList.Evaluate(1), std::out_of_range);
}

TEST_F(BalanceTest, CurveDataNamesItsFunctionAssetByPath) {
    engine::testing::LogCapture log;
    GrowthFunctionReference read =
        engine::Json{{"function", {{"asset", "LinearGrowth"}}}, {"inputValues", {1, 2}}};
    ASSERT_TRUE(read.function);
    EXPECT_EQ(read.Evaluate(3), 7);
    const engine::Json written = read;
    EXPECT_EQ(written,
              (engine::Json{{"function", {{"asset", "LinearGrowth"}}}, {"inputValues", {1.0, 2.0}}}));

    // An unknown asset leaves the function empty, so Evaluate gives 0. The capture spans the whole
    // test, so a count of 1 also shows that the valid curve was read without an error.
    GrowthFunctionReference missing =
        engine::Json{{"function", {{"asset", "NoSuchCurve"}}}, {"inputValues", {1}}};
    EXPECT_FALSE(missing.function);
    EXPECT_EQ(missing.Evaluate(3), 0);
    EXPECT_EQ(log.ErrorCount(), 1u);
}

}  // namespace
