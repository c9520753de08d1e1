/*
 * Shows a newly won creature, taming it while the panel is filled, and on an instant close passes
 * on to the capture notice and advances the linked mission objective. The notice can also open by
 * itself: when its stored flag is set, Awake clears the flag, schedules the bonus and shows the
 * panel. Hide and HideInstant of the notice both end in AfterHide, which starts the encyclopedia
 * onboarding.
 */
#include "creatures/screens/UIAnimalTamed.h"

#include "characters/character/PlayerCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/StringUtil.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "progression/economy/Wallet.h"
#include "world/hud/UIHUDScreen.h"
#include "world/objectives/MissionObjective.h"

// ---- UIAnimalTamed -------------------------------------------------------------------------------

void UIAnimalTamed::Awake() {
    instance = this;
    UIPanel::Awake();
}

std::string UIAnimalTamed::CapitalizeFirst(const std::string& text) {
    const std::string_view view = text;
    // The empty text must leave early, because substr(1) on it would throw. One character is fine,
    // since substr(1) is then just empty; "GRASS" splits into "G" and "RASS" and becomes "Grass".
    if (view.empty()) return text;
    return engine::StringUtil::ToUpperInvariant(view.substr(0, 1)) + engine::StringUtil::ToLowerInvariant(view.substr(1));
}

void UIAnimalTamed::Show(Animal* animal, int startLevel) {
    UIPanel::Show();
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayPositiveAction();
    // The panel is already up and the sound started by now; a null creature is logged, tames
    // nothing and leaves the previous name and icon in place.
    if (!animal) {
        engine::Debug::LogError("UIAnimalTamed.Show: no creature", this);
        return;
    }
    const AnimalType* kind = animal->animalType.Resolve();
    const std::string typeName = kind ? CapitalizeFirst(kind->name()) : std::string();
    if (animalName)
        animalName->set_text(animal->name() + "\n <color=#fdf01f><size=65%>" + typeName + " Type</size></color> ");
    if (animalIcon) animalIcon->set_sprite(animal->Icon.get());
    // The check keeps a creature that is already tamed from being tamed again at startLevel when
    // the panel is shown for it.
    if (!animal->IsTamed()) animal->Tame(startLevel);
    Haptics::Play(HapticPreset::MediumImpact);
}

void UIAnimalTamed::HideInstant() {
    UIPanel::HideInstant();
    // The bonus belongs to the pending path in CaptureNotification::Awake, so showing the notice
    // from here pays nothing.
    if (CaptureNotification* notice = CaptureNotification::Instance.get()) notice->Show();
    Haptics::Play(HapticPreset::LightImpact);
    if (MissionObjective* objective = onCompleteAction.get()) objective->Increment();
}

// ---- CaptureNotification -------------------------------------------------------------------------

bool CaptureNotification::IsPending() { return engine::PlayerPrefs::GetInt(kPendingKey, 0) == 1; }

void CaptureNotification::SetPending(int pending) { engine::PlayerPrefs::SetInt(kPendingKey, pending); }

void CaptureNotification::Awake() {
    Instance = this;
    UIPanel::Awake();
    if (!IsPending()) return;
    // Cleared before the payment and the panel, so loading another scene does not pay or show the
    // same capture again.
    SetPending(0);
    // The payment runs from the scheduler and not inside Awake, and looks up the player at that
    // moment; without a player or a money stack it is skipped.
    DelayedInvoker::Schedule([] {
        PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
        if (player && player->currencies && player->currencies->money)
            player->currencies->money->Add(kBonus, false, false);
    }, 0);
    UIPanel::Show();
}

void CaptureNotification::Start() {
    // The squad is rebuilt whenever this panel starts, whether or not a capture was pending.
    if (SquadManager* squad = SquadManager::instance.get()) squad->RebuildSquad();
}

void CaptureNotification::AfterHide() {
    Haptics::Play(HapticPreset::LightImpact);
    UIHUDScreen::ShowEncyclopediaOnboarding();
}

void CaptureNotification::Hide() {
    UIPanel::Hide();
    AfterHide();
}

void CaptureNotification::HideInstant() {
    UIPanel::HideInstant();
    AfterHide();
}

ENGINE_REGISTER(UIAnimalTamed, "Glimmora.UIAnimalTamed", UIPanel) {
    RegisterUIPanelFields<UIAnimalTamed>(type);
    type.Field("animalName", &UIAnimalTamed::animalName)
        .Field("animalIcon", &UIAnimalTamed::animalIcon)
        .Field("onCompleteAction", &UIAnimalTamed::onCompleteAction);
}
ENGINE_REGISTER(CaptureNotification, "Glimmora.CaptureNotification", UIPanel) {
    RegisterUIPanelFields<CaptureNotification>(type);
}
