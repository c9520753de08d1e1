/*
 * Registers stat definitions, formats their values, draws random ones and converts stat records to
 * and from JSON. In the JSON a stat is written as an asset reference rather than as its contents,
 * so reading a record points back to the shared definition. The two range records share no base
 * type, so templates handle their common fields.
 */
#include "progression/stats/Stat.h"

#include "engine/text/TextFormat.h"
#include "foundation/util/CollectionRandomExtensions.h"
#include "engine/core/RecordKeys.h"
#include "progression/util/AssetReferenceJson.h"

using Vanto::Stats::Stat;
using Vanto::Stats::StatDatabase;
using Vanto::Stats::StatReference;

ENGINE_REGISTER(Stat, "Vanto.Stats.Stat", Vanto::Core::BaseScriptableType) {
    type.Field("name", &Stat::displayName)
        .Field("description", &Stat::description)
        .Field("prefix", &Stat::prefix)
        .Field("suffix", &Stat::suffix)
        .Field("stackType", &Stat::stackType);
}

ENGINE_REGISTER(StatDatabase, "Vanto.Stats.StatDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<StatDatabase>(type);
}

ENGINE_REGISTER(StatReference, "Vanto.Stats.StatReference") {
    // As type is inherited, the owning class has to be named explicitly.
    type.Field<StatReference, std::string>("type", &StatReference::type);
}

namespace Vanto::Stats {

std::string Stat::FormatValue(double value) const {
    // With the default prefix and suffix, 12.5 becomes "+12.5%".
    return prefix + engine::ToString(value) + suffix;
}

std::vector<Stat*> StatDatabase::GetRandomStats(int count) {
    // Draws come from a local pool of pointers, so the registry's own list is not altered. Without
    // a registry the pool is empty and so is the result.
    std::vector<Stat*> pool;
    if (auto* registry = instance())
        for (const engine::Ref<Stat>& stat : registry->list)
            if (stat) pool.push_back(stat.get());
    std::vector<Stat*> taken;
    // Stops at whichever ends first: asking for 5 with 3 listed gives 3, and a count of zero or
    // less gives none.
    for (int i = 0; i < count && !pool.empty(); ++i)
        taken.push_back(CollectionRandomExtensions::TakeRandom(pool));
    return taken;
}

namespace {
template <class Range>
void RangeToJson(engine::Json& j, const Range& v) {
    j = engine::Json::object();
    j["stat"] = AssetReferenceJson::Write(v.stat.get());
    j["minValue"] = v.minValue;
    j["maxValue"] = v.maxValue;
}
template <class Range>
void RangeFromJson(const engine::Json& j, Range& v) {
    v.stat = AssetReferenceJson::Read<Stat>(j.value("stat", engine::Json()));
    v.minValue = engine::RecordValue(j, "Stat range", "minValue", 0.0);
    v.maxValue = engine::RecordValue(j, "Stat range", "maxValue", 0.0);
}
}  // namespace

void to_json(engine::Json& j, const StatValue& v) {
    j = engine::Json::object();
    j["stat"] = AssetReferenceJson::Write(v.stat.get());
    j["value"] = v.value;
}
void from_json(const engine::Json& j, StatValue& v) {
    v.stat = AssetReferenceJson::Read<Stat>(j.value("stat", engine::Json()));
    v.value = engine::RecordValue(j, "StatValue", "value", 0.0);
}
void to_json(engine::Json& j, const Stat::MinMaxValue& v) {
    RangeToJson(j, v);
}
void from_json(const engine::Json& j, Stat::MinMaxValue& v) {
    RangeFromJson(j, v);
}
void to_json(engine::Json& j, const Stat::MinMaxRarityValue& v) {
    // Replaces the whole object, so the chance has to be added after it.
    RangeToJson(j, v);
    j["chance"] = v.chance;
}
void from_json(const engine::Json& j, Stat::MinMaxRarityValue& v) {
    RangeFromJson(j, v);
    // The fallback of 1 matches the field's default, so data without a chance reads like a newly
    // made record.
    v.chance = engine::RecordValue(j, "Stat range", "chance", 1.0f);
}

}  // namespace Vanto::Stats
