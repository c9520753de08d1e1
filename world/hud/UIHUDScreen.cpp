/*
 * Paints the island HUD from three stored PlayerPrefs flags and keeps it current through events
 * raised by other systems. The constructor makes the click handlers callable by name, Awake
 * publishes the shared Instance and listens for scene transitions, and Start sets the first
 * visible state and subscribes to the taming, achievement and screen-opening events. The badge
 * check reschedules itself after each answer, while the encyclopedia highlight waits in Update for
 * a touch. OnDestroy undoes the subscriptions, so a new one needs its counterpart there.
 */
#include "world/hud/UIHUDScreen.h"

#include <string>

#include "characters/character/CharacterBase.h"
#include "characters/position/CharacterPositionSaver.h"
#include "creatures/definitions/Animal.h"
#include "creatures/encyclopedia/EncyclopediaScreen.h"
#include "crosspromo/moregames/MoreGamesController.h"
#include "crosspromo/service/CrossPromoService.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/badges/BadgeService.h"
#include "platform_features/profile/UIProfileScreen.h"
#include "production/ui/InventoryList.h"
#include "progression/achievements/Achievement.h"
#include "progression/achievements/UIAchievementScreen.h"
#include "world/islands/IslandSceneManager.h"
#include "world/screens/SettingsScreen.h"
#include "world/transitions/FadeTransition.h"
#include "world/transitions/TransitionBase.h"
#include "world/ui/SmallPanels.h"

// highlightOn and achievementsRefreshed are left out because they are run-time state: a new screen
// begins with both false.
ENGINE_REGISTER(UIHUDScreen, "UIHUDScreen", UIPanel) {
    RegisterUIPanelFields<UIHUDScreen>(type);
    type.Field("encyclopedia", &UIHUDScreen::encyclopedia)
        .Field("encyclopediaOnboarding", &UIHUDScreen::encyclopediaOnboarding)
        .Field("baseButton", &UIHUDScreen::baseButton)
        .Field("animalSquadPanel", &UIHUDScreen::animalSquadPanel)
        .Field("achievementsCG", &UIHUDScreen::achievementsCG)
        .Field("profileCG", &UIHUDScreen::profileCG)
        .Field("baseCG", &UIHUDScreen::baseCG)
        .Field("achievementNotification", &UIHUDScreen::achievementNotification)
        .Field("encyclopediaNotification", &UIHUDScreen::encyclopediaNotification)
        .Field("inventoryDisplay", &UIHUDScreen::inventoryDisplay)
        .Field("lists", &UIHUDScreen::lists)
        .Field("resourceBar", &UIHUDScreen::resourceBar);
}

namespace {

// A key that was never written reads as 0 and so counts as not set, as does a stored value other
// than 1.
bool FlagSet(const char* key) {
    return engine::PlayerPrefs::GetInt(key, 0) == 1;
}

// An object reference that is unassigned or gone is skipped, so the HUD works with parts of its
// layout absent.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
    if (group) group->set_alpha(alpha);
}

// A button whose group is hidden (alpha 0) takes no clicks; a button without a group does.
bool Hidden(const engine::Ref<engine::CanvasGroup>& group) {
    return group && group->alpha() == 0.0f;
}

void Light() {
    Haptics::Play(HapticPreset::LightImpact);
}

// Works for a screen type with a Show method; `what` is used only to name the screen in the
// warning logged when it is absent.
template <class Screen>
void ShowIfThere(Screen* screen, const char* what) {
    if (screen)
        screen->Show();
    else
        engine::Debug::LogWarning(std::string("UIHUDScreen: no ") + what + " in the scene");
}

}  // namespace

// The strings are the names the authored buttons call, so renaming a method here must not change
// its string.
UIHUDScreen::UIHUDScreen() {
    RegisterMessage("OnClickGoToBase", [this] { OnClickGoToBase(); });
    RegisterMessage("OnClickOpenProfile", [this] { OnClickOpenProfile(); });
    RegisterMessage("OnClickSettingsBtn", [this] { OnClickSettingsBtn(); });
    RegisterMessage("OnClickSettingsBtnClose", [this] { OnClickSettingsBtnClose(); });
    RegisterMessage("OnClickOnboardingProfile", [this] { OnClickOnboardingProfile(); });
    RegisterMessage("OnClickOpenShop", [this] { OnClickOpenShop(); });
    RegisterMessage("OnClickEncyclopedia", [this] { OnClickEncyclopedia(); });
    RegisterMessage("OnClickOpenAchievementsScreen", [this] { OnClickOpenAchievementsScreen(); });
    RegisterMessage("OnClickMoreGames", [this] { OnClickMoreGames(); });
}

void UIHUDScreen::Awake() {
    Instance = this;
    UIPanel::Awake();
    // Passing `this` as the subscriber is what lets OnDestroy remove the callback with
    // UnsubscribeAll(this).
    TransitionBase::onTransitionStarted.Subscribe(this, [this] {
        engine::Debug::Log("onTransition started disabling " + std::to_string(buttons.size()) + " buttons");
        SetButtonsInteractable(false);
    });
}

void UIHUDScreen::Start() {
    Animal::onEnemyTamed.Subscribe(this, [this](Animal*) {
        // The flag is stored and not just held in memory, so the dot is still due after a restart
        // until the encyclopedia is opened.
        engine::PlayerPrefs::SetInt(kEncyclopediaNotificationKey, 1);
        UpdateEncyclopediaNotification();
    });
    const bool inBase = IslandSceneManager::instance()->GetCurrentIsland() == IslandScene::BASE_HUB;
    // Example: with the hub flag at 1 the button gets alpha 1 on another island and 0 in the base
    // itself; with the flag at 0 it gets 0 everywhere.
    SetAlpha(baseButton, !inBase && FlagSet(kHubWorldKey) ? 1.0f : 0.0f);
    // One flag governs both the encyclopedia button and the squad panel, so after a restart they
    // appear or stay hidden together.
    const float unlocked = FlagSet(kEncyclopediaUnlockedKey) ? 1.0f : 0.0f;
    SetAlpha(encyclopedia, unlocked);
    SetAlpha(animalSquadPanel, unlocked);
    SetShown(achievementNotification, false);
    Achievement::onAchievementReadyToRedeem.Subscribe(this, [this](Achievement*) { RefreshAchievements(); });
    // The publisher is kept in a member so that OnDestroy unsubscribes from this same object, even
    // if the static instance has changed by then.
    achievementsScreen = UIAchievementScreen::instance;
    if (achievementsScreen)
        achievementsScreen->onOpenScreen.Subscribe(this,
                                                   [this] { SetShown(achievementNotification, false); });
    // This first call starts the repeating badge cycle; later rounds come from the delayed
    // callback in RefreshAchievements.
    RefreshAchievements();
    encyclopediaScreen = EncyclopediaScreen::Instance;
    if (encyclopediaScreen)
        encyclopediaScreen->onScreenOpen.Subscribe(this, [this] {
            // The flag must be written before the update, which reads it back to decide whether
            // the dot shows.
            engine::PlayerPrefs::SetInt(kEncyclopediaNotificationKey, 0);
            UpdateEncyclopediaNotification();
        });
    UpdateEncyclopediaNotification();
}

// The static events outlive this screen and their callbacks capture `this`, so a callback left
// behind would run on a destroyed object. The two screens may already be gone, hence the checks.
void UIHUDScreen::OnDestroy() {
    TransitionBase::onTransitionStarted.UnsubscribeAll(this);
    Animal::onEnemyTamed.UnsubscribeAll(this);
    Achievement::onAchievementReadyToRedeem.UnsubscribeAll(this);
    if (achievementsScreen) achievementsScreen->onOpenScreen.UnsubscribeAll(this);
    if (encyclopediaScreen) encyclopediaScreen->onScreenOpen.UnsubscribeAll(this);
}

// While the highlight is on, a press anywhere dismisses it, not just one on the encyclopedia
// button. The unlock is stored at that press and not when the highlight appears, so a session that
// ends in between can show the highlight again.
void UIHUDScreen::Update() {
    if (!highlightOn || !engine::Input::GetMouseButtonDown(0)) return;
    // The flag stays set: every later touch repeats these same writes.
    SetShown(encyclopediaOnboarding, false);
    engine::PlayerPrefs::SetInt(kEncyclopediaUnlockedKey, 1);
    SetAlpha(animalSquadPanel, 1);
}

// Does nothing without a live HUD or once the unlock is stored. The squad panel is left alone
// here; it is revealed by the touch handled in Update.
void UIHUDScreen::ShowEncyclopediaOnboarding() {
    UIHUDScreen* hud = Instance.get();
    if (!hud || FlagSet(kEncyclopediaUnlockedKey)) return;
    SetAlpha(hud->encyclopedia, 1);
    SetShown(hud->encyclopediaOnboarding, true);
    hud->highlightOn = true;
}

void UIHUDScreen::HideHud() {
    HideInstant();
    SetShown(resourceBar, false);
}

void UIHUDScreen::ShowHud() {
    Show();
    SetShown(resourceBar, true);
}

// The wait is counted from the answer, not from the request. Example: a check at second 0 answered
// at second 2 is repeated at second 62, and a ready-to-redeem event at second 30 is dropped, so
// its dot can appear only after the repeat.
void UIHUDScreen::RefreshAchievements() {
    if (achievementsRefreshed) return;
    // Set before the request: a second check while the answer is pending would start a second
    // 60-second cycle beside the first.
    achievementsRefreshed = true;
    SetShown(achievementNotification, false);
    // The answer and the delayed call can arrive after the screen is destroyed; both test this
    // reference before touching a member.
    engine::Ref<UIHUDScreen> self(this);
    KorrinSDK::BadgeService::GetBadgeData().ContinueWith([self](auto& answer) {
        if (!self) return;
        // One badge that is earned and unclaimed is enough. Example: an earned and claimed badge
        // beside an earned, unclaimed one gives true. A failed request leaves it false, which
        // keeps the dot hidden until the next round.
        bool claimable = false;
        if (!answer.IsFaulted())
            for (const auto& badge : answer.Result().badges)
                claimable = claimable || (badge.hasBadge && !badge.claimed);
        else
            engine::Debug::LogWarning("UIHUDScreen: the badge check failed");
        SetShown(self->achievementNotification, claimable);
        // Scheduled after a failure as well, so one failed request does not stop the cycle.
        DelayedInvoker::Schedule(
            [self] {
                if (!self) return;
                // Must be cleared before the call below, which would otherwise return at once and
                // end the cycle.
                self->achievementsRefreshed = false;
                self->RefreshAchievements();
            },
            kAchievementsCheckSeconds);
    });
}

void UIHUDScreen::UpdateEncyclopediaNotification() {
    SetShown(encyclopediaNotification, FlagSet(kEncyclopediaNotificationKey));
}

// ---- Buttons ----------------------------------------------------------------------------------

void UIHUDScreen::OnClickGoToBase() {
    if (Hidden(baseCG)) return;
    // Cleared ahead of the fade, so the saved position is already gone when the transition starts.
    CharacterPositionSaver::ClearSavedPosition(PlayerCharacterBase::localPlayer.get());
    Light();
    if (FadeTransition* fade = FadeTransition::instance.get())
        fade->FadeOut(IslandScene::BASE_HUB);
    else
        engine::Debug::LogWarning("UIHUDScreen: no fade transition in the scene to go to the base");
}

void UIHUDScreen::OnClickOpenProfile() {
    if (Hidden(profileCG)) return;
    Light();
    if (UIProfileScreen* profile = UIProfileScreen::Instance.get()) profile->Show();
}

void UIHUDScreen::OnClickSettingsBtn() {
    Light();
    ShowIfThere(SettingsScreen::instance.get(), "settings screen");
}

void UIHUDScreen::OnClickSettingsBtnClose() {
    Light();
    if (SettingsScreen* settings = SettingsScreen::instance.get()) settings->HideInstant();
}

void UIHUDScreen::OnClickOnboardingProfile() {
    Light();
    if (UIProfileScreen* profile = UIProfileScreen::Instance.get()) profile->OnClickOnboardingBtn();
}

void UIHUDScreen::OnClickOpenShop() {
    Light();
    ShowIfThere(ShopScreen::instance.get(), "shop screen");
}

void UIHUDScreen::OnClickEncyclopedia() {
    // The group has alpha 0 until the unlock or the highlight, so earlier clicks are ignored. The
    // highlight sets alpha 1 before the unlock is stored, so the button already works then.
    if (Hidden(encyclopedia)) return;
    ShowIfThere(EncyclopediaScreen::Instance.get(), "encyclopedia screen");
}

void UIHUDScreen::OnClickOpenAchievementsScreen() {
    if (Hidden(achievementsCG)) return;
    Light();
    // The dot is cleared by the onOpenScreen subscription made in Start and not here, so opening
    // the screen by another route clears it too.
    ShowIfThere(UIAchievementScreen::instance.get(), "achievements screen");
}

// ---- Cross-promotion --------------------------------------------------------------------------

void UIHUDScreen::OnClickMoreGames() {
    auto* service = Velloran::CrossPromo::CrossPromoService::Instance();
    // A null ad covers both a service that is not there and one that has no ad to give yet.
    auto ad = service ? service->GetAd<Velloran::CrossPromo::MoreGames>() : nullptr;
    if (!ad) {
        engine::Debug::Log("[CP] More games are not available yet.");
        return;
    }
    ad->Show();
}
