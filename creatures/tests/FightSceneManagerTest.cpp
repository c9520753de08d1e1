/*
 * Plays duels through in simulated time, from the offer on the island through the fight to the
 * reward and the way back, and tests single rules of the fight in a scene of its own. Shots travel
 * as static events: onEnemyHit and onPlayerHit lower a bar, an emptied bar raises onDeath, and
 * onDuelCompleted follows after a pause. The result screens come later still and pay the coins
 * when a button is pressed. Frames last 0.125 s, so times are compared with a tolerance of two
 * frames.
 */
#include <gtest/gtest.h>

#include "AdKitServing.h"
#include "FakeConsentService.h"
#include "sims/MediationSims.h"

#include <optional>

#include "CreatureFixture.h"
#include "DuelFixture.h"
#include "creatures/duel/DuelSceneParts.h"
#include "creatures/duel/FightHealthBar.h"
#include "creatures/duel/FightSceneManager.h"
#include "creatures/screens/DuelScreens.h"
#include "engine/ui/Graphic.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_features/trainer/TrainerStats.h"

namespace {

// Engine time rather than the machine's clock, so the measured pauses depend on the frames stepped
// and not on how fast the test runs.
double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

TEST_F(DuelTest, AWonDuelTamesTheOpponentPaysTheCoinsAndReturnsToTheIsland) {
    RegisterScenes(3.0f);
    engine::SceneManager::LoadSceneImmediate(kIslandIndex);
    Step(1, kDuelFrame);
    ASSERT_NE(UIChooseFighter::Instance.get(), nullptr);

    OfferAndStartDuel(4);

    EXPECT_EQ(SquadManager::enemyFightData.lvl, 4);
    EXPECT_EQ(SquadManager::enemyFightData.animal, cast.opponent);
    EXPECT_EQ(SquadManager::enemyFightData.sceneContext, IslandScene::SandLand);
    EXPECT_EQ(SquadManager::playerFightData.animal, cast.fighter);
    EXPECT_EQ(SquadManager::playerFightData.lvl, 1);
    ASSERT_EQ(ActiveBuildIndex(), kBattleIndex);
    FightSceneManager* fight = FightSceneManager::instance.get();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->enemyLVLBobTXT->text(), "LVL: 4");
    EXPECT_FALSE(playerBar->gameObject()->activeSelf()) << "bars hidden through the intro";

    PlayIntro();
    EXPECT_TRUE(fight->gameStarted);
    EXPECT_TRUE(playerBar->gameObject()->activeSelf());

    std::optional<double> deathAt, completedAt;
    std::optional<bool> won;
    // Subscribed after the intro and before the first step of the fight. Only the first death is
    // kept, so later events cannot move the reference time.
    FightHealthBar::onDeath.Subscribe([&](bool) {
        if (!deathAt) deathAt = Now();
    });
    FightSceneManager::onDuelCompleted.Subscribe([&](bool result) {
        won = result;
        completedAt = Now();
    });
    ASSERT_TRUE(StepUntil([&] { return deathAt.has_value(); }, 400, true));
    EXPECT_FLOAT_EQ(enemyBar->Fill(), 0);
    EXPECT_GT(playerBar->Fill(), 0);
    EXPECT_FALSE(fight->gameStarted);
    EXPECT_EQ(SentScores(), (std::vector<std::string>{"WON_DUEL"}));
    EXPECT_EQ(AnalyticsLogger::CountSent("PlayerWonBattle"), 1);

    ASSERT_TRUE(StepUntil([&] { return winScreen->panel->activeSelf(); }, 80));
    // Taken right after the win screen appears, before any further step, or the extra frames would
    // count as part of the pause.
    const double shownAfter = Now() - *deathAt;
    ASSERT_TRUE(completedAt.has_value());
    EXPECT_TRUE(*won);
    EXPECT_NEAR(*completedAt - *deathAt, 3.5, 2 * kDuelFrame);
    // The duel completes 3.5 s after the death and the screen follows 2 s later, at 5.5 s.
    EXPECT_NEAR(shownAfter, 5.5, 2 * kDuelFrame);

    EXPECT_TRUE(cast.opponent->IsTamed());
    // Levels are shown from one and stored from zero. The tamed drake therefore gets level 3 and
    // the experience that level requires, while its coins are looked up with the shown level 4.
    EXPECT_EQ(cast.opponent->GetLevel(), 3) << "shown as 4";
    EXPECT_FLOAT_EQ(cast.opponent->GetExperience(), static_cast<float>(Settings().GetXpRequired(3)));
    const float coins = static_cast<float>(Settings().GetCoinsForLevel(4));
    EXPECT_FLOAT_EQ(winScreen->coinsWon, coins);
    // The default of -1 differs from the expected 0, so a missing key would fail the check.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LossStreak", -1), 0);
    EXPECT_EQ(TrainerStats::GetConsecutiveWins(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AnimalCaptureNotification", 0), 1);
    EXPECT_EQ(SecurePrefs::GetString("animalUnlockedOriginScene.drake"), "SandLand");
    EXPECT_EQ(AdsManager::interstitialRequestCount, 1) << "an interstitial is asked for";

    const double before = Money();
    winScreen->OnClickContinue();
    // Coins are rounded up when paid: a reward of 10.3 would add 11.
    EXPECT_DOUBLE_EQ(Money(), before + std::ceil(coins));
    Step(1, kDuelFrame);
    EXPECT_EQ(ActiveBuildIndex(), kIslandIndex);
    EXPECT_DOUBLE_EQ(Money(), before + std::ceil(coins)) << "the island's player reads the saved wallet";
}

TEST_F(DuelTest, TheWinScreensVideoPaysTheCoinsTwiceOnlyWhenWatchedToItsEnd) {
    RegisterScenes(3.0f);
    engine::SceneManager::LoadSceneImmediate(kIslandIndex);
    Step(1, kDuelFrame);
    OfferAndStartDuel(4);
    PlayIntro();
    ASSERT_TRUE(StepUntil([&] { return winScreen->panel->activeSelf(); }, 600, true));
    const float coins = winScreen->coinsWon;
    // Read before the first press, so that the same amount serves both the refused and the
    // completed video.
    const double before = Money();

    adstests::StartAdKit();
    // First no video can be served: the press must neither pay nor leave the battle scene, so the
    // offer can be used again.
    adstests::ScriptRewarded(false);
    winScreen->OnClickDoubleCoins();  // no video to show
    Step(1, kDuelFrame);
    EXPECT_DOUBLE_EQ(Money(), before);
    EXPECT_EQ(ActiveBuildIndex(), kBattleIndex) << "the plain reward stays on offer";

    adstests::ScriptRewarded(true);
    winScreen->OnClickDoubleCoins();
    ASSERT_TRUE(StepUntil([&] { return Money() > before; }, 100)) << "paid when the video ends";
    // Doubled first and rounded up afterwards. With 10.3 coins this pays 21, where doubling the
    // rounded reward would pay 22.
    EXPECT_DOUBLE_EQ(Money(), before + std::ceil(coins * 2));
    EXPECT_EQ(engine::sim::MediationSdkSim::Get().rewardedShows, std::vector<std::string>{"RV_CoinMultiplier"});
    Step(1, kDuelFrame);
    EXPECT_EQ(ActiveBuildIndex(), kIslandIndex);
    // Undoes StartAdKit at the end of the test.
    adstests::StopFrameworkCore();
}

TEST_F(DuelTest, ALostDuelShowsTheContinuePopupWhichPaysOnceAndReturns) {
    RegisterScenes(1.0f);
    engine::SceneManager::LoadSceneImmediate(kIslandIndex);
    Step(1, kDuelFrame);
    // Starts from a streak of 3 so that the 0 expected after the loss shows a reset.
    TrainerStats::SetConsecutiveWins(3);
    // Level 100 makes the opponent strong enough to win against a fighter who never taps.
    OfferAndStartDuel(100);
    ASSERT_EQ(ActiveBuildIndex(), kBattleIndex);
    PlayIntro();

    std::optional<double> deathAt, completedAt;
    std::optional<bool> won;
    FightHealthBar::onDeath.Subscribe([&](bool isPlayer) {
        // The event tells whose bar was emptied; only the player's own counts as this loss.
        if (!deathAt && isPlayer) deathAt = Now();
    });
    FightSceneManager::onDuelCompleted.Subscribe([&](bool result) {
        won = result;
        completedAt = Now();
    });
    ASSERT_TRUE(StepUntil([&] { return deathAt.has_value(); }, 200));
    EXPECT_EQ(AnalyticsLogger::CountSent("PlayerLostBattle"), 1);
    FightContinuePopup* popup = FightContinuePopup::Instance.get();
    ASSERT_TRUE(StepUntil([&] { return popup->panel->activeSelf(); }, 80));
    ASSERT_TRUE(completedAt.has_value());
    EXPECT_FALSE(*won);
    // A lost duel completes 2.5 s after the death, one second sooner than a won one.
    EXPECT_NEAR(*completedAt - *deathAt, 2.5, 2 * kDuelFrame);
    EXPECT_TRUE(SentScores().empty()) << "no WON_DUEL";
    EXPECT_FALSE(winScreen->panel->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LossStreak", 0), 1);
    EXPECT_EQ(TrainerStats::GetConsecutiveWins(), 0);
    EXPECT_FALSE(cast.opponent->IsTamed());

    const double before = Money();
    popup->OnClickContinue();
    // Pressed twice before the next frame, while the popup still exists. The reward of 10 has to
    // be paid by the first press alone.
    popup->OnClickContinue();
    EXPECT_DOUBLE_EQ(Money(), before + 10) << "a second press pays nothing";
    Step(1, kDuelFrame);
    EXPECT_EQ(ActiveBuildIndex(), kIslandIndex);
}

TEST_F(DuelFightTest, WithoutTapsTheFighterShootsEverySecondAndThe25thShotWins) {
    // The arguments are the fighter's level, the opponent's level and the opponent's shot delay. A
    // delay of 1000 s keeps the opponent silent, so the bar and the time depend on the fighter
    // alone.
    FightSceneManager* fight = StartFight(1, 1, 1000);
    int shots = 0;
    FightSceneManager::onEnemyHit.Subscribe(fight, [&](float damage) {
        EXPECT_FLOAT_EQ(damage, FightSceneManager::kUntappedDamage);
        ++shots;
    });
    std::optional<double> deathAt;
    FightHealthBar::onDeath.Subscribe([&](bool) { deathAt = Now(); });
    const double start = Now();

    ASSERT_TRUE(StepUntil([&] { return deathAt.has_value(); }, 400));

    // The bar starts at 1 and loses kUntappedDamage with each shot. At one shot a second the 25th
    // lands, and wins, after 25 s.
    EXPECT_EQ(shots, 25);
    EXPECT_NEAR(*deathAt - start, 25.0, 2 * kDuelFrame);
}

TEST_F(DuelFightTest, ATapInTheReadyFrameFiresAFullShot) {
    FightSceneManager* fight = StartFight(3, 1, 1000);
    std::vector<float> hits;
    FightSceneManager::onEnemyHit.Subscribe(fight, [&](float damage) { hits.push_back(damage); });
    // 0.875 s: not ready; the eighth frame reaches 1.0 s with a tap.
    Step(7, kDuelFrame);
    // Seven frames make 0.875 s, so 0.125 s are left, shown rounded to two decimals as 0.13.
    EXPECT_EQ(fight->playerAttackTime->text(), "0.13s");
    Tap();
    Step(1, kDuelFrame);
    EXPECT_EQ(fight->playerAttackTime->text(), "RDY");
    // The shot needs some frames to reach its target; the damage is raised on the hit, not on
    // firing.
    Step(3, kDuelFrame);

    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0], FightSceneManager::GetDMG(3));
    EXPECT_FLOAT_EQ(enemyBar->Fill(), 1 - FightSceneManager::GetDMG(3));
}

TEST_F(DuelFightTest, TheOpponentsShotCarriesTheScaledDamage) {
    // The loss streak is set before the fight starts. With the opponent's difficulty switch on, a
    // streak of 2 scales its damage by 0.9.
    DynamicDifficultyScaler::SetLossStreak(2);
    cast.opponent->useDynamicDuelDifficulty = true;
    FightSceneManager* fight = StartFight(1, 5, 1.0f);
    std::vector<float> hits;
    FightSceneManager::onPlayerHit.Subscribe(fight, [&](float damage) { hits.push_back(damage); });

    // 11 frames are 1.375 s: enough for the shot at 1 s to land, too short for a second one at 2
    // s.
    Step(11, kDuelFrame);

    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0], 0.9f * FightSceneManager::GetDMG(5), 1e-6);
    // The field keeps the unscaled damage; the factor shows only in the hit that is raised.
    EXPECT_FLOAT_EQ(fight->finalEnemyDamage, FightSceneManager::GetDMG(5));
}

TEST_F(DuelFightTest, OnlyTheFirstEmptiedBarDecidesTheOutcome) {
    FightSceneManager* fight = StartFight(1, 1, 1000);
    std::vector<bool> outcomes;
    FightSceneManager::onDuelCompleted.Subscribe([&](bool result) { outcomes.push_back(result); });

    // Both hits are twice a full bar, so either would end the duel. The opponent's bar is emptied
    // first, and the hit on the player must then change nothing.
    FightSceneManager::onEnemyHit.Raise(2.0f);
    FightSceneManager::onPlayerHit.Raise(2.0f);
    // 48 frames are 6 s, longer than the 3.5 s before a won duel completes, so a second outcome
    // would have had time to show.
    Step(48, kDuelFrame);

    EXPECT_FLOAT_EQ(enemyBar->Fill(), 0) << "a hit larger than the fill empties it";
    EXPECT_FALSE(fight->gameStarted);
    EXPECT_EQ(outcomes, (std::vector<bool>{true}));
    EXPECT_EQ(AnalyticsLogger::CountSent("PlayerLostBattle"), 0);
}

TEST_F(DuelFightTest, AFighterChangeWithoutAnOpponentAnimatorDoesNotFail) {
    FightSceneManager* fight = StartFight(1, 1, 1000);
    // Kept only to compare addresses. The change replaces the player object, so this pointer must
    // not be followed afterwards.
    engine::GameObject* before = fight->player.get();
    FightSceneManager::OnChangedPlayerCharacter();
    Step(1, kDuelFrame);
    EXPECT_NE(fight->player.get(), before);
    EXPECT_NE(fight->player.get(), nullptr);
}

// The duel's hand-over records outlive a scene but not an engine run: the definitions they name go
// with the run that loaded them, so the next run must find them empty, never pointing at freed ones.
TEST(DuelHandOverAcrossRuns, ASecondRunInTheProcessStartsWithNoOpponentOrFighter) {
    engine::EngineOptions options;
    options.logToStderr = false;
    engine::Engine::Initialize(options);
    Animal* creature = engine::ScriptableObject::CreateInstance<Animal>();
    // Fills the static records with a creature owned by this run, so that each has something to
    // lose at shutdown.
    SquadManager::enemyFightData = {4, creature, IslandScene::SandLand};
    SquadManager::playerFightData = {creature, 2};
    FightSceneManager::enemyUsed = creature;
    FightSceneManager::lastEnemyData = {creature, 3.0f, 2};
    AttemptCapture::animalToCapture = creature;
    engine::Engine::Shutdown();

    // Checked between the runs as well: the references are cleared by the shutdown itself, not
    // just by the next start.
    EXPECT_EQ(SquadManager::enemyFightData.animal.get(), nullptr);
    EXPECT_EQ(FightSceneManager::enemyUsed.get(), nullptr);

    engine::Engine::Initialize(options);
    // The plain numbers must be reset too, since a level left without its animal would describe
    // half a duel.
    EXPECT_EQ(SquadManager::enemyFightData.lvl, 0);
    EXPECT_EQ(SquadManager::enemyFightData.animal.get(), nullptr);
    EXPECT_EQ(SquadManager::playerFightData.animal.get(), nullptr);
    EXPECT_EQ(SquadManager::playerFightData.lvl, 0);
    EXPECT_EQ(FightSceneManager::enemyUsed.get(), nullptr);
    EXPECT_EQ(FightSceneManager::lastEnemyData.animal.get(), nullptr);
    EXPECT_EQ(AttemptCapture::animalToCapture.get(), nullptr);
    engine::Engine::Shutdown();
}

}  // namespace
