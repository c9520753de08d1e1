/*
 * Adds creature lookup, level text and show/hide animation on top of HealthBar, whose own version
 * is called in each override. Awake finds the creature and subscribes to it, Start puts off the
 * placement, and Subscribe follows the bound health. SetFill then picks the animation and
 * refreshes the level as health changes. Sources with a stored subscription id are remembered
 * beside it, so the id is later used on the object that issued it.
 */
#include "world/hud/CreatureNameplate.h"

#include <string>

#include "characters/helpers/AICharacter.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/definitions/Animal.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "foundation/scheduling/DelayedInvoker.h"

ENGINE_REGISTER(CreatureNameplate, "CreatureNameplate", HealthBar) {
    type.Field("mode", &CreatureNameplate::mode)
        .Field("hideWhenDead", &CreatureNameplate::hideWhenDead)
        .Field("health", &CreatureNameplate::health)
        .Field("slider", &CreatureNameplate::slider)
        .Field("healthNumber", &CreatureNameplate::healthNumber)
        .Field("maxHealthNumber", &CreatureNameplate::maxHealthNumber)
        .Field("showWhenPlayerNear", &CreatureNameplate::showWhenPlayerNear)
        .Field("levelText", &CreatureNameplate::levelText)
        .Field("crown", &CreatureNameplate::crown);
}

namespace {

// The object two levels above the plate: the creature's own.
engine::GameObject* CreatureObject(const engine::Transform* plate) {
    const engine::Transform* up = plate->parent();
    up = up ? up->parent() : nullptr;
    return up ? up->gameObject() : nullptr;
}

}  // namespace

void CreatureNameplate::Awake() {
    HealthBar::Awake();
    anim = GetComponent<engine::Animator>();
    // Stays off until PlaceOverWildCreature finds a rare animal.
    if (crown) crown->SetActive(false);
    engine::GameObject* creature = CreatureObject(transform());
    if (!creature) return;
    wildCreature = creature->GetComponent<WildCreatureCharacter>();
    if (showWhenPlayerNear && wildCreature) {
        wildCreature->onPlayerNear.Subscribe(this, [this] { Show(); });
        wildCreature->onPlayerFar.Subscribe(this, [this] { Hide(); });
    }
    followerCreature = creature->GetComponent<AICharacter>();
    if (followerCreature) {
        if (Animal* animal = followerCreature->currentAnimal.Resolve()) {
            // Remembered because currentAnimal may resolve to another animal by the time OnDestroy
            // unsubscribes.
            levelSource_ = animal;
            levelSubscription_ = animal->onLevelledUp.Subscribe(this, [this] { RefreshLevelText(); });
        }
    }
}

void CreatureNameplate::Start() {
    HealthBar::Start();
    const engine::Ref<CreatureNameplate> self = this;
    // The creature's animal is read when the callback runs, not here, and the plate may be gone by
    // then.
    DelayedInvoker::Schedule([self] {
        if (self) self->PlaceOverWildCreature();
    }, 0);
}

void CreatureNameplate::PlaceOverWildCreature() {
    if (!wildCreature) return;
    const Animal* animal = wildCreature->currentAnimal.Resolve();
    if (!animal) return;
    engine::Vector3 local = transform()->localPosition();
    // Added to the present height, so every call raises the plate again: 1.5 with an offset of 0.5
    // gives 2.0, and a second call would give 2.5. Start schedules it once.
    local.y += animal->localHealthBarOffset;
    transform()->set_localPosition(local);
    if (crown) crown->SetActive(animal->unlockRarity == Animal::UnlockRarity::RARE);
}

void CreatureNameplate::Show() {
    if (anim) anim->Play("Show");
}

void CreatureNameplate::Hide() {
    const HealthComponent* bound = boundHealth.get();
    // A plate with no bound health counts as full and may hide; at 0.8 it stays up.
    const float fill = bound ? static_cast<float>(bound->GetHealthFraction()) : 1.0f;
    if (fill >= 1 && anim) anim->Play("Hide");
}

void CreatureNameplate::Subscribe() {
    if (HealthComponent* bound = boundHealth.get()) {
        // Drops the earlier watch first, so a rebind never leaves two handlers. With no bound
        // health the earlier watch is kept.
        if (HealthComponent* previous = reappearHealth_.get()) previous->onValueChanged.Unsubscribe(reappearSubscription_);
        reappearHealth_ = bound;
        const engine::Ref<CreatureNameplate> self = this;
        reappearSubscription_ = bound->onValueChanged.Subscribe(this, [self] {
            CreatureNameplate* plate = self.get();
            const HealthComponent* watched = plate ? plate->reappearHealth_.get() : nullptr;
            // Any change that leaves health above zero switches the plate's object on, not just a
            // revival.
            if (watched && watched->health > 0) plate->gameObject()->SetActive(true);
        });
    }
    HealthBar::Subscribe();
}

int CreatureNameplate::ShownLevel() const {
    if (followerCreature) {
        const Animal* animal = followerCreature->currentAnimal.Resolve();
        // A follower's level is counted from zero, so a stored 4 is shown as 5, and an unresolved
        // animal shows 1. A wild creature's level is shown as it stands. The follower wins if both
        // are present.
        return animal ? animal->GetLevel() + 1 : 1;
    }
    return wildCreature ? wildCreature->level : 0;
}

void CreatureNameplate::RefreshLevelText() {
    if (!levelText || (!followerCreature && !wildCreature)) return;
    const std::string shown = std::to_string(ShownLevel());
    if (levelText->text() != shown) levelText->set_text(shown);
}

void CreatureNameplate::SetFill(float fraction) {
    // At 1.0 a plate without showWhenPlayerNear plays Hide, while one with it plays Show and
    // leaves hiding to the player-far event. At 0.6 both play Show.
    if (anim) anim->Play(fraction >= 1 && !showWhenPlayerNear ? "Hide" : "Show");
    RefreshLevelText();
    HealthBar::SetFill(fraction);
}

void CreatureNameplate::OnDestroy() {
    // Each source is tested because it may be destroyed before the plate.
    if (Animal* animal = levelSource_.get()) animal->onLevelledUp.Unsubscribe(levelSubscription_);
    if (HealthComponent* watched = reappearHealth_.get()) watched->onValueChanged.Unsubscribe(reappearSubscription_);
    if (WildCreatureCharacter* wild = wildCreature.get()) {
        wild->onPlayerNear.UnsubscribeAll(this);
        wild->onPlayerFar.UnsubscribeAll(this);
    }
    HealthBar::OnDestroy();
}
