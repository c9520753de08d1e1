#include "foundation/effects/CurrencyExplosion.h"

#include "engine/core/TypeRegistry.h"
#include "progression/economy/Currency.h"
#include "progression/economy/Wallet.h"

ENGINE_REGISTER(CurrencyExplosion, "CurrencyExplosion", engine::MonoBehaviour) {
    type.Field("explosionFX", &CurrencyExplosion::explosionFX)
        .Field("radius", &CurrencyExplosion::radius)
        .Field("baseDelay", &CurrencyExplosion::baseDelay);
}

void CurrencyExplosion::Explode(int32_t count, int32_t alternativeChance) {
    StartCoroutine(ExplodeRoutine(count, alternativeChance));
}

engine::Routine CurrencyExplosion::ExplodeRoutine(int32_t count, int32_t) {
    if (explosionFX) explosionFX->Play();
    if (count > 0) {
        if (auto money = Currency::GetPlayerMoney()) money->Add(count, false, false);
    }
    co_return;
}
