/*
 * Carries a duel from the offer to the way home. AttemptCapture holds the offered fight until it
 * is accepted and copies it to SquadManager::enemyFightData; UIChooseFighter then fills
 * playerFightData and asks for the battle scene. There the first death reported by FightHealthBar
 * settles the duel, and an opponent's death leads UIWinScreen through a score post and a delay to
 * Show. Money is paid only on the way out, by a button, and win and loss alike return to the
 * island kept in enemyFightData. Both records are static, so they do not depend on a screen that
 * the scene change removes.
 */
#include "creatures/screens/DuelScreens.h"

#include "ads/core/AdsManager.h"
#include "characters/character/PlayerCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/definitions/AnimalOriginTracker.h"
#include "creatures/duel/DuelSceneParts.h"
#include "creatures/duel/DuelState.h"
#include "creatures/duel/FightHealthBar.h"
#include "creatures/screens/UIAnimalTamed.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/Engine.h"
#include "engine/text/TextFormat.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/scores/ScoreReporter.h"
#include "platform_features/profile/UIProfileScreen.h"
#include "platform_features/trainer/TrainerStats.h"
#include "progression/balance/GlimmoraSettings.h"
#include "progression/economy/Wallet.h"
#include "world/objectives/MissionObjective.h"
#include "world/islands/IslandSceneManager.h"
#include "world/transitions/UIWhiteTransition.h"

namespace {

ENGINE_RUN_RESET([] {
    // Both are static members, so no screen clears them by going away; they have to be emptied
    // here.
    AttemptCapture::animalToCapture.reset();
    AttemptCapture::onClickCapture.Clear();
});

constexpr float kLossConsolation = 10;

// Rounded up, within the stack's limit, with its change events.
void PayPlayerMoney(float amount) {
    // With a link of this chain missing nothing is paid, and the callers still go on to load the
    // island.
    PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    if (!player || !player->currencies || !player->currencies->money) return;
    player->currencies->money->Add(amount, false, false);
}

// sceneContext is the island that was current when AttemptCapture::Show stored the offer.
void ReturnToIsland() { IslandSceneManager::instance()->LoadIsland(SquadManager::enemyFightData.sceneContext); }

}  // namespace

// ---- AttemptCapture ------------------------------------------------------------------------------

// The screens' buttons reach these methods by name (authored click calls).
AttemptCapture::AttemptCapture() { RegisterMessage("OnClickCapture", [this] { OnClickCapture(); }); }
UIFighterSelectBtn::UIFighterSelectBtn() { RegisterMessage("OnClick", [this] { OnClick(); }); }
UIChooseFighter::UIChooseFighter() {
    RegisterMessage("OnClickCommenceBattle", [this] { OnClickCommenceBattle(); });
}
UIWinScreen::UIWinScreen() {
    RegisterMessage("OnClickContinue", [this] { OnClickContinue(); });
    RegisterMessage("OnClickDoubleCoins", [this] { OnClickDoubleCoins(); });
}
FightContinuePopup::FightContinuePopup() { RegisterMessage("OnClickContinue", [this] { OnClickContinue(); }); }

void AttemptCapture::Awake() {
    Instance = this;
    UIPanel::Awake();
}

// The offer stays in this screen's own pendingFight, so one that is not accepted leaves the shared
// enemy record untouched.
void AttemptCapture::Show(int level, Animal* animal) {
    pendingFight = {level, animal, IslandSceneManager::instance()->GetCurrentIsland()};
    UIPanel::Show();
}

void AttemptCapture::OnClickCapture() {
    Hide();
    // Written before the chooser opens and before the event is raised, so listeners already find
    // the accepted fight in the record.
    SquadManager::enemyFightData = pendingFight;
    if (UIChooseFighter* chooser = UIChooseFighter::Instance.get()) chooser->Show();
    onClickCapture.Raise();
}

// ---- UIFighterSelectBtn --------------------------------------------------------------------------

void UIFighterSelectBtn::SetFighter(Animal* animal, int level) {
    fighterAnimal = animal;
    fighterLevel = level;
}

// The selection colour is set even on a button without an animal; the picture and texts need one
// and otherwise keep what they had.
void UIFighterSelectBtn::Refresh(bool isSelected) {
    if (selected) selected->set_color(isSelected ? selectedColor : unselectedColor);
    if (!fighterAnimal) return;
    if (avatar) avatar->set_sprite(fighterAnimal->Icon.get());
    if (const GlimmoraSettings* settings = GlimmoraSettings::instance(); settings && dpsTXT)
        dpsTXT->set_text(settings->GetDamageText(fighterLevel));
    if (lvlTXT) lvlTXT->set_text(std::to_string(fighterLevel));
    if (nameTXT) nameTXT->set_text(fighterAnimal->type);
}

void UIFighterSelectBtn::OnClick() { onFighterSelectionBtnClicked.Raise(this); }

// ---- UIChooseFighter -----------------------------------------------------------------------------

void UIChooseFighter::Awake() {
    Instance = this;
    UIPanel::Awake();
    // The event is static and shared by the buttons, so this one subscription also covers buttons
    // that Show creates later.
    UIFighterSelectBtn::onFighterSelectionBtnClicked.Subscribe(this,
                                                               [this](UIFighterSelectBtn* button) { SelectFighter(button); });
}

// The static event can outlive this screen and its handler captures a bare this, so the handler
// must go before the object does.
void UIChooseFighter::OnDestroy() { UIFighterSelectBtn::onFighterSelectionBtnClicked.UnsubscribeAll(this); }

// Rebuilds the list on each opening, so it follows the squad as it is now, and preselects the
// first creature.
void UIChooseFighter::Show() {
    UIPanel::Show();
    // Cleared first, so that the SelectFighter call below has no button of the previous list to
    // repaint.
    currentFighter = nullptr;
    previousFighter = nullptr;
    // Going from the last child down keeps the remaining indexes valid whether or not Destroy
    // detaches a child at once.
    if (engine::Transform* parent = listParent.get())
        for (int i = parent->childCount() - 1; i >= 0; --i) engine::Object::Destroy(parent->GetChild(i)->gameObject());
    SquadManager* squad = SquadManager::instance.get();
    if (!squad || !fighterPrefab) return;
    bool first = true;
    for (Animal* animal : squad->GetSquadAnimals()) {
        if (!animal) continue;
        engine::GameObject* copy = engine::Object::Instantiate(fighterPrefab->gameObject(), listParent.get());
        copy->SetActive(true);
        auto* button = copy->GetComponent<UIFighterSelectBtn>();
        // GetLevel counts from 0 and the screens from 1: a stored 4 is shown as 5, and that 5 is
        // also what goes into the fight record.
        button->SetFighter(animal, animal->GetLevel() + 1);
        button->Refresh(false);
        // Null entries are skipped above, so this picks the first real animal. With none,
        // currentFighter stays null and the start button does nothing.
        if (first) SelectFighter(button);
        first = false;
    }
}

// Moves the highlight from the old button to the new one. The haptic comes before the check, so it
// also plays for a press on the button already selected and for the preselection in Show.
void UIChooseFighter::SelectFighter(UIFighterSelectBtn* button) {
    Haptics::Play(HapticPreset::LightImpact);
    if (!button || button == currentFighter.get()) return;
    if (UIFighterSelectBtn* previous = currentFighter.get()) {
        previous->Refresh(false);
        previousFighter = previous;
    }
    currentFighter = button;
    button->Refresh(true);
    if (selectedDesc && button->fighterAnimal)
        selectedDesc->set_text(
            engine::StringFormat("SELECTED: {0} (LVL {1})", button->fighterAnimal->type, button->fighterLevel));
}

void UIChooseFighter::OnClickCommenceBattle() {
    UIFighterSelectBtn* fighter = currentFighter.get();
    if (!fighter) return;
    // Recorded before the scene load is asked for, since the chosen button belongs to the list on
    // this screen.
    SquadManager::playerFightData = {fighter->fighterAnimal, fighter->fighterLevel};
    Haptics::Play(HapticPreset::MediumImpact);
    SetButtonsInteractable(false);
    Hide();
    // Without a transition object the battle scene is loaded directly, so the fight does not
    // depend on the effect.
    if (UIWhiteTransition* transition = UIWhiteTransition::instance.get())
        transition->TransitionToIsland(IslandScene::BattleScene);
    else
        IslandSceneManager::instance()->LoadIsland(IslandScene::BattleScene);
}

// ---- UIWinScreen ---------------------------------------------------------------------------------

void UIWinScreen::Awake() {
    UIPanel::Awake();
    FightHealthBar::onDeath.Subscribe(this, [this](bool isPlayer) { OnDeath(isPlayer); });
}

void UIWinScreen::OnDestroy() { FightHealthBar::onDeath.UnsubscribeAll(this); }

// The first death decides. If the player falls first, the flag is set and nothing else happens
// here, so an opponent's death reported afterwards cannot bring up the win screen.
void UIWinScreen::OnDeath(bool isPlayer) {
    if (duelReported) return;
    duelReported = true;
    if (isPlayer) return;
    ReportWin();
}

// Runs on after OnDeath has returned. The delay starts only when the post has ended, well or not,
// so a slow post puts the screen off by its own duration on top of the 3, or 5.5 with the
// alternative ending.
engine::Task<void> UIWinScreen::ReportWin() {
    // Taken before the wait, because the screen may be destroyed during the post or the delay; the
    // scheduled call then finds an empty reference and does nothing.
    engine::Ref<UIWinScreen> self = this;
    try {
        co_await KorrinSDK::ScoreReporter::SendScore("WON_DUEL", 1, false);
    } catch (const std::exception&) {
        // A failed post only moves the moment the screen shows.
    }
    DelayedInvoker::Schedule([self] {
        if (UIWinScreen* screen = self.get()) screen->Show();
    }, DuelState::useAlternativeEnding ? 5.5f : 3.0f);
}

// Applies the results of the win at once, but only works out the coins; they are paid by whichever
// button the player leaves with.
void UIWinScreen::Show() {
    UIPanel::Show();
    AdsManager::ShowInterstitial(AdVariantReference("I_WON_FIGHT"), false);
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayVictoryBurst();
    const GlimmoraSettings* settings = GlimmoraSettings::instance();
    // Replaces the field's starting value on each showing; without settings the win is worth 0.
    coinsWon = settings ? static_cast<float>(settings->GetCoinsForLevel(SquadManager::enemyFightData.lvl)) : 0;
    // A win adds one to the win streak and clears the loss streak; FightContinuePopup::Show does
    // the reverse.
    TrainerStats::SetConsecutiveWins(TrainerStats::GetConsecutiveWins() + 1);
    DynamicDifficultyScaler::SetLossStreak(0);
    Animal* opponent = DuelState::enemyUsed;
    if (opponent) opponent->Tame(SquadManager::enemyFightData.lvl);
    AnimalOriginTracker::RecordOrigin(SquadManager::enemyFightData.animal, SquadManager::enemyFightData.sceneContext);
    CaptureNotification::SetPending(1);
    SetButtonsInteractable(true);
    Haptics::Play(HapticPreset::Success);
    if (opponent) opponent->SetTamed(1);
    if (creatureUnlocked && opponent) creatureUnlocked->set_sprite(opponent->Icon.get());
    if (coinsEarnt) coinsEarnt->set_text(engine::Format(static_cast<double>(coinsWon), "n0"));
    // Stays empty when there is no profile screen or it gives no rank, and the box is then hidden.
    std::optional<RankStructure> rank;
    if (UIProfileScreen* profile = UIProfileScreen::Instance.get()) rank = profile->GetRankStartingAt();
    if (animalUnlockedBox) animalUnlockedBox->SetActive(rank.has_value());
    if (rank && animalUnlockedIcon) animalUnlockedIcon->set_sprite(rank->spr.get());
}

// The buttons go off before the payment, so a second press cannot pay again or choose the doubled
// reward as well.
void UIWinScreen::OnClickContinue() {
    SetButtonsInteractable(false);
    PayPlayerMoney(coinsWon);
    Haptics::Play(HapticPreset::LightImpact);
    ReturnToIsland();
}

// Nothing is paid until the video's result arrives. The buttons are off meanwhile, so the plain
// reward cannot be taken alongside the doubled one.
void UIWinScreen::OnClickDoubleCoins() {
    SetButtonsInteractable(false);
    const engine::Ref<UIWinScreen> self = this;
    AdsManager::ShowRewarded(
        AdVariantReference("RV_CoinMultiplier"),
        [self](bool watched) {
            // The result comes later, when the screen may be gone, so it is reached through the
            // reference and not through this.
            UIWinScreen* screen = self.get();
            if (!screen) return;
            if (!watched) {
                // No video, or not watched to its end: the plain reward stays on offer.
                screen->SetButtonsInteractable(true);
                return;
            }
            // Paid in place of the plain reward, not on top of it: coinsWon of 50 gives 100 in
            // total.
            PayPlayerMoney(screen->coinsWon * 2);
            Haptics::Play(HapticPreset::LightImpact);
            ReturnToIsland();
        },
        "", nullptr);
}

// ---- FightContinuePopup --------------------------------------------------------------------------

void FightContinuePopup::Awake() {
    Instance = this;
    UIPanel::Awake();
}

// Counts the loss when the popup opens, not when it is left: a loss streak of 2 becomes 3 even
// before the button is pressed.
void FightContinuePopup::Show() {
    UIPanel::Show();
    TrainerStats::SetConsecutiveWins(0);
    DynamicDifficultyScaler::SetLossStreak(DynamicDifficultyScaler::GetLossStreak() + 1);
}

void FightContinuePopup::OnClickContinue() {
    if (continued_) return;
    continued_ = true;
    SetButtonsInteractable(false);
    PayPlayerMoney(kLossConsolation);
    Haptics::Play(HapticPreset::LightImpact);
    ReturnToIsland();
}

ENGINE_REGISTER(AttemptCapture, "Glimmora.AttemptCapture", UIPanel) { RegisterUIPanelFields<AttemptCapture>(type); }
// fighterAnimal and fighterLevel are not registered, as SetFighter gives them to each copy at run
// time.
ENGINE_REGISTER(UIFighterSelectBtn, "Glimmora.UIFighterSelectBtn", engine::MonoBehaviour) {
    type.Field("avatar", &UIFighterSelectBtn::avatar)
        .Field("dpsTXT", &UIFighterSelectBtn::dpsTXT)
        .Field("lvlTXT", &UIFighterSelectBtn::lvlTXT)
        .Field("nameTXT", &UIFighterSelectBtn::nameTXT)
        .Field("selected", &UIFighterSelectBtn::selected)
        .Field("unselectedColor", &UIFighterSelectBtn::unselectedColor)
        .Field("selectedColor", &UIFighterSelectBtn::selectedColor);
}
ENGINE_REGISTER(UIChooseFighter, "Glimmora.UIChooseFighter", UIPanel) {
    RegisterUIPanelFields<UIChooseFighter>(type);
    type.Field("fighterPrefab", &UIChooseFighter::fighterPrefab)
        .Field("listParent", &UIChooseFighter::listParent)
        .Field("selectedDesc", &UIChooseFighter::selectedDesc);
}
ENGINE_REGISTER(UIWinScreen, "Glimmora.UIWinScreen", UIPanel) {
    RegisterUIPanelFields<UIWinScreen>(type);
    type.Field("coinsEarnt", &UIWinScreen::coinsEarnt)
        .Field("creatureUnlocked", &UIWinScreen::creatureUnlocked)
        .Field("animalUnlockedIcon", &UIWinScreen::animalUnlockedIcon)
        .Field("animalUnlockedBox", &UIWinScreen::animalUnlockedBox);
}
ENGINE_REGISTER(FightContinuePopup, "Glimmora.FightContinuePopup", UIPanel) {
    RegisterUIPanelFields<FightContinuePopup>(type);
}
