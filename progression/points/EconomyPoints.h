// The world points that move amounts between a character and a place:
// - CollectPoint holds a stock of one definition and hands all of it to a character standing in
//   it (it waits while that character's resource storage is full);
// - ConverterPoint takes inputs from a character standing in it by fixed ratios and turns every
//   complete ratio into one conversion that the instance rewards; remainders stay stored;
// - PaymentPad takes its price from the local player in steps of about a tenth while the player
//   stands on it.
// Each is an Interactable whose own inventory component (found on the entity or added to it) is
// saved with the entity under the inventory's save name; a pad's price is not saved (its set-up
// sets it on every run). Generic over the definition, reference, stack, inventory and display
// types its instance fixes. Saveable scene entities; main thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "characters/character/CharacterBase.h"
#include "production/inventory/ResourceStorage.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/diag/Debug.h"
#include "engine/time/Time.h"
#include "world/interaction/Interactable.h"

namespace EconomyPointsDetail {

// The inventory of kind Inventory that a character carries (on its object or a child).
template <class Inventory>
Inventory* InventoryOf(CharacterBase* character) {
    return character ? character->gameObject()->template GetComponentInChildren<Inventory>(true) : nullptr;
}

}  // namespace EconomyPointsDetail

template <class Definition, class Reference, class Stack, class Inventory, class Display>
class CollectPoint : public Interactable {
public:
    using Action = std::function<void()>;

    virtual bool HasStock() const { return GetStock() > 0; }
    virtual bool HasDisplayedStock() const { return GetDisplayedStock() > 0; }
    virtual double GetStock() const { return stock ? stock->GetAmount(reference) : 0.0; }
    virtual double GetDisplayedStock() const { return stock ? stock->GetDisplayedAmount(reference) : 0.0; }

    void Awake() override {
        stock = RegisterModule(stock.get());
        if (Inventory* own = stock.get()) {
            own->onContentsChanged.Subscribe(this, [this] { Refresh(); });
            own->onDisplayedContentsChanged.Subscribe(this, [this] { Refresh(); });
        }
        if (Display* shown = display.get()) shown->Bind(reference);
        SaveableEntity::Awake();
        SetAvailable(HasStock());
        Refresh();
    }

    // The first character standing in the point takes the whole stock, unless its resource
    // storage has a cap and is full.
    void Update() override {
        InteractionController* point = interactionPoint.get();
        if (!point || !HasStock()) return;
        CharacterBase* character = nullptr;
        for (engine::GameObject* object : point->template GetNearbyWith<CharacterBase>()) {
            character = object->GetComponent<CharacterBase>();
            break;
        }
        if (!character) return;
        if (const auto* storage = character->resourceInventory.get();
            storage && storage->GetTotalItemsLimit() > 0 && storage->GetTotal() >= storage->GetTotalItemsLimit())
            return;
        Collect(character);
    }

    // Available while the displayed stock (which follows the flying models) is above 0.
    virtual void Refresh() {
        SetAvailable(HasDisplayedStock());
        if (Display* shown = display.get()) shown->SetAmount(GetDisplayedStock());
        onChanged.Raise();
    }
    virtual void OnCollected(CharacterBase* character, double amount) { onCollect.Raise(character, amount); }
    virtual void SetAvailable(bool on) {
        if (InteractionController* point = interactionPoint.get()) point->SetInteractable(on);
        if (Display* shown = display.get()) shown->SetVisible(on);
    }
    // Moves the whole stock (what the character's limits let in) with haptics; a collection that
    // moved nothing is not announced.
    virtual double Collect(CharacterBase* character) {
        Inventory* target = EconomyPointsDetail::InventoryOf<Inventory>(character);
        if (!target || !stock) return 0;
        const double moved = stock->TransferAll(*target, reference, true, nullptr, std::nullopt, false);
        if (moved > 0) OnCollected(character, moved);
        return moved;
    }
    virtual void Deposit(CharacterBase* character) {
        Inventory* source = EconomyPointsDetail::InventoryOf<Inventory>(character);
        if (!source || !stock) return;
        source->TransferAll(*stock, reference, true, nullptr, std::nullopt, false);
        Refresh();
    }
    virtual void AddStock(double amount) {
        if (stock) stock->AddNow(reference, amount, false);
    }
    virtual void AddStockWithFlight(double amount, engine::Transform* from, bool haptics, Action onComplete) {
        if (stock) stock->AddWithFlight(reference, amount, from, haptics, std::move(onComplete), std::nullopt, false);
    }
    virtual void SetReference(const Reference& value) {
        reference = value;
        if (Display* shown = display.get()) shown->Bind(reference);
    }
    // A set-up and test action.
    virtual void AddHundred() { AddStock(100); }

    Reference reference;
    engine::Ref<Display> display;
    engine::Event<> onChanged;
    engine::Event<CharacterBase*, double> onCollect;
    engine::Ref<Inventory> stock;
};

// One accepted input: amountRequired units of it make one conversion.
template <class Reference>
struct ConversionRatio {
    Reference reference;
    double amountRequired = 1;
};

// Data form: {"reference": <reference>, "amountRequired": n}.
template <class Reference>
void to_json(engine::Json& j, const ConversionRatio<Reference>& ratio) {
    j = engine::Json{{"reference", ratio.reference}, {"amountRequired", ratio.amountRequired}};
}
template <class Reference>
void from_json(const engine::Json& j, ConversionRatio<Reference>& ratio) {
    if (!j.is_object()) return;
    if (j.contains("reference")) j.at("reference").get_to(ratio.reference);
    if (j.contains("amountRequired") && j["amountRequired"].is_number())
        ratio.amountRequired = j["amountRequired"].template get<double>();
}

template <class Definition, class Reference, class Stack, class Inventory, class Display>
class ConverterPoint : public Interactable {
public:
    // Rewards the character for `conversions` complete conversions of the input.
    virtual void OnConverted(CharacterBase* character, const Reference& input, int conversions) = 0;

    void Awake() override {
        storage = RegisterModule(storage.get());
        SaveableEntity::Awake();
    }
    void Update() override {
        InteractionController* point = interactionPoint.get();
        if (!point) return;
        std::vector<CharacterBase*> standing;
        for (engine::GameObject* object : point->template GetNearbyWith<CharacterBase>())
            standing.push_back(object->GetComponent<CharacterBase>());
        for (CharacterBase* character : standing) Process(character);
    }

    // Every input the character holds enough of is deposited whole; each complete ratio in the
    // storage becomes one conversion and the remainder waits for the next visit.
    virtual void Process(CharacterBase* character) {
        Inventory* inventory = EconomyPointsDetail::InventoryOf<Inventory>(character);
        Inventory* own = storage.get();
        if (!inventory || !own) return;
        for (const ConversionRatio<Reference>& ratio : input) {
            if (!(ratio.amountRequired > 0)) {
                // A ratio of nothing would convert without end.
                engine::Debug::LogError("A converter input needs a positive amount per conversion; it is skipped",
                                        this);
                continue;
            }
            const double held = inventory->GetAmount(ratio.reference);
            const double required = canDepositPartialAmounts ? 1.0 : ratio.amountRequired;
            if (held < required) continue;
            inventory->TransferAll(*own, ratio.reference, true, [] {}, std::nullopt, false);
            onStoredAmountChanged.Raise();
            const double stored = own->GetAmount(ratio.reference);
            const int conversions = static_cast<int>(std::floor(stored / ratio.amountRequired));
            own->RemoveNow(ratio.reference, ratio.amountRequired * conversions);
            if (conversions >= 1) {
                onPurchase.Raise(character, conversions);
                OnConverted(character, ratio.reference, conversions);
            }
        }
    }
    double GetStored(const Reference& reference) const { return storage ? storage->GetAmount(reference) : 0.0; }

    std::vector<ConversionRatio<Reference>> input;
    bool canDepositPartialAmounts = true;
    engine::Event<CharacterBase*, int> onPurchase;
    engine::Event<> onStoredAmountChanged;
    engine::Ref<Inventory> storage;
};

template <class Definition, class Reference, class Stack, class Inventory, class Display>
class PaymentPad : public Interactable {
public:
    // A pad with nothing left to pay (price 0 included) counts as paid.
    virtual bool IsPaid() const { return GetRemaining() <= 0; }
    virtual double GetRemaining() const { return price - GetPaid(); }
    double GetPaid() const { return paid ? paid->GetAmount(reference) : 0.0; }
    double GetPayerAmount() const { return payer ? payer->GetAmount(reference) : 0.0; }
    void FindPayer() {
        PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
        payer = EconomyPointsDetail::InventoryOf<Inventory>(player);
    }

    void Awake() override {
        paid = RegisterModule(paid.get());
        if (Inventory* own = paid.get()) {
            own->onContentsChanged.Subscribe(this, [this] { Refresh(); });
            own->onDisplayedContentsChanged.Subscribe(this, [this] { Refresh(); });
        }
        SaveableEntity::Awake();
        engine::Ref<PaymentPad> self(this);
        PlayerCharacterBase::WhenLocalPlayerReady([self] {
            if (PaymentPad* pad = self.get()) pad->FindPayer();
        });
        if (Display* shown = display.get()) shown->Bind(reference);
    }
    void Start() override {
        Interactable::Start();
        RefreshAvailability();
    }

    // One step per paymentFrequency at most while a character stands on the pad: a tenth of the
    // price (rounded up; everything at once when the frequency is 0), never more than is owed,
    // and all the player holds when that is less. One model flies per step.
    void Update() override {
        InteractionController* point = interactionPoint.get();
        if (IsPaid() || !point || !payer || !paid) return;
        for (engine::GameObject* object : point->template GetNearbyWith<CharacterBase>()) {
            if (!(GetPayerAmount() > 0)) continue;
            const float now = engine::Time::time();
            if (!(now - lastPaymentTime > paymentFrequency)) continue;
            lastPaymentTime = now;
            double step = paymentFrequency == 0 ? price : std::ceil(price / 10.0);
            step = std::min(step, price - GetPaid());
            if (step > GetPayerAmount()) step = std::max(GetPayerAmount(), 1.0);
            if (!payer->Has(reference, step)) continue;
            payer->Transfer(*paid, reference, step, true, [] {}, 1, false);
            if (GetPaid() >= price) {
                onPurchaseComplete.Raise();
                point->FinishInteractionIfActive(object);
                Save();
                break;
            }
            onPurchaseProgress.Raise();
            Save();
        }
    }

    virtual void Refresh() {
        RefreshAvailability();
        if (Display* shown = display.get()) shown->SetAmount(GetRemaining());
    }
    virtual void RefreshAvailability() {
        const bool owed = GetRemaining() > 0;
        if (InteractionController* point = interactionPoint.get()) point->SetInteractable(owed);
        if (Display* shown = display.get()) shown->SetVisible(owed);
    }
    virtual void SetPrice(double value) {
        price = value;
        Refresh();
    }
    virtual void SetTestPrice() {
        onPurchaseComplete.Subscribe(this, [this] { engine::Debug::Log("purchase complete", this); });
        SetPrice(100);
    }

    float paymentFrequency = 0.1f;  // seconds between two payment steps; 0 pays at once
    Reference reference;            // what is paid
    engine::Ref<Display> display;   // optional display of what remains
    engine::Event<> onPurchaseProgress;
    engine::Event<> onPurchaseComplete;
    engine::Ref<Inventory> paid;
    engine::Ref<Inventory> payer;
    double price = 0;
    float lastPaymentTime = 0;
};

// The authored fields of the points, registered inside a concrete point's ENGINE_REGISTER block.
template <class P>
void RegisterCollectPointFields(engine::TypeInfo& type) {
    type.Field<P, decltype(P::reference)>("reference", &P::reference)
        .template Field<P, decltype(P::display)>("display", &P::display);
}
template <class P>
void RegisterConverterPointFields(engine::TypeInfo& type) {
    type.Field<P, decltype(P::input)>("input", &P::input)
        .template Field<P, bool>("canDepositPartialAmounts", &P::canDepositPartialAmounts);
}
template <class P>
void RegisterPaymentPadFields(engine::TypeInfo& type) {
    type.Field<P, float>("paymentFrequency", &P::paymentFrequency)
        .template Field<P, decltype(P::reference)>("reference", &P::reference)
        .template Field<P, decltype(P::display)>("display", &P::display);
}
