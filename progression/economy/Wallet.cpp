/*
 * Builds one stack per registered currency and ties each stack's change event to the wallet's own
 * event and save. Initialise has to run before LoadFromJson, which only fills stacks that already
 * exist. Flights are handed to FXManager, while the amounts change in the inherited methods.
 */
#include "progression/economy/Wallet.h"

#include "foundation/effects/FXManager.h"

ENGINE_REGISTER(Wallet, "Wallet", CharacterComponent) {}

std::shared_ptr<CurrencyAmountStack> Wallet::GetCurrency(std::string_view id) const {
    return FindIn(contents, CurrencyReference(std::string(id)));
}

void Wallet::Initialise(SaveableEntity* entity) {
    TypedInventory::Initialise(entity);
    auto* registry = CurrencyDatabase::instance();
    if (!registry) {
        engine::Debug::LogError("Wallet: no CurrencyDatabase is in the scene; the wallet holds no currency",
                                this);
    } else {
        for (const engine::Ref<Currency>& currency : registry->list) {
            if (!currency) continue;
            auto stack = std::make_shared<CurrencyAmountStack>(CurrencyReference(currency->type), 0);
            // Stacks outlive the wallet in displays; the wallet's handler goes with the wallet.
            stack->onChanged.Subscribe(this, [this] { OnStackChanged(); });
            contents.push_back(stack);
        }
    }
    // These share the stacks held in contents, so the lookup must follow the loop; each is null if
    // its id was not registered.
    money = GetCurrency("money");
    gems = GetCurrency("gems");
    energy = GetCurrency("energy");
}

// Also covers changes made directly on a stack, without going through the wallet's methods.
void Wallet::OnStackChanged() {
    onContentsChanged.Raise();
    SaveOwner();
}

void Wallet::LoadFromJson(const engine::Json& node) {
    engine::Debug::Log("Json data: " + node.dump(), this);
    if (!node.is_object()) return;
    for (const auto& [id, value] : node.items()) {
        // AmountStack's load raises no onChanged, so it triggers no save; currencies absent from
        // the node keep their amounts.
        if (auto stack = GetCurrency(id))
            stack->LoadFromJson(value);
        else
            engine::Debug::LogWarning(
                "Wallet: the saved currency '" + id + "' is not registered; it is skipped", this);
    }
}

void Wallet::FlyModels(StackPtr stack, engine::Transform* from, engine::Transform* to, bool haptics,
                       Action onComplete, Action onEach, FlightCallbackTiming timing, bool showModels) {
    // The inherited flight code passes a temporary stack whose amount counts models to fly, not
    // currency.
    FXManager::FlyCurrency(stack->reference, stack->Amount(), from, to, haptics, std::move(onComplete),
                           std::move(onEach), timing, showModels);
}

double Wallet::AddWithFlightAndText(const CurrencyReference& reference, double amount,
                                    engine::Transform* from, bool haptics, Action onComplete,
                                    std::optional<int> modelCount, bool ignoreLimit) {
    engine::Ref<Wallet> self(this);
    return AddWithFlight(
        reference, amount, from, haptics,
        [self, reference, amount, onComplete = std::move(onComplete)] {
            // The caller's action runs even if self has become null; only the text needs the
            // owner's position. When nothing was added, no flight starts and neither happens.
            if (onComplete) onComplete();
            if (!self) return;
            const engine::Vector3 position = self->OwnerTransform()->position() + engine::Vector3::up * 0.5f;
            FXManager::ShowCurrencyText(position, reference, amount);
        },
        modelCount, ignoreLimit);
}
