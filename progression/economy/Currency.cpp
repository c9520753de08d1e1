/*
 * Connects a currency id with two things: its authored definition, found through the database, and
 * the amount stack, found in a wallet. Lookups for the local player go through the helpers below
 * and give null while there is no player or wallet, so callers must check the result. Formatting
 * and naming run through the definition, and a reference falls back to plain output when it
 * resolves to none.
 */
#include "progression/economy/Currency.h"

#include "characters/character/CharacterBase.h"
#include "progression/economy/NumberFormatter.h"
#include "progression/economy/Wallet.h"

ENGINE_REGISTER(Currency, "Currency", Vanto::Core::BaseScriptableType) {
    type.Field("symbol", &Currency::symbol)
        .Field("decimalPlaces", &Currency::decimalPlaces)
        .Field("singularName", &Currency::singularName)
        .Field("pluralName", &Currency::pluralName)
        .Field("textColor", &Currency::textColor)
        .Field("worldModel", &Currency::worldModel)
        .Field("worldModelPosition", &Currency::worldModelPosition)
        .Field("worldModelRotation", &Currency::worldModelRotation)
        .Field("worldModelScale", &Currency::worldModelScale)
        .Field("displayColor", &Currency::displayColor)
        .Field("displayCategory", &Currency::displayCategory)
        .Field("serverId", &Currency::serverId);
}

ENGINE_REGISTER(CurrencyDatabase, "CurrencyDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<CurrencyDatabase>(type);
}

ENGINE_REGISTER(CurrencyReference, "CurrencyReference") {
    // Only the id is registered as data; the definition is looked up from it when needed.
    type.Field<CurrencyReference, std::string>("type", &CurrencyReference::type);
}

namespace {

// A new currency's decimals, used when a reference names no currency.
constexpr int kDefaultDecimals = 2;

// Reads the current local player on each call and keeps nothing, so a changed player is picked up
// by the next lookup.
Wallet* LocalWallet() {
    PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    return player ? player->currencies.get() : nullptr;
}

std::shared_ptr<CurrencyAmountStack> LocalStack(std::string_view id) {
    Wallet* wallet = LocalWallet();
    return wallet ? wallet->GetCurrency(id) : nullptr;
}

}  // namespace

// ---- Currency ------------------------------------------------------------------------------

std::string Currency::FormatAmount(double amount) const {
    return NumberFormatter::Format(amount, decimalPlaces, symbol);
}

// Zero and fractions below 1 take the singular too: with the default names, 0 gives "Dollar" and
// 1.5 gives "Dollars".
std::string Currency::NameFor(double amount) const {
    return amount > 1 ? pluralName : singularName;
}

std::string Currency::PreviewText() const {
    return FormatAmount(123456) + " " + pluralName;
}

// The three player shortcuts read the wallet's own members, not an id lookup. The returned pointer
// shares ownership, so the stack stays alive for as long as a caller holds it.
std::shared_ptr<CurrencyAmountStack> Currency::GetPlayerMoney() {
    Wallet* wallet = LocalWallet();
    return wallet ? wallet->money : nullptr;
}
std::shared_ptr<CurrencyAmountStack> Currency::GetPlayerGems() {
    Wallet* wallet = LocalWallet();
    return wallet ? wallet->gems : nullptr;
}
std::shared_ptr<CurrencyAmountStack> Currency::GetPlayerEnergy() {
    Wallet* wallet = LocalWallet();
    return wallet ? wallet->energy : nullptr;
}
// The id is spelled out here and in the two getters below, so the authored definitions must carry
// exactly these ids.
Currency* Currency::GetMoneyCurrency() {
    return CurrencyDatabase::FindById("money");
}
Currency* Currency::GetGemsCurrency() {
    return CurrencyDatabase::FindById("gems");
}
Currency* Currency::GetEnergyCurrency() {
    return CurrencyDatabase::FindById("energy");
}

// ---- CurrencyReference ---------------------------------------------------------------------

std::shared_ptr<CurrencyAmountStack> CurrencyReference::GetPlayerStack() const {
    return LocalStack(type);
}

// A missing character and a character without a wallet both end in null, the second through the
// check in GetStackIn.
std::shared_ptr<CurrencyAmountStack> CurrencyReference::GetStackOf(const CharacterBase* character) const {
    return character ? GetStackIn(character->currencies.get()) : nullptr;
}

std::shared_ptr<CurrencyAmountStack> CurrencyReference::GetStackIn(const Wallet* wallet) const {
    return wallet ? wallet->GetCurrency(type) : nullptr;
}

std::string CurrencyReference::FormatAmount(double amount) const {
    // This method is const but resolving is not, so the lookup runs on a copy; NameFor does the
    // same.
    CurrencyReference lookup = *this;
    if (const Currency* currency = lookup.GetCurrency()) return currency->FormatAmount(amount);
    // An unresolved id still shows its number, with two decimals and no currency symbol passed.
    return NumberFormatter::Format(amount, kDefaultDecimals);
}

std::string CurrencyReference::NameFor(double amount) const {
    CurrencyReference lookup = *this;
    if (const Currency* currency = lookup.GetCurrency()) return currency->NameFor(amount);
    // An unresolved id has no name to show, so text built around this must cope with an empty
    // string.
    return "";
}
