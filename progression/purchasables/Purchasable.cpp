/*
 * Registers the levelled purchasable types with the engine and gives the upgradable skill its
 * behaviour. The definition and component forms share one set of pricing fields, and each adds its
 * own level field. A skill keeps no level of its own: saving and loading pass through to its
 * purchasable, whose level change event makes the skill refresh.
 */
#include "progression/purchasables/Purchasable.h"

#include "progression/purchasables/BaseUpgradableSkill.h"
#include "progression/purchasables/BaseVisualizedScriptableType.h"
#include "progression/purchasables/PurchasableSaveComponent.h"
#include "progression/util/AssetReferenceJson.h"

using namespace Vanto::Core;

namespace {
// PurchasableRules is itself a template over its base, so the shared fields are registered once
// for each concrete T, inside that type's own block.
template <class T>
void RegisterRules(engine::TypeInfo& type) {
    type.Field<T, int>("rvMinLevel", &T::rvMinLevel)
        .template Field<T, CurrencyReference>("currency", &T::currency)
        .template Field<T, CostMode>("costMode", &T::costMode)
        .template Field<T, int>("costLevelOffset", &T::costLevelOffset)
        .template Field<T, GrowthFunctionReference>("costFunction", &T::costFunction)
        .template Field<T, std::vector<double>>("presetCosts", &T::presetCosts)
        .template Field<T, int>("setMaxLevel", &T::setMaxLevel);
}
}  // namespace

ENGINE_REGISTER(BasePurchasebleScriptable, "Vanto.Core.BasePurchasebleScriptable", BaseScriptableType) {
    RegisterRules<BasePurchasebleScriptable>(type);
    type.Field("_level", &BasePurchasebleScriptable::_level);
}
ENGINE_REGISTER(PurchasableItemScriptable, "Vanto.Core.PurchasableItemScriptable",
                BasePurchasebleScriptable) {}

ENGINE_REGISTER(PurchasableComponent, "Vanto.Core.PurchasableComponent", BaseBehaviourType) {
    RegisterRules<PurchasableComponent>(type);
    type.Field("level", &PurchasableComponent::levelValue);
}
ENGINE_REGISTER(PurchasableItemComponent, "Vanto.Core.PurchasableItemComponent", PurchasableComponent) {}
ENGINE_REGISTER(PurchasableSaveComponent, "Vanto.Core.PurchasableSaveComponent", PurchasableItemComponent) {}

ENGINE_REGISTER(BaseVisualizedScriptableType, "Vanto.Core.BaseVisualizedScriptableType", BaseScriptableType) {
}

ENGINE_REGISTER(BaseUpgradableSkill, "Vanto.Core.BaseUpgradableSkill", Skill) {}

namespace Vanto::Core {

PurchasableItemScriptable* PurchasableItemScriptable::Create(const CurrencyReference& currency,
                                                             const GrowthFunctionReference& costFunction,
                                                             int maxLevel) {
    // What is not set here keeps its default. With costLevelOffset 0, the first level is priced by
    // the curve at 0. A maxLevel of 3 stops levelling at 3, while 0 or below leaves it unlimited.
    auto* made = engine::ScriptableObject::CreateInstance<PurchasableItemScriptable>();
    made->costMode = CostMode::CALCULATED;
    made->currency = currency;
    made->costFunction = costFunction;
    made->setMaxLevel = maxLevel;
    return made;
}

void BaseUpgradableSkill::Init() {
    Skill::Init();
    if (!purchasable) {
        engine::Debug::LogError("Upgradable skill '" + type + "' has no purchasable; its level stays 0");
        return;
    }
    // The handler holds an engine reference and tests it before use, so a raise that finds the
    // skill gone does nothing.
    engine::Ref<BaseUpgradableSkill> self(this);
    purchasable->onLevelChanged.Subscribe(this, [self] {
        if (self) self->Refresh();
    });
}

engine::Json BaseUpgradableSkill::SaveToJson() {
    // Without a purchasable the record is an empty object. Loading such a record into a
    // purchasable leaves its level as it was, because the "level" key is missing.
    return purchasable ? purchasable->SaveToJson() : engine::Json::object();
}

void BaseUpgradableSkill::LoadFromJson(const engine::Json& node) {
    if (purchasable) purchasable->LoadFromJson(node);
}

}  // namespace Vanto::Core
