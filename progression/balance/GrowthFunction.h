// Growth functions: shared level-to-value formulas (authored assets) whose parameters come from
// whoever evaluates them. A GrowthFunctionReference holds one curve's parameters and writes them
// into the shared function before each evaluation, so one asset serves many curves. Functions are
// settings assets kept by the resource cache; references are plain values inside other data.
// Main thread (evaluation writes the shared parameter list).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/storage/Resources.h"
#include "engine/core/TypeRegistry.h"

class GrowthFunction : public engine::ScriptableObject {
public:
    // The parameter names, in the order of inputValues.
    virtual std::vector<std::string> GetInputNames() const { return {"test"}; }
    virtual std::string GetFormulaText() const { return "f(x) = ..."; }
    virtual double Evaluate(float x) const = 0;

    double EvaluateWith(const std::vector<double>& inputs, float x);
    // The parameter of that name; throws std::out_of_range when the name is unknown or the list
    // is shorter than the names (no default is made up).
    double GetInput(std::string_view name) const;

    std::vector<double> inputValues;
};

class LinearGrowthFunction : public GrowthFunction {
public:
    std::vector<std::string> GetInputNames() const override { return {"baseValue", "linearGrowth"}; }
    std::string GetFormulaText() const override { return "f(x) = baseValue + linearGrowth * x"; }
    double Evaluate(float x) const override;
};

// The ceiling keeps exponential costs and rewards whole.
class ExponentialGrowthFunction : public GrowthFunction {
public:
    std::vector<std::string> GetInputNames() const override { return {"baseValue", "expo"}; }
    std::string GetFormulaText() const override { return "f(x) = baseValue + expo ^ x"; }
    double Evaluate(float x) const override;
};

// One curve: a function and its parameters. Data form {"function": {"asset": path} or null,
// "inputValues": [...]}; the function is loaded from the content folder by that path.
struct GrowthFunctionReference {
    engine::Ref<GrowthFunction> function;
    std::vector<double> inputValues;

    // 0 without a function.
    double Evaluate(float x) const;
    double Evaluate(int level) const { return Evaluate(static_cast<float>(level)); }
};

void to_json(engine::Json& j, const GrowthFunctionReference& reference);
void from_json(const engine::Json& j, GrowthFunctionReference& reference);
