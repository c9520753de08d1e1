// Weapon: the equipable item a character attacks with. An attack faces the target, plays the
// attack animation, lands one hit (at once or at the animation's hit event) as a Damage whose
// amount grows with the weapon's level, shows the weapon's attack effect, and reports its end after
// a wait. Models attach to the wielder's bones when it is equipped. WeaponAttackFX assets are the
// attack effects (melee sparks, tracers); each weapon copy holds its own copy of its effect.
// Used as private copies owned by the equipment; main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "characters/items/Item.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

class CharacterBase;
class Damage;
class DamageableEntity;
class Weapon;

// The transform at which a weapon model's tracers start.
class MuzzlePoint : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> muzzlePoint;
};

// One model of a weapon on one bone of the wielder.
struct WeaponEquipModel {
    WeaponEquipModel() = default;
    // Copies the bone and the template; the copy has no instance yet.
    WeaponEquipModel(const WeaponEquipModel& other) : bone(other.bone), templateObject(other.templateObject) {}
    WeaponEquipModel& operator=(const WeaponEquipModel& other) {
        if (this != &other) {
            bone = other.bone;
            templateObject = other.templateObject;
            item = nullptr;
        }
        return *this;
    }

    // Instantiates the template under the animator's bone (kept local placement), inactive; once.
    void Attach(engine::Animator* animator);
    void Show();
    void Hide();

    engine::HumanBodyBones bone = engine::HumanBodyBones::RightHand;
    engine::Ref<engine::GameObject> templateObject;  // authored as "template"
    engine::Ref<engine::GameObject> item;
};


class WeaponAttackFX : public engine::ScriptableObject {
public:
    void SetWeapon(Weapon* owner) { weapon = owner; }
    virtual void OnAttackStart(DamageableEntity* /*target*/) {}
    virtual void OnHit(DamageableEntity* /*target*/) {}

    engine::Ref<Weapon> weapon;
};

class WeaponAttackFXMelee : public WeaponAttackFX {
public:
    // Sparks at the target's damage-effect position.
    void OnHit(DamageableEntity* target) override;
};

class WeaponAttackFXTracer : public WeaponAttackFX {
public:
    // One tracer from each model's muzzle towards the target (or along the wielder's facing), and
    // blood at the target per model.
    void OnHit(DamageableEntity* target) override;

    engine::Color color{1, 1, 1, 1};
};

class Weapon : public EquipableItem {
public:
    using Action = std::function<void()>;
    enum class DamageTiming { INSTANT = 0, FROM_ANIMATION = 1 };

    const engine::TypeInfo* GetItemType() const override;
    std::string GetTypeText() const override { return "Weapon"; }
    // Takes a private copy of the effect; attaches and shows the models once the wielder's
    // animation is ready.
    void OnEquipped() override;
    // Hides the models; instances and the effect copy stay.
    void OnDequipped() override;

    // With checkDistance, a target beyond reach is dropped (the attack goes on without one).
    virtual void Attack(DamageableEntity* target, Action onFinished, bool checkDistance);
    virtual void DealDamage(DamageableEntity* target);
    // Amount from the level's damage; fire, ice and explosion parts from the stats (none: the
    // wielder's combined stats).
    virtual Damage CreateDamage(const Vanto::Stats::IStatCollection* fromStats) const;

    float attackDistance = 1;
    DamageTiming damageTiming = DamageTiming::FROM_ANIMATION;
    std::string animationSequence = "Punch";
    float delayAfterAttackFinished = 0;
    engine::Ref<WeaponAttackFX> fx;
    std::vector<WeaponEquipModel> models;
    float baseDMG = 0;

private:
    void Hit(DamageableEntity* target);
    void Finish(Action onFinished);
};
