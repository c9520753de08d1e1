// BaseUpgradableSkill: a skill whose level is that of its purchasable; every level change
// rebuilds the skill's stats, and the skill saves its purchasable's {"level": n}.
#pragma once

#include "characters/skills/Skill.h"
#include "progression/purchasables/Purchasable.h"

namespace Vanto::Core {

class BaseUpgradableSkill : public Skill {
public:
    void Init() override;
    engine::Json SaveToJson() override;
    void LoadFromJson(const engine::Json& node) override;

    engine::Ref<PurchasableItemScriptable> purchasable;
};

}  // namespace Vanto::Core
