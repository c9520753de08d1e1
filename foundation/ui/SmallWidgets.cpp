#include "foundation/ui/SmallWidgets.h"

#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

ENGINE_REGISTER(BonusSlider, "BonusSlider", engine::MonoBehaviour) {
    type.Field("movementSpeed", &BonusSlider::movementSpeed)
        .Field("minBonus", &BonusSlider::minBonus)
        .Field("maxBonus", &BonusSlider::maxBonus);
}

float BonusSlider::GetCurrentBonus() const {
    return minBonus + (maxBonus - minBonus) * engine::Mathf::Clamp01(Position);
}
