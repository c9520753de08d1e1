/*
 * Keeps a slider and two labels in step with one health component. Whichever way the component is
 * chosen, Bind is the entry: it drops the old subscriptions, stores the new component, subscribes
 * and draws once. After that, value changes lead to Refresh and death leads to HideIfDead.
 */
#include "characters/combat/HealthBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/text/TextFormat.h"

ENGINE_REGISTER(HealthBar, "HealthBar", engine::MonoBehaviour) {
    type.Field("mode", &HealthBar::mode)
        .Field("hideWhenDead", &HealthBar::hideWhenDead)
        .Field("health", &HealthBar::health)
        .Field("slider", &HealthBar::slider)
        .Field("healthNumber", &HealthBar::healthNumber)
        .Field("maxHealthNumber", &HealthBar::maxHealthNumber);
}

void HealthBar::Awake() {
    if (mode == BindMode::SET_MANUALLY && health) Bind(health);
}

void HealthBar::OnDestroy() {
    Unsubscribe();
}

void HealthBar::Start() {
    // SET_MANUALLY was handled in Awake, and SET_BY_CODE waits for an outside call to Bind.
    if (mode != BindMode::FIND_IN_PARENT) return;
    health = gameObject()->GetComponentInParent<HealthComponent>();
    if (health) Bind(health);
}

void HealthBar::Bind(HealthComponent* value) {
    // Must come before boundHealth changes, because Unsubscribe finds the old component through
    // it. Binding null detaches the bar and leaves the last numbers showing.
    Unsubscribe();
    boundHealth = value;
    Subscribe();
    Refresh();
}

void HealthBar::Subscribe() {
    HealthComponent* bound = boundHealth.get();
    if (!bound) return;
    changeSubscription_ = bound->onValueChanged.Subscribe(this, [this] { Refresh(); });
    deathSubscription_ = bound->onDeath.Subscribe(this, [this] { HideIfDead(); });
}

void HealthBar::Unsubscribe() {
    if (HealthComponent* bound = boundHealth.get()) {
        bound->onValueChanged.Unsubscribe(changeSubscription_);
        bound->onDeath.Unsubscribe(deathSubscription_);
    }
    changeSubscription_ = deathSubscription_ = 0;
}

void HealthBar::Refresh() {
    HealthComponent* bound = boundHealth.get();
    if (!bound) return;
    SetHealthText(bound->health);
    SetMaxHealthText(bound->maxHealth);
    SetFill(bound->GetHealthFraction());
}

void HealthBar::SetHealthText(double value) {
    if (healthNumber) healthNumber->set_text(engine::Format(value, "n0"));
}

void HealthBar::SetMaxHealthText(double value) {
    if (maxHealthNumber) maxHealthNumber->set_text(engine::Format(value, "n0"));
}

void HealthBar::SetFill(float fraction) {
    // The fraction can exceed 1 after a maximum is lowered without a refill: 80 of 50 gives 1.6,
    // drawn as full.
    if (slider) slider->set_value(fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction));
}

void HealthBar::HideIfDead() {
    // Does not test health itself; it relies on being called from the death event.
    if (hideWhenDead) gameObject()->SetActive(false);
}
