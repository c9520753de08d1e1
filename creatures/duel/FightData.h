// The two duel records the squad manager carries from the island to the battle scene: the
// opponent (its duel level, its creature and the island to return to) and the player's fighter.
// Values in statics of the squad manager; they keep the last duel's values until the next, and
// each run starts with none. The creatures are held by handle: a definition goes with the engine
// run that loaded it, and a handle then reads absent instead of pointing into freed memory.
#pragma once

#include "engine/core/Object.h"
#include "world/islands/IslandScene.h"

class Animal;

struct EnemyFightData {
    int lvl = 0;
    engine::Ref<Animal> animal;
    IslandScene sceneContext = IslandScene::DarkBlueLand;
};

struct PlayerFightData {
    engine::Ref<Animal> animal;
    int lvl = 0;
};

// What the fight manager wrote about the opponent when it spawned (kept for tools).
struct FightEnemyPreloaded {
    engine::Ref<Animal> animal;
    float damage = 0;
    int starRating = 0;
};
