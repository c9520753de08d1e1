// The screens that lead into a duel and out of it:
//   AttemptCapture      (island) offers to fight a rare wild creature and keeps the pending fight
//   UIFighterSelectBtn  one squad creature in the fighter list
//   UIChooseFighter     (island) the fighter list and the start button that loads the battle scene
//   UIWinScreen         (battle) tames the won opponent, pays the win coins and returns
//   FightContinuePopup  (battle) after a lost duel: a small consolation and the return
// All are UIPanel screens with a static instance set when they wake; the hand-over goes through
// the squad manager's two duel records. Real-time delays; main thread.
#pragma once

#include "creatures/duel/FightData.h"
#include "engine/math/Color.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Object.h"
#include "engine/async/Task.h"
#include "engine/core/Transform.h"
#include "foundation/ui/UIPanel.h"

class Animal;
class MissionObjective;

class AttemptCapture : public UIPanel {
public:
    AttemptCapture();
    void Awake() override;

    void Show(int level, Animal* animal);
    void OnClickCapture();

    engine::Ref<engine::Animator> animator;
    EnemyFightData pendingFight;

    static inline engine::Event<> onClickCapture;
    static inline engine::Event<> onFinishedShow;
    static inline engine::Event<> onFinishedHide;
    static inline engine::Ref<Animal> animalToCapture;
    static inline engine::Ref<AttemptCapture> Instance;
};

class UIFighterSelectBtn : public engine::MonoBehaviour {
public:
    UIFighterSelectBtn();
    void SetFighter(Animal* animal, int level);
    void Refresh(bool isSelected);
    void OnClick();

    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Text> dpsTXT, lvlTXT, nameTXT;
    engine::Ref<engine::Image> selected;
    engine::Color unselectedColor{1, 1, 1, 1};
    engine::Color selectedColor{1, 0.85f, 0, 1};
    Animal* fighterAnimal = nullptr;
    int fighterLevel = 1;  // the shown level

    static inline engine::Event<UIFighterSelectBtn*> onFighterSelectionBtnClicked;
};

class UIChooseFighter : public UIPanel {
public:
    UIChooseFighter();
    void Awake() override;
    void OnDestroy() override;

    void Show() override;
    void SelectFighter(UIFighterSelectBtn* button);
    void OnClickCommenceBattle();

    engine::Ref<UIFighterSelectBtn> fighterPrefab;
    engine::Ref<engine::Transform> listParent;
    engine::Ref<engine::Text> selectedDesc;
    engine::Ref<UIFighterSelectBtn> currentFighter;
    engine::Ref<UIFighterSelectBtn> previousFighter;

    static inline engine::Ref<UIChooseFighter> Instance;
};

class UIWinScreen : public UIPanel {
public:
    UIWinScreen();
    void Awake() override;
    void OnDestroy() override;

    void OnDeath(bool isPlayer);
    void Show() override;
    void OnClickContinue();
    // A rewarded video ("RV_CoinMultiplier") watched to its end pays the coins twice, then
    // returns to the island; otherwise the screen stays as it was.
    void OnClickDoubleCoins();

    engine::Ref<MissionObjective> missionObjective;
    float coinsWon = 50;
    engine::Ref<engine::Text> coinsEarnt;
    engine::Ref<engine::Image> creatureUnlocked;
    engine::Ref<engine::Image> animalUnlockedIcon;
    engine::Ref<engine::GameObject> animalUnlockedBox;
    bool duelReported = false;

    static inline engine::Ref<UIWinScreen> instance;

private:
    engine::Task<void> ReportWin();
};

class FightContinuePopup : public UIPanel {
public:
    FightContinuePopup();
    void Awake() override;

    void Show() override;
    // Pays and asks for the island once; later presses do nothing.
    void OnClickContinue();

    static inline engine::Ref<FightContinuePopup> Instance;

private:
    bool continued_ = false;
};
