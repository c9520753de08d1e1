/*
 * Shows the current squad formation as a row of items, each following one creature's health,
 * experience and level. SquadPanel::Refresh throws the items away and AddItem clones and binds a
 * new one per filled slot. From then on an item repaints itself from events: health and experience
 * changes of its own creature, and deaths and revivals announced for the whole squad.
 * RefreshHealth decides between the living and the dead look, and SetDead paints it.
 */
#include "creatures/screens/SquadPanel.h"

#include "ads/core/AdsManager.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "characters/helpers/AICharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/screens/UIAllSquadKO.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadFormation.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/text/TextFormat.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"

namespace {
// Shared by the availability check and the actual request, so the revive overlay is offered for
// the same placement that the press then plays.
constexpr char kReviveVariant[] = "RV_Revive_dead_glimmora_HUD";
}

// ---- UISquadItem ---------------------------------------------------------------------------------

void UISquadItem::Awake() {
    AICharacter::onHelperDead.Subscribe(this, [this](Animal* animal) { OnHelperDead(animal); });
    UIAllSquadKO::onReviveAll.Subscribe(this, [this] { OnRevived(); });
}

void UISquadItem::Start() {
    if (AnimalHealthDatabase* database = AnimalHealthDatabase::instance())
        database->pnReviveEvent.Subscribe(this, [this] { OnRevived(); });
}

// Handlers capture a bare this, and their sources can outlive an item that Refresh destroys, so
// each subscription is removed here.
void UISquadItem::OnDestroy() {
    AICharacter::onHelperDead.UnsubscribeAll(this);
    UIAllSquadKO::onReviveAll.UnsubscribeAll(this);
    if (AnimalHealthDatabase* database = AnimalHealthDatabase::instance()) database->pnReviveEvent.UnsubscribeAll(this);
    UnbindCharacter();
}

Animal* UISquadItem::BoundAnimal() const { return boundAnimal_.get(); }

// The character or animal may already be gone, so each is looked up through its reference first.
// Only the subscriptions end; the references keep their values.
void UISquadItem::UnbindCharacter() {
    if (AICharacter* character = currentCharacter.get())
        if (character->Health) character->Health->onValueChanged.UnsubscribeAll(this);
    if (Animal* animal = boundAnimal_.get()) animal->onXpChanged.UnsubscribeAll(this);
}

void UISquadItem::Bind(AICharacter* character) {
    if (!character) {
        // A slot whose character is missing is painted dead and gets no subscriptions.
        SetDead(true);
        return;
    }
    Animal* animal = character->currentAnimal.Resolve();
    if (icon) {
        if (animal) icon->set_sprite(animal->Icon.get());
        icon->set_color(aliveOverlayColor);
    }
    if (character->Health) character->Health->onValueChanged.Subscribe(this, [this] { RefreshHealth(); });
    if (animal) animal->onXpChanged.Subscribe(this, [this](float) { RefreshXp(); });
    // Both must be set before the refresh calls below, which read them and not the parameter.
    currentCharacter = character;
    boundAnimal_ = animal;
    RefreshLevel();
    RefreshXp();
    if (levelUpButton) {
        // Emptied first, so that one press raises the level once even if the button already had a
        // listener.
        levelUpButton->onClick.RemoveAllListeners();
        levelUpButton->onClick.AddListener(this, [this] { LevelUp(); });
    }
    if (deadOverlay) deadOverlay->SetActive(false);
    RefreshHealth();
}

// The dead look has two forms: the plain overlay, or the revive overlay in its place when a
// rewarded video can be shown. The icon takes the dead colour in both.
void UISquadItem::SetDead(bool dead) {
    if (deadOverlay) deadOverlay->SetActive(dead);
    if (icon) icon->set_color(dead ? deadOverlayColor : aliveOverlayColor);
    if (!dead) {
        if (RVReviveOverlay) RVReviveOverlay->SetActive(false);
        return;
    }
    if (AdsManager::CanShowRewarded(AdVariantReference(kReviveVariant), "")) {
        if (deadOverlay) deadOverlay->SetActive(false);
        if (RVReviveOverlay) RVReviveOverlay->SetActive(true);
    }
}

void UISquadItem::RefreshHealth() {
    const AnimalHealthDatabase* database = AnimalHealthDatabase::instance();
    // A cached health of 0 outranks the live component: the item shows dead even if the
    // character's own fraction is above 0.
    if (database && database->GetCachedHealth(BoundAnimal()) == 0) {
        if (healthSlider) healthSlider->set_fillAmount(0);
        SetDead(true);
        return;
    }
    AICharacter* character = currentCharacter.get();
    const float fill = character && character->Health ? character->Health->GetHealthFraction() : 0.0f;
    if (healthSlider) healthSlider->set_fillAmount(fill);
    // A missing character or health component counts as 0 and so as dead; a fraction above 0 also
    // takes the dead look away again.
    SetDead(fill == 0);
}

void UISquadItem::RefreshLevel() {
    Animal* animal = BoundAnimal();
    // Levels count from 0, so a creature at level 0 reads as 1.
    if (animal && levelText) levelText->set_text(engine::StringFormat("<size=30>Lv.</size>{0}", animal->GetLevel() + 1));
}

void UISquadItem::RefreshXp() {
    AICharacter* character = currentCharacter.get();
    Animal* animal = BoundAnimal();
    // At zero health the bar and the button stay as they were.
    if (!animal || (character && character->Health && character->Health->health == 0)) return;
    const float fill = animal->GetLevelProgress();
    if (xpSlider) xpSlider->set_fillAmount(fill);
    // The button appears only with a full bar: progress 0.8 hides it, 1 shows it.
    if (levelUpButton) levelUpButton->gameObject()->SetActive(fill >= 1);
}

void UISquadItem::LevelUp() {
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayPositiveAction();
    Haptics::Play(HapticPreset::MediumImpact);
    if (Animal* animal = BoundAnimal()) animal->LevelUp();
    RefreshLevel();
    // Reads the progress again after the level-up, so a living creature keeps the button only if
    // it has enough for another level.
    RefreshXp();
    RefreshHealth();
}

void UISquadItem::OnHelperDead(Animal* animal) {
    Animal* mine = BoundAnimal();
    // Compared by type and not by pointer, so another Animal object of the same type also counts
    // as this one.
    if (mine && animal && mine->type == animal->type) SetDead(true);
}

// The revive events do not name a creature, so each item first takes the living look, and
// RefreshHealth then puts the dead look back on one still at zero.
void UISquadItem::OnRevived() {
    if (deadOverlay) deadOverlay->SetActive(false);
    SetDead(false);
    RefreshHealth();
    RefreshLevel();
}

void UISquadItem::OnClickRevive() {
    AdsManager::ShowRewarded(AdVariantReference(kReviveVariant), [this](bool success) { OnReviveResult(success); }, "");
}

void UISquadItem::OnReviveResult(bool success) {
    // Without a completed video the item keeps its dead look and the offer.
    if (!success) return;
    if (AnimalHealthDatabase* database = AnimalHealthDatabase::instance()) database->Revive(BoundAnimal());
    RefreshHealth();
}

// ---- SquadPanel ----------------------------------------------------------------------------------

void SquadPanel::Awake() {
    instance = this;
    // The template stays hidden; AddItem switches on each copy.
    if (squadItem) squadItem->gameObject()->SetActive(false);
}

// Rebuilds from nothing. Without a player, squad or formation the panel simply ends up empty.
void SquadPanel::Refresh() {
    for (const engine::Ref<UISquadItem>& item : items)
        if (item) engine::Object::Destroy(item->gameObject());
    items.clear();
    auto* player = dynamic_cast<PlayerCharacter*>(PlayerCharacterBase::localPlayer.get());
    SquadFormation* squad = player ? player->squad.get() : nullptr;
    if (SquadFormation::Formation* formation = squad ? squad->GetCurrentFormation() : nullptr)
        for (const Slot& slot : formation->slots) AddItem(slot);
    // Lays the parent out now, so the new items take their places within this call and not at a
    // later layout pass.
    if (auto* parent = dynamic_cast<engine::RectTransform*>(transform()->parent()))
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
}

// Empty slots are passed over, so a position in items need not match the slot's number.
void SquadPanel::AddItem(const Slot& slot) {
    SquadFollower* follower = slot.assignedFollower.get();
    if (!follower || !squadItem) return;
    engine::GameObject* copy = engine::Object::Instantiate(squadItem->gameObject(), transform());
    UISquadItem* item = copy->GetComponent<UISquadItem>();
    copy->SetActive(true);
    // A follower that is not an AICharacter gives null here, and Bind then shows it as dead.
    item->Bind(dynamic_cast<AICharacter*>(follower->followerCharacter.get()));
    copy->transform()->set_localPosition({0, 0, 0});
    copy->transform()->set_localScale({1, 1, 1});
    items.push_back(item);
}

ENGINE_REGISTER(UISquadItem, "Glimmora.UISquadItem", engine::MonoBehaviour) {
    type.Field("icon", &UISquadItem::icon)
        .Field("healthSlider", &UISquadItem::healthSlider)
        .Field("xpSlider", &UISquadItem::xpSlider)
        .Field("levelText", &UISquadItem::levelText)
        .Field("levelUpButton", &UISquadItem::levelUpButton)
        .Field("RVReviveOverlay", &UISquadItem::RVReviveOverlay)
        .Field("deadOverlay", &UISquadItem::deadOverlay)
        .Field("aliveOverlayColor", &UISquadItem::aliveOverlayColor)
        .Field("deadOverlayColor", &UISquadItem::deadOverlayColor);
}
ENGINE_REGISTER(SquadPanel, "Glimmora.SquadPanel", engine::MonoBehaviour) {
    type.Field("squadItem", &SquadPanel::squadItem);
}
