/*
 * Carries a weapon from being equipped to the end of an attack. OnEquipped prepares the effect
 * and, once the wielder's animation is ready, the models. Attack settles the target, then either
 * hits and finishes at once or hands both steps to the wielder's animation as callbacks; Hit deals
 * the damage and shows the effect, and Finish reports the end after the delay. Because callbacks
 * can run after objects have gone, they hold engine::Ref handles and test them before use. The
 * owner must be set before OnEquipped, or no models are attached.
 */
#include "characters/items/Weapon.h"

#include <cmath>

#include "characters/character/CharacterBase.h"
#include "characters/combat/Damage.h"
#include "characters/combat/HealthComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/diag/Debug.h"
#include "foundation/effects/FXManager.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "progression/balance/GlimmoraSettings.h"

// Authored models: {"bone": number, "template": object reference}.
template <>
struct engine::FieldTraits<std::vector<WeaponEquipModel>> {
    using TemplateTraits = FieldTraits<Ref<GameObject>>;
    static Json ToJson(const std::vector<WeaponEquipModel>& v, const ReferenceResolver* refs) {
        Json array = Json::array();
        for (const WeaponEquipModel& model : v)
            array.push_back(Json{{"bone", static_cast<int>(model.bone)},
                                 {"template", TemplateTraits::ToJson(model.templateObject, refs)}});
        return array;
    }
    // Replaces the whole list; anything but an array leaves it empty. Entries that are not objects
    // are dropped, and an entry without an integer "bone" keeps the default right hand.
    static void FromJson(std::vector<WeaponEquipModel>& v, const Json& j, const ReferenceResolver* refs) {
        v.clear();
        if (!j.is_array()) return;
        for (const Json& entry : j) {
            WeaponEquipModel model;
            if (!entry.is_object()) continue;
            if (entry.contains("bone") && entry["bone"].is_number_integer())
                model.bone = static_cast<HumanBodyBones>(entry["bone"].get<int>());
            if (entry.contains("template")) TemplateTraits::FromJson(model.templateObject, entry["template"], refs);
            v.push_back(model);
        }
    }
    static void Copy(std::vector<WeaponEquipModel>& dst, const std::vector<WeaponEquipModel>& src,
                     const ObjectRemap& remap) {
        dst.clear();
        for (const WeaponEquipModel& model : src) {
            // The copy constructor leaves out the live instance, so a copied weapon attaches
            // models of its own instead of sharing those of the source. The template reference is
            // then passed through the remap.
            WeaponEquipModel copy(model);
            TemplateTraits::Copy(copy.templateObject, model.templateObject, remap);
            dst.push_back(copy);
        }
    }
};

ENGINE_REGISTER(MuzzlePoint, "Vanto.ItemSystem.MuzzlePoint", engine::MonoBehaviour) {
    type.Field("muzzlePoint", &MuzzlePoint::muzzlePoint);
}
ENGINE_REGISTER(WeaponAttackFX, "Vanto.ItemSystem.WeaponAttackFX", engine::ScriptableObject) {}
ENGINE_REGISTER(WeaponAttackFXMelee, "Vanto.ItemSystem.WeaponAttackFXMelee", WeaponAttackFX) {}
ENGINE_REGISTER(WeaponAttackFXTracer, "Vanto.ItemSystem.WeaponAttackFXTracer", WeaponAttackFX) {
    type.Field("color", &WeaponAttackFXTracer::color);
}
ENGINE_REGISTER(Weapon, "Vanto.ItemSystem.Weapon", EquipableItem) {
    type.Field("attackDistance", &Weapon::attackDistance)
        .Field("damageTiming", &Weapon::damageTiming)
        .Field("animationSequence", &Weapon::animationSequence)
        .Field("delayAfterAttackFinished", &Weapon::delayAfterAttackFinished)
        .Field("fx", &Weapon::fx)
        .Field("models", &Weapon::models)
        .Field("baseDMG", &Weapon::baseDMG);
}

namespace {
// The target must not be null, since its transform is the fallback when there is no health
// component or that component has no position function set.
engine::Vector3 DamageEffectPosition(DamageableEntity* target) {
    HealthComponent* health = target ? target->Health.get() : nullptr;
    if (health && health->GetDamageEffectPosition) return health->GetDamageEffectPosition();
    return target->transform()->position();
}
}  // namespace

// ---- Models ------------------------------------------------------------------------------------

void WeaponEquipModel::Attach(engine::Animator* animator) {
    // The instance survives Hide, so equipping the weapon again reuses it rather than adding a
    // second model to the bone.
    if (item) return;
    if (!templateObject || !animator) {
        engine::Debug::LogError("A weapon model has no template or no animator to attach to");
        return;
    }
    engine::Transform* parent = animator->GetBoneTransform(bone);
    // A rig without this bone gets the model at the animator's own transform, so it still appears.
    if (!parent) parent = animator->transform();
    item = engine::Object::Instantiate(templateObject.get(), parent, false);
    item->SetActive(false);
}

void WeaponEquipModel::Show() {
    if (item) item->SetActive(true);
}

void WeaponEquipModel::Hide() {
    if (item) item->SetActive(false);
}

// ---- Effects -----------------------------------------------------------------------------------

void WeaponAttackFXMelee::OnHit(DamageableEntity* target) {
    if (target) FXManager::PlayMeleeHit(DamageEffectPosition(target));
}

void WeaponAttackFXTracer::OnHit(DamageableEntity* target) {
    if (!weapon) return;
    CharacterBase* wielder = weapon->GetOwner();
    for (const WeaponEquipModel& model : weapon->models) {
        // A model that is not attached yet has no muzzle: it shoots nothing.
        MuzzlePoint* muzzle = model.item ? model.item->GetComponentInChildren<MuzzlePoint>(true) : nullptr;
        if (!muzzle || !muzzle->muzzlePoint) continue;
        const engine::Vector3 from = muzzle->muzzlePoint->position();
        // Starting at the muzzle gives a zero direction when there is neither target nor wielder.
        // The height difference is dropped below: from (1, 2, 1) to a target at (4, 0, 5) the
        // tracer gets (3, 0, 4).
        engine::Vector3 to = from;
        if (target)
            to = target->transform()->position();
        else if (wielder)
            to = from + wielder->transform()->forward();
        FXManager::ShowWeaponTracer(from, {to.x - from.x, 0, to.z - from.z}, color);
        if (target) FXManager::PlayBloodHit(DamageEffectPosition(target));
    }
}

// ---- Weapon ------------------------------------------------------------------------------------

const engine::TypeInfo* Weapon::GetItemType() const {
    return engine::TypeRegistry::Find<Weapon>();
}

void Weapon::OnEquipped() {
    if (fx) {
        // SetWeapon writes into the effect object, so it must act on a private copy. On a shared
        // asset the last weapon equipped would become the source of every other weapon's tracers.
        fx = engine::Object::Instantiate(fx.get());
        fx->SetWeapon(this);
    }
    CharacterBase* wielder = GetOwner();
    if (!wielder) return;
    engine::Ref<Weapon> self = this;
    // This may run later, when the weapon or its owner is gone, so both are tested again. The
    // animator is fetched inside the callback because it may not be available before then.
    wielder->WhenAnimationReady([self] {
        if (!self || !self->owner) return;
        engine::Animator* animator = self->owner->GetAnimator();
        for (WeaponEquipModel& model : self->models) model.Attach(animator);
        for (WeaponEquipModel& model : self->models) model.Show();
    });
}

void Weapon::OnDequipped() {
    for (WeaponEquipModel& model : models) model.Hide();
}

void Weapon::Attack(DamageableEntity* target, Action onFinished, bool checkDistance) {
    CharacterBase* wielder = GetOwner();
    if (!wielder) {
        engine::Debug::LogError("Weapon '" + type + "' attacks without a wielder", this);
        // The end is reported even though nothing happened, so a caller waiting for it does not
        // wait forever.
        if (onFinished) onFinished();
        return;
    }
    // Reach is measured between the two transforms, and the limit itself still counts: with
    // attackDistance 1, a target at exactly 1 is kept and one at 1.2 is dropped. Dropping it
    // before the effect starts and the wielder turns means neither reacts to it.
    if (checkDistance && target &&
        engine::Vector3::Distance(wielder->transform()->position(), target->transform()->position()) >
            attackDistance)
        target = nullptr;
    if (fx) fx->OnAttackStart(target);
    if (target) wielder->LookAt(target->transform()->position());

    engine::Ref<Weapon> self = this;
    engine::Ref<DamageableEntity> aimed = target;
    // An empty reference at hit time could mean that there was no target or that it has since
    // gone. This flag tells them apart: an attack begun without a target still shows its effect,
    // while one whose target has gone skips the hit entirely.
    const bool hasTarget = target != nullptr;
    auto hit = [self, aimed, hasTarget] {
        // A target that went away in between is not hit.
        if (self && (!hasTarget || aimed)) self->Hit(aimed.get());
    };
    auto finish = [self, onFinished] {
        if (self) self->Finish(onFinished);
    };
    // Both steps are called here, hit before finish, which is why the animation below gets null
    // callbacks; passing them as well would land the hit and report the end twice.
    if (damageTiming == DamageTiming::INSTANT || !wielder->animation) {
        // Without an animator there is no hit event to wait for: the hit lands at once.
        if (damageTiming == DamageTiming::INSTANT && !animationSequence.empty())
            wielder->PlayAnimation(animationSequence, 1, true, nullptr, nullptr);
        hit();
        finish();
        return;
    }
    // The end callback is passed before the hit callback, the reverse of the order in which they
    // matter. Both take no arguments, so a swap is easy to miss.
    wielder->PlayDefaultAnimation(animationSequence, finish, hit);
}

void Weapon::Hit(DamageableEntity* target) {
    // The owner is tested again because it may have gone between the start of the attack and the
    // animation's hit event. Without a target no damage is dealt, but the effect still plays.
    if (!owner) return;
    if (target) DealDamage(target);
    if (fx) fx->OnHit(target);
}

void Weapon::Finish(Action onFinished) {
    // Holding the wielder rather than the weapon lets the end be reported even if the weapon goes
    // away during the wait. If the wielder has gone, the callback is dropped.
    engine::Ref<CharacterBase> wielder = owner;
    DelayedInvoker::Schedule(
        [wielder, onFinished] {
            if (wielder && onFinished) onFinished();
        },
        delayAfterAttackFinished, "");
}

void Weapon::DealDamage(DamageableEntity* target) {
    if (!target) return;
    // Passing null makes CreateDamage read the wielder's combined stats, so other worn items
    // contribute to the elemental parts.
    Damage damage = CreateDamage(nullptr);
    Damage::Deal(GetOwner(), damage, target->transform()->position(), target->Health.get());
}

Damage Weapon::CreateDamage(const Vanto::Stats::IStatCollection* fromStats) const {
    // Stands in when neither stats nor an owner are given. It lives for the whole method because
    // statsRead may refer to it.
    Vanto::Stats::StatCollection none;
    const Vanto::Stats::IStatCollection& statsRead =
        fromStats ? *fromStats : (owner ? static_cast<const Vanto::Stats::IStatCollection&>(owner->Stats) : none);
    Damage damage;
    if (const GlimmoraSettings* settings = GlimmoraSettings::instance())
        damage.amount = settings->GetDamageForLevel(level);
    else
        engine::Debug::LogError("No balance settings: weapon '" + type + "' deals no damage", this);
    // Ice takes the stat's value directly as its strength, whereas fire below uses its value only
    // as a gate and scales the level's damage: an amount of 40 with a multiplier of 0.25 gives 10.
    // The amount must therefore be set before the elemental parts.
    if (const double ice = statsRead.GetValue("ice.damage"); ice > 0) {
        damage.iceValue = ice;
        damage.iceDuration = 3;
        damage.iceChance = 1;
    }
    if (statsRead.GetValue("fire.damage") > 0) {
        damage.fireDuration = 2;
        damage.fireChance = 1;
        damage.fireDamage = damage.amount * statsRead.GetMultiplier("fire.damage");
    }
    // The gate and the multiplier are read from two different stats.
    if (statsRead.GetValue("explosive.damage") > 0) {
        damage.explosionRadius = 1.5f;
        damage.explosionChance = 1;
        damage.explosionDamage = damage.amount * statsRead.GetMultiplier("damage.explosive");
    }
    return damage;
}
