/*
 * Runs a burst as a coroutine that makes one pickup per wait and hands each to a chain of tweens.
 * A pickup moves to its landing point while it grows, then flies to the local player, and only the
 * end of that flight pays the wallet and destroys it. The callbacks hold engine references and
 * copied values, so pickups already out finish without the burst object.
 */
#include "foundation/effects/CurrencyExplosion.h"

#include <algorithm>

#include "characters/character/PlayerCharacter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/TweenEngine.h"
#include "progression/economy/Wallet.h"

ENGINE_REGISTER(CurrencyMetaDataObj, "CurrencyMetaDataObj", engine::MonoBehaviour) {
    type.Field("_currencyReference", &CurrencyMetaDataObj::_currencyReference)
        .Field("valueMultiple", &CurrencyMetaDataObj::valueMultiple);
}
ENGINE_REGISTER(CurrencyExplosion, "CurrencyExplosion", engine::MonoBehaviour) {
    type.Field("currencyPrefab", &CurrencyExplosion::currencyPrefab)
        .Field("alternativeCurrencyPrefab", &CurrencyExplosion::alternativeCurrencyPrefab)
        .Field("radius", &CurrencyExplosion::radius)
        .Field("explosionFX", &CurrencyExplosion::explosionFX)
        .Field("baseDelay", &CurrencyExplosion::baseDelay);
}

using engine::Vector3;

float CurrencyMetaDataObj::GetValue() const {
    const PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    return player ? valueMultiple * player->coinMultiplier : valueMultiple;
}

void CurrencyExplosion::Explode(int count, float alternativeChance) {
    StartCoroutine(ExplodeRoutine(count, alternativeChance));
}

float CurrencyExplosion::DelayFor(int count) const {
    // With baseDelay 0.1, a count of 5 waits 0.05 s between pickups; from about 9 upwards the
    // floor of 0.01 s applies.
    return std::max(baseDelay - static_cast<float>(count) * 0.01f, 0.01f);
}

engine::Routine CurrencyExplosion::ExplodeRoutine(int count, float alternativeChance) {
    if (engine::ParticleSystem* fx = explosionFX.get())
        engine::Object::Instantiate(fx->gameObject(), transform());
    const float delay = DelayFor(count);
    const bool useAlternative = alternativeChance > static_cast<float>(engine::Random::Range(0, 100));
    // An index of -1 matches no pickup, so a lost roll leaves the whole burst on the normal
    // template. The inner max keeps the range from being empty when count is zero or negative.
    const int alternativeIndex = useAlternative ? engine::Random::Range(0, std::max(count, 1)) : -1;
    if (!currencyPrefab) {
        engine::Debug::LogError("The currency burst has no currency template", this);
        co_return;
    }
    // A count of 250 makes 100 pickups worth 2, 3, 2, 3 and so on: each is the difference of two
    // neighbouring rounded-down running totals, so the sum is exactly 250. A count of zero or less
    // makes none.
    const int pickups = std::min(count, kMaxPickups);
    for (int i = 0; i < pickups; ++i) {
        // Above the cap each pickup carries count / 100, paid as whole coins (the wallet rounds every
        // amount up) that add up to the count.
        const float worth = count > kMaxPickups
                                ? static_cast<float>((i + 1) * count / kMaxPickups - i * count / kMaxPickups)
                                : currencyPrefab->GetValue();
        // The alternative template changes only which object appears; worth was settled above and
        // does not depend on this choice.
        const CurrencyMetaDataObj* chosen = i == alternativeIndex && alternativeCurrencyPrefab
                                                ? alternativeCurrencyPrefab.get()
                                                : currencyPrefab.get();
        engine::GameObject* pickup = engine::Object::Instantiate(chosen->gameObject(), transform());
        pickup->SetActive(true);  // a template kept asleep in the scene
        Launch(pickup, worth);
        co_yield engine::WaitForSeconds(delay);
    }
}

void CurrencyExplosion::Launch(engine::GameObject* pickup, float worth) {
    engine::Transform* body = pickup->transform();
    body->set_localScale(Vector3::zero);
    const Vector3 centre = transform()->position();
    const Vector3 r = engine::Random::insideUnitSphere();
    // Only x and z scatter around the burst, each by at most radius; the landing height is the
    // fixed world value 2.
    const Vector3 landing(centre.x + r.x * radius, 2, centre.z + r.z * radius);
    // Once detached, the pickup no longer shares the fate of the burst object. The start point of
    // the move is read after this, from the unparented transform.
    body->SetParent(nullptr, true);
    const Vector3 made = body->position();

    // The tweens call back on later frames, when the pickup or the burst may be gone, so each
    // callback tests these references before use. The currency is copied because the payment must
    // not need the burst any more.
    engine::Ref<engine::Transform> moving = body;
    engine::Ref<CurrencyExplosion> self = this;
    const CurrencyReference currency = currencyPrefab->_currencyReference;
    TweenEngine::TweenLinear(
        0.75f,
        [moving, made, landing](float t) {
            if (moving) moving->set_position(Vector3::Lerp(made, landing, t));
        },
        [moving, self, currency, worth] {
            if (!moving) return;
            if (self && self->explosionFX) self->explosionFX->Play();
            const PlayerCharacter* player = PlayerCharacter::localPlayer.get();
            engine::Transform* target = player ? player->collectibleTarget.get() : nullptr;
            if (!target) {
                engine::Debug::LogWarning(
                    "No player collect target: the currency pickup stays where it fell");
                return;
            }
            TweenEngine::MoveToTarget(0.15f, moving.get(), target, [moving, currency, worth] {
                if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayInteract();
                Haptics::Play(HapticPreset::LightImpact);
                // The player is looked up again on arrival, as it may have gone during the flight.
                // Without a player or wallet nothing is paid, yet the pickup is still destroyed.
                const PlayerCharacter* collector = PlayerCharacter::localPlayer.get();
                if (Wallet* wallet = collector ? collector->currencies.get() : nullptr)
                    wallet->Add(currency, worth, false);
                if (moving) engine::Object::Destroy(moving->gameObject());
            });
        });
    // Runs beside the 0.75 s move, so the pickup reaches full size while still travelling; halfway
    // through, its scale is (20, 4.5, 20).
    TweenEngine::TweenLinear(0.3f, [moving](float t) {
        if (moving) moving->set_localScale(Vector3::Lerp(Vector3::zero, Vector3(40, 9, 40), t));
    });
}
