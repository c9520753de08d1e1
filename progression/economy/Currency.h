// Currencies: the authored Currency definitions ("money", "gems", "energy" and any others), the
// scene's CurrencyDatabase that lists them, the CurrencyReference by id, and the amount stack of
// one currency. A currency formats its amounts through NumberFormatter with its own symbol and
// decimals. Definitions are shared assets kept for the process; main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"
#include "progression/inventory/AmountStack.h"

namespace engine {
class Sprite;
}
class CharacterBase;
class Currency;
class CurrencyAmountStack;
class Wallet;

class CurrencyDatabase : public Vanto::Core::DefinitionRegistry<Currency> {};

class CurrencyReference : public Vanto::Core::BaseScriptableTypeReference<Currency> {
public:
    CurrencyReference() = default;
    explicit CurrencyReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}

    // The currency registry's definition with this id, or none.
    Currency* GetCurrency() { return Resolve(); }
    // The local player's wallet stack of this currency, or none.
    std::shared_ptr<CurrencyAmountStack> GetPlayerStack() const;
    std::shared_ptr<CurrencyAmountStack> GetStackOf(const CharacterBase* character) const;
    std::shared_ptr<CurrencyAmountStack> GetStackIn(const Wallet* wallet) const;
    // The currency's formatted amount; without a definition the plain formatted number.
    std::string FormatAmount(double amount) const;
    std::string NameFor(double amount) const;
};
VANTO_REFERENCE_HASH(CurrencyReference);

class Currency : public Vanto::Core::BaseScriptableType {
public:
    std::string FormatAmount(double amount) const;
    // The plural name above 1, else the singular.
    std::string NameFor(double amount) const;
    // An authoring preview: the formatted 123456 and the plural name.
    std::string PreviewText() const;

    // Shortcuts to the local player's stacks and to the registered definitions.
    static std::shared_ptr<CurrencyAmountStack> GetPlayerMoney();
    static std::shared_ptr<CurrencyAmountStack> GetPlayerGems();
    static std::shared_ptr<CurrencyAmountStack> GetPlayerEnergy();
    static Currency* GetMoneyCurrency();
    static Currency* GetGemsCurrency();
    static Currency* GetEnergyCurrency();

    std::string symbol = "$";
    int decimalPlaces = 2;
    std::string singularName = "Dollar";
    std::string pluralName = "Dollars";
    engine::Color textColor{1, 1, 1, 1};
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::GameObject> worldModel;
    engine::Vector3 worldModelPosition{0, 0, 0};
    engine::Vector3 worldModelRotation{0, 0, 0};
    float worldModelScale = 1;
    engine::Color displayColor{0, 0, 0, 0};
    std::string displayCategory;
    std::string serverId;
};

// Holds whole numbers only, never below 0 unless limits are ignored.
class CurrencyAmountStack : public Vanto::Core::AmountStack<CurrencyReference, Currency> {
public:
    explicit CurrencyAmountStack(CurrencyReference currency) : AmountStack(std::move(currency)) {}
    CurrencyAmountStack(CurrencyReference currency, double startAmount)
        : AmountStack(std::move(currency), startAmount) {}
};
