// Stats: the named numbers that equipment, skills and upgrades add to a character. A Stat is the
// authored definition of one (id, display texts, stacking rule); StatDatabase is the scene's
// registry of them, through which every stat id is resolved. The records below pair stats with
// values or ranges inside other authored data. Definitions are shared assets; main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"

namespace engine {
class Sprite;
}

namespace Vanto::Stats {

enum class StackType { ADDITIVE = 0, MULTIPLICATIVE = 1 };

class Stat : public Vanto::Core::BaseScriptableType {
public:
    // prefix + the value in the general number form + suffix, unrounded.
    std::string FormatValue(double value) const;

    struct MinMaxValue {
        engine::Ref<Stat> stat;
        double minValue = 0;
        double maxValue = 0;
    };
    struct MinMaxRarityValue {
        engine::Ref<Stat> stat;
        double minValue = 0;
        double maxValue = 0;
        // Read by item generation only.
        float chance = 1;
    };

    engine::Ref<engine::Sprite> icon;
    // The display name, authored as "name" (the object's own name() is its asset name).
    std::string displayName;
    std::string description;
    std::string prefix = "+";
    std::string suffix = "%";
    StackType stackType = StackType::ADDITIVE;
};

struct StatValue {
    engine::Ref<Stat> stat;
    double value = 0;
};

class StatReference : public Vanto::Core::BaseScriptableTypeReference<Stat> {
public:
    StatReference() = default;
    explicit StatReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};

class StatDatabase : public Vanto::Core::DefinitionRegistry<Stat> {
public:
    // `count` different stats of the registered registry, drawn at random (fewer when it lists
    // fewer).
    static std::vector<Stat*> GetRandomStats(int count);
};

// Data forms: {"stat": {"asset": path}, "value": n} and {"stat": ..., "minValue", "maxValue"
// [, "chance"]}.
void to_json(engine::Json& j, const StatValue& v);
void from_json(const engine::Json& j, StatValue& v);
void to_json(engine::Json& j, const Stat::MinMaxValue& v);
void from_json(const engine::Json& j, Stat::MinMaxValue& v);
void to_json(engine::Json& j, const Stat::MinMaxRarityValue& v);
void from_json(const engine::Json& j, Stat::MinMaxRarityValue& v);

}  // namespace Vanto::Stats

VANTO_REFERENCE_HASH(Vanto::Stats::StatReference);
