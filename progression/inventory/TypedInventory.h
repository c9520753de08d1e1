// TypedInventory: a saveable character component holding one AmountStack per definition (real
// amounts) and a second list of displayed amounts that lag behind while models fly between the
// world and the owner. It keeps an optional cap on the total of all amounts, raises an event for
// every change and saves its owner after every real change (display changes never save). The
// wallet and the resource storage are its instances, each fixing the definition, reference and
// stack types and how their models fly. A component of its owner's object; main thread.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/entity/CharacterComponent.h"
#include "characters/entity/SaveableEntity.h"
#include "engine/diag/Debug.h"
#include "engine/core/Event.h"
#include "engine/text/TextFormat.h"
#include "engine/core/Transform.h"
#include "progression/inventory/AmountStack.h"
#include "foundation/effects/FlightCallbackTiming.h"

namespace Vanto::Core {

template <class Definition, class Reference, class Stack>
class TypedInventory : public CharacterComponent {
public:
    using StackPtr = std::shared_ptr<Stack>;
    using Action = std::function<void()>;

    // ---- Save hooks -----------------------------------------------------------------------
    std::string GetSaveName() const override { return "resourceInventory"; }
    void Initialise(SaveableEntity* entity) override { CharacterComponent::Initialise(entity); }
    engine::Json SaveToJson() override { return ToJson(); }
    // One member per stack of the contents, named by its id, valued {"amount": n}.
    virtual engine::Json ToJson() {
        engine::Json node = engine::Json::object();
        for (const StackPtr& stack : contents) node[stack->reference.type] = stack->ToJson();
        return node;
    }
    // Replaces both lists with new stacks read from the node; no event, no save, no limits.
    void LoadFromJson(const engine::Json& node) override {
        contents = StacksFrom(node);
        displayedContents = StacksFrom(node);
    }

    // ---- Factories --------------------------------------------------------------------------
    virtual Reference CreateReference(const std::string& id) const { return Reference(id); }
    virtual StackPtr CreateStack(const Reference& reference, double amount) const {
        return std::make_shared<Stack>(reference, amount);
    }
    virtual StackPtr CreateStackById(const std::string& id, double amount) const {
        return CreateStack(CreateReference(id), amount);
    }
    virtual StackPtr GetOrCreateStack(const Reference& reference) {
        return GetOrCreateIn(contents, reference);
    }
    virtual StackPtr GetOrCreateDisplayedStack(const Reference& reference) {
        return GetOrCreateIn(displayedContents, reference);
    }

    // ---- Calculations -----------------------------------------------------------------------
    // What of `amount` the total cap and the stack's cap let in (creates the stack).
    virtual double GetAddableAmount(const Reference& reference, double amount, bool ignoreLimit) {
        const double total = GetTotal();
        if (!ignoreLimit && totalItemsLimit > 0 && total + amount > totalItemsLimit)
            amount = std::max(amount - (total + amount - totalItemsLimit), 0.0);
        if (amount == 0) return 0;
        StackPtr stack = GetOrCreateStack(reference);
        if (ignoreLimit) return amount;
        const double stackLimit = stack->Limit();
        if (stackLimit > 0 && amount + stack->Amount() > stackLimit)
            return std::max(amount - (amount + stack->Amount() - stackLimit), 0.0);
        return amount;
    }
    virtual double GetRemovableAmount(const Reference& reference, double amount) {
        const double held = GetAmount(reference);
        return held - amount < 0 ? held : amount;
    }

    // ---- Displayed amounts --------------------------------------------------------------------
    virtual void DisplayAdd(const Reference& reference, double amount) {
        GetOrCreateDisplayedStack(reference)->Add(amount, false, false);
        onDisplayedContentsChanged.Raise();
        onDisplayedItemAdded.Raise(CreateStack(reference, amount));
    }
    virtual void DisplayRemove(const Reference& reference, double amount) {
        GetOrCreateDisplayedStack(reference)->Remove(amount, false, false);
        onDisplayedContentsChanged.Raise();
        onDisplayedItemRemoved.Raise(CreateStack(reference, amount));
    }
    virtual void DisplaySet(const Reference& reference, double amount) {
        GetOrCreateDisplayedStack(reference)->Set(amount, true, false);
        onDisplayedContentsChanged.Raise();
        onDisplayedItemRemoved.Raise(CreateStack(reference, amount));
    }

    // ---- Real amounts -------------------------------------------------------------------------
    // The events and the save happen even when nothing fits.
    virtual double Add(const Reference& reference, double amount, bool ignoreLimit = false) {
        double added = GetAddableAmount(reference, amount, ignoreLimit);
        StackPtr stack = GetOrCreateStack(reference);
        added = std::min(stack->Add(added, ignoreLimit, false), added);
        onItemAdded.Raise(CreateStack(reference, added));
        onContentsChanged.Raise();
        SaveOwner();
        return added;
    }
    virtual double Remove(const Reference& reference, double amount) {
        double removed = GetRemovableAmount(reference, amount);
        StackPtr stack = GetOrCreateStack(reference);
        removed = std::min(stack->Remove(removed, false, false), removed);
        onItemRemoved.Raise(CreateStack(reference, removed));
        onContentsChanged.Raise();
        SaveOwner();
        return removed;
    }
    // Never creates a stack.
    virtual double GetAmount(const Reference& reference) const {
        const StackPtr stack = FindIn(contents, reference);
        return stack ? stack->Amount() : 0.0;
    }
    virtual double GetDisplayedAmount(const Reference& reference) const {
        const StackPtr stack = FindIn(displayedContents, reference);
        return stack ? std::max(stack->Amount(), 0.0) : 0.0;
    }
    virtual bool Has(const Reference& reference, double amount) const {
        return amount <= GetAmount(reference);
    }
    // Cuts a larger amount at once, silently and without a save.
    virtual void SetLimit(const Reference& reference, double limit, bool ignoreLimit) {
        GetOrCreateStack(reference)->SetLimit(limit, ignoreLimit);
    }
    virtual double GetLimit(const Reference& reference) { return GetOrCreateStack(reference)->GetLimit(); }
    // Amounts already held above the new cap stay.
    virtual void SetTotalItemsLimit(double limit) {
        totalItemsLimit = limit;
        onContentsChanged.Raise();
        onDisplayedContentsChanged.Raise();
        onTotalItemsLimitChanged.Raise();
    }

    // ---- Transfers and flights ------------------------------------------------------------------
    // The target decides how much it takes; this inventory loses exactly that.
    virtual double Transfer(TypedInventory& target, const Reference& reference, double amount, bool haptics,
                            Action onComplete, std::optional<int> modelCount, bool ignoreLimit) {
        amount = std::min(amount, GetAmount(reference));
        const double moved = target.AddWithFlight(reference, amount, OwnerTransform(), haptics,
                                                  std::move(onComplete), modelCount, ignoreLimit);
        RemoveWithFlight(reference, moved, target.OwnerTransform(), false, nullptr, std::nullopt, false);
        return moved;
    }
    virtual double TransferAll(TypedInventory& target, const Reference& reference, bool haptics,
                               Action onComplete, std::optional<int> modelCount, bool ignoreLimit) {
        return Transfer(target, reference, GetAmount(reference), haptics, std::move(onComplete), modelCount,
                        ignoreLimit);
    }
    // The real amount changes now; the displayed amount follows the arriving models and then
    // snaps to the real one, after which the caller's action runs. Nothing flies (and the action
    // never runs) when nothing was added.
    virtual double AddWithFlight(const Reference& reference, double amount, engine::Transform* from,
                                 bool haptics, Action onComplete, std::optional<int> modelCount,
                                 bool ignoreLimit) {
        const double added = Add(reference, amount, ignoreLimit);
        if (!(added > 0)) return added;
        Fly(reference, modelCount ? static_cast<double>(*modelCount) : added, from, OwnerTransform(), haptics,
            std::move(onComplete), &TypedInventory::DisplayAdd, FlightCallbackTiming::ON_FINISH, true);
        return added;
    }
    virtual double AddNow(const Reference& reference, double amount, bool ignoreLimit = false) {
        const double added = Add(reference, amount, ignoreLimit);
        DisplayAdd(reference, added);
        return added;
    }
    // The mirror of AddWithFlight: the displayed amount drops as each model leaves.
    virtual double RemoveWithFlight(const Reference& reference, double amount, engine::Transform* to,
                                    bool haptics, Action onComplete, std::optional<int> modelCount,
                                    bool showModels) {
        const double removed = Remove(reference, amount);
        if (!(removed > 0)) return removed;
        Fly(reference, modelCount ? static_cast<double>(*modelCount) : removed, OwnerTransform(), to, haptics,
            std::move(onComplete), &TypedInventory::DisplayRemove, FlightCallbackTiming::ON_BEGIN,
            showModels);
        return removed;
    }
    virtual double RemoveNow(const Reference& reference, double amount) {
        const double removed = Remove(reference, amount);
        DisplayRemove(reference, removed);
        return removed;
    }
    // The action runs once per listed stack.
    virtual void RemoveEachWithFlight(const std::vector<StackPtr>& stacks, engine::Transform* to,
                                      bool haptics, Action onComplete) {
        for (const StackPtr& stack : stacks)
            if (stack)
                RemoveWithFlight(stack->reference, stack->Amount(), to, haptics, onComplete, std::nullopt,
                                 true);
    }

    // ---- Removal of whole stacks --------------------------------------------------------------
    virtual void RemoveTypes(const std::vector<Reference>& references) {
        auto listed = [&](const StackPtr& stack) {
            return std::any_of(references.begin(), references.end(),
                               [&](const Reference& r) { return r.type == stack->reference.type; });
        };
        std::erase_if(contents, listed);
        std::erase_if(displayedContents, listed);
        onContentsChanged.Raise();
        SaveOwner();
    }
    virtual void RemoveType(const Reference& reference) { RemoveTypes({reference}); }
    virtual void Clear() {
        contents.clear();
        displayedContents.clear();
        onContentsChanged.Raise();
        SaveOwner();
    }
    virtual void LogContents() const {
        std::string text = "Inventory:";
        for (const StackPtr& stack : contents)
            text += "\n" + stack->reference.type + ": " + engine::ToString(stack->Amount());
        engine::Debug::Log(text, this);
    }

    // Flies the stack's amount of models (at most 32) of the definition between the transforms;
    // onEach runs once per model at the given moment, onComplete once after the last.
    virtual void FlyModels(StackPtr stack, engine::Transform* from, engine::Transform* to, bool haptics,
                           Action onComplete, Action onEach, FlightCallbackTiming timing,
                           bool showModels) = 0;

    // ---- Non-virtual reads ----------------------------------------------------------------------
    double GetTotal() const { return Sum(contents); }
    double GetDisplayedTotal() const { return Sum(displayedContents); }
    double GetTotalItemsLimit() const { return totalItemsLimit; }
    bool IsFull() const { return totalItemsLimit > 0 && GetTotal() >= totalItemsLimit; }
    bool IsEmpty() const { return GetTotal() == 0; }

    engine::Event<> onDisplayedContentsChanged;
    engine::Event<StackPtr> onDisplayedItemAdded;
    engine::Event<StackPtr> onDisplayedItemRemoved;
    engine::Event<> onContentsChanged;
    engine::Event<StackPtr> onItemAdded;
    engine::Event<StackPtr> onItemRemoved;
    engine::Event<> onTotalItemsLimitChanged;
    std::vector<StackPtr> contents;
    std::vector<StackPtr> displayedContents;
    double totalItemsLimit = 0;

protected:
    engine::Transform* OwnerTransform() const {
        SaveableEntity* entity = GetOwner();
        return entity ? entity->GetTransform() : transform();
    }
    static StackPtr FindIn(const std::vector<StackPtr>& list, const Reference& reference) {
        for (const StackPtr& stack : list)
            if (stack->reference.type == reference.type) return stack;
        return nullptr;
    }

private:
    // Flies `models` models; each one moves the displayed amount by one through `step`, and the
    // end snaps it to the real amount before the caller's action. A callback arriving after this
    // inventory is gone only runs the caller's action.
    void Fly(const Reference& reference, double models, engine::Transform* from, engine::Transform* to,
             bool haptics, Action onComplete, void (TypedInventory::*step)(const Reference&, double),
             FlightCallbackTiming timing, bool showModels) {
        engine::Ref<TypedInventory> self(this);
        FlyModels(
            CreateStack(reference, models), from, to, haptics,
            [self, reference, onComplete = std::move(onComplete)] {
                if (self) self->DisplaySet(reference, self->GetAmount(reference));
                if (onComplete) onComplete();
            },
            [self, reference, step] {
                if (self) (self.get()->*step)(reference, 1);
            },
            timing, showModels);
    }
    StackPtr GetOrCreateIn(std::vector<StackPtr>& list, const Reference& reference) {
        if (StackPtr found = FindIn(list, reference)) return found;
        StackPtr made = CreateStack(reference, 0);
        list.push_back(made);
        return made;
    }
    std::vector<StackPtr> StacksFrom(const engine::Json& node) const {
        std::vector<StackPtr> stacks;
        if (!node.is_object()) return stacks;
        for (const auto& [id, value] : node.items()) {
            StackPtr stack = CreateStackById(id, 0);
            stack->LoadFromJson(value);
            stacks.push_back(stack);
        }
        return stacks;
    }
    static double Sum(const std::vector<StackPtr>& list) {
        double total = 0;
        for (const StackPtr& stack : list) total += stack->Amount();
        return total;
    }
};

}  // namespace Vanto::Core
