/*
 * Watches helper deaths, and when no helper has health left plays the player's cry and brings up
 * the popup after a short delay. From there a watched video takes the coin loss, resets the stored
 * health, tells the listeners and revives the helpers, while declining reloads the active scene.
 * The isShowing flag spans the time from the request to the paid revive, and coinLoss, computed
 * when the popup appears, is the amount later charged.
 */
#include "creatures/screens/UIAllSquadKO.h"

#include <algorithm>

#include "ads/core/AdsManager.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "characters/helpers/AICharacter.h"
#include "characters/position/CharacterPositionSaver.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "progression/balance/GlimmoraSettings.h"
#include "progression/economy/Currency.h"
#include "engine/core/Engine.h"

namespace {
PlayerCharacter* LocalPlayer() { return PlayerCharacter::localPlayer.get(); }
}  // namespace

void UIAllSquadKO::Awake() {
    UIPanel::Awake();
    AICharacter::onHelperDead.Subscribe(this, [this](Animal* animal) { OnHelperDead(animal); });
}

void UIAllSquadKO::OnDestroy() { AICharacter::onHelperDead.UnsubscribeAll(this); }

void UIAllSquadKO::OnHelperDead(Animal* /*animal*/) {
    SquadManager* squad = SquadManager::instance.get();
    // No manager gives an empty list, and any_of on an empty list is false, so that case counts as
    // all knocked out.
    const std::vector<AICharacter*> helpers = squad ? squad->GetHelpers() : std::vector<AICharacter*>{};
    const bool anyAlive = std::any_of(helpers.begin(), helpers.end(), [](AICharacter* helper) {
        return helper && helper->Health && helper->Health->health > 0;
    });
    if (anyAlive || (panel && panel->activeSelf())) return;
    if (PlayerCharacter* player = LocalPlayer())
        if (player->animation) player->animation->Play("Cry", 1, true, {}, {});
    Show();
}

void UIAllSquadKO::Show() {
    if (isShowing) return;
    // Set before the delay and not in ShowNow, so a second request within the 0.3 s does not
    // schedule the popup twice.
    isShowing = true;
    engine::Ref<UIAllSquadKO> self = this;
    DelayedInvoker::Schedule([self] {
        if (UIAllSquadKO* popup = self.get()) popup->ShowNow();
    }, 0.3f);
}

void UIAllSquadKO::ShowNow() {
    UIPanel::Show();
    const GlimmoraSettings* settings = GlimmoraSettings::instance();
    const std::shared_ptr<CurrencyAmountStack> money = Currency::GetPlayerMoney();
    const double held = money ? money->Amount() : 0;
    // The cast drops the fraction: 255 held at 10 percent gives 25.5, stored as 25. Missing money
    // or settings make the loss 0. The amount is fixed here, so the player is charged what the
    // label showed even if the money changes meanwhile.
    coinLoss = static_cast<int>(held * (settings ? settings->coinLossPercentage : 0) / 100);
    if (coinLossAmountTXT) {
        std::string text = currencyDisplay.FormatAmount(coinLoss);
        std::erase(text, '$');
        coinLossAmountTXT->set_text(text);
    }
}

void UIAllSquadKO::OnClickReviveRV() {
    AdsManager::ShowRewarded(AdVariantReference("RV_AllSquadKORevive"), [this](bool success) { OnReviveResult(success); },
                             "");
}

// An unfinished video changes nothing and leaves the popup up for another try.
void UIAllSquadKO::OnReviveResult(bool success) {
    if (!success) return;
    if (const std::shared_ptr<CurrencyAmountStack> money = Currency::GetPlayerMoney())
        money->Subtract(coinLoss, false, false);
    // Without this reset Show would return at once when the squad is next knocked out.
    isShowing = false;
    // The stored health is reset before the event, so listeners that read it already find the
    // restored values.
    if (AnimalHealthDatabase* database = AnimalHealthDatabase::instance()) database->ResetAll();
    onReviveAll.Raise();
    ReviveHelpers();
}

void UIAllSquadKO::OnClickNoThanks() {
    // The saved position has to be cleared before the scene loads, or the reloaded scene could
    // still find it.
    if (PlayerCharacter* player = LocalPlayer())
        if (CharacterPositionSaver* saver = player->characterPersistentLocation.get()) saver->ClearSavedPosition();
    if (engine::Scene* active = engine::SceneManager::GetActiveScene())
        engine::SceneManager::LoadScene(active->buildIndex());
}

// Revives without a video and without taking coins, through the same event and helper revive as
// the paid path.
void UIAllSquadKO::ReviveSquad() {
    onReviveAll.Raise();
    ReviveHelpers();
}

void UIAllSquadKO::ReviveHelpers() {
    if (SquadManager* squad = SquadManager::instance.get()) squad->ReviveHelpers();
    HideInstant();
}

// The popup's two buttons call these by name.
UIAllSquadKO::UIAllSquadKO() {
    RegisterMessage("OnClickReviveRV", [this] { OnClickReviveRV(); });
    RegisterMessage("OnClickNoThanks", [this] { OnClickNoThanks(); });
}

ENGINE_REGISTER(UIAllSquadKO, "Glimmora.UIAllSquadKO", UIPanel) {
    RegisterUIPanelFields<UIAllSquadKO>(type);
    type.Field("coinLossAmountTXT", &UIAllSquadKO::coinLossAmountTXT);
}

namespace {
// A new run starts with no one listening for the revive-all button.
ENGINE_RUN_RESET([] {
    UIAllSquadKO::onReviveAll.Clear();
});
}  // namespace
