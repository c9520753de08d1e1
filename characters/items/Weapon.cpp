#include "characters/items/Weapon.h"

#include "characters/character/CharacterBase.h"
#include "characters/combat/Damage.h"
#include "engine/core/Transform.h"
#include "foundation/scheduling/DelayedInvoker.h"

ENGINE_REGISTER(EquipableItem, "Vanto.ItemSystem.EquipableItem", Vanto::Core::BaseScriptableType) {
    type.Field("level", &EquipableItem::level);
}
ENGINE_REGISTER(Weapon, "Vanto.ItemSystem.Weapon", EquipableItem) {
    type.Field("attackDistance", &Weapon::attackDistance)
        .Field("damage", &Weapon::damage)
        .Field("attackTime", &Weapon::attackTime);
}

void Weapon::Attack(CharacterBase* wielder, CharacterBase* target, std::function<void()> onFinished,
                    bool checkDistance) {
    if (target && target->Health) {
        const bool inReach =
            !checkDistance || !wielder ||
            engine::Vector3::Distance(wielder->transform()->position(), target->transform()->position()) <=
                attackDistance;
        if (inReach) {
            Damage hit(damage + (wielder ? wielder->GetStats().GetValue("damage") : 0));
            Damage::Deal(wielder, hit, target->GetOverheadPosition(), target->Health.get());
        }
    }
    if (onFinished) DelayedInvoker::Schedule(std::move(onFinished), attackTime);
}
