// AmountStack: one amount of one definition (a currency, a resource) with an optional cap and
// change events. Every change rounds its delta up to a whole number; unless limits are ignored
// the amount stays within 0 .. the cap (a cap of 0 or below means none). Stacks are shared,
// long-lived objects (held through shared pointers by inventories, displays, buttons, rewards)
// whose events stay valid as long as the stack does. Main thread.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "engine/text/TextFormat.h"
#include "engine/core/TypeRegistry.h"

namespace Vanto::Core {

template <class Reference, class Definition>
class AmountStack {
public:
    using ReferenceType = Reference;
    using DefinitionType = Definition;

    explicit AmountStack(Reference ref) : reference(std::move(ref)) {}
    AmountStack(Reference ref, double startAmount) : reference(std::move(ref)), amount(startAmount) {}
    virtual ~AmountStack() = default;
    AmountStack(const AmountStack&) = delete;
    AmountStack& operator=(const AmountStack&) = delete;

    virtual double Amount() const { return amount; }
    virtual double Limit() const { return limit; }
    virtual void RaiseAdded(double delta) {
        if (onAdded.HasSubscribers()) onAdded.Raise(delta);
    }
    virtual void RaiseRemoved(double delta) {
        if (onRemoved.HasSubscribers()) onRemoved.Raise(delta);
    }
    virtual void RaiseChanged() {
        if (onChanged.HasSubscribers()) onChanged.Raise();
    }
    // Ignoring limits leaves the value as it is; otherwise it is capped, then floored at 0.
    virtual double ClampToLimit(bool ignoreLimit, double value) const {
        if (ignoreLimit) return value;
        if (limit > 0 && limit < value) value = limit;
        if (value < 0) value = 0;
        return value;
    }
    // What the clamp took off the amount (negative when the floor raised it).
    virtual double EnforceLimit(bool ignoreLimit) {
        const double old = amount;
        amount = ClampToLimit(ignoreLimit, amount);
        return old - amount;
    }
    virtual double AcceptableChange(double delta, bool ignoreLimit) const {
        return ClampToLimit(ignoreLimit, amount + delta) - amount;
    }
    // Returns the magnitude of the change really applied; the events carry the rounded delta.
    virtual double Add(double delta, bool ignoreLimit, bool silent) {
        const double rounded = std::ceil(delta);
        amount += rounded;
        const double cut = EnforceLimit(ignoreLimit);
        if (!silent) {
            if (rounded > 0) RaiseAdded(rounded);
            if (rounded < 0) RaiseRemoved(rounded);
            RaiseChanged();
        }
        return std::abs(rounded - cut);
    }
    // Only from a stack of the same definition; 0 and no change otherwise.
    virtual double AddFrom(const AmountStack& other, bool ignoreLimit, bool silent) {
        return SameDefinition(other) ? Add(other.Amount(), ignoreLimit, silent) : 0.0;
    }
    virtual double Remove(double amountToRemove, bool ignoreLimit, bool silent) {
        return Add(-amountToRemove, ignoreLimit, silent);
    }
    virtual double RemoveFrom(const AmountStack& other, bool ignoreLimit, bool silent) {
        return SameDefinition(other) ? Remove(other.Amount(), ignoreLimit, silent) : 0.0;
    }
    virtual void Set(double value, bool ignoreLimit, bool silent) {
        amount = std::ceil(value);
        EnforceLimit(ignoreLimit);
        if (!silent) RaiseChanged();
    }
    virtual bool Has(double required) const { return amount >= std::ceil(required); }
    bool HasAtLeast(double required) const { return Has(required); }
    double Subtract(double amountToRemove, bool ignoreLimit, bool silent) {
        return Add(-amountToRemove, ignoreLimit, silent);
    }
    // Cuts a larger amount at once, without an event; returns what was cut.
    virtual double SetLimit(double newLimit, bool ignoreLimit) {
        limit = newLimit;
        return EnforceLimit(ignoreLimit);
    }
    virtual double GetLimit() const { return limit; }
    virtual engine::Json ToJson() const { return engine::Json{{"amount", amount}}; }
    // The saved amount as stored: no rounding, no limit, no event.
    virtual void LoadFromJson(const engine::Json& node) {
        if (!node.is_object() || !node.contains("amount")) return;
        const engine::Json& value = node["amount"];
        double read = 0;
        if (value.is_number())
            amount = value.template get<double>();
        else if (value.is_string() && engine::TryParseDouble(value.template get<std::string>(), read))
            amount = read;
    }

    const Reference& GetReference() const { return reference; }
    void SetReference(Reference value) { reference = std::move(value); }
    Definition* GetDefinition() const { return reference.Resolve(); }

    // Mutable: resolving normalises an empty id to "NONE".
    mutable Reference reference;
    engine::Event<> onChanged;
    engine::Event<double> onAdded;
    engine::Event<double> onRemoved;
    double amount = 0;
    double limit = -1;

private:
    bool SameDefinition(const AmountStack& other) const {
        const Definition* mine = GetDefinition();
        const Definition* theirs = other.GetDefinition();
        return mine && theirs && mine->type == theirs->type;
    }
};

}  // namespace Vanto::Core
