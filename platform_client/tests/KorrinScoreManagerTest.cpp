/*
 * Checks how score types are registered and how their amounts are stored. Init merges the saved
 * list with the configured one and writes the result back, and AddScore then works on types
 * registered that way. Each amount lives in its own preference, named after the type with .amount
 * appended, apart from the list itself.
 */
#include "platform_client/scores/KorrinScoreManager.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "foundation/save/SecurePrefs.h"

namespace platformtests {
namespace {

using KorrinSDK::CustomScoreType;
using KorrinSDK::KorrinScoreManager;

class KorrinScoreManagerTest : public PlatformTest {
protected:
    // Gives the list exactly as stored, so the JSON can be compared character for character; it is
    // empty if nothing was saved.
    static std::string SavedFile() { return SecurePrefs::GetString(KorrinScoreManager::kSaveFileKey, ""); }
};

TEST_F(KorrinScoreManagerTest, ACumulativeTypeAddsUpAndAHighScoreKeepsTheLargest) {
    struct Case {
        bool highscore;
        int32_t stored;
        int32_t added;
        int32_t expected;
    };
    // A cumulative type at 10 given 5 becomes 15, while a high score at 10 ignores 5 and rises to
    // 12 when given 12. Adding 0 changes neither kind.
    const Case cases[] = {{false, 10, 5, 15}, {false, 10, 0, 10}, {true, 10, 5, 10},
                          {true, 10, 12, 12}, {true, 10, 0, 10},  {false, 0, 3, 3}};
    for (const Case& c : cases) {
        CustomScoreType type{"SCORE", c.highscore};
        // Writing the stored amount for every case keeps the cases independent, as they share one
        // key.
        SecurePrefs::SetInt("SCORE.amount", c.stored);
        type.AddScore(c.added);
        EXPECT_EQ(type.GetAmount(), c.expected) << c.highscore << " " << c.stored << " + " << c.added;
    }
}

TEST_F(KorrinScoreManagerTest, InitRegistersTheConfiguredTypesOnceAndKeepsTheSavedOnes) {
    // The second COINS asks for a high score, but the first entry wins and the type stays
    // cumulative.
    settings().customScoreTypes = {{"COINS", false}, {"coins", true}, {"BEST_CATCH", true}, {"COINS", true}};
    KorrinScoreManager::Init();
    // A reference and not a copy: it is read again after the simulated restart and then shows the
    // new registry.
    const auto& types = KorrinScoreManager::GetScoreTypes();
    ASSERT_EQ(types.size(), 3u) << "names differing in case are different types; a repeated name is kept once";
    EXPECT_EQ(types[0].scoreType, "COINS");
    EXPECT_FALSE(types[0].isHighscore);
    EXPECT_EQ(SavedFile(),
              R"({"allScoreTypes":[{"scoreType":"COINS","isHighscore":false},{"scoreType":"coins","isHighscore":true},)"
              R"({"scoreType":"BEST_CATCH","isHighscore":true}]})");

    // The next run (stored settings live in memory here, so the saved file is carried across): a
    // type removed from the settings stays registered, with its saved kind.
    const std::string saved = SavedFile();
    TearDown();
    SetUp();
    SecurePrefs::SetString(KorrinScoreManager::kSaveFileKey, saved);
    // BEST_CATCH returns with the other kind, yet the saved one holds. Three saved types plus the
    // new DUELS make four, with the saved ones first.
    settings().customScoreTypes = {{"BEST_CATCH", false}, {"DUELS", false}};
    KorrinScoreManager::Init();
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[1].scoreType, "coins");
    EXPECT_TRUE(types[2].isHighscore);
    EXPECT_EQ(types[3].scoreType, "DUELS");

    SecurePrefs::SetInt("coins.amount", 4);
    KorrinScoreManager::AddScore("coins", 3);
    EXPECT_EQ(SecurePrefs::GetInt("coins.amount", 0), 4) << "a high score keeps the larger";
    KorrinScoreManager::AddScore("DUELS", 3);
    KorrinScoreManager::AddScore("DUELS", 3);
    EXPECT_EQ(SecurePrefs::GetInt("DUELS.amount", 0), 6);
}

TEST_F(KorrinScoreManagerTest, AnUnknownTypeOrADamagedFileIsLoggedAndChangesNothing) {
    KorrinScoreManager::AddScore("NOPE", 3);
    EXPECT_EQ(Logged(engine::LogType::Error, "could not add score of type: type, add the type first before setting the score"), 1u);
    EXPECT_FALSE(SecurePrefs::HasKey("NOPE.amount"));

    // The closing brace is missing, so the text does not parse as JSON.
    SecurePrefs::SetString(KorrinScoreManager::kSaveFileKey, "{\"allScoreTypes\": 7");
    settings().customScoreTypes = {{"COINS", false}};
    KorrinScoreManager::Init();
    EXPECT_EQ(Logged(engine::LogType::Error, "saved custom score types could not be read"), 1u);
    ASSERT_EQ(KorrinScoreManager::GetScoreTypes().size(), 1u) << "the configured types register anew";
}

}  // namespace
}  // namespace platformtests
