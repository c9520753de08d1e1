// UIHUDScreen: the island's always-present screen: buttons for the base, the profile, the
// settings, the shop, the encyclopedia and the achievements; a dot on the achievements button
// while a platform badge is earned but not claimed (checked every 60 seconds) and one on the
// encyclopedia button after a creature was tamed; the squad panel and the resource bar. The
// encyclopedia button and the squad panel appear through a one-time highlight after the first
// capture. All its buttons lock when a scene transition starts. A screen component with a static
// instance (the one that woke last); main thread.
//
// Stored (plain ints, 1 = set, default 0): "Onboarding.Encyclopedia" (the encyclopedia is
// unlocked), "Onboarding.HubWorld" (the base button is offered), "Encyclopedia.Notification" (the
// encyclopedia dot is due).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "foundation/ui/UIPanel.h"

class EncyclopediaScreen;
class InventoryList;
class UIAchievementScreen;

class UIHUDScreen : public UIPanel {
public:
    static constexpr const char* kEncyclopediaUnlockedKey = "Onboarding.Encyclopedia";
    static constexpr const char* kHubWorldKey = "Onboarding.HubWorld";
    static constexpr const char* kEncyclopediaNotificationKey = "Encyclopedia.Notification";
    static constexpr float kAchievementsCheckSeconds = 60.0f;

    // The button actions are reachable by name, so the screen's authored buttons call them.
    UIHUDScreen();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Buttons ------------------------------------------------------------------------------
    void OnClickGoToBase();
    void OnClickOpenProfile();
    void OnClickSettingsBtn();
    void OnClickSettingsBtnClose();
    void OnClickOnboardingProfile();
    void OnClickOpenShop();
    void OnClickEncyclopedia();
    void OnClickOpenAchievementsScreen();
    // The cross-promotion block: opens the more-games page when it is ready.
    void OnClickMoreGames();

    // Called when the capture notification closes: unless the encyclopedia is unlocked already,
    // shows its button with the highlight.
    static void ShowEncyclopediaOnboarding();
    // The fishing game's: hidden at once with the resource bar off; shown (animated) with it on.
    void HideHud();
    void ShowHud();
    // The badge check; a check while one is pending or within 60 seconds of the last is dropped.
    void RefreshAchievements();
    // The encyclopedia dot shows exactly while its stored flag is 1.
    void UpdateEncyclopediaNotification();

    static inline engine::Ref<UIHUDScreen> Instance;

    engine::Ref<engine::CanvasGroup> encyclopedia;
    engine::Ref<engine::GameObject> encyclopediaOnboarding;
    bool highlightOn = false;
    engine::Ref<engine::CanvasGroup> baseButton;
    engine::Ref<engine::CanvasGroup> animalSquadPanel;
    engine::Ref<engine::CanvasGroup> achievementsCG;
    engine::Ref<engine::CanvasGroup> profileCG;
    engine::Ref<engine::CanvasGroup> baseCG;
    engine::Ref<engine::GameObject> achievementNotification;
    engine::Ref<engine::GameObject> encyclopediaNotification;
    // Filled by the player character with the player's carried resources; its layout follows discards.
    engine::Ref<InventoryList> inventoryDisplay;
    engine::Ref<engine::GameObject> lists;  // not read by the screen
    bool achievementsRefreshed = false;
    engine::Ref<engine::GameObject> resourceBar;

private:
    // Publishers of the instance events subscribed at start, for the unsubscribe at the end.
    engine::Ref<UIAchievementScreen> achievementsScreen;
    engine::Ref<EncyclopediaScreen> encyclopediaScreen;
};
