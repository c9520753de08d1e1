/*
 * Evaluates authored curves whose parameters belong to the caller. A reference passes its values
 * to the shared function, which stores them, and the formula then reads them back by name through
 * GetInput. The JSON pair at the end saves a reference as an asset link plus its values.
 */
#include "progression/balance/GrowthFunction.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "progression/util/AssetReferenceJson.h"

ENGINE_REGISTER(GrowthFunction, "GrowthFunction", engine::ScriptableObject) {
    type.Field("inputValues", &GrowthFunction::inputValues);
}
ENGINE_REGISTER(LinearGrowthFunction, "LinearGrowthFunction", GrowthFunction) {}
ENGINE_REGISTER(ExponentialGrowthFunction, "ExponentialGrowthFunction", GrowthFunction) {}

// The inputs stay in the asset after the call, so a direct Evaluate later works with the last
// caller's values. Storing and computing must stay together, with no other curve's evaluation in
// between.
double GrowthFunction::EvaluateWith(const std::vector<double>& inputs, float x) {
    inputValues = inputs;
    return Evaluate(x);
}

double GrowthFunction::GetInput(std::string_view name) const {
    const std::vector<std::string> names = GetInputNames();
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end())
        throw std::out_of_range("growth function " + this->name() + " has no input '" + std::string(name) +
                                "'");
    // A name's position is its index in the values: for the linear function, values {5, 2} give 5
    // for "baseValue" and 2 for "linearGrowth". Reordering GetInputNames would change the meaning
    // of saved data.
    const size_t index = static_cast<size_t>(at - names.begin());
    if (index >= inputValues.size())
        throw std::out_of_range("growth function " + this->name() + " has no value for input '" +
                                std::string(name) + "'");
    return inputValues[index];
}

double LinearGrowthFunction::Evaluate(float x) const {
    return GetInput("baseValue") + GetInput("linearGrowth") * static_cast<double>(x);
}

// With baseValue 10, expo 1.5 and x = 3 the power is 3.375, the sum 13.375 and the result 14.
double ExponentialGrowthFunction::Evaluate(float x) const {
    return std::ceil(GetInput("baseValue") + std::pow(GetInput("expo"), static_cast<double>(x)));
}

double GrowthFunctionReference::Evaluate(float x) const {
    GrowthFunction* f = function.get();
    return f ? f->EvaluateWith(inputValues, x) : 0.0;
}

void to_json(engine::Json& j, const GrowthFunctionReference& reference) {
    j = engine::Json::object();
    j["function"] = AssetReferenceJson::Write(reference.function.get());
    j["inputValues"] = reference.inputValues;
}

void from_json(const engine::Json& j, GrowthFunctionReference& reference) {
    if (!j.is_object()) throw std::invalid_argument(std::string("expected an object, got ") + j.type_name());
    // Cleared first, so data without a "function" entry leaves the reference with no function, and
    // it evaluates to 0.
    reference.function = nullptr;
    if (auto f = j.find("function"); f != j.end())
        reference.function = AssetReferenceJson::Read<GrowthFunction>(*f);
    if (auto v = j.find("inputValues"); v != j.end()) reference.inputValues = v->get<std::vector<double>>();
}
