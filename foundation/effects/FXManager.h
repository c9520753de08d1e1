// FXManager: the one place gameplay asks for a short visual effect at a point of the world: hit
// and blood particles, collect sparkles, floating texts (damage numbers, money gained) and the
// tracer line of a ranged weapon; and the flights of currency and resource models to a target. Each effect is an authored
// entry saying how its template is played: copied anew each time, taken from the object pool, or played from
// one cached copy. The entries are prepared once, when the manager wakes; a subclass prepares its own entries
// in its wake hook after this one's. A scene object that registers itself when it wakes; the static
// operations do nothing without one. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "foundation/util/RecordJson.h"
#include "foundation/util/SafeInstancedBehaviour.h"
#include "foundation/effects/FlightCallbackTiming.h"

class CurrencyReference;
class ResourceReference;

class FXManager : public SafeInstancedBehaviour<FXManager> {
public:
    using Action = std::function<void()>;

    // Written in authored data as its number.
    enum class CreationMode : int32_t {
        INSTANTIATE = 0,
        INSTANTIATE_POOLED = 1,
        CACHE_AND_PLAY = 2,
        CACHE_AND_EMIT = 3
    };

    static constexpr float kTracerLength = 100.0f;

    class BaseFX {
    public:
        virtual ~BaseFX() = default;
        // Replaces the template by the manager's own inactive copy and readies it for its mode.
        virtual void Initialize();
        // The spawned object in the two instantiating modes; none in the cached ones (and when the
        // entry was never initialised, which is logged).
        virtual engine::GameObject* Spawn(engine::Vector3 position);

        engine::Ref<engine::GameObject> prefab;
        CreationMode creationMode = CreationMode::INSTANTIATE;
        int32_t poolSize = 32;
        bool isInitialized = false;
        engine::Ref<engine::ParticleSystem> mainSystem;
        std::vector<engine::Ref<engine::ParticleSystem>> systems;
        std::vector<int32_t> burstCounts;  // cached modes: the first burst's maximum per system
    };
    class PositionEffect : public BaseFX {};

    void Awake() override;

    static void PlayHit(engine::Vector3 position);
    static void PlayCollectStart(engine::Vector3 position);
    static void PlayCollectEnd(engine::Vector3 position);
    static void PlayMeleeHit(engine::Vector3 position);
    static void PlayBloodHit(engine::Vector3 position);
    // Sets the text and colour of the first text component of the spawned object.
    static void ShowFloatingText(engine::Vector3 position, const std::string& text, engine::Color color);
    static void ShowFloatingTextAlt(engine::Vector3 position, const std::string& text, engine::Color color);
    // The currency's formatted amount (with its symbol) in the currency's text colour.
    static void ShowCurrencyText(engine::Vector3 position, const CurrencyReference& currency, double amount);
    // A line from the origin 100 units along the direction, in the colour.
    static void ShowWeaponTracer(engine::Vector3 origin, engine::Vector3 direction, engine::Color color);

    // Copies of the currency's world model fly from `from` to `to` through the reward flyer, one
    // per unit of the amount (rounded up, at most the flyer's cap).
    static void FlyCurrency(const CurrencyReference& currency, double amount, engine::Transform* from,
                            engine::Transform* to, bool haptic, Action onAllDone, Action onEachItem,
                            FlightCallbackTiming moment, bool visible);
    // The same with copies of the resource's backpack model.
    static void FlyResource(const ResourceReference& resource, double amount, engine::Transform* from,
                            engine::Transform* to, bool haptic, Action onAllDone, Action onEachItem,
                            FlightCallbackTiming moment, bool visible);

    PositionEffect hitParticle;
    PositionEffect collectStartEffect;
    PositionEffect collectEndEffect;
    PositionEffect floatingText;
    PositionEffect weaponTracer;
    PositionEffect meleeHitParticle;
    PositionEffect bloodHitParticle;
    PositionEffect floatingTextAlt;

private:
    static void SpawnOf(PositionEffect FXManager::*effect, engine::Vector3 position);
    static void ShowText(PositionEffect FXManager::*effect, engine::Vector3 position, const std::string& text,
                         engine::Color color);
};
FOUNDATION_RECORD_JSON(FXManager::PositionEffect)
