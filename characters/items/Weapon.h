// Weapon: an equipable item that attacks a target within its reach. This build carries the least
// its users need: the reach, the level that scales it, and an attack that deals its damage to the
// target and reports its end after its attack time (real time). Used as private copies; main
// thread.
#pragma once

#include <functional>

#include "foundation/definitions/BaseScriptableType.h"

class CharacterBase;

class EquipableItem : public Vanto::Core::BaseScriptableType {
public:
    virtual void SetLevel(int value) { level = value; }
    int GetLevel() const { return level; }

    int level = 0;
};

class Weapon : public EquipableItem {
public:
    // Deals `damage` (plus the wielder's "damage" stat) to the target, then runs onFinished
    // `attackTime` seconds later. With checkDistance, a target beyond attackDistance is not hit.
    virtual void Attack(CharacterBase* wielder, CharacterBase* target, std::function<void()> onFinished,
                        bool checkDistance);

    float attackDistance = 1.5f;
    double damage = 5;
    float attackTime = 1;
};
