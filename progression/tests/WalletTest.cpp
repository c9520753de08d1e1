/*
 * Tests the player's wallet: which stacks it holds, when it saves, how it loads, and how shown
 * amounts lag behind real ones. Spawning a player builds the wallet and loads any record stored
 * under the player's name, so tests that need a record write it first. Changes to a stack travel
 * through the wallet's change event into that record, which the tests read back as JSON. The
 * stacks themselves stay the same objects throughout, since other code keeps pointers to them and
 * listens to them.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "LogCapture.h"
#include "foundation/save/SaveStore.h"
#include "progression/economy/NumberFormatter.h"

namespace {

using engine::Json;
using engine::LogType;
using engine::testing::LogCapture;

class WalletTest : public EconomyFixture {
protected:
    // The record is stored as a string of JSON. The fallback "{}" makes an absent record parse to
    // an empty object instead of failing.
    static Json StoredRecord(const std::string& id) {
        return Json::parse(SaveStore::Get<std::string>(id, "saveData", "{}"));
    }
};

TEST_F(WalletTest, HoldsOneStackPerRegisteredCurrencyInRegistryOrder) {
    PlayerCharacterBase* player = SpawnPlayer();
    Wallet* wallet = player->currencies.get();
    ASSERT_NE(wallet, nullptr);
    // The loop below indexes both lists with the same i, so a size mismatch has to stop the test
    // here.
    ASSERT_EQ(wallet->contents.size(), currencies->list.size());
    for (size_t i = 0; i < currencies->list.size(); ++i)
        EXPECT_EQ(wallet->contents[i]->reference.type, currencies->list[i]->type);
    EXPECT_EQ(wallet->money, wallet->GetCurrency("money"));
    EXPECT_EQ(wallet->gems->reference.type, "gems");
    EXPECT_EQ(wallet->energy->reference.type, "energy");
    // An id that is not registered yields null, as does asking for a stack in a null wallet, so
    // callers must check the result.
    EXPECT_EQ(wallet->GetCurrency("shells"), nullptr);
    EXPECT_TRUE(wallet->displayedContents.empty());
    EXPECT_EQ(Currency::GetPlayerMoney(), wallet->money);
    EXPECT_EQ(CurrencyReference("gems").GetPlayerStack(), wallet->gems);
    EXPECT_EQ(CurrencyReference("gems").GetStackOf(player), wallet->gems);
    EXPECT_EQ(CurrencyReference("gems").GetStackIn(nullptr), nullptr);
}

TEST_F(WalletTest, EveryPaymentAndGainIsSavedAtOnce) {
    PlayerCharacterBase* player = SpawnPlayer("Hero");
    int changes = 0;
    player->currencies->onContentsChanged.Subscribe([&] { ++changes; });
    // Each of the two additions raises the wallet's event once, hence the count of 2.
    player->currencies->money->Add(250, false, false);
    player->currencies->gems->Add(3, false, false);
    EXPECT_EQ(changes, 2);
    // Every registered currency is saved, the shards the platform pays among them.
    EXPECT_EQ(StoredRecord("Hero")["currencies"],
              (Json{{"BronzeShard", {{"amount", 0.0}}},
                    {"GoldShard", {{"amount", 0.0}}},
                    {"SilverShard", {{"amount", 0.0}}},
                    {"energy", {{"amount", 0.0}}},
                    {"gems", {{"amount", 3.0}}},
                    {"money", {{"amount", 250.0}}}}));

    // 250 - 400 would be -150; the stack stops at 0, and that is what gets saved.
    player->currencies->money->Add(-400, false, false);
    EXPECT_EQ(StoredRecord("Hero")["currencies"]["money"]["amount"], 0.0) << "never below 0";
    // The last argument makes the change silent. The saved amount therefore stays at 0 until a
    // later change that is not silent writes the record.
    player->currencies->money->Add(7, false, true);
    EXPECT_EQ(StoredRecord("Hero")["currencies"]["money"]["amount"], 0.0) << "silent changes do not save";
}

TEST_F(WalletTest, LoadsIntoTheSameStacksSkippingMissingAndUnknownCurrencies) {
    // The record must exist before the player is spawned, because loading happens then. It leaves
    // out energy and names "shells", which no registered currency matches.
    SaveStore::Set(
        "Hero", "saveData",
        std::string(
            R"({"currencies":{"money":{"amount":120},"shells":{"amount":9},"gems":{"amount":2.5}}})"));
    // Capturing starts before the spawn, otherwise the messages logged while loading would be
    // missed.
    LogCapture log;
    PlayerCharacterBase* player = SpawnPlayer("Hero");
    Wallet* wallet = player->currencies.get();
    EXPECT_EQ(wallet->money->Amount(), 120);
    EXPECT_EQ(wallet->gems->Amount(), 2.5) << "taken as stored";
    EXPECT_EQ(wallet->energy->Amount(), 0) << "missing from the save";
    EXPECT_TRUE(log.Contains(LogType::Warning, "shells"));
    EXPECT_TRUE(log.Contains(LogType::Log, "Json data: "));

    // Listeners of the stacks keep working after a load: loading never replaces them.
    const auto money = wallet->money;
    int heard = 0;
    money->onChanged.Subscribe([&] { ++heard; });
    // Loading writes the amount into the existing stack, so the pointer taken before and its
    // listener stay valid.
    wallet->LoadFromJson(Json{{"money", {{"amount", 5}}}});
    EXPECT_EQ(wallet->money, money);
    EXPECT_EQ(money->Amount(), 5);
    money->Add(1, false, false);
    // The count covers the load and the addition together: only the addition is announced to the
    // stack's listeners.
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(StoredRecord("Hero")["currencies"].contains("shells")) << "dropped on the next save";
}

TEST_F(WalletTest, FlightsSettleTheDisplayedAmountAfterTheModelsLand) {
    PlayerCharacterBase* player = SpawnPlayer();
    Wallet* wallet = player->currencies.get();
    int completions = 0;
    EXPECT_EQ(
        wallet->AddWithFlightAndText(
            CurrencyReference("money"), 40, nullptr, false, [&] { ++completions; }, std::nullopt, false),
        40);
    EXPECT_EQ(wallet->money->Amount(), 40);
    // The real amount rises at once, while the displayed one waits for the flying models. Spending
    // should be based on Amount(), not on the displayed value.
    EXPECT_EQ(wallet->GetDisplayedAmount(CurrencyReference("money")), 0);
    // 30 steps of 0.1 s give the flight 3 s to land; after that the callback has run exactly once.
    Step(30, 0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(wallet->GetDisplayedAmount(CurrencyReference("money")), 40);
}

TEST_F(WalletTest, CurrencyTextsUseTheFormatter) {
    Currency* defaults = engine::ScriptableObject::CreateInstance<Currency>();
    EXPECT_EQ(defaults->PreviewText(), "$123.46k Dollars");
    EXPECT_EQ(defaults->NameFor(1), "Dollar");
    // 0 takes the singular just like 1, while a fraction such as 1.5 takes the plural.
    EXPECT_EQ(defaults->NameFor(0), "Dollar");
    EXPECT_EQ(defaults->NameFor(1.5), "Dollars");

    EXPECT_EQ(CurrencyReference("money").FormatAmount(1500), "$1.5k");
    // Gems are shown without decimals or prefix, so 1499 shortens to "1k", where money would keep
    // a decimal as in "$1.5k".
    EXPECT_EQ(CurrencyReference("gems").FormatAmount(1499), "1k");
    EXPECT_EQ(CurrencyReference("gems").NameFor(2), "Gems");
    EXPECT_EQ(Currency::GetGemsCurrency()->type, "gems");
    EXPECT_EQ(CurrencyReference("shells").FormatAmount(2.5), "2.5") << "no currency: the plain number";
}

}  // namespace
