/*
 * Exercises the player's save record and its import into the local settings. The first tests
 * change or serialise a record in memory. The import tests place a record in the static
 * currentSaveData, run the import against a recording game and read back the stored keys. The
 * import clears the settings before it restores them, so the failure tests check that a rollback
 * brings back the earlier state, sign-in tokens included.
 */
#include "platform_client/save/PlatformSaveSync.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <stdexcept>

#include "PlatformFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/save/SaveSyncGame.h"

namespace platformtests {
namespace {

using KorrinSDK::PlatformSaveSync;
using KorrinSDK::PlayerSaveData;
using engine::PlayerPrefs;

// The game's side as the import sees it; it can be told to fail at one creature.
class RecordingGame : public KorrinSDK::SaveSyncGame {
public:
    std::optional<double> MoneyAmount() override { return money; }
    bool CanImport(std::string&) override { return true; }
    void CompleteAllMissionObjectives() override { ++objectivesCompleted; }
    // Throws before writing, so the failing creature leaves no key while those earlier in the
    // record already have theirs. The level goes into the same settings store that the import
    // clears and restores, which lets a rollback undo it.
    void TameCreature(const std::string& type, int level) override {
        if (type == failAt) throw std::runtime_error("the creature cannot be tamed");
        SecurePrefs::SetInt(type + ".tamed", level);
    }
    void SetTotalAnimalsTamed(int rank) override { SecurePrefs::SetInt("Trainer.TotalAnimalsTamed", rank); }
    void SetMoney(double amount) override { money = amount; }

    // These members live outside the settings store, so a rollback does not reset them. Tests can
    // use them to see how far an import got.
    double money = 0;
    int objectivesCompleted = 0;
    std::string failAt;
};

class PlatformSaveSyncTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        game_ = std::make_shared<RecordingGame>();
        // The test keeps its own shared pointer, so it can set failAt and read the counters while
        // the import calls the same object.
        KorrinSDK::SaveSyncGame::Install(game_);
    }
    // Holds at least one entry of each kind, so each restore step has a key to leave behind. The
    // order of the two creatures matters to the rollback test, which fails at the second.
    static PlayerSaveData Record() {
        PlayerSaveData record;
        record.coins = 250;
        record.currentRank = 4;
        record.ownPassportpKey = "0xwallet";
        record.islands = {{"SandLand", 40, {{"3", 0}}}};
        record.collectedGlimmora = {{"Fire Fox", 3}, {"Moss Toad", 2}};
        record.hats = {{"Crown"}};
        record.eggs = {{"7"}};
        record.treasures = {{"12"}};
        return record;
    }
    // The player's own state before an import: tokens and an option of the game.
    static void PlayerState() {
        KorrinSDK::PlatformAuthManager::SetAccessToken("access-1");
        PlayerPrefs::SetInt("hapticsEnabled", 0);
    }
    // The import waits half a second of real time between clearing and restoring.
    bool Import() {
        // The import has to be started before the clock moves, or its pause would still lie ahead.
        // The 0.75 s covers that half second with some margin.
        auto import = PlatformSaveSync::ImportSaveData();
        Advance(0.75);
        return Await(std::move(import));
    }
    std::shared_ptr<RecordingGame> game_;
};

TEST_F(PlatformSaveSyncTest, TheEditorsKeepOneEntryPerIdAndTheRankNeverFalls) {
    PlayerSaveData record;
    // The ranks 7, 5, 9 leave 7, 7, 9: a lower rank is ignored and a higher one is taken.
    PlatformSaveSync::ApplyRank(record, 7);
    PlatformSaveSync::ApplyRank(record, 5);
    EXPECT_EQ(record.currentRank, 7);
    PlatformSaveSync::ApplyRank(record, 9);
    EXPECT_EQ(record.currentRank, 9);

    // Without a gate segment the island itself is still recorded, with an empty segment list.
    PlatformSaveSync::ApplyIsland(record, "GrassLand", std::nullopt);
    ASSERT_EQ(record.islands.size(), 1u);
    EXPECT_TRUE(record.islands[0].segments.empty());
    PlatformSaveSync::ApplyIsland(record, "SandLand", PlatformSaveSync::GateSegment{"2", 80});
    // The same segment id overwrites the coins left, 80 becoming 30, while the new id "5" on the
    // next line adds a second segment to the same island.
    PlatformSaveSync::ApplyIsland(record, "SandLand", PlatformSaveSync::GateSegment{"2", 30});
    PlatformSaveSync::ApplyIsland(record, "SandLand", PlatformSaveSync::GateSegment{"5", 10});
    ASSERT_EQ(record.islands.size(), 2u);
    ASSERT_EQ(record.islands[1].segments.size(), 2u);
    EXPECT_EQ(record.islands[1].segments[0].coinsLeft, 30) << "updated in place";
    PlatformSaveSync::ApplyIslandProgress(record, "SandLand", 55);
    EXPECT_EQ(record.islands[1].progress, 55);

    PlatformSaveSync::ApplyCreatures(record, {{"Fire Fox", 1}});
    // Fire Fox rises from level 1 to 4 in its existing entry and Moss Toad is appended, so two
    // entries remain.
    PlatformSaveSync::ApplyCreatures(record, {{"Fire Fox", 4}, {"Moss Toad", 1}});
    ASSERT_EQ(record.collectedGlimmora.size(), 2u);
    EXPECT_EQ(record.collectedGlimmora[0].level, 4);
    PlatformSaveSync::ApplyTreasure(record, "12");
    PlatformSaveSync::ApplyTreasure(record, "12");
    // Duplicates within a single call are folded as well, not only those against entries already
    // in the record.
    PlatformSaveSync::ApplyEggs(record, {{"7"}, {"7"}, {"8"}});
    PlatformSaveSync::ApplyHats(record, {"Crown", "Crown"});
    EXPECT_EQ(record.treasures.size(), 1u);
    EXPECT_EQ(record.eggs.size(), 2u);
    EXPECT_EQ(record.hats.size(), 1u);

    // The platform keeps no record yet: every update reports false and sends nothing.
    EXPECT_FALSE(Await(PlatformSaveSync::AddTreasure("12")));
    EXPECT_FALSE(Await(PlatformSaveSync::setRank(3)));
    EXPECT_FALSE(Await(PlatformSaveSync::setCoins()));
    // No request at all shows that the updates returned false by themselves and not because a
    // reply failed.
    EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(PlatformSaveSyncTest, ACoinTotalIsClampedToTheRecordsRangeNotWrapped) {
    EXPECT_EQ(PlayerSaveData::ClampCoins(1e12), std::numeric_limits<int32_t>::max());
    // 3e9 lies above the 32-bit limit of 2147483647, and converting such a double directly to
    // int32_t is undefined in C++. The limits must therefore be applied before the conversion.
    EXPECT_EQ(PlayerSaveData::ClampCoins(3e9), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(PlayerSaveData::ClampCoins(-5), 0);
    // NaN compares false with both limits, so it needs a rule of its own; the result is 0.
    EXPECT_EQ(PlayerSaveData::ClampCoins(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(PlayerSaveData::ClampCoins(12.9), 12);
}

TEST_F(PlatformSaveSyncTest, TheRecordsJsonKeepsItsKeyOrderWithTheTimeStampLast) {
    PlayerSaveData record;
    std::string text = record.ToJson().dump();
    // The time stamp changes with each run, so a pattern checks its shape. regex_match must cover
    // the whole text, which also rules out extra keys.
    EXPECT_TRUE(std::regex_match(text, std::regex(
        R"(\{"coins":0,"currentRank":0,"ownPassportpKey":"","chosenCharacter":"","islands":\[\],)"
        R"("collectedGlimmora":\[\],"hats":\[\],"eggs":\[\],"treasures":\[\],"timeStamp":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ"\})")))
        << text;
    EXPECT_EQ(KorrinSDK::IslandSegment{"4"}.ToJson().dump(), R"({"id":"4","coinsLeft":100.0})");
    // The first 60 characters hold coins, currentRank and ownPassportpKey. Cutting there keeps the
    // time stamp out of the comparison, since the two texts may be written in different seconds.
    EXPECT_EQ(PlayerSaveData::FromJson(Record().ToJson()).ToJson().dump().substr(0, 60),
              Record().ToJson().dump().substr(0, 60));
}

TEST_F(PlatformSaveSyncTest, AnImportWithoutAFetchedRecordChangesNothing) {
    PlayerState();
    EXPECT_FALSE(Import());
    EXPECT_EQ(KorrinSDK::PlatformAuthManager::GetAccessToken(), "access-1");
    EXPECT_EQ(game_->objectivesCompleted, 0);
}

TEST_F(PlatformSaveSyncTest, AnImportReplacesTheStoredSettingsWithTheRecord) {
    PlayerState();
    // Setting the static record directly takes the place of fetching it from the platform.
    PlatformSaveSync::currentSaveData = Record();
    ASSERT_TRUE(Import());
    EXPECT_EQ(KorrinSDK::PlatformAuthManager::GetAccessToken(), "") << "every stored setting is cleared first";
    EXPECT_FALSE(PlayerPrefs::HasKey("hapticsEnabled"));
    EXPECT_EQ(game_->objectivesCompleted, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Onboarding.Profile", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetString("glimmora.imx.address", ""), "0xwallet");
    EXPECT_EQ(SecurePrefs::GetInt("Moss Toad.tamed", 0), 2);
    // The record's currentRank of 4 arrives here through the game's SetTotalAnimalsTamed.
    EXPECT_EQ(SecurePrefs::GetInt("Trainer.TotalAnimalsTamed", 0), 4);
    EXPECT_EQ(SecurePrefs::GetInt("SandLand.unlocked", 0), 1);
    EXPECT_EQ(SecurePrefs::GetInt("Island.SandLand.3.unlocked", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("IslandProgressForScene.SandLand", 0), 40);
    EXPECT_EQ(SecurePrefs::GetInt("Crown.purchased", 0), 1);
    EXPECT_EQ(SecurePrefs::GetInt("egg.7.finished", 0), 1);
    EXPECT_EQ(SecurePrefs::GetInt("Treasure.12.Collected", 0), 1);
    EXPECT_EQ(game_->money, 250);
}

TEST_F(PlatformSaveSyncTest, AnImportThatFailsHalfWayRollsBackAndKeepsTheTokens) {
    PlayerState();
    PlatformSaveSync::currentSaveData = Record();
    // Fire Fox comes first in the record, so one creature is already written when this one throws,
    // and the rollback has something to undo.
    game_->failAt = "Moss Toad";
    EXPECT_FALSE(Import());
    EXPECT_EQ(KorrinSDK::PlatformAuthManager::GetAccessToken(), "access-1");
    // The fallback is 1 and the stored value 0, so a key that had not been restored would show up
    // as 1.
    EXPECT_EQ(PlayerPrefs::GetInt("hapticsEnabled", 1), 0);
    EXPECT_FALSE(SecurePrefs::HasKey("Fire Fox.tamed")) << "what the import wrote before the failure is undone";
    EXPECT_FALSE(PlayerPrefs::HasKey("Onboarding.Profile"));
    EXPECT_GE(Logged(engine::LogType::Error, "could not be imported"), 1u);

    // A record that names no island cannot be restored: it is refused before anything changes.
    game_->failAt.clear();
    PlatformSaveSync::currentSaveData->islands.push_back({"", 10, {}});
    EXPECT_FALSE(Import());
    EXPECT_EQ(KorrinSDK::PlatformAuthManager::GetAccessToken(), "access-1");
    // The count is still the 1 from the failed import above, so the refused import did not reach
    // the game.
    EXPECT_EQ(game_->objectivesCompleted, 1);
}

}  // namespace
}  // namespace platformtests
