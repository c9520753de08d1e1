// The two duel records the squad manager carries from the island to the battle scene: the
// opponent (its duel level, its creature and the island to return to) and the player's fighter.
// Plain values in statics of the squad manager; they keep the last duel's values until the next.
#pragma once

#include "world/islands/IslandScene.h"

class Animal;

struct EnemyFightData {
    int lvl = 0;
    Animal* animal = nullptr;  // definitions live for the process
    IslandScene sceneContext = IslandScene::DarkBlueLand;
};

struct PlayerFightData {
    Animal* animal = nullptr;
    int lvl = 0;
};
