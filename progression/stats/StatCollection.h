// Stat collections: values by stat id (double precision), visited in the order each id was first
// added. A plain StatCollection is silent; an ObservableStatCollection raises a change event; a
// CombinedStatCollection presents the additive sum of several observable collections, summed
// afresh on every read (nothing is cached). Collections live inside their owners (characters,
// items, skills, upgrades); a combined collection only refers to its parts. Main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "progression/stats/Stat.h"

struct ItemRollOptions;

namespace Vanto::Stats {

class IStatCollection {
public:
    using ChangeEvent = engine::Event<>;
    using Listener = ChangeEvent::Handler;

    virtual ~IStatCollection() = default;
    virtual engine::SubscriptionId AddChangeListener(Listener listener) = 0;
    virtual void RemoveChangeListener(engine::SubscriptionId listener) = 0;
    virtual void NotifyChanged() = 0;
    virtual bool Has(std::string_view id) const = 0;
    // The definition from the stat registry.
    virtual Stat* GetStat(std::string_view id) const;
    // 0 when absent.
    virtual double GetValue(std::string_view id) const = 0;
    // value / 100
    virtual double GetPercent(std::string_view id) const;
    // value / 100 + 1
    virtual double GetMultiplier(std::string_view id) const;
    // prefix + the value rounded half to even + suffix of the stat with that id.
    virtual std::string GetValueText(std::string_view id) const;
    // Every entry's value text, each followed by the separator.
    virtual std::string GetText(std::string_view separator) const = 0;
    virtual int Count() const = 0;
};

// The change event of the collections that have listeners.
template <class Base>
class WithChangeEvent : public Base {
public:
    using Base::Base;
    engine::SubscriptionId AddChangeListener(IStatCollection::Listener listener) override {
        return onChanged.Subscribe(std::move(listener));
    }
    void RemoveChangeListener(engine::SubscriptionId listener) override { onChanged.Unsubscribe(listener); }
    void NotifyChanged() override { onChanged.Raise(); }

    IStatCollection::ChangeEvent onChanged;
};

class StatCollection : public IStatCollection {
public:
    // Stat id -> value, in first-added order.
    using Values = std::vector<std::pair<std::string, double>>;

    StatCollection();
    explicit StatCollection(const std::vector<StatValue>& values);
    // Uses the given storage as its own (shared with whoever else holds it).
    explicit StatCollection(std::shared_ptr<Values> storage);
    // Copies hold their own entries.
    StatCollection(const StatCollection& other) : values_(std::make_shared<Values>(*other.values_)) {}
    StatCollection& operator=(const StatCollection& other) {
        if (this != &other) values_ = std::make_shared<Values>(*other.values_);
        return *this;
    }
    StatCollection(StatCollection&&) = default;
    StatCollection& operator=(StatCollection&&) = default;

    // A plain collection has no listeners.
    engine::SubscriptionId AddChangeListener(Listener) override { return 0; }
    void RemoveChangeListener(engine::SubscriptionId) override {}
    void NotifyChanged() override {}

    virtual void LogContents() const;
    virtual void AddRandom(const Stat::MinMaxValue& range, bool skipNegative, bool skipZero);
    virtual void AddRandomScaled(const Stat::MinMaxRarityValue& range, const ItemRollOptions& options,
                                 bool skipNegative, bool skipZero);
    void AddRolled(const Stat::MinMaxRarityValue& range, const ItemRollOptions& options, bool skipNegative,
                   bool skipZero) {
        AddRandomScaled(range, options, skipNegative, skipZero);
    }
    // Always additive, whatever the stat's stacking rule.
    virtual void AddById(std::string_view id, double value, bool notify);
    // Combined by the stat's stacking rule with a value already present.
    virtual void Add(const Stat* stat, double value, bool skipZero, bool notify);
    virtual void SetById(std::string_view id, double value, bool notify);
    virtual void Set(const Stat* stat, double value, bool notify);
    bool Has(std::string_view id) const override;
    double GetValue(std::string_view id) const override;
    std::string GetText(std::string_view separator) const override;
    virtual std::vector<std::string> GetStatIds() const;
    int Count() const override { return static_cast<int>(values_->size()); }
    virtual void Clear(bool notify);
    // Adds every value of the other collection by id; one notification at the end when asked.
    virtual StatCollection& Merge(const StatCollection& other, bool notify);
    virtual StatCollection& MergeValues(const std::vector<StatValue>& values, bool notify);
    // [{"stat": id, "value": n}, ...]
    virtual engine::Json ToJson() const;
    // Clears silently, then adds each element by id with a notification each.
    virtual void LoadFromJson(const engine::Json& node);

    std::vector<StatValue> ToStatValues() const;
    const Values& values() const { return *values_; }

private:
    void AddRoll(const engine::Ref<Stat>& stat, double minValue, double maxValue, float scale,
                 bool skipNegative, bool skipZero);
    double* Find(std::string_view id) const;
    std::shared_ptr<Values> values_;
};

class ObservableStatCollection : public WithChangeEvent<StatCollection> {
public:
    using WithChangeEvent<StatCollection>::WithChangeEvent;

    ObservableStatCollection& Merge(const StatCollection& other, bool notify) override {
        StatCollection::Merge(other, notify);
        return *this;
    }
};

class CombinedStatCollection : public WithChangeEvent<IStatCollection> {
public:
    CombinedStatCollection() = default;
    explicit CombinedStatCollection(const std::vector<ObservableStatCollection*>& collections);
    ~CombinedStatCollection() override;
    CombinedStatCollection(const CombinedStatCollection&) = delete;
    CombinedStatCollection& operator=(const CombinedStatCollection&) = delete;

    bool Has(std::string_view id) const override;
    double GetValue(std::string_view id) const override;
    std::string GetText(std::string_view separator) const override;
    // Summed over the parts: an id present in two parts counts twice.
    int Count() const override;

    // Appends a part (a second add of the same part is refused with a warning); with `listen`
    // every change of the part raises this collection's change event. Parts must outlive the
    // combined collection (their owners hold both).
    CombinedStatCollection& AddCollection(ObservableStatCollection* collection, bool listen);
    CombinedStatCollection& Add(ObservableStatCollection* collection, bool forwardChanges) {
        return AddCollection(collection, forwardChanges);
    }
    // A new plain collection holding the additive sum of every part.
    StatCollection Combine() const;

private:
    std::vector<ObservableStatCollection*> parts_;
    // Cleared when this collection ends, so a part that outlives it forwards nothing.
    std::shared_ptr<CombinedStatCollection*> self_ = std::make_shared<CombinedStatCollection*>(this);
};

}  // namespace Vanto::Stats
