// TamingFixture: frames, cameras, points and a taming creature for the taming game tests.
#pragma once

#include <string>

#include "characters/wild/DuelCreatureCharacter.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/NavMesh.h"
#include "engine/render/Camera.h"

// Whole seconds divide by this into whole frame counts: 2 s is exactly 32 frames, so a cast to int
// drops no frame.
inline constexpr float kTamingFrame = 1.0f / 16.0f;  // exact in binary

// Returns the character already active. The body owns the particle object as a child in the
// hierarchy, and winParticles points at the particle system on that child.
inline DuelCreatureCharacter* MakeTamingCharacter() {
    engine::GameObject* body = engine::GameObject::Create("TamingCreature");
    // The body stays inactive while components and fields are filled in, so it is activated with
    // its type, module switch and particles already in place.
    body->SetActive(false);
    body->AddComponent<HealthComponent>();
    body->AddComponent<engine::NavMeshAgent>();
    auto* character = body->AddComponent<DuelCreatureCharacter>();
    character->useCurrencyInventoryModule = false;
    character->type = "taming";
    engine::GameObject* sparkle = engine::GameObject::Create("WinParticles");
    sparkle->transform()->SetParent(body->transform(), false);
    character->winParticles = sparkle->AddComponent<engine::ParticleSystem>();
    body->SetActive(true);
    return character;
}

inline engine::Camera* MakeCamera(const std::string& name) { return engine::GameObject::Create(name)->AddComponent<engine::Camera>(); }

inline engine::Transform* Point(const std::string& name, engine::Vector3 at) {
    engine::Transform* point = engine::GameObject::Create(name)->transform();
    point->set_position(at);
    return point;
}
