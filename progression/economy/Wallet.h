// Wallet: a character's currencies: one amount stack per registered currency, in the order of
// the currency registry, made when the wallet is initialised and never replaced (displays and
// buttons keep the same stacks across loads). Every non-silent change of a stack saves the owner
// at once. Saved under "currencies" as {"<currency id>": {"amount": n}, ...}. A component of its
// character; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "progression/economy/Currency.h"
#include "progression/inventory/TypedInventory.h"

class Wallet : public Vanto::Core::TypedInventory<Currency, CurrencyReference, CurrencyAmountStack> {
public:
    // The first stack with that currency id, or none.
    std::shared_ptr<CurrencyAmountStack> GetCurrency(std::string_view id) const;

    void Initialise(SaveableEntity* entity) override;
    std::string GetSaveName() const override { return "currencies"; }
    // Loads into the existing stacks; an id without a stack is skipped.
    void LoadFromJson(const engine::Json& node) override;
    void FlyModels(StackPtr stack, engine::Transform* from, engine::Transform* to, bool haptics,
                   Action onComplete, Action onEach, FlightCallbackTiming timing, bool showModels) override;
    // AddWithFlight whose completion also shows the amount gained over the owner.
    double AddWithFlightAndText(const CurrencyReference& reference, double amount, engine::Transform* from,
                                bool haptics, Action onComplete, std::optional<int> modelCount,
                                bool ignoreLimit);

    std::shared_ptr<CurrencyAmountStack> money;
    std::shared_ptr<CurrencyAmountStack> gems;
    std::shared_ptr<CurrencyAmountStack> energy;

private:
    void OnStackChanged();
};
