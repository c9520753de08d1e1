// DuelFixture: a duel between a tamed fox and a rare drake, with the scenes, screens and frames
// to play it through, and a fixture that starts inside the fight.
#pragma once

#include <functional>
#include <optional>
#include <string>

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

// Eight of these frames make one second, so a limit given in frames divides by 8: 80 frames are 10
// s of game time.
inline constexpr float kDuelFrame = 0.125f;  // exact in binary, so timer sums compare exactly
inline constexpr int kIslandIndex = 2;       // SandLand
inline constexpr int kBattleIndex = 6;

// Puts the component on an outer object and gives it a child as its panel, so hiding the panel
// leaves the component's own object active. T needs a `panel` member, which is still unset while
// AddComponent runs.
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

class DuelTest : public creatures_test::CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        cast.fighter = MakeAnimal("fox");
        cast.opponent = MakeAnimal("drake");
        cast.opponent->unlockRarity = Animal::UnlockRarity::RARE;
        cast.fighter->model = PersistentModel("FoxModel");
        cast.opponent->model = PersistentModel("DrakeModel");
        cast.fighter->SetTamed(1);
    }

    static engine::GameObject* PersistentModel(const std::string& name) {
        engine::GameObject* model = engine::GameObject::Create(name);
        // The cast keeps pointing at its models while scenes come and go, so the models have to
        // outlive a scene load.
        engine::Object::DontDestroyOnLoad(model);
        return model;
    }

    // A money registry and a local player with a wallet; the squad manager over the cast.
    void BuildCommon() {
        // Both scene builders run this, so each load gets a new registry, player and squad manager
        // around the same two animals.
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
        // The squad needs no bodies here: the data alone, with the fox under slot 0, lets it be
        // chosen as fighter.
        squad->spawnSquad = false;
        squad->currentSquad = {{0, "fox"}};
    }

    void BuildIsland() {
        BuildCommon();
        Panel<AttemptCapture>("Capture");
        UIChooseFighter* chooser = Panel<UIChooseFighter>("Chooser");
        engine::GameObject* list = engine::GameObject::Create("List");
        chooser->listParent = list->transform();
        engine::GameObject* buttonTemplate = engine::GameObject::Create("FighterButton");
        buttonTemplate->SetActive(false);
        chooser->fighterPrefab = buttonTemplate->AddComponent<UIFighterSelectBtn>();
        chooser->selectedDesc = engine::GameObject::Create("Desc")->AddComponent<engine::Text>();
    }

    static FightHealthBar* Bar(bool isPlayer) {
        engine::GameObject* object = engine::GameObject::Create(isPlayer ? "PlayerBar" : "EnemyBar");
        auto* bar = object->AddComponent<FightHealthBar>();
        bar->isPlayer = isPlayer;
        bar->healthBar = object->AddComponent<engine::Image>();
        // A full bar is 1 and damage comes off on that scale, so a hit of 0.25 leaves 0.75.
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
        // The host stays inactive until the bars, button, interval and texts are assigned, so the
        // manager first becomes active with its references in place.
        host->SetActive(false);
        auto* fight = host->AddComponent<FightSceneManager>();
        fight->playerHealth = playerBar->gameObject();
        fight->enemyHealth = enemyBar->gameObject();
        fight->fightButton = engine::GameObject::Create("FightButton");
        // Equal bounds leave no spread in the interval, which lets a test predict when a shot
        // comes.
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
        // The builders run when a scene is loaded, not here. They hold `this`, so the fixture must
        // still exist at that time; the interval is copied because the argument is gone by then.
        engine::SceneManager::RegisterScene(kIslandIndex, "SandLand", [this](engine::Scene&) { BuildIsland(); });
        engine::SceneManager::RegisterScene(kBattleIndex, "BattleScene",
                                            [this, enemyInterval](engine::Scene&) { BuildBattle(enemyInterval); });
    }

    // Capture panel, fighter choice, start: the battle scene is loaded at the end of the frame.
    void OfferAndStartDuel(int opponentLevel) {
        // Needs the island loaded first, since BuildIsland creates both screens used here. The
        // final step is part of the job: until that frame ends the island is still the active
        // scene.
        AttemptCapture::Instance->Show(opponentLevel, cast.opponent);
        AttemptCapture::Instance->OnClickCapture();
        UIChooseFighter::Instance->OnClickCommenceBattle();
        Step(1, kDuelFrame);
    }

    // Walks through the intro callbacks in the order the scene would raise them, with the button
    // press in the middle. BuildBattle must have run, as it sets `events` and creates the manager.
    void PlayIntro() {
        events->OnIntroFinished();
        events->OnCharacterIntroFinished();
        FightSceneManager::instance->OnFightButtonClicked();
        events->OnBattleReady();
        events->OnUIReady();
    }

    // Queues a press and a release at one point, which count as one tap. A frame has to be stepped
    // afterwards for the game to see it.
    static void Tap() {
        engine::InputInjector::PointerDown({10, 10});
        engine::InputInjector::PointerUp({10, 10});
    }

    static int ActiveBuildIndex() { return engine::SceneManager::GetActiveScene()->buildIndex(); }

    // Steps until the condition holds (at most `limit` frames); true when it did.
    bool StepUntil(const std::function<bool()>& condition, int limit, bool tapping = false) {
        // The tap goes in before the step, so the frame that follows already sees it.
        return engine::testing::StepUntil(condition, limit, [tapping] {
            if (tapping) Tap();
            Step(1, kDuelFrame);
        });
    }

    Cast cast;
    // This pointer and the three below are null until BuildBattle sets them, and each battle load
    // replaces them. They point at scene objects, so don't use them once the battle has been left.
    FightSceneEvents* events = nullptr;
    FightHealthBar* playerBar = nullptr;
    FightHealthBar* enemyBar = nullptr;
    UIWinScreen* winScreen = nullptr;
};

// The fight alone, in the current scene, for cadence and damage.
class DuelFightTest : public DuelTest {
protected:
    FightSceneManager* StartFight(int fighterLevel, int opponentLevel, float enemyInterval) {
        // Both sides are filled in before BuildBattle activates the manager, standing in for the
        // island's screens. Mind the order of the fields: the player's entry starts with the
        // animal, the opponent's with the level.
        SquadManager::playerFightData = {cast.fighter, fighterLevel};
        SquadManager::enemyFightData = {opponentLevel, cast.opponent, IslandScene::SandLand};
        BuildBattle(enemyInterval);
        Step(1, kDuelFrame);
        PlayIntro();
        return FightSceneManager::instance.get();
    }
};
