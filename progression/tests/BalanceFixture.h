// Growth curves and the settings asset that the balance formulas read.
#pragma once

#include <gtest/gtest.h>
#include <stdexcept>
#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/storage/Resources.h"
#include "progression/balance/GlimmoraSettings.h"
#include "progression/balance/GrowthFunction.h"

using engine::ScriptableObject;

// The two curves are made by member initialisers, so they exist before SetUp runs. References
// built from them share the same function object.
class BalanceTest : public engine::testing::EngineFixture {
protected:
    // The order of the inputs matters: the base value comes first, then the linear step or the
    // base of the power.
    GrowthFunctionReference Curve(GrowthFunction* function, std::vector<double> inputs) {
        GrowthFunctionReference reference;
        reference.function = function;
        reference.inputValues = std::move(inputs);
        return reference;
    }
    // Makes a new settings asset on each call, so changes to one do not reach another.
    GlimmoraSettings* Settings() { return ScriptableObject::CreateInstance<GlimmoraSettings>(); }

    LinearGrowthFunction* linear = ScriptableObject::CreateInstance<LinearGrowthFunction>();
    ExponentialGrowthFunction* exponential = ScriptableObject::CreateInstance<ExponentialGrowthFunction>();
};
