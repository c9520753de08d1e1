/*
 * Prepares each effect once when the manager wakes, then serves static calls that spawn it at a
 * position. Preparation swaps the authored prefab for a copy under the manager and adjusts that
 * copy to its creation mode. Two modes hand out a new or pooled object per spawn; the other two
 * move and replay the single copy and return no object. Text and tracer calls need a returned
 * object to write on, so they work only with the first two modes.
 */
#include "foundation/effects/FXManager.h"

#include <cmath>

#include "engine/diag/Debug.h"
#include "engine/ui/Graphic.h"
#include "engine/render/Renderer.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/pools/ObjectPoolManager.h"
#include "progression/economy/Currency.h"

ENGINE_REGISTER(FXManager::PositionEffect, "FXManager.PositionEffect") {
    using E = FXManager::PositionEffect;
    type.Field<E, engine::Ref<engine::GameObject>>("prefab", &E::prefab)
        .Field<E, FXManager::CreationMode>("creationMode", &E::creationMode)
        .Field<E, int32_t>("poolSize", &E::poolSize);
}
ENGINE_REGISTER(FXManager, "FXManager", engine::MonoBehaviour) {
    type.Field("hitParticle", &FXManager::hitParticle)
        .Field("collectStartEffect", &FXManager::collectStartEffect)
        .Field("collectEndEffect", &FXManager::collectEndEffect)
        .Field("floatingText", &FXManager::floatingText)
        .Field("weaponTracer", &FXManager::weaponTracer)
        .Field("meleeHitParticle", &FXManager::meleeHitParticle)
        .Field("bloodHitParticle", &FXManager::bloodHitParticle)
        .Field("floatingTextAlt", &FXManager::floatingTextAlt);
}

namespace {

using engine::ParticleSystemStopAction;

// The systems of the object and of its active children, in hierarchy order.
void CollectSystems(engine::GameObject* object, std::vector<engine::Ref<engine::ParticleSystem>>& out) {
    for (engine::ParticleSystem* system : object->GetComponents<engine::ParticleSystem>())
        out.emplace_back(system);
    // An inactive child is skipped together with everything below it. The resulting order matters,
    // since burst counts are later matched to systems by index.
    for (engine::Transform* child : object->transform()->children())
        if (child->gameObject()->activeSelf()) CollectSystems(child->gameObject(), out);
}

bool Instantiating(FXManager::CreationMode mode) {
    return mode == FXManager::CreationMode::INSTANTIATE ||
           mode == FXManager::CreationMode::INSTANTIATE_POOLED;
}

}  // namespace

// Call once per effect: it replaces prefab and appends to the system and burst lists. It needs a
// live manager, which becomes the parent of the copy and of any pool.
void FXManager::BaseFX::Initialize() {
    if (!prefab) {
        engine::Debug::LogError(
            "WARNING: An FXManager effect was not initialized due to having no prefab set");
        return;
    }
    FXManager* manager = FXManager::instance();
    if (!manager) {
        engine::Debug::LogError("The effect " + prefab->name() + " has no FXManager to belong to");
        return;
    }
    engine::GameObject* copy = engine::Object::Instantiate(prefab.get(), manager->transform(), false);
    // From here on prefab means the manager's own copy, so the changes below do not reach the
    // authored object.
    prefab = copy;
    mainSystem = copy->GetComponent<engine::ParticleSystem>();
    CollectSystems(copy, systems);
    copy->SetActive(false);

    if (Instantiating(creationMode) && mainSystem) {
        // All systems are silenced first and the main one is switched back on afterwards. The main
        // system is itself in this list, so the reverse order would leave it silent.
        for (const auto& system : systems) {
            system->main().playOnAwake = false;
            system->main().stopAction = ParticleSystemStopAction::None;
        }
        auto& main = mainSystem->main();
        main.playOnAwake = true;
        // A spawned copy thus removes itself when its main system stops, and nobody has to track
        // it.
        if (main.stopAction == ParticleSystemStopAction::None ||
            main.stopAction == ParticleSystemStopAction::Disable)
            main.stopAction = ParticleSystemStopAction::Destroy;
    }
    if (creationMode == CreationMode::INSTANTIATE_POOLED) {
        if (mainSystem && mainSystem->main().stopAction != ParticleSystemStopAction::Callback) {
            engine::Debug::LogWarning(
                "WARNING: The effect " + copy->name() +
                "'s particles did not have a stop callback and would not have worked with "
                "ObjectPool - fixed at runtime");
            // Destroy would take away an object that the pool expects to reuse. The callback keeps
            // it alive and tells the component added below that the particles have stopped.
            mainSystem->main().stopAction = ParticleSystemStopAction::Callback;
            if (!copy->GetComponent<PoolReturnOnParticleStop>())
                copy->AddComponent<PoolReturnOnParticleStop>();
        }
        // The pool comes after the changes above, so objects made from the template carry them.
        ObjectPoolManager::CreatePool(copy, poolSize, manager->transform());
    }
    if (!Instantiating(creationMode)) {
        for (const auto& system : systems) {
            auto& main = system->main();
            main.playOnAwake = false;
            main.loop = false;
            main.stopAction = ParticleSystemStopAction::None;
            // One object serves every spawn, so it is moved while older particles may still be
            // visible. World space leaves those where they were; in local space they would jump to
            // the new position.
            main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
            const auto& bursts = system->emission().bursts;
            // A system without bursts still gets an entry, 0, to keep this list in step with
            // systems. Only the first burst counts.
            burstCounts.push_back(bursts.empty() ? 0 : bursts.front().maxCount());
        }
        // The cached copy is the object that plays, so it must be active; with playOnAwake off,
        // waking it shows nothing.
        copy->SetActive(true);
    }
    // Reached only when a copy was made; after either early return above, Spawn keeps refusing
    // with an error.
    isInitialized = true;
}

// Returns the spawned object in the two instantiating modes. The cached modes return nullptr even
// when the effect has played, so nullptr alone does not mean failure.
engine::GameObject* FXManager::BaseFX::Spawn(engine::Vector3 position) {
    if (!isInitialized) {
        engine::Debug::LogError("The effect " + (prefab ? prefab->name() : std::string("(NULL)")) +
                                " was not initialized! Remember to call Initialize() on your custom FX");
        return nullptr;
    }
    if (!prefab) return nullptr;  // the manager's copy went with its scene
    switch (creationMode) {
        case CreationMode::INSTANTIATE: {
            engine::GameObject* copy = engine::Object::Instantiate(prefab.get());
            copy->transform()->set_position(position);
            // The template is inactive, so its copy is too. Activating it after the move makes the
            // main system start at the right place.
            copy->SetActive(true);
            return copy;
        }
        case CreationMode::INSTANTIATE_POOLED:
            return ObjectPoolManager::Get(prefab.get(), position, engine::Quaternion::identity);
        case CreationMode::CACHE_AND_PLAY:
            prefab->transform()->set_position(position);
            if (mainSystem) mainSystem->Play(true);
            return nullptr;
        case CreationMode::CACHE_AND_EMIT:
            prefab->transform()->set_position(position);
            // If the first system's burst is 12 and the second has none, this emits 12 and 0.
            // Systems destroyed in the meantime are skipped.
            for (size_t i = 0; i < systems.size() && i < burstCounts.size(); ++i)
                if (systems[i]) systems[i]->Emit(burstCounts[i]);
            return nullptr;
    }
    return nullptr;
}

void FXManager::Awake() {
    // The base must run first: Initialize asks for the registered instance and gives up without
    // one.
    SafeInstancedBehaviour::Awake();
    for (PositionEffect* effect : {&hitParticle, &collectStartEffect, &collectEndEffect, &floatingText,
                                   &weaponTracer, &meleeHitParticle, &bloodHitParticle, &floatingTextAlt})
        effect->Initialize();
}

// Taking a member pointer lets static callers name an effect before a manager is known. Without a
// manager the call does nothing and logs nothing.
void FXManager::SpawnOf(PositionEffect FXManager::*effect, engine::Vector3 position) {
    if (FXManager* manager = instance()) (manager->*effect).Spawn(position);
}

void FXManager::PlayHit(engine::Vector3 position) {
    SpawnOf(&FXManager::hitParticle, position);
}
void FXManager::PlayCollectStart(engine::Vector3 position) {
    SpawnOf(&FXManager::collectStartEffect, position);
}
void FXManager::PlayCollectEnd(engine::Vector3 position) {
    SpawnOf(&FXManager::collectEndEffect, position);
}
void FXManager::PlayMeleeHit(engine::Vector3 position) {
    SpawnOf(&FXManager::meleeHitParticle, position);
}
void FXManager::PlayBloodHit(engine::Vector3 position) {
    SpawnOf(&FXManager::bloodHitParticle, position);
}

void FXManager::ShowText(PositionEffect FXManager::*effect, engine::Vector3 position, const std::string& text,
                         engine::Color color) {
    FXManager* manager = instance();
    if (!manager) return;
    engine::GameObject* spawned = (manager->*effect).Spawn(position);
    engine::Text* label = spawned ? spawned->GetComponentInChildren<engine::Text>() : nullptr;
    // An effect set to a cached mode also ends here, as its Spawn returns no object.
    if (!label) {
        engine::Debug::LogError("A floating text effect gave no object with a text to show \"" + text + "\"",
                                manager);
        return;
    }
    label->set_text(text);
    label->set_color(color);
}

void FXManager::ShowFloatingText(engine::Vector3 position, const std::string& text, engine::Color color) {
    ShowText(&FXManager::floatingText, position, text, color);
}

void FXManager::ShowFloatingTextAlt(engine::Vector3 position, const std::string& text, engine::Color color) {
    ShowText(&FXManager::floatingTextAlt, position, text, color);
}

void FXManager::ShowCurrencyText(engine::Vector3 position, const CurrencyReference& currency, double amount) {
    // The lookup runs on a copy, so whatever it changes in the reference stays away from the
    // caller's. A currency without a definition is shown in white.
    CurrencyReference lookup = currency;
    const Currency* definition = lookup.GetCurrency();
    ShowFloatingText(position, currency.FormatAmount(amount),
                     definition ? definition->textColor : engine::Color::white);
}

void FXManager::ShowWeaponTracer(engine::Vector3 origin, engine::Vector3 direction, engine::Color color) {
    FXManager* manager = instance();
    if (!manager) return;
    engine::GameObject* spawned = manager->weaponTracer.Spawn(origin);
    engine::LineRenderer* line = spawned ? spawned->GetComponentInChildren<engine::LineRenderer>() : nullptr;
    if (!line) {
        engine::Debug::LogError("The weapon tracer effect gave no object with a line to draw", manager);
        return;
    }
    if (engine::Material* material = line->material()) material->set_color(color);
    const float length = direction.magnitude();
    // Only the heading of direction counts: (0, 0, 4) becomes (0, 0, 1), and the line ends
    // kTracerLength further along z. A direction of almost no length becomes zero instead of being
    // divided by, which puts both ends at the origin point.
    const engine::Vector3 unit = length > 1e-5f ? direction / length : engine::Vector3::zero;
    line->SetPosition(0, origin);
    line->SetPosition(1, origin + unit * kTracerLength);
}
