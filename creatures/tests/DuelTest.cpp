/*
 * Plays duels from the offer on the island to the payout, and tests the fight's timing, damage and
 * outcome on their own. The full duels register two scenes whose builders create every object on
 * load, then follow the static fight data into the battle and back. The shorter tests skip the
 * island: StartFight fills in that data and builds the battle in the current scene. Time moves
 * only through Step, and results arrive through static events, so subscriptions must be in place
 * before the frames that raise them.
 */
#include <gtest/gtest.h>

#include <optional>

#include "CreatureFixture.h"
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
#include "progression/economy/Wallet.h"

namespace {

using creatures_test::CreatureFixture;

// Eight frames make one second, which is how the frame limits and waits below are to be read: 400
// frames are 50 s, 11 frames are 1.375 s.
constexpr float kDuelFrame = 0.125f;  // exact in binary, so timer sums compare exactly
constexpr int kIslandIndex = 2;       // SandLand
constexpr int kBattleIndex = 6;

// The engine's clock rather than the machine's, so differences can be compared with the stepped
// frames.
double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

// The component sits on the outer object and the panel is its child, so a hidden panel does not
// switch the component off. T must have a `panel` member, and it is filled in after the component
// has been added.
template <class T>
T* Panel(const std::string& name) {
    engine::GameObject* screen = engine::GameObject::Create(name);
    engine::GameObject* panel = engine::GameObject::Create(name + "Panel");
    panel->transform()->SetParent(screen->transform());
    T* component = screen->AddComponent<T>();
    component->panel = panel;
    return component;
}

// The duel's cast, made once and kept across scene loads.
struct Cast {
    Animal* fighter = nullptr;
    Animal* opponent = nullptr;
};

class DuelTest : public CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        // These events are static and outlive a test, while the handlers below capture locals by
        // reference. Without clearing, a later duel would call handlers whose variables are gone.
        FightSceneManager::onDuelCompleted.Clear();
        FightHealthBar::onDeath.Clear();
        // Static as well, so each test sets it instead of inheriting a value. The delays expected
        // after a death are measured with this ending.
        FightSceneManager::useAlternativeEnding = true;
        // Drops pointer state left by an earlier test, which could otherwise count as a tap.
        engine::InputInjector::Reset();
        cast.fighter = MakeAnimal("fox");
        cast.opponent = MakeAnimal("drake");
        cast.opponent->unlockRarity = Animal::UnlockRarity::RARE;
        cast.fighter->model = PersistentModel("FoxModel");
        cast.opponent->model = PersistentModel("DrakeModel");
        cast.fighter->SetTamed(1);
    }

    static engine::GameObject* PersistentModel(const std::string& name) {
        engine::GameObject* model = engine::GameObject::Create(name);
        // The animals are made once in SetUp but the scenes are loaded several times; a model that
        // went away with its scene would leave its animal with a dangling pointer.
        engine::Object::DontDestroyOnLoad(model);
        return model;
    }

    // A money registry and a local player with a wallet; the squad manager over the cast.
    void BuildCommon() {
        // Runs again for each scene load, so the player built on return to the island is a new one
        // and has to get its money from saved state.
        engine::GameObject* currencies = engine::GameObject::Create("Currencies");
        auto* database = currencies->AddComponent<CurrencyDatabase>();
        database->list.push_back(engine::Resources::Load<Currency>("currencies/money"));
        engine::GameObject* body = engine::GameObject::Create("Player");
        auto* player = body->AddComponent<PlayerCharacter>();
        player->type = "player";
        engine::GameObject* host = engine::GameObject::Create("SquadManager");
        host->AddComponent<AnimalHealthDatabase>();
        auto* squad = host->AddComponent<SquadManager>();
        squad->list.push_back(cast.fighter);
        squad->list.push_back(cast.opponent);
        SlotData slot;
        slot.id = "first";
        slot.unlockedByDefault = true;
        squad->animalSlotData.push_back(slot);
        squad->spawnSquad = false;
        // Slot 0, the one unlocked above, holds the fox. The drake is in the manager's list but
        // not in the squad, as it is still to be won.
        squad->currentSquad = {{0, "fox"}};
    }

    void BuildIsland() {
        BuildCommon();
        Panel<AttemptCapture>("Capture");
        UIChooseFighter* chooser = Panel<UIChooseFighter>("Chooser");
        engine::GameObject* list = engine::GameObject::Create("List");
        chooser->listParent = list->transform();
        engine::GameObject* buttonTemplate = engine::GameObject::Create("FighterButton");
        // Switched off before the button component is added, as this object is the chooser's
        // template and not a choice of its own.
        buttonTemplate->SetActive(false);
        chooser->fighterPrefab = buttonTemplate->AddComponent<UIFighterSelectBtn>();
        chooser->selectedDesc = engine::GameObject::Create("Desc")->AddComponent<engine::Text>();
    }

    static FightHealthBar* Bar(bool isPlayer) {
        engine::GameObject* object = engine::GameObject::Create(isPlayer ? "PlayerBar" : "EnemyBar");
        auto* bar = object->AddComponent<FightHealthBar>();
        bar->isPlayer = isPlayer;
        bar->healthBar = object->AddComponent<engine::Image>();
        // Bars start full at 1, and hits are subtracted on that scale until the fill reaches 0.
        bar->healthBar->set_fillAmount(1);
        return bar;
    }

    // The battle scene's objects; the opponent shoots every `enemyInterval` seconds.
    void BuildBattle(float enemyInterval) {
        BuildCommon();
        engine::GameObject::Create("Cadence")->AddComponent<FightSceneTappingFrequency>();
        engine::GameObject::Create("Difficulty")->AddComponent<DynamicDifficultyScaler>();
        events = engine::GameObject::Create("Intro")->AddComponent<FightSceneEvents>();
        playerBar = Bar(true);
        enemyBar = Bar(false);
        engine::GameObject* host = engine::GameObject::Create("Fight");
        // Kept inactive while the fields below are assigned and switched on afterwards, so the
        // manager does not go active with missing bars or texts.
        host->SetActive(false);
        auto* fight = host->AddComponent<FightSceneManager>();
        fight->playerHealth = playerBar->gameObject();
        fight->enemyHealth = enemyBar->gameObject();
        fight->fightButton = engine::GameObject::Create("FightButton");
        // The same value for both bounds fixes the interval. Tests use 1000 s to keep the opponent
        // silent, or 1 s to get its first shot quickly.
        fight->enemySpawnTimeMinMax = {enemyInterval, enemyInterval};
        fight->characterParent = engine::GameObject::Create("Fighters")->transform();
        fight->enemyLVLBobTXT = engine::GameObject::Create("Level")->AddComponent<engine::Text>();
        fight->playerAttackTime = engine::GameObject::Create("PlayerTimer")->AddComponent<engine::Text>();
        host->SetActive(true);
        winScreen = Panel<UIWinScreen>("Win");
        winScreen->coinsEarnt = engine::GameObject::Create("Coins")->AddComponent<engine::Text>();
        Panel<FightContinuePopup>("Continue");
    }

    void RegisterScenes(float enemyInterval) {
        // Only registers the builders; they run at load time. That is why the interval is captured
        // by value, and why the fixture must outlive any load.
        engine::SceneManager::RegisterScene(kIslandIndex, "SandLand", [this](engine::Scene&) { BuildIsland(); });
        engine::SceneManager::RegisterScene(kBattleIndex, "BattleScene",
                                            [this, enemyInterval](engine::Scene&) { BuildBattle(enemyInterval); });
    }

    // Capture panel, fighter choice, start: the battle scene is loaded at the end of the frame.
    void OfferAndStartDuel(int opponentLevel) {
        // The island has to be loaded, because its builder creates the two screens. After the step
        // the battle is the active scene, and the island's objects should no longer be used.
        AttemptCapture::Instance->Show(opponentLevel, cast.opponent);
        AttemptCapture::Instance->OnClickCapture();
        UIChooseFighter::Instance->OnClickCommenceBattle();
        Step(1, kDuelFrame);
    }

    // Raises the intro callbacks in their playing order, with the fight button pressed between the
    // character intro and the ready signal. Once it returns the fight is running and the bars are
    // visible.
    void PlayIntro() {
        events->OnIntroFinished();
        events->OnCharacterIntroFinished();
        FightSceneManager::instance->OnFightButtonClicked();
        events->OnBattleReady();
        events->OnUIReady();
    }

    // One press and release at the same point, adding one to the tap count when the next frame is
    // stepped.
    static void Tap() {
        engine::InputInjector::PointerDown({10, 10});
        engine::InputInjector::PointerUp({10, 10});
    }

    static int ActiveBuildIndex() { return engine::SceneManager::GetActiveScene()->buildIndex(); }

    // Steps until the condition holds (at most `limit` frames); true when it did.
    template <class Condition>
    bool StepUntil(Condition condition, int limit, bool tapping = false) {
        // The condition is tested before each step, so one that already holds costs no frame. It
        // may be called twice at the end, so it must have no side effects.
        for (int i = 0; i < limit && !condition(); ++i) {
            if (tapping) Tap();
            Step(1, kDuelFrame);
        }
        // Asked again because the last permitted frame may be the one that made it true.
        return condition();
    }

    Cast cast;
    // Set by BuildBattle, like the three pointers below, and null before it. They belong to the
    // battle scene and are not valid after returning to the island.
    FightSceneEvents* events = nullptr;
    FightHealthBar* playerBar = nullptr;
    FightHealthBar* enemyBar = nullptr;
    UIWinScreen* winScreen = nullptr;
};

TEST_F(DuelTest, AWonDuelTamesTheOpponentPaysTheCoinsAndReturnsToTheIsland) {
    // A 3 s interval gives the tapping fighter time to win before its own bar runs out.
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
    // Keeps the first death only, since the delays below are measured from the moment the duel is
    // decided.
    FightHealthBar::onDeath.Subscribe([&](bool) {
        if (!deathAt) deathAt = Now();
    });
    FightSceneManager::onDuelCompleted.Subscribe([&](bool result) {
        won = result;
        completedAt = Now();
    });
    // Taps in every frame, with at most 50 s of game time to empty a bar.
    ASSERT_TRUE(StepUntil([&] { return deathAt.has_value(); }, 400, true));
    EXPECT_FLOAT_EQ(enemyBar->Fill(), 0);
    EXPECT_GT(playerBar->Fill(), 0);
    EXPECT_FALSE(fight->gameStarted);
    EXPECT_EQ(SentScores(), (std::vector<std::string>{"WON_DUEL"}));
    EXPECT_EQ(AnalyticsLogger::CountSent("PlayerWonBattle"), 1);

    ASSERT_TRUE(StepUntil([&] { return winScreen->panel->activeSelf(); }, 80));
    const double shownAfter = Now() - *deathAt;
    ASSERT_TRUE(completedAt.has_value());
    EXPECT_TRUE(*won);
    // The result comes 3.5 s after the death and the win screen 2 s later. Events fall on frame
    // boundaries, so two frames, 0.25 s, are allowed either way.
    EXPECT_NEAR(*completedAt - *deathAt, 3.5, 2 * kDuelFrame);
    EXPECT_NEAR(shownAfter, 5.5, 2 * kDuelFrame);

    EXPECT_TRUE(cast.opponent->IsTamed());
    // Stored levels count from zero while duel levels count from one, so a level 4 opponent is
    // tamed at level 3, with the experience required for 3. The coins below use the shown level,
    // 4.
    EXPECT_EQ(cast.opponent->GetLevel(), 3) << "shown as 4";
    EXPECT_FLOAT_EQ(cast.opponent->GetExperience(), static_cast<float>(Settings().GetXpRequired(3)));
    const float coins = static_cast<float>(Settings().GetCoinsForLevel(4));
    EXPECT_FLOAT_EQ(winScreen->coinsWon, coins);
    // The default of -1 tells a streak that was written as 0 from one that was not written at all.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LossStreak", -1), 0);
    EXPECT_EQ(TrainerStats::GetConsecutiveWins(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AnimalCaptureNotification", 0), 1);
    EXPECT_EQ(SecurePrefs::GetString("animalUnlockedOriginScene.drake"), "SandLand");
    EXPECT_EQ(AdsManager::interstitialVariants, (std::vector<std::string>{"I_WON_FIGHT"}));

    // Read before the click, which pays at once. The amount is rounded up, so 12.5 coins would pay
    // 13.
    const double before = Money();
    winScreen->OnClickContinue();
    EXPECT_DOUBLE_EQ(Money(), before + std::ceil(coins));
    Step(1, kDuelFrame);
    EXPECT_EQ(ActiveBuildIndex(), kIslandIndex);
    EXPECT_DOUBLE_EQ(Money(), before + std::ceil(coins)) << "the island's player reads the saved wallet";
}

TEST_F(DuelTest, ALostDuelShowsTheContinuePopupWhichPaysOnceAndReturns) {
    RegisterScenes(1.0f);
    engine::SceneManager::LoadSceneImmediate(kIslandIndex);
    Step(1, kDuelFrame);
    // Starts from three wins, so the 0 expected later proves a reset and not just an untouched
    // counter.
    TrainerStats::SetConsecutiveWins(3);
    // Level 100 with a shot each second ends the fight quickly, and the fighter gets no taps to
    // help it.
    OfferAndStartDuel(100);
    ASSERT_EQ(ActiveBuildIndex(), kBattleIndex);
    PlayIntro();

    std::optional<double> deathAt, completedAt;
    std::optional<bool> won;
    // Ignores the opponent's bar, so a wrong winner leaves `deathAt` empty and the wait below
    // fails.
    FightHealthBar::onDeath.Subscribe([&](bool isPlayer) {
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
    // A loss is reported 2.5 s after the death, one second sooner than a win.
    EXPECT_NEAR(*completedAt - *deathAt, 2.5, 2 * kDuelFrame);
    EXPECT_TRUE(SentScores().empty()) << "no WON_DUEL";
    EXPECT_FALSE(winScreen->panel->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LossStreak", 0), 1);
    EXPECT_EQ(TrainerStats::GetConsecutiveWins(), 0);
    EXPECT_FALSE(cast.opponent->IsTamed());

    const double before = Money();
    // Both presses come before the next step, while the popup still exists and the return to the
    // island is pending. The first pays 10 and the second must add nothing.
    popup->OnClickContinue();
    popup->OnClickContinue();
    EXPECT_DOUBLE_EQ(Money(), before + 10) << "a second press pays nothing";
    Step(1, kDuelFrame);
    EXPECT_EQ(ActiveBuildIndex(), kIslandIndex);
}

// The fight alone, in the current scene, for cadence and damage.
class DuelFightTest : public DuelTest {
protected:
    FightSceneManager* StartFight(int fighterLevel, int opponentLevel, float enemyInterval) {
        // The manager goes active inside BuildBattle, so the fight data has to be there first. The
        // two entries differ in order: animal then level for the player, level then animal for the
        // opponent.
        SquadManager::playerFightData = {cast.fighter, fighterLevel};
        SquadManager::enemyFightData = {opponentLevel, cast.opponent, IslandScene::SandLand};
        BuildBattle(enemyInterval);
        // Gives the new objects one frame before the intro callbacks reach them.
        Step(1, kDuelFrame);
        PlayIntro();
        return FightSceneManager::instance.get();
    }
};

TEST_F(DuelFightTest, WithoutTapsTheFighterShootsEverySecondAndThe25thShotWins) {
    // With 1000 s between shots the opponent stays silent for the 50 s that the wait below allows.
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

    EXPECT_EQ(shots, 25);
    // Shots at 1 s, 2 s and so on put the 25th at 25 s. The full bar of 1 lasts exactly that many
    // untapped hits.
    EXPECT_NEAR(*deathAt - start, 25.0, 2 * kDuelFrame);
}

TEST_F(DuelFightTest, ATapInTheReadyFrameFiresAFullShot) {
    // Level 3 damage is compared through GetDMG, so an untapped shot would not pass for a full
    // one.
    FightSceneManager* fight = StartFight(3, 1, 1000);
    std::vector<float> hits;
    FightSceneManager::onEnemyHit.Subscribe(fight, [&](float damage) { hits.push_back(damage); });
    // 0.875 s: not ready; the eighth frame reaches 1.0 s with a tap.
    Step(7, kDuelFrame);
    // After 0.875 s there is 0.125 s left, shown with two decimals as 0.13.
    EXPECT_EQ(fight->playerAttackTime->text(), "0.13s");
    Tap();
    Step(1, kDuelFrame);
    EXPECT_EQ(fight->playerAttackTime->text(), "RDY");
    // Leaves 0.375 s for the hit to register. That is less than even the shortest delay of 0.6 s,
    // so a second shot cannot blur the count.
    Step(3, kDuelFrame);

    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0], FightSceneManager::GetDMG(3));
    EXPECT_FLOAT_EQ(enemyBar->Fill(), 1 - FightSceneManager::GetDMG(3));
}

TEST_F(DuelFightTest, TapCadenceShortensTheShotDelay) {
    // Tests the cadence component by itself; no fight is built, so its fields can be set directly.
    engine::GameObject::Create("Cadence")->AddComponent<FightSceneTappingFrequency>();
    Step(1, kDuelFrame);
    FightSceneTappingFrequency* cadence = FightSceneTappingFrequency::Instance.get();
    EXPECT_FLOAT_EQ(cadence->ProjectileDelay, 1.0f) << "no taps";

    // Presetting 49 saves that many taps, and the real one brings the count to 50.
    cadence->tapCount = 49;
    Tap();
    Step(1, 0.1f);
    Step(1, 0.1f);
    EXPECT_EQ(cadence->tapCount, 50);
    // 50 taps over 0.2 s are 250 per second. Divided by 100 that is 2.5, which is capped at 1, so
    // the delay stops at 1 - 0.4 = 0.6.
    EXPECT_FLOAT_EQ(cadence->ProjectileDelay, 0.6f) << "50 taps, the last 0.2 s ago";

    cadence->tapCount = 10;
    cadence->tapTimer = 0.3f;
    Step(1, 0.2f);
    // Below the cap the delay follows the rate: the timer reaches 0.3 + 0.2 = 0.5 s, 10 taps make
    // 20 per second, and 1 - 0.4 * 0.2 gives 0.92.
    EXPECT_NEAR(cadence->ProjectileDelay, 1.0f - 0.4f * (10 / 0.5f / 100), 1e-5);
}

TEST_F(DuelFightTest, DifficultyScalesTheOpponentOnlyWhenSwitchedOnAndTheNumberStaysUnscaled) {
    engine::GameObject::Create("Difficulty")->AddComponent<DynamicDifficultyScaler>();
    Step(1, kDuelFrame);
    struct Case {
        int streak;
        bool dynamic;
        float factor;
    };
    // The factor falls by 0.05 per loss and stops at 0.8, so nine losses count like four. The last
    // case has the switch off and stays at 1.0 despite three losses.
    for (const Case c : {Case{0, true, 1.0f}, Case{1, true, 0.95f}, Case{3, true, 0.85f}, Case{4, true, 0.8f},
                         Case{9, true, 0.8f}, Case{3, false, 1.0f}}) {
        DynamicDifficultyScaler::SetLossStreak(c.streak);
        cast.opponent->useDynamicDuelDifficulty = c.dynamic;
        EXPECT_NEAR(DynamicDifficultyScaler::GetDamageFactor(cast.opponent), c.factor, 1e-6) << c.streak;
    }
}

TEST_F(DuelFightTest, TheOpponentsShotCarriesTheScaledDamage) {
    // Two losses give a factor of 0.9, which the hit below must carry.
    DynamicDifficultyScaler::SetLossStreak(2);
    cast.opponent->useDynamicDuelDifficulty = true;
    FightSceneManager* fight = StartFight(1, 5, 1.0f);
    std::vector<float> hits;
    FightSceneManager::onPlayerHit.Subscribe(fight, [&](float damage) { hits.push_back(damage); });

    // 1.375 s covers the first shot, due at 1 s, and ends before the second at 2 s.
    Step(11, kDuelFrame);

    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0], 0.9f * FightSceneManager::GetDMG(5), 1e-6);
    // The manager's own figure stays at the full level 5 damage; the factor shows up only in the
    // hit.
    EXPECT_FLOAT_EQ(fight->finalEnemyDamage, FightSceneManager::GetDMG(5));
}

TEST_F(DuelFightTest, OnlyTheFirstEmptiedBarDecidesTheOutcome) {
    FightSceneManager* fight = StartFight(1, 1, 1000);
    std::vector<bool> outcomes;
    FightSceneManager::onDuelCompleted.Subscribe([&](bool result) { outcomes.push_back(result); });

    // Raises the hits directly, without waiting for shots. Both are twice a full bar and come in
    // the same frame, the opponent's first, so the fighter must win.
    FightSceneManager::onEnemyHit.Raise(2.0f);
    FightSceneManager::onPlayerHit.Raise(2.0f);
    // 6 s is longer than the delay of either result, so a second, late outcome would show up in
    // the list.
    Step(48, kDuelFrame);

    EXPECT_FLOAT_EQ(enemyBar->Fill(), 0) << "a hit larger than the fill empties it";
    EXPECT_FALSE(fight->gameStarted);
    EXPECT_EQ(outcomes, (std::vector<bool>{true}));
    EXPECT_EQ(AnalyticsLogger::CountSent("PlayerLostBattle"), 0);
}

TEST_F(DuelFightTest, AFighterChangeWithoutAnOpponentAnimatorDoesNotFail) {
    FightSceneManager* fight = StartFight(1, 1, 1000);
    // Used for comparison only, as the object may be gone after the change.
    engine::GameObject* before = fight->player.get();
    FightSceneManager::OnChangedPlayerCharacter();
    Step(1, kDuelFrame);
    EXPECT_NE(fight->player.get(), before);
    // Needed beside the check above, which a null player would also pass.
    EXPECT_NE(fight->player.get(), nullptr);
}

}  // namespace
