/*
 * Fills one panel from the state of a single creature and acts on that creature when its buttons
 * are pressed. Refresh stores the creature in current, and the squad, revive and level-up actions
 * read it from there, so Refresh has to run before they can do anything. What is offered depends
 * on three sources asked anew at each Refresh: the health database, the squad manager and the
 * creature's own tamed state. The two video actions finish in a callback, which looks up the
 * overlay and its creature again before changing them.
 */
#include "creatures/encyclopedia/CreatureInfoOverlay.h"

#include <cmath>

#include "ads/analytics/GameAnalytics.h"
#include "ads/core/AdsManager.h"
#include "creatures/definitions/Animal.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/scheduling/DelayedInvoker.h"

namespace {

// Without a health database no creature counts as knocked out.
bool IsKnockedOut(const Animal* animal) {
    const AnimalHealthDatabase* database = AnimalHealthDatabase::instance();
    return database && database->IsKnockedOut(animal);
}

void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void CreatureInfoOverlay::Awake() {
    instance = this;
    UIPanel::Awake();
}

// Only makes the panel visible; the caller follows with Refresh to fill it.
void CreatureInfoOverlay::Show() {
    UIPanel::Show();
    Haptics::Play(HapticPreset::LightImpact);
}

// A null creature reads as 0 videos used, and setting a count for null does nothing.
int CreatureInfoOverlay::GetRvUsed(const Animal* animal) {
    return animal ? SecurePrefs::GetInt(animal->type + ".RvUsed", 0) : 0;
}

void CreatureInfoOverlay::SetRvUsed(const Animal* animal, int used) {
    if (animal) SecurePrefs::SetInt(animal->type + ".RvUsed", used);
}

// Chooses between three states: knocked out offers only the revive; in the squad or with a slot
// free offers the squad button; otherwise the no-slots notice shows. A null creature leaves the
// panel and current as they were.
void CreatureInfoOverlay::Refresh(Animal* animal) {
    if (!animal) return;
    const bool knockedOut = IsKnockedOut(animal);
    const bool tamed = animal->IsTamed();
    if (icon) {
        icon->set_sprite(animal->Icon.get());
        icon->set_color(tamed ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1});
    }
    if (title) title->set_text(tamed ? animal->type : "???");
    if (attackValue) attackValue->set_text("TODO");
    // Rounds to the nearest whole number, halves to even by default: 2.5 shows 2 and 3.5 shows 4.
    if (defenseValue) defenseValue->set_text(std::to_string(static_cast<long long>(std::nearbyint(animal->GetMaxHealth()))));
    if (description) description->set_text(tamed ? animal->description : "Find this glimmora to learn more about it!");
    SquadManager* squad = SquadManager::instance.get();
    // Without a squad manager both values are false, so a healthy creature gets the no-slots
    // notice.
    const bool inSquad = squad && squad->Contains(AnimalReference(animal->type));
    const bool free = squad && squad->HasFreeSlot();
    // Being knocked out comes before squad membership, so such a creature must be revived before
    // it can be added or removed here.
    if (knockedOut) {
        ShowObject(KOTxt, true);
        ShowObject(RV, true);
        if (addSquadButton) addSquadButton->gameObject()->SetActive(false);
        ShowObject(noSlots, false);
        ShowObject(lvlUpRV, false);
    } else {
        ShowObject(KOTxt, false);
        ShowObject(RV, false);
        // A member passes even when the squad is full, or it could not be taken out to make room.
        if (inSquad || free) {
            ShowObject(noSlots, false);
            if (addSquadButton) {
                addSquadButton->gameObject()->SetActive(tamed);
                // Refresh runs again after each toggle. If the old listener stayed, the second
                // click would call ToggleSquad twice, and the creature would be added and removed
                // at once.
                addSquadButton->onClick.RemoveAllListeners();
                addSquadButton->onClick.AddListener(this, [this] { ToggleSquad(); });
            }
            if (buttonText) buttonText->set_text(inSquad ? "REMOVE FROM SQUAD" : "ADD TO SQUAD");
        } else {
            ShowObject(noSlots, true);
            if (addSquadButton) addSquadButton->gameObject()->SetActive(false);
        }
    }
    // Must be set before RefreshLevelUpOffer, which works on current.
    current = animal;
    RefreshLevelUpOffer();
}

// Shows the level-up offer when the creature is up, has videos left and is not the only tamed one.
// With a limit of 2, a count of 1 still offers and a count of 2 does not. It is separate from
// Refresh so that a finished video can update the offer alone.
void CreatureInfoOverlay::RefreshLevelUpOffer() {
    Animal* animal = current.get();
    if (!lvlUpRV || !animal) return;
    int tamedCount = 0;
    if (const SquadManager* squad = SquadManager::instance.get())
        for (const auto& definition : squad->list)
            if (definition && definition->IsTamed()) ++tamedCount;
    lvlUpRV->SetActive(!IsKnockedOut(animal) && GetRvUsed(animal) < kMaxVideoLevelUps && tamedCount > 1);
}

// Decides by the squad's present content, not by the button's text, and the closing Refresh brings
// the text in line with the result.
void CreatureInfoOverlay::ToggleSquad() {
    Animal* animal = current.get();
    SquadManager* squad = SquadManager::instance.get();
    if (!animal || !squad) return;
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayInteract();
    const AnimalReference reference(animal->type);
    if (squad->Contains(reference)) {
        squad->Remove(reference);
        GameAnalytics::LogUnassignedFromSquad(animal->type);
    } else {
        squad->Add(reference);
        GameAnalytics::LogAssignedToSquad(animal->type);
    }
    Haptics::Play(HapticPreset::MediumImpact);
    Refresh(animal);
}

void CreatureInfoOverlay::OnClickReviveRV() {
    // The ad's answer can come after the overlay is gone; the reference then yields null, where a
    // captured this would dangle.
    engine::Ref<CreatureInfoOverlay> self = this;
    AdsManager::ShowRewarded(AdVariantReference("RV_ReviveInsideInfoOverlay"), [self](bool success) {
        CreatureInfoOverlay* overlay = self.get();
        if (!success || !overlay) return;
        // Revives the creature that current holds when the ad ends, which need not be the one
        // shown at the click.
        if (AnimalHealthDatabase* database = AnimalHealthDatabase::instance()) database->Revive(overlay->current.get());
        overlay->Hide();
    }, "");
}

void CreatureInfoOverlay::OnClickLvlUpRV() {
    engine::Ref<CreatureInfoOverlay> self = this;
    AdsManager::ShowRewarded(AdVariantReference("RV_LevelUpGlimmora"), [self](bool success) {
        CreatureInfoOverlay* overlay = self.get();
        Animal* animal = overlay ? overlay->current.get() : nullptr;
        if (!success || !animal) return;
        // The new count is stored before the offer is refreshed, so after the second video the
        // button disappears straight away.
        SetRvUsed(animal, GetRvUsed(animal) + 1);
        animal->LevelUp();
        overlay->RefreshLevelUpOffer();
    }, "");
}

// Each attempt plays the haptic, including the repeats made while waiting for the squad manager.
void CreatureInfoOverlay::AddToSquadOnce(Animal* animal) {
    if (!animal) return;
    Haptics::Play(HapticPreset::LightImpact);
    SquadManager* squad = SquadManager::instance.get();
    if (!squad) {
        engine::Debug::LogError("something was null: animalDatabase : True ");
        // Holds the creature by reference across the wait: if it is destroyed meanwhile, the
        // repeated call gets null and the retries stop.
        engine::Ref<Animal> handle = animal;
        DelayedInvoker::Schedule([handle] { AddToSquadOnce(handle.get()); }, 1.0f);
        return;
    }
    // One flag serves all creatures: after the first add, a call with a different creature does
    // nothing. Waiting for the manager does not set it.
    if (addedOnce) return;
    addedOnce = true;
    squad->Add(AnimalReference(animal->type));
}

// current is left out, since Refresh sets it at run time.
ENGINE_REGISTER(CreatureInfoOverlay, "Glimmora.CreatureInfoOverlay", UIPanel) {
    RegisterUIPanelFields<CreatureInfoOverlay>(type);
    type.Field("icon", &CreatureInfoOverlay::icon)
        .Field("title", &CreatureInfoOverlay::title)
        .Field("attackValue", &CreatureInfoOverlay::attackValue)
        .Field("defenseValue", &CreatureInfoOverlay::defenseValue)
        .Field("description", &CreatureInfoOverlay::description)
        .Field("addSquadButton", &CreatureInfoOverlay::addSquadButton)
        .Field("buttonText", &CreatureInfoOverlay::buttonText)
        .Field("KOTxt", &CreatureInfoOverlay::KOTxt)
        .Field("noSlots", &CreatureInfoOverlay::noSlots)
        .Field("RV", &CreatureInfoOverlay::RV)
        .Field("lvlUpRV", &CreatureInfoOverlay::lvlUpRV);
}

namespace {
// A new run starts from the process-start values.
ENGINE_RUN_RESET([] {
    // Being static, the flag would otherwise survive into the next run and block its first add.
    CreatureInfoOverlay::addedOnce = false;
});
}  // namespace
