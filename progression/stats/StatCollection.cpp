/*
 * Stores stat totals as an insertion-ordered list of id and value pairs, and presents several such
 * collections as one. Lookups go through Find, and changes notify listeners unless the caller asks
 * for silence. Only Add follows a stat's stacking rule; adding by id, merging and loading simply
 * sum. A combined collection keeps no totals of its own: it sums its parts on each read and passes
 * their change notices on.
 */
#include "progression/stats/StatCollection.h"

#include <cmath>

#include "characters/items/ItemRollOptions.h"
#include "engine/diag/Debug.h"
#include "engine/math/Random.h"
#include "engine/text/TextFormat.h"
#include "progression/economy/NumberFormatter.h"

namespace Vanto::Stats {

namespace {

std::string ValueText(const Stat* stat, double value) {
    // Rounding affects the text only; the stored value keeps its fraction. An id without a
    // definition shows the bare number.
    const std::string number = engine::ToString(NumberFormatter::RoundHalfToEven(value));
    return stat ? stat->prefix + number + stat->suffix : number;
}

}  // namespace

Stat* IStatCollection::GetStat(std::string_view id) const {
    return StatDatabase::FindById(id);
}

double IStatCollection::GetPercent(std::string_view id) const {
    // Values are stored as percentages: 25 gives 0.25.
    return GetValue(id) / 100;
}

double IStatCollection::GetMultiplier(std::string_view id) const {
    // A bonus of 25 gives a factor of 1.25, and a value of 0 gives the neutral factor 1.
    return GetValue(id) / 100 + 1;
}

std::string IStatCollection::GetValueText(std::string_view id) const {
    return ValueText(GetStat(id), GetValue(id));
}

StatCollection::StatCollection() : values_(std::make_shared<Values>()) {}

StatCollection::StatCollection(const std::vector<StatValue>& values) : StatCollection() {
    for (const StatValue& entry : values) {
        if (!entry.stat) {
            engine::Debug::LogError("A stat value names no stat; it is left out");
            continue;
        }
        // Goes by id, so entries that repeat a stat are summed whatever its stacking rule.
        AddById(entry.stat->type, entry.value, true);
    }
}

// Works directly on the caller's storage, so changes made through either holder are seen by both.
// A null storage is replaced by an empty one, which lets the other methods use values_ unchecked.
StatCollection::StatCollection(std::shared_ptr<Values> storage)
    : values_(storage ? std::move(storage) : std::make_shared<Values>()) {}

double* StatCollection::Find(std::string_view id) const {
    // A linear search that returns the address of the value itself. Adding an entry may move the
    // list's contents, so do not keep the pointer across an add.
    for (auto& [key, value] : *values_)
        if (key == id) return &value;
    return nullptr;
}

void StatCollection::LogContents() const {
    engine::Debug::Log(GetText("\n"));
}

void StatCollection::AddRoll(const engine::Ref<Stat>& stat, double minValue, double maxValue, float scale,
                             bool skipNegative, bool skipZero) {
    const float roll = engine::Random::Range(static_cast<float>(minValue), static_cast<float>(maxValue));
    // Rolls are rounded up to a whole number before scaling: 2.3 becomes 3, and a scale of 1.5
    // then stores 4.5. A roll of -0.4 becomes 0, so it is skipZero and not skipNegative that drops
    // it.
    const int whole = static_cast<int>(std::ceil(roll));
    if (whole < 0 && skipNegative) return;
    Add(stat.get(), static_cast<double>(static_cast<float>(whole) * scale), skipZero, true);
}

void StatCollection::AddRandom(const Stat::MinMaxValue& range, bool skipNegative, bool skipZero) {
    AddRoll(range.stat, range.minValue, range.maxValue, 1.0f, skipNegative, skipZero);
}

void StatCollection::AddRandomScaled(const Stat::MinMaxRarityValue& range, const ItemRollOptions& options,
                                     bool skipNegative, bool skipZero) {
    // Only the range and the multiplier are used; the range's chance plays no part in the roll.
    AddRoll(range.stat, range.minValue, range.maxValue, options.statMultiplier, skipNegative, skipZero);
}

// Always sums, since the stat's definition is not looked up: 10 and then 5 give 15 even for a
// multiplicative stat.
void StatCollection::AddById(std::string_view id, double value, bool notify) {
    if (double* existing = Find(id))
        *existing += value;
    else
        values_->emplace_back(std::string(id), value);
    if (notify) NotifyChanged();
}

void StatCollection::Add(const Stat* stat, double value, bool skipZero, bool notify) {
    // Tested before the stat, so a skipped zero without a stat is not logged. For a multiplicative
    // stat, skipping also keeps a zero from wiping out the product.
    if (value == 0 && skipZero) return;
    if (!stat) {
        engine::Debug::LogError("Tried to add a value to a stat collection without a stat");
        return;
    }
    if (double* existing = Find(stat->type)) {
        // The first value is stored as it is and later ones multiply it: 2 and then 3 give 6,
        // where an additive stat would give 5.
        if (stat->stackType == StackType::MULTIPLICATIVE)
            *existing *= value;
        else
            *existing += value;
    } else {
        values_->emplace_back(stat->type, value);
    }
    if (notify) NotifyChanged();
}

void StatCollection::SetById(std::string_view id, double value, bool notify) {
    if (double* existing = Find(id))
        *existing = value;
    else
        values_->emplace_back(std::string(id), value);
    if (notify) NotifyChanged();
}

void StatCollection::Set(const Stat* stat, double value, bool notify) {
    if (!stat) {
        engine::Debug::LogError("Tried to set a value of a stat collection without a stat");
        return;
    }
    SetById(stat->type, value, notify);
}

bool StatCollection::Has(std::string_view id) const {
    // An entry whose value is 0 still counts as present, which GetValue alone cannot tell from a
    // missing one.
    return Find(id) != nullptr;
}

double StatCollection::GetValue(std::string_view id) const {
    const double* value = Find(id);
    return value ? *value : 0.0;
}

std::string StatCollection::GetText(std::string_view separator) const {
    std::string text;
    for (const auto& [id, value] : *values_) {
        text += ValueText(GetStat(id), value);
        // Added after every entry, so non-empty text ends with the separator.
        text += separator;
    }
    return text;
}

std::vector<std::string> StatCollection::GetStatIds() const {
    std::vector<std::string> ids;
    ids.reserve(values_->size());
    for (const auto& entry : *values_) ids.push_back(entry.first);
    return ids;
}

void StatCollection::Clear(bool notify) {
    values_->clear();
    if (notify) NotifyChanged();
}

StatCollection& StatCollection::Merge(const StatCollection& other, bool notify) {
    // A copy first: merging a collection into itself doubles it rather than walking a growing list.
    const Values incoming = *other.values_;
    // Silent per entry, so listeners hear once, after the whole merge, and not while totals are
    // half done.
    for (const auto& [id, value] : incoming) AddById(id, value, false);
    if (notify) NotifyChanged();
    return *this;
}

StatCollection& StatCollection::MergeValues(const std::vector<StatValue>& values, bool notify) {
    // The temporary collection logs and drops entries without a stat and sums repeated ones before
    // the merge.
    return Merge(StatCollection(values), notify);
}

engine::Json StatCollection::ToJson() const {
    engine::Json array = engine::Json::array();
    for (const auto& [id, value] : *values_) array.push_back(engine::Json{{"stat", id}, {"value", value}});
    return array;
}

void StatCollection::LoadFromJson(const engine::Json& node) {
    // Earlier contents go even when the node turns out to be unusable. Null counts as no data and
    // is not logged.
    Clear(false);
    if (!node.is_array()) {
        if (!node.is_null()) engine::Debug::LogError("Stat collection data is not an array: " + node.dump());
        return;
    }
    for (const engine::Json& element : node) {
        if (!element.is_object() || !element.contains("stat") || !element["stat"].is_string() ||
            !element.contains("value") || !element["value"].is_number()) {
            engine::Debug::LogError("Stat collection entry skipped: " + element.dump());
            continue;
        }
        // Repeated ids are summed, so entries of 5 and 3 for one stat load as 8.
        AddById(element["stat"].get<std::string>(), element["value"].get<double>(), true);
    }
}

std::vector<StatValue> StatCollection::ToStatValues() const {
    std::vector<StatValue> out;
    out.reserve(values_->size());
    // An id that is not registered still yields an entry, with an empty stat reference.
    for (const auto& [id, value] : *values_) out.push_back(StatValue{GetStat(id), value});
    return out;
}

// ---- CombinedStatCollection ------------------------------------------------------------------

CombinedStatCollection::CombinedStatCollection(const std::vector<ObservableStatCollection*>& collections) {
    for (ObservableStatCollection* collection : collections) AddCollection(collection, true);
}

CombinedStatCollection::~CombinedStatCollection() {
    *self_ = nullptr;
}

CombinedStatCollection& CombinedStatCollection::AddCollection(ObservableStatCollection* collection,
                                                              bool listen) {
    if (!collection) return *this;
    // A part listed twice would have its values counted twice in the sums.
    for (ObservableStatCollection* part : parts_) {
        if (part == collection) {
            engine::Debug::LogWarning(
                "Tried to combine the same stat collection more than once, ignoring the duplicate");
            return *this;
        }
    }
    // Only the pointer is kept, so the part must stay alive for as long as this collection is
    // read.
    parts_.push_back(collection);
    if (listen) {
        // Captures the shared cell and not this, so the listener can tell when the combined
        // collection is gone.
        collection->AddChangeListener([self = self_] {
            if (CombinedStatCollection* combined = *self) combined->NotifyChanged();
        });
    }
    return *this;
}

StatCollection CombinedStatCollection::Combine() const {
    StatCollection sum;
    // Parts are summed by id: 10 in one and 5 in another give 15. The result is rebuilt on each
    // call, so it reflects the parts as they are now.
    for (const ObservableStatCollection* part : parts_) sum.Merge(*part, false);
    return sum;
}

bool CombinedStatCollection::Has(std::string_view id) const {
    return Combine().Has(id);
}

double CombinedStatCollection::GetValue(std::string_view id) const {
    return Combine().GetValue(id);
}

std::string CombinedStatCollection::GetText(std::string_view separator) const {
    return Combine().GetText(separator);
}

int CombinedStatCollection::Count() const {
    int count = 0;
    // Adds up the parts' own counts, so an id held by two parts counts twice here although Combine
    // merges it into one entry.
    for (const ObservableStatCollection* part : parts_) count += part->Count();
    return count;
}

}  // namespace Vanto::Stats
