// One island frame of 100 characters: the player, 19 squad helpers and 80 wild creatures that
// chase the squad on their leash, strike it and are struck by the helpers, each with its animator, character
// animator and health bar, on a walkable plane with the sound and effects managers and the
// joystick. BM_IslandFrame times whole engine frames of that scene; beside it, in the same run, a
// plain loop over 100 bare records does the same work (chase, nearest-enemy picks, hits on a
// cooldown, health and bar fractions, speed blends), and the counters report both per-frame
// times, their ratio and the hits landed per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "characters/animation/CharacterAnimator.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthBar.h"
#include "characters/combat/HealthComponent.h"
#include "characters/helpers/AICharacter.h"
#include "characters/items/EquipmentComponent.h"
#include "characters/items/Weapon.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadFormation.h"
#include "creatures/squad/SquadManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/NavMesh.h"
#include "engine/time/Time.h"
#include "engine/ui/Slider.h"
#include "foundation/animation/AnimationPreset.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/camera/VirtualJoystick.h"
#include "foundation/effects/FXManager.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// These counts also set the squad's animal list, the formation slots and the baseline's index
// layout; with the player they add up to 1 + 19 + 80 = 100 characters.
constexpr int kHelpers = 19;
constexpr int kWild = 80;
constexpr float kFrame = 1.0f / 60;

// Plain pointers into the running engine, which nothing here deletes. BM_IslandFrame reads through
// them only before it calls Shutdown.
struct Scene {
    engine::AnimatorController* controller = nullptr;
    AnimationPreset* preset = nullptr;
    PlayerCharacter* player = nullptr;
    std::vector<AICharacter*> helpers;
    std::vector<WildCreatureCharacter*> wild;
};

// Hits at once for the balance settings' level-0 damage and ends its swing after 0.5 s.
Weapon* Sword(float reach) {
    Weapon* weapon = engine::ScriptableObject::CreateInstance<Weapon>();
    weapon->attackDistance = reach;
    weapon->damageTiming = Weapon::DamageTiming::INSTANT;
    weapon->animationSequence = "";
    weapon->delayAfterAttackFinished = 0.5f;
    return weapon;
}

// An inactive character object with its animator, character animator and a health bar under it.
GameObject* Body(Scene& scene, const std::string& name, Vector3 at) {
    // The object is returned inactive so the caller can add its own components and fill in their
    // fields first; the caller must then call SetActive(true).
    GameObject* object = GameObject::Create(name);
    object->SetActive(false);
    object->transform()->set_position(at);
    object->AddComponent<engine::Animator>()->set_runtimeAnimatorController(scene.controller);
    object->AddComponent<CharacterAnimator>()->preset = scene.preset;
    GameObject* bar = GameObject::Create("Bar");
    bar->transform()->SetParent(object->transform(), false);
    auto* healthBar = bar->AddComponent<HealthBar>();
    healthBar->slider = bar->AddComponent<engine::Slider>();
    return object;
}

Scene StartIsland() {
    engine::EngineOptions options;
    options.logToStderr = false;
    engine::Engine::Initialize(options);
    engine::Time::set_fixedDeltaTime(1000.0f);  // no fixed steps
    engine::NavMesh::SetWalkablePlane({0, 0, 0}, {400, 400});
    Scene scene;
    scene.controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
    for (const char* parameter : {"Speed", "x", "y"})
        scene.controller->AddParameter(parameter, engine::AnimatorControllerParameterType::Float);
    auto& layer = scene.controller->AddLayer("Base Layer");
    layer.AddState("Movement", engine::AnimationClip{"movement", 1, true, {}});
    layer.AddState("Death", engine::AnimationClip{"death", 1, false, {}});
    scene.preset = engine::ScriptableObject::CreateInstance<AnimationPreset>();
    scene.preset->animations.push_back({"Death", "Death", 1, {}, -1});

    // The island's services the characters call on every hit and frame.
    GameObject::Create("Sounds")->AddComponent<SimpleSoundManager>();
    GameObject::Create("Effects")->AddComponent<FXManager>();
    GameObject::Create("Joystick")->AddComponent<VirtualJoystick>();

    GameObject* squadHost = GameObject::Create("SquadManager");
    // Kept inactive until the spawn flag, the fallback weapon and the animal list are filled in.
    squadHost->SetActive(false);
    squadHost->AddComponent<AnimalHealthDatabase>();
    auto* squad = squadHost->AddComponent<SquadManager>();
    // The helpers are built by hand further down, so their number and starting places are fixed.
    squad->spawnSquad = false;
    squad->fallbackWeapon = Sword(2);
    // Makes kind0 to kind19. The helpers refer to kind0 to kind18 by the same strings, so both
    // places must build the name alike.
    for (int i = 0; i < kHelpers + 1; ++i) {
        Animal* animal = engine::ScriptableObject::CreateInstance<Animal>();
        animal->type = "kind" + std::to_string(i);
        animal->set_name(animal->type);
        squad->list.push_back(animal);
    }
    squadHost->SetActive(true);

    GameObject* playerBody = Body(scene, "Player", {0, 0, 0});
    playerBody->AddComponent<engine::CharacterController>()->set_center({0, 1, 0});
    auto* formation = playerBody->AddComponent<SquadFormation>();
    SquadFormation::Formation shape;
    // One slot per helper on a circle of radius 3, parented to the player so that the ring moves
    // with it. Slot 0 lies at (3, 0, 0) and the others follow about 19 degrees apart.
    for (int i = 0; i < kHelpers; ++i) {
        GameObject* point = GameObject::Create("Slot");
        point->transform()->SetParent(playerBody->transform(), false);
        const float angle = 6.2831853f * static_cast<float>(i) / kHelpers;
        point->transform()->set_localPosition({3 * std::cos(angle), 0, 3 * std::sin(angle)});
        Slot slot;
        slot.transform = point->transform();
        shape.slots.push_back(slot);
    }
    formation->formations.push_back(shape);
    scene.player = playerBody->AddComponent<PlayerCharacter>();
    scene.player->type = "player";
    scene.player->useCurrencyInventoryModule = false;
    scene.player->baseHealth = 2000000000;  // it takes every hit and never falls
    scene.player->squad = formation;
    playerBody->SetActive(true);

    for (int i = 0; i < kHelpers; ++i) {
        // Helpers start in rows of five around the origin: x runs from -2 to 2 and z from -2 to 1.
        // Helper 7, for example, has 7 % 5 = 2 and 7 / 5 = 1, which puts it at (0, 0, -1).
        GameObject* object = Body(scene, "Helper", {static_cast<float>(i % 5) - 2, 0, static_cast<float>(i / 5) - 2});
        object->AddComponent<engine::NavMeshAgent>();
        auto* follower = object->AddComponent<SquadFollower>();
        follower->assignedLeader = formation;
        auto* helper = object->AddComponent<AICharacter>();
        helper->type = "helper";
        helper->useCurrencyInventoryModule = false;
        helper->currentAnimal = AnimalReference("kind" + std::to_string(i));
        helper->baseHealth = 2000000000;  // the wild creatures' targets: never knocked out
        object->SetActive(true);
        scene.helpers.push_back(helper);
        // Done after activation, with the leader already set. Index i is valid because the
        // formation was given exactly kHelpers slots.
        follower->AssignSlot(i);
    }
    for (int i = 0; i < kWild; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kWild;
        // The radius cycles through 2, 3, 4 and 5, so the creatures begin at mixed distances.
        // Creature 5 gets radius 3 at 22.5 degrees, about (2.77, 0, 1.15).
        const float radius = 2.0f + static_cast<float>(i % 4);
        GameObject* object = Body(scene, "Wild", {radius * std::cos(angle), 0, radius * std::sin(angle)});
        object->AddComponent<engine::NavMeshAgent>();
        auto* wild = object->AddComponent<WildCreatureCharacter>();
        wild->type = "wild";
        wild->useCurrencyInventoryModule = false;
        wild->useCharacterEquipmentModule = true;
        // Wider than the largest starting radius of 5, so the player's starting point lies within
        // it for every creature.
        wild->aggroRadius = 8;
        wild->baseHealth = 1000000000;  // struck all run, never knocked out
        object->SetActive(true);
        // The equipment pointer is followed here, so this comes after the module flag is set and
        // the object is active. Each creature gets a weapon of its own.
        wild->equipment->Equip("weapon", Sword(1.5f));
        // Entered by hand, so the player's enemy list holds all the wild creatures from the first
        // frame.
        scene.player->enemyCharactersInRadius.emplace_back(wild);
        scene.wild.push_back(wild);
    }
    return scene;
}

// ---- The plain baseline: the same work over bare records -----------------------------------

struct Plain {
    Vector3 position;
    Vector3 velocity;
    double health = 0;
    double maxHealth = 0;
    float cooldown = 0;
    float speedBlend = 0;
    float barFill = 0;
    // Index into PlainWorld::all, or -1 until Frame has picked an enemy.
    int target = -1;
};

// With the present counts index 0 is the player, 1 to 19 are the helpers and 20 to 99 the wild
// ones. Frame relies on this order to tell the groups apart.
struct PlainWorld {
    std::vector<Plain> all;  // 0 the player, then the helpers, then the wild ones

    PlainWorld() {
        all.resize(1 + kHelpers + kWild);
        for (size_t i = 0; i < all.size(); ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(all.size());
            all[i].position = {4 * std::cos(angle), 0, 4 * std::sin(angle)};
            all[i].health = all[i].maxHealth = 1e9;
        }
    }
    // Moves at 5 units a second over the ground until within reach, then stands still. From
    // distance 4 with reach 2, one frame of 1/60 s covers about 0.083. Division happens only when
    // distance exceeds the positive reach, so two bodies on one spot never divide by zero. The
    // blend comes out as about 1 when moving and 0 when standing.
    static void Chase(Plain& self, Vector3 goal, float reach, float dt) {
        Vector3 to = goal - self.position;
        to.y = 0;
        const float distance = to.magnitude();
        self.velocity = distance > reach ? to / distance * 5.0f : Vector3::zero;
        self.position += self.velocity * dt;
        self.speedBlend = self.velocity.magnitude() / 5.0f;
    }
    static void Hit(Plain& self, Plain& target, float reach, float dt) {
        // The cooldown runs down even out of reach and may go below zero, so a body that has
        // waited long enough strikes in the first frame it gets close. After a hit, 0.5 s takes
        // about 30 frames to pass.
        self.cooldown -= dt;
        if (self.cooldown > 0 || Vector3::Distance(self.position, target.position) > reach) return;
        target.health = std::max(0.0, target.health - 1);
        self.cooldown = 0.5f;
    }
    // Records are updated in place: helpers move and strike first, then the wild ones, which all
    // go for the player. The player itself stays where it is.
    void Frame(float dt) {
        Plain& player = all[0];
        for (int h = 1; h <= kHelpers; ++h) {
            Plain& helper = all[static_cast<size_t>(h)];
            float best = std::numeric_limits<float>::max();
            // A full scan for each helper, 19 * 80 = 1520 distances a frame. The strict comparison
            // keeps the lowest index on a tie.
            for (int w = 1 + kHelpers; w < static_cast<int>(all.size()); ++w) {
                const float d = Vector3::Distance(helper.position, all[static_cast<size_t>(w)].position);
                if (d < best) {
                    best = d;
                    helper.target = w;
                }
            }
            // The index is set by now, since there is at least one wild record and any finite
            // distance beats the starting maximum.
            Plain& target = all[static_cast<size_t>(helper.target)];
            Chase(helper, target.position, 2, dt);
            Hit(helper, target, 2, dt);
        }
        for (size_t w = 1 + kHelpers; w < all.size(); ++w) {
            Chase(all[w], player.position, 1.5f, dt);
            Hit(all[w], player, 1.5f, dt);
        }
        for (Plain& body : all) body.barFill = static_cast<float>(body.health / body.maxHealth);
    }
};

// The library may call this several times while it settles on an iteration count, so each call
// builds its own island and shuts the engine down before the baseline runs.
void BM_IslandFrame(benchmark::State& state) {
    Scene scene = StartIsland();
    for (int i = 0; i < 60; ++i) engine::Engine::Step(kFrame);  // a second to close in
    // Subscribed after the warm-up, so only hits in the timed frames count. Hits on the player are
    // not included, as only helpers and wild creatures are listened to. The handlers hold a
    // reference to this local, which outlives the engine run.
    int64_t hits = 0;
    for (AICharacter* helper : scene.helpers)
        helper->Health->onTakeDamage.Subscribe([&hits](double, CharacterBase*) { ++hits; });
    for (WildCreatureCharacter* wild : scene.wild)
        wild->Health->onTakeDamage.Subscribe([&hits](double, CharacterBase*) { ++hits; });
    using Clock = std::chrono::steady_clock;
    // A clock of its own, so the scene and the baseline are measured the same way. The library's
    // own timing ends with the loop over state and leaves the baseline out.
    const Clock::time_point start = Clock::now();
    for (auto _ : state) engine::Engine::Step(kFrame);
    const double projectSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    // One helper below full health proves that the fight took place; damage from the warm-up
    // second counts too. It has to be read before Shutdown.
    bool squadHit = false;
    for (const AICharacter* helper : scene.helpers)
        squadHit = squadHit || helper->Health->health < helper->Health->maxHealth;
    engine::Engine::Shutdown();
    if (!squadHit) {
        state.SkipWithError("the wild creatures never hit the squad");
        return;
    }

    PlainWorld plain;
    const Clock::time_point plainStart = Clock::now();
    // Runs as many frames as the engine did, so the two totals can be compared directly.
    for (int64_t i = 0; i < state.iterations(); ++i) {
        plain.Frame(kFrame);
        // Keeps the compiler from dropping the baseline's work as unused.
        benchmark::DoNotOptimize(plain.all.data());
    }
    const double plainSeconds = std::chrono::duration<double>(Clock::now() - plainStart).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["characters"] = 1 + kHelpers + kWild;
    // Per second of game time, not of wall time: 600 frames stand for 10 s, so 1200 hits would
    // give 120.
    state.counters["hits_per_s"] = static_cast<double>(hits) / (frames * kFrame);
    state.counters["frame_us"] = projectSeconds / frames * 1e6;
    state.counters["baseline_us"] = plainSeconds / frames * 1e6;
    // How many times longer the engine scene takes than the bare records; 0 when the baseline was
    // too short for the clock to measure.
    state.counters["ratio"] = plainSeconds > 0 ? projectSeconds / plainSeconds : 0;
}
BENCHMARK(BM_IslandFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
